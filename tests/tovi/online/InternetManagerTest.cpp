#include "tovi/online/InternetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FakeOnlineHost.h"
#include "LoopbackServer.h"
#include "support/Eventually.h"
#include "tovi/platform/Log.h"

namespace {

using Tovi::AdRecord;
using Tovi::AdRefusals;
using Tovi::HTTPTransfer;
using Tovi::InternetManager;
using ZuboTest::FakeOnlineHost;
using ZuboTest::LoopbackServer;

// The manager with its transfers in reach of the tests.
class TestManager : public InternetManager {
public:
    using InternetManager::mDownloadTransfers;
    using InternetManager::mMainTransfer;
    using InternetManager::mAnswerUrl;
    using InternetManager::mDownloadQueue;
    using InternetManager::mPreviousAds;
    using InternetManager::mRefusals;
    using InternetManager::mUnkeptBytes;
    std::vector<AdRecord>& MutableAds() { return mAds; }
};

TEST(InternetManager, AdLinesParseAndFormat) {
    struct Case {
        const char* line;
        const char* formatted;  // "" when the line adds nothing
    } cases[] = {
        {"popup 640 480 | a.htm b.png | 1 0", "popup 640 480 | a.htm b.png | 1 0 "},
        {"POPUP 640 480 | a.htm b.png | 1 0", "popup 640 480 | a.htm b.png | 1 0 "},
        {"640 480 | a.htm b.png | 1 0", "popup 640 480 | a.htm b.png | 1 0 "},
        {"  more Puzzles Fun | m.png | 0 1 extra | ignored", "more Puzzles Fun | m.png | 0 1 "},
        {"popup 300 200 | p.htm", "popup 300 200 | p.htm | 1 0 "},  // a new file is new
        {"banner 1 2 | x.png | 1 1", ""},
        {"popup", ""},
        {"", ""},
        // Names that would leave the advertisement folder refuse the line.
        {"popup 1 2 | ../x | 1 1", ""},
        {"popup 1 2 | /etc/x | 1 1", ""},
        {"popup 1 2 | http://h/x | 1 1", ""},
        {"popup 1 2 | a/b.png | 1 1", ""},
        {"popup 1 2 | ok.png a\\b | 1 1", ""},
        {"more a b | .profile | 0 0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestManager m;
        m.ParseAdLine(c.line, false);
        if (*c.formatted == '\0') {
            EXPECT_TRUE(m.Ads().empty());
            EXPECT_TRUE(m.DownloadQueue().empty());
        } else {
            ASSERT_EQ(m.Ads().size(), 1u);
            std::string text = InternetManager::FormatAdLine(m.Ads()[0]);
            EXPECT_EQ(text, c.formatted);
            TestManager again;  // the written line reads back the same
            again.ParseAdLine(text, false);
            ASSERT_EQ(again.Ads().size(), 1u);
            EXPECT_EQ(InternetManager::FormatAdLine(again.Ads()[0]), text);
        }
    }
    TestManager shared;
    shared.ParseAdLine("popup 1 1 | p.htm a.png | 1 0", false);
    shared.ParseAdLine("more x y | a.png | 0 0", false);
    EXPECT_EQ(shared.DownloadQueue(), (std::vector<std::string>{"p.htm", "a.png"}));
}

TEST(InternetManager, ApplyAdListKeepsAtMostFourActiveWithDistinctSecondTexts) {
    FakeOnlineHost host;
    TestManager m;
    const char* lines[] = {
        "more t1 A | m1.png | 0 1", "more t2 a | m2.png | 0 1", "more t3 B | m3.png | 0 1",
        "more t4 C | m4.png | 0 0", "more t5 C | m5.png | 0 1", "more t6 D | m6.png | 0 1",
        "more t7 E | m7.png | 0 1", "more t8 F | m8.png | 0 1", "more t9 G | gone.png | 0 1",
        "popup 1 1 | p.htm | 1 0",
    };
    for (const char* line : lines) m.ParseAdLine(line, false);
    for (int i = 1; i <= 8; ++i) host.files["ads/m" + std::to_string(i) + ".png"] = "x";
    host.files["ads/p.htm"] = "x";
    m.ApplyAdList();
    std::string active, inactive;
    for (const AdRecord& ad : m.Ads())
        (ad.isActive ? active : inactive) += (ad.text1.empty() ? "p" : ad.text1) + " ";
    // t4 already counts (inactive, not fresh); a and C repeat chosen texts;
    // t9's file is missing; t7 and t8 pass the four.
    EXPECT_EQ(active, "t1 t3 t6 ");
    EXPECT_EQ(inactive, "t4 p ");

    // A fresh entry is not counted among the chosen.
    TestManager fresh;
    fresh.ParseAdLine("more f1 Z | m1.png | 0 0", true);
    fresh.ParseAdLine("more f2 Z | m2.png | 0 1", false);
    fresh.ApplyAdList();
    ASSERT_EQ(fresh.Ads().size(), 2u);
    EXPECT_TRUE(fresh.Ads()[1].isActive);
}

TEST(InternetManager, ServerAnswerAndDownloadsLandUnderTheAdFolder) {
    FakeOnlineHost host;
    TestManager m;
    m.RequestAnswer("http://h.example/online/answer.txt");
    host.answers[m.mMainTransfer.Id()] = {0,
                                          "1\r\nhttp://h.example/update  \r\n\r\n"
                                          "popup 300 200 | p.htm p.png | 1 0\n"
                                          "more X Y | m.png | 0 0\n"
                                          "popup 1 1 | ../../.config/evil | 1 1\n"
                                          "popup 1 1 | http://elsewhere/x | 1 1\n"};
    ASSERT_EQ(m.UpdateUrl(), "http://h.example/update");
    EXPECT_TRUE(m.UpdateAvailable());
    EXPECT_EQ(m.Ads().size(), 2u);
    EXPECT_EQ(m.DownloadQueue(), (std::vector<std::string>{"p.htm", "p.png", "m.png"}));

    m.PumpDownloads();  // three requests start
    ASSERT_EQ(m.mDownloadTransfers[0].Url(), "http://h.example/online/p.htm");
    EXPECT_EQ(m.mDownloadTransfers[2].Url(), "http://h.example/online/m.png");
    EXPECT_EQ(m.mDownloadTransfers[3].GetResult(), HTTPTransfer::kIdle);
    host.answers[m.mDownloadTransfers[0].Id()] = {0, "<html>"};
    host.answers[m.mDownloadTransfers[1].Id()] = {0, "PNG"};
    host.answers[m.mDownloadTransfers[2].Id()] = {3, ""};
    m.PumpDownloads();
    // The file that failed is remembered, its size not known.
    EXPECT_EQ(host.files,
              (std::map<std::string, std::string>{
                  {"ads/p.htm", "<html>"}, {"ads/p.png", "PNG"}, {AdRefusals::kFileName, "m.png 0\n"}}));
    for (auto& t : m.mDownloadTransfers) EXPECT_EQ(t.GetResult(), HTTPTransfer::kIdle);

    // Fresh from the server: shown only when fresh ones are asked for, and
    // from the server, never from the downloaded page.
    EXPECT_FALSE(m.HasPopupAd(AdRecord::kPopup, false));
    EXPECT_TRUE(m.HasPopupAd(AdRecord::kPopup, true));
    host.playing = false;
    m.ShowPopupAd();
    EXPECT_EQ(host.opened, (std::vector<std::string>{"http://h.example/online/p.htm"}));
    EXPECT_FALSE(m.HasPopupAd(AdRecord::kPopup, true));  // no longer new
}

// The answer's lines are counted without the empty ones (nothing left once the carriage returns and
// blanks at their ends are gone): the first line with something on it is the update flag, the
// second the update page, the others ads, wherever the server put empty lines.
TEST(InternetManager, EmptyLinesOfTheAnswerAreSkipped) {
    struct Case {
        const char* body;
        bool update;
        const char* url;
        size_t ads;
    } cases[] = {
        {"\r\n\n1\r\n\r\n   \r\nhttp://h.example/update \r\n\npopup 300 200 | p.htm | 1 0\n", true,
         "http://h.example/update", 1},
        {"0\n \n\nhttp://h.example/u\n\n\nmore X Y | m.png | 0 0\n\npopup 1 1 | a.htm | 1 0", false,
         "http://h.example/u", 2},
        {"\n\r\n7\n", true, "", 0},
        {"\r\n \n\n", true, "", 0},  // no flag: it keeps its default, and no page is offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        FakeOnlineHost host;
        TestManager m;
        m.RequestAnswer("http://h.example/online/answer.txt");
        host.answers[m.mMainTransfer.Id()] = {0, c.body};
        EXPECT_EQ(m.UpdateUrl(), c.url);
        EXPECT_TRUE(m.AnswerParsed());
        EXPECT_EQ(m.UpdateAvailable(), c.update);
        EXPECT_EQ(m.Ads().size(), c.ads);
    }
}

TEST(InternetManager, UpdateAddressMustBeAWebAddress) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/update"}) {
        FakeOnlineHost host;
        TestManager m;
        m.RequestAnswer("http://h.example/a.txt");
        host.answers[m.mMainTransfer.Id()] = {0, std::string("0\n") + url + "\n"};
        EXPECT_EQ(m.UpdateUrl(), "") << url;
        EXPECT_FALSE(m.UpdateAvailable());
    }
    FakeOnlineHost host;
    TestManager failed;
    failed.RequestAnswer("http://h.example/a.txt");
    host.answers[failed.mMainTransfer.Id()] = {7, ""};
    EXPECT_EQ(failed.UpdateUrl(), "");
    EXPECT_FALSE(failed.AnswerParsed());
}

TEST(InternetManager, PopupChoiceNewFirstThenRandom) {
    FakeOnlineHost host;
    host.playing = false;
    host.files["adlist.txt"] =
        "popup 1 1 | a.htm | 0 0\r\npopup 1 1 | b.htm | 1 0\r\npopup 1 1 | c.htm | 0 0\r\n";
    for (const char* f : {"ads/a.htm", "ads/b.htm", "ads/c.htm"}) host.files[f] = "x";
    {
        TestManager m;
        ASSERT_TRUE(m.LoadAdList());
        EXPECT_TRUE(m.HasPopupAd(AdRecord::kPopup, false));
        m.ShowPopupAd();  // b is new: shown first (no web address known: nothing opens)
        EXPECT_TRUE(host.opened.empty());
        EXPECT_FALSE(m.Ads()[1].isNew);
        EXPECT_FALSE(m.HasPopupAd(AdRecord::kPopup, true));
    }  // saved when it goes
    EXPECT_EQ(host.files["adlist.txt"],
              "popup 1 1 | a.htm | 0 0 \r\npopup 1 1 | b.htm | 0 0 \r\npopup 1 1 | c.htm | 0 0 \r\n");

    // None new: a random one of the ready popups.
    {
        TestManager m;
        host.playing = true;  // the answer comes from the "recording"
        m.RequestAnswer("http://h.example/a.txt");
        host.answers[m.mMainTransfer.Id()] = {0,
                                              "0\nhttp://h.example/u\npopup 1 1 | a.htm | 0 0\n"
                                              "popup 1 1 | missing.htm | 0 0\npopup 1 1 | b.htm | 0 0\n"
                                              "popup 1 1 | c.htm | 0 0\n"};
        ASSERT_TRUE(m.ParseServerAnswer());
        host.playing = false;
        host.random = 5;  // 5 mod 3: the third ready popup
        m.ShowPopupAd();
        host.random = 3;
        m.ShowPopupAd();
        EXPECT_EQ(host.opened,
                  (std::vector<std::string>{"http://h.example/c.htm", "http://h.example/a.htm"}));
        host.playing = true;  // nothing shown while a demo plays
        m.ShowPopupAd();
        EXPECT_EQ(host.opened.size(), 2u);
        m.MutableAds().clear();
    }

    // With no ads in memory the file is left as it is.
    host.files["adlist.txt"] = "garbage\r\n";
    { TestManager m; }
    EXPECT_EQ(host.files["adlist.txt"], "garbage\r\n");
}

// Serves every download the manager asks for, as a recording would, until none is left; gives
// the names asked for, in order.
std::vector<std::string> ServeDownloads(TestManager& m, FakeOnlineHost& host,
                                        const std::function<FakeOnlineHost::Answer(const std::string&)>& answer) {
    std::vector<std::string> asked;
    for (int round = 0; round < 200; ++round) {
        m.PumpDownloads();
        bool running = false;
        for (HTTPTransfer& t : m.mDownloadTransfers) {
            if (t.GetResult() != HTTPTransfer::kPending) continue;
            running = true;
            if (host.answers.count(t.Id())) continue;
            asked.push_back(t.RelativeUrl());
            host.answers[t.Id()] = answer(t.RelativeUrl());
        }
        if (!running && m.DownloadQueue().empty()) break;
    }
    return asked;
}

// The folder nearly full (16 files of 2,000,000 bytes of its 32 MB): a file refused for its size
// is remembered with the least size it has, a file remembered as larger than the room left is not
// asked for, one that fits now is, and a file waits while the downloads under way hold the room
// it needs. At the next start nothing refused is asked for again.
TEST(InternetManager, RefusedFilesAreRememberedAndNotAskedForAgain) {
    FakeOnlineHost host;
    std::string answer = "0\nhttp://h.example/u\npopup 1 1 |";
    std::vector<std::string> stored;
    for (int i = 0; i < 16; ++i) {
        const std::string name = "f" + std::to_string(10 + i) + ".png";
        host.files["ads/" + name] = std::string(2000000, 'f');
        answer += " " + name;
        stored.push_back(name);
    }
    answer += " | 1 0\npopup 1 1 | a.png b.png c.png | 1 0\n";
    host.files[AdRefusals::kFileName] = "b.png 1600000\nc.png 100\nstale.png 5\n";
    const auto serve = [](const std::string& name) -> FakeOnlineHost::Answer {
        if (name == "a.png") return {HTTPTransfer::kTooLarge, ""};
        return {0, name == "c.png" ? "ccc" : std::string(2000000, 'f')};
    };
    std::vector<std::string> expected = stored;
    expected.push_back("a.png");
    expected.push_back("c.png");
    {
        TestManager m;
        m.RequestAnswer("http://h.example/answer.txt");
        host.answers[m.mMainTransfer.Id()] = {0, answer};
        ASSERT_TRUE(m.ParseServerAnswer());
        EXPECT_EQ(ServeDownloads(m, host, serve), expected);
        EXPECT_EQ(host.files["ads/c.png"], "ccc");
        EXPECT_EQ(host.files.count("ads/a.png"), 0u);
        // Room left: 33,554,432 - 32,000,000 = 1,554,432; a.png ran past it.
        EXPECT_EQ(host.files[AdRefusals::kFileName], "a.png 1554433\nb.png 1600000\n");
        m.MutableAds().clear();
    }
    expected.erase(expected.end() - 2);  // a.png: still no room for it
    TestManager again;
    again.RequestAnswer("http://h.example/answer.txt");
    host.answers[again.mMainTransfer.Id()] = {0, answer};
    ASSERT_TRUE(again.ParseServerAnswer());
    EXPECT_EQ(ServeDownloads(again, host, serve), expected);
    again.MutableAds().clear();
}

// A popup the answer marks active is taken out of the list, so its file is neither fetched nor
// kept: a second start on the same answer removes nothing the first one stored, and fetches what
// the first one did.
TEST(InternetManager, TheFilesFetchedAreTheFilesTheFolderKeeps) {
    FakeOnlineHost host;
    const std::string answer = "0\nhttp://h.example/u\npopup 1 1 | on.png | 1 1\npopup 1 1 | p.png | 1 0\n";
    const auto serve = [](const std::string& name) -> FakeOnlineHost::Answer { return {0, name}; };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const auto before = host.files;
        TestManager m;
        m.RequestAnswer("http://h.example/answer.txt");
        host.answers[m.mMainTransfer.Id()] = {0, answer};
        ASSERT_TRUE(m.ParseServerAnswer());
        for (const auto& [name, bytes] : before) EXPECT_EQ(host.files.count(name), 1u) << name << " removed";
        EXPECT_EQ(ServeDownloads(m, host, serve), std::vector<std::string>{"p.png"});
        m.MutableAds().clear();
    }
}

// The room left bounds a real download: with 1,554,432 bytes left in the folder, a body sent
// without a length is cut off one byte past the room and remembered as refused, not read whole.
TEST(InternetManager, ADownloadMayTakeOnlyTheRoomLeft) {
    FakeOnlineHost host;
    host.playing = false;  // real transfers
    std::string answer = "0\nhttp://h.example/u\npopup 1 1 |";
    for (int i = 0; i < 16; ++i) {
        const std::string name = "f" + std::to_string(10 + i) + ".png";
        host.files["ads/" + name] = std::string(2000000, 'f');
        answer += " " + name;
    }
    answer += " | 1 0\npopup 1 1 | big.png | 1 0\n";
    ZuboTest::LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(1600000, 'b'));
    TestManager m;
    m.ReadServerAnswer(answer);
    m.mAnswerUrl = server.Base() + "/";
    m.mDownloadQueue = {"big.png"};  // the stored files are not fetched again here
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    m.PumpDownloads();
    ASSERT_EQ(m.mDownloadTransfers[0].RelativeUrl(), "big.png");
    while (m.mDownloadTransfers[0].GetResult() == HTTPTransfer::kPending) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the download of big.png did not end";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m.PumpDownloads();
    EXPECT_EQ(m.mRefusals.KnownSize("big.png"), 1554433u);
    EXPECT_EQ(host.files.count("ads/big.png"), 0u);
    m.MutableAds().clear();
}

// The files f000.png, f001.png ..., and an answer naming the first count of them, sixteen to an
// advertisement.
std::string FileName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.png", n);
    return name;
}
std::string ManyFilesAnswer(int count) {
    std::string answer = "0\nhttp://h.example/u\n";
    for (int n = 0; n < count; ++n)
        answer += (n % 16 == 0 ? "popup 1 1 | " : " ") + FileName(n) +
                  (n % 16 == 15 || n == count - 1 ? " | 1 0\n" : "");
    return answer;
}

const std::string kNotFound = "HTTP/1.0 404 Not Found\r\n";
const std::string kGood = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\ngood";

// A server of advertisement files on the loopback, four connections at once: the answer of each
// request is made from the file's name and how often it was asked for before. It keeps the
// requests and the answers that came whole.
class FileServer {
public:
    using Answerer = std::function<std::string(const std::string& name, int asked)>;
    explicit FileServer(Answerer answerer)
        : mAnswerer(std::move(answerer)),
          mServer(
              [this](const std::string& request) -> std::vector<LoopbackServer::Piece> {
                  const size_t at = request.find(" /");
                  if (at == std::string::npos) return {};
                  const std::string name = request.substr(at + 2, request.find(' ', at + 2) - at - 2);
                  std::lock_guard<std::mutex> hold(mLock);
                  mAsked.push_back(name);
                  const std::string answer = mAnswerer(name, mTimes[name]++);
                  if (answer == kGood) ++mGood;
                  return {{answer}};
              },
              4) {}
    LoopbackServer& Server() { return mServer; }
    std::vector<std::string> Asked() {
        std::lock_guard<std::mutex> hold(mLock);
        return mAsked;
    }
    int Good() {
        std::lock_guard<std::mutex> hold(mLock);
        return mGood;
    }
    // Every connection asked for has ended, so that what the program took in is counted.
    bool Quiet() {
        return ZuboTest::Eventually([&] { return mServer.Served() >= int(Asked().size()); });
    }

private:
    Answerer mAnswerer;
    std::mutex mLock;
    std::vector<std::string> mAsked;
    std::map<std::string, int> mTimes;
    int mGood = 0;
    LoopbackServer mServer;
};

// One start's downloads of the answer read from the server, run until none is left; the log they
// wrote.
std::string DownloadAll(TestManager& m, FileServer& server) {
    std::string log;
    Tovi::Platform::Log::SetSink([&](std::string_view text) { log += text; });
    m.mAnswerUrl = server.Server().Base() + "/";
    const bool over = ZuboTest::Eventually([&] {
        m.PumpDownloads();
        bool idle = m.DownloadQueue().empty();
        for (HTTPTransfer& t : m.mDownloadTransfers) idle = idle && t.GetResult() == HTTPTransfer::kIdle;
        return idle;
    });
    Tovi::Platform::Log::SetSink(nullptr);
    EXPECT_TRUE(over) << "the downloads did not end";
    EXPECT_TRUE(server.Quiet()) << "the server's connections did not end";
    return log;
}

// The reasons of the files skipped, and how many were.
std::pair<std::set<std::string>, int> SkipReasons(const std::string& log) {
    std::set<std::string> reasons;
    int skipped = 0;
    for (size_t at = log.find("AdFile skipped: "); at != std::string::npos;
         at = log.find("AdFile skipped: ", at + 1)) {
        const size_t open = log.find(" (", at) + 2;
        reasons.insert(log.substr(open, log.find(")\n", open) - open));
        ++skipped;
    }
    return {reasons, skipped};
}

// Downloads from a real server on the loopback that end without their files kept: what each
// connection took in, and up to its receive buffer more where it was closed with bytes still
// coming, spends the run's budget, and failures while no file was kept end the run's downloads.
// Either way the names left are skipped with the reason and nothing is kept. What reached the
// program from the server, counted by the server, is all in what the run spent, and that stops at
// the budget and the four downloads under way when it was spent. A file that comes whole ends
// the count of failures.
TEST(InternetManager, DownloadsNotKeptCostARunOnlyItsBudget) {
    constexpr int kNames = 320;
    const std::string budget = "the downloads not kept in this run took 8 MB or more";
    const std::string nothingKept = "256 downloads failed and none was kept";
    struct Case {
        const char* name;
        std::string failing;  // the answer of a file that fails
        bool mixed;           // only two files of three fail; the third comes whole
        std::string over;     // why the downloads ended, "" when they did not
        int leastAsked, mostAsked;
    };
    const Case cases[] = {
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 2000000\r\n\r\n" + std::string(1999000, 'c'), false,
         budget, 4, 8},
        {"no length, over the file limit", "HTTP/1.0 200 OK\r\n\r\n" + std::string(3000000, 'e'), false,
         budget, 4, 7},
        // Given up at a length past their allowance, or past their allowance read: what came, and the
        // bound of what may have been coming where more was. Read past the allowance, each takes
        // in more than 128 KB, so that the 64th passes the budget at the latest.
        {"404 with a body and a length",
         kNotFound + "Content-Length: 1900000\r\n\r\n" + std::string(1900000, 'n'), false, budget, 16, 120},
        {"404 with a body, no length", kNotFound + "\r\n" + std::string(1900000, 'n'), false, budget, 16, 67},
        {"dropped before an answer", "", false, nothingKept, 256, 259},
        {"two files of three missing", kNotFound + "\r\n", true, "", kNames, kNames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOnlineHost host;
        host.playing = false;  // real transfers
        FileServer server([&](const std::string& name, int) {
            return c.mixed && std::stoi(name.substr(1)) % 3 == 0 ? kGood : c.failing;
        });
        TestManager m;
        m.ReadServerAnswer(ManyFilesAnswer(kNames));
        const std::string log = DownloadAll(m, server);
        std::set<std::string> asked;
        for (const std::string& name : server.Asked()) asked.insert(name);

        EXPECT_GE(int(asked.size()), c.leastAsked);
        EXPECT_LE(int(asked.size()), c.mostAsked);
        const auto [reasons, skipped] = SkipReasons(log);
        EXPECT_EQ(int(asked.size()) + skipped, kNames);
        EXPECT_EQ(reasons, c.over.empty() ? std::set<std::string>{} : std::set<std::string>{c.over});
        uint64_t kept = 0;
        for (const auto& [name, bytes] : host.files) {
            if (name.compare(0, 4, "ads/") != 0) continue;
            EXPECT_TRUE(c.mixed && bytes == "good") << name << " kept";
            ++kept;
        }
        EXPECT_EQ(kept, c.mixed ? uint64_t(kNames + 2) / 3 : 0u);
        // The server counts the end of each answer too, as a byte.
        EXPECT_LE(server.Server().SentBytes(), m.mUnkeptBytes + kept * kGood.size() + server.Asked().size());
        EXPECT_LE(m.mUnkeptBytes,
                  InternetManager::kMaxUnkeptBytes +
                      4 * (InternetManager::kMaxAdFileBytes + InternetManager::kUnreadBytesPerDownload));
        m.MutableAds().clear();
    }
}

// A server missing some files, or failing some requests, delivers every other file: a failure
// costs what its connection took in (a 404 without a body, a connection dropped unanswered: next to
// nothing), so that over hundreds of files neither the budget nor the count of failures ends the
// run; and the files that failed are asked for after the others at the next start, until they
// come. Two starts of 320 files each: the first 80 files missing, and a server failing a third of
// its requests at random (a 404, a connection dropped, a body cut short; seeded by the file and how
// often it was asked for).
TEST(InternetManager, FilesThatFailHoldBackNoneOfTheOthers) {
    constexpr int kNames = 320;
    const std::string cutShort = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\ngo";
    struct Case {
        const char* name;
        std::function<std::string(int file, int asked)> answer;
    } cases[] = {
        {"the first 80 missing", [&](int file, int) { return file < 80 ? kNotFound + "\r\n" : kGood; }},
        {"a third failing at random",
         [&](int file, int asked) {
             const uint32_t draw = (uint32_t(file) * 2654435761u ^ uint32_t(asked + 7) * 40503u) % 9;
             return draw == 0 ? kNotFound + "\r\n" : draw == 1 ? std::string() : draw == 2 ? cutShort : kGood;
         }},
    };
    const std::string answer = ManyFilesAnswer(kNames);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOnlineHost host;
        host.playing = false;  // real transfers
        FileServer server(
            [&](const std::string& name, int asked) { return c.answer(std::stoi(name.substr(1)), asked); });
        std::vector<std::string> failed;  // at the first start, in the answer's order
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            const size_t askedBefore = server.Asked().size();
            const int goodBefore = server.Good();
            TestManager m;
            m.ReadServerAnswer(answer);
            if (start == 2) {
                // The files that failed at the first start come after the others, in their order.
                ASSERT_EQ(m.DownloadQueue().size(), size_t(kNames));
                const std::vector<std::string> last(m.DownloadQueue().end() - long(failed.size()),
                                                    m.DownloadQueue().end());
                EXPECT_EQ(last, failed);
            }
            const std::string log = DownloadAll(m, server);
            // Every file asked for, every good answer kept; what failed spent little.
            EXPECT_EQ(server.Asked().size() - askedBefore, size_t(kNames));
            EXPECT_EQ(SkipReasons(log).second, 0) << log;
            int kept = 0;
            const std::string lines = "\n" + log;
            for (size_t at = lines.find("\nAdFile: "); at != std::string::npos;
                 at = lines.find("\nAdFile: ", at + 1))
                ++kept;
            EXPECT_EQ(kept, server.Good() - goodBefore);
            EXPECT_LT(m.mUnkeptBytes, uint64_t(kNames) * 1024);
            if (start == 1)
                for (int n = 0; n < kNames; ++n)
                    if (!host.files.count("ads/" + FileName(n))) failed.push_back(FileName(n));
            m.MutableAds().clear();
        }
    }
}

// The kept list of refusals: damaged lines are dropped, the rest read back as written (0 bytes: a
// file that failed, its size not known).
TEST(InternetManager, RefusalListReadsOnlyWholeLines) {
    AdRefusals refusals;
    refusals.Parse(
        "a.png 5\r\nbad/name 3\n.hidden 4\nb.png x\nc.png 0\nd.png 99999999999999999999\n"
        "  e.png 7\nf.png 8 9\ng.png 12");
    EXPECT_EQ(refusals.Format(), "a.png 5\nc.png 0\ng.png 12\n");
    EXPECT_FALSE(refusals.Changed());
    refusals.KeepOnly({"g.png"});
    EXPECT_TRUE(refusals.Changed());
    EXPECT_EQ(refusals.Format(), "g.png 12\n");
}

}  // namespace
