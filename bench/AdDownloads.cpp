// The advertisement downloads over a server of 4,096 files (256 advertisements of 16 files, each
// file 4 KiB with its length), served on the loopback in a chosen shape, as the game runs them:
// the list read at the start, the answer asked for, one download step every update (10 ms) and
// the answer taken when it has come; at the end of the start the manager goes as the game's does
// (the list and the remembered files written). Several starts in turn share one player folder.
//
//   ad_downloads SHAPE SECONDS [STARTS] [SEED]
//
// prints a row of docs/benchmarks.md's download table: for each start the files asked for, the
// files kept, the bytes the program's connections took in of the files' answers (counted by the
// server: what the program's system acknowledged, read or not), when and why the downloads ended
// early, and, over the starts so far, the good files never asked for. Shapes (a file "fails" as
// SHAPE says, the others are good; random draws depend on the seed, the file and how often it was
// asked, never on the order the requests come in):
//   good              every file good
//   first40-404       the first 40 files answered 404 with an empty body
//   random-404        each request answered 404 with an empty body, probability 0.1
//   random-dropped    each request's connection closed unanswered, probability 0.1
//   random-cut        each request's body cut short (half of it, then closed), probability 0.05
//   first4-cut        the first 4 files cut short
//   every50-404       every 50th file (the 50th, the 100th ...) answered 404
//   cut-2mb           every file: a length of 2,000,000 and 1,999,000 bytes, then closed
//   nolength-3mb      every file: no length and 3,000,000 bytes (past the file limit)
//   404-length        every file: 404 with a length of 1,900,000 and that body
//   404-nolength      every file: 404 with 1,900,000 bytes of body and no length
//   endless           every file: no length and a body that never ends
//   drip              every file: no length, 1 KiB every 250 ms without end
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/tovi/online/LoopbackServer.h"
#include "tovi/online/InternetManager.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"

namespace {

using ZuboTest::LoopbackServer;

constexpr int kFiles = 4096;
constexpr int kFilesPerAd = 16;
constexpr int kFileBytes = 4096;

std::string FileName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "n%04d.png", n);
    return name;
}

// The answer: no update, then the advertisements, each naming 16 files.
std::string ServerAnswer() {
    std::string answer = "0\nhttp://127.0.0.1/update\n";
    for (int n = 0; n < kFiles; ++n) {
        if (n % kFilesPerAd == 0) answer += "popup 1 1 |";
        answer += " " + FileName(n);
        if (n % kFilesPerAd == kFilesPerAd - 1) answer += " | 1 0\n";
    }
    return answer;
}

// A draw in [0, 1) from the seed, the file and how often it was asked for before.
double Draw(uint64_t seed, int file, int asked) {
    uint64_t x = seed * 0x9E3779B97F4A7C15ull ^ uint64_t(file) * 0xC2B2AE3D27D4EB4Full ^
                 uint64_t(asked) * 0x165667B19E3779F9ull;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return double(x >> 11) / double(uint64_t(1) << 53);
}

using Pieces = std::vector<LoopbackServer::Piece>;

const std::string kGood = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kFileBytes) + "\r\n\r\n" +
                          std::string(kFileBytes, 'g');
const std::string kNotFound = "HTTP/1.0 404 Not Found\r\n\r\n";
const std::string kCut = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kFileBytes) + "\r\n\r\n" +
                         std::string(kFileBytes / 2, 'c');

// The answer of the file's request in the shape; false for a shape not known.
bool Answer(const std::string& shape, uint64_t seed, int file, int asked, Pieces& out) {
    const auto at = [&](double p) { return Draw(seed, file, asked) < p; };
    if (shape == "good")
        out = {{kGood}};
    else if (shape == "first40-404")
        out = {{file < 40 ? kNotFound : kGood}};
    else if (shape == "random-404")
        out = {{at(0.1) ? kNotFound : kGood}};
    else if (shape == "random-dropped")
        out = at(0.1) ? Pieces{} : Pieces{{kGood}};
    else if (shape == "random-cut")
        out = {{at(0.05) ? kCut : kGood}};
    else if (shape == "first4-cut")
        out = {{file < 4 ? kCut : kGood}};
    else if (shape == "every50-404")
        out = {{file % 50 == 49 ? kNotFound : kGood}};
    else if (shape == "cut-2mb")
        out = {{"HTTP/1.0 200 OK\r\nContent-Length: 2000000\r\n\r\n"}, {std::string(1999000, 'c')}};
    else if (shape == "nolength-3mb")
        out = {{"HTTP/1.0 200 OK\r\n\r\n"}, {std::string(3000000, 'e')}};
    else if (shape == "404-length")
        out = {{"HTTP/1.0 404 Not Found\r\nContent-Length: 1900000\r\n\r\n"}, {std::string(1900000, 'n')}};
    else if (shape == "404-nolength")
        out = {{"HTTP/1.0 404 Not Found\r\n\r\n"}, {std::string(1900000, 'n')}};
    else if (shape == "endless")
        out = {{"HTTP/1.0 200 OK\r\n\r\n"}, {std::string(65536, 'e'), 0, 1 << 30}};
    else if (shape == "drip")
        out = {{"HTTP/1.0 200 OK\r\n\r\n"}, {std::string(1024, 'd'), 250, 1 << 30}};
    else
        return false;
    return true;
}

// The good files of the shape: those that are not always answered with a failure.
bool AlwaysFails(const std::string& shape, int file) {
    if (shape == "first40-404") return file < 40;
    if (shape == "first4-cut") return file < 4;
    if (shape == "every50-404") return file % 50 == 49;
    return shape != "good" && shape.compare(0, 7, "random-") != 0;
}

std::string Thousands(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ad_downloads SHAPE SECONDS [STARTS] [SEED]\n");
        return 2;
    }
    const std::string shape = argv[1];
    const int seconds = std::atoi(argv[2]);
    const int starts = argc > 3 ? std::atoi(argv[3]) : 2;
    const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    Pieces probe;
    if (!Answer(shape, seed, 0, 0, probe) || seconds <= 0 || starts <= 0) {
        std::fprintf(stderr, "ad_downloads: unknown shape or bad numbers\n");
        return 2;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ad_downloads_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Tovi::Platform::Paths::SetUserDir(folder);

    const std::string answer = ServerAnswer();
    const std::string answerReply =
        "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(answer.size()) + "\r\n\r\n" + answer;
    std::mutex lock;
    std::map<int, int> askedTimes;  // file -> requests so far
    std::set<int> everAsked;
    int requests = 0;
    LoopbackServer server(
        [&](const std::string& request) -> Pieces {
            // "GET /name HTTP/1.0"; nothing when the program closed the connection before asking.
            const size_t start = request.find(" /");
            if (start == std::string::npos) return {};
            const std::string path = request.substr(start + 2, request.find(' ', start + 2) - start - 2);
            if (path == "online.txt") return {{answerReply}};
            const int file = path.size() == 9 && path[0] == 'n' ? std::atoi(path.c_str() + 1) : -1;
            std::lock_guard<std::mutex> hold(lock);
            if (file < 0 || file >= kFiles) return {{kNotFound}};
            ++requests;
            everAsked.insert(file);
            Pieces pieces;
            Answer(shape, seed, file, askedTimes[file]++, pieces);
            return pieces;
        },
        8);

    std::string row = "| " + shape + " | " + std::to_string(seconds) + " s |";
    for (int s = 0; s < starts; ++s) {
        int kept = 0;
        double endedAt = -1, answerAt = -1;
        std::string why;
        const auto begin = std::chrono::steady_clock::now();
        const auto since = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        };
        Tovi::Platform::Log::SetSink([&](std::string_view text) {
            if (text.compare(0, 8, "AdFile: ") == 0) ++kept;
            const std::string_view skipped = "AdFile skipped: ";
            if (endedAt < 0 && text.compare(0, skipped.size(), skipped) == 0) {
                endedAt = since();
                const size_t open = text.find(" (");
                if (open != std::string_view::npos)
                    why = std::string(text.substr(open + 2, text.rfind(')') - open - 2));
            }
        });
        const int servedBefore = server.Served();
        const uint64_t bytesBefore = server.SentBytes();
        int requestsBefore;
        {
            std::lock_guard<std::mutex> hold(lock);
            requestsBefore = requests;
        }
        {
            Tovi::InternetManager manager;
            manager.LoadAdList();
            manager.RequestAnswer(server.Base() + "/online.txt");
            bool awaited = manager.AnswerPending();
            auto tick = begin;
            const auto end = begin + std::chrono::seconds(seconds);
            while (std::chrono::steady_clock::now() < end) {
                manager.PumpDownloads();
                if (awaited && !manager.AnswerPending()) {
                    awaited = false;
                    answerAt = since();
                    if (!manager.ParseServerAnswer()) {
                        std::fprintf(stderr, "ad_downloads: the answer did not come\n");
                        return 1;
                    }
                }
                // The next update 10 ms after this one began, or at once when this one took longer.
                tick = std::max(tick + std::chrono::milliseconds(10), std::chrono::steady_clock::now());
                std::this_thread::sleep_until(tick);
            }
        }
        Tovi::Platform::Log::SetSink(nullptr);
        if (answerAt < 0) {
            why = "the answer did not come";
            endedAt = seconds;
        }
        // Every connection of the start closed, so that the server has counted what it took in.
        int asked;
        {
            std::lock_guard<std::mutex> hold(lock);
            asked = requests - requestsBefore;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server.Served() - servedBefore < asked + 1) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "ad_downloads: the server's connections did not end\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The answer's bytes are not the files'.
        const uint64_t bytes = server.SentBytes() - bytesBefore - answerReply.size();
        int neverAsked = 0;
        {
            std::lock_guard<std::mutex> hold(lock);
            for (int n = 0; n < kFiles; ++n)
                if (!AlwaysFails(shape, n) && !everAsked.count(n)) ++neverAsked;
        }
        row += " " + Thousands(uint64_t(asked)) + " | " + Thousands(uint64_t(kept)) + " | " +
               Thousands(bytes) + " | " +
               (endedAt < 0 ? std::string("-") : std::to_string(int(endedAt + 0.5)) + " s: " + why) + " | " +
               Thousands(uint64_t(neverAsked)) + " |";
    }
    std::printf("%s\n", row.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
