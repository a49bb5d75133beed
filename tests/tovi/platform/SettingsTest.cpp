/*
 * The settings store is tested through its file: values written by one instance are read by
 * another, parsed straight from the bytes, or changed behind the store's back. Writes go through
 * Files, so the fault hook can make them fail or count them, and the log sink shows how often a
 * file was parsed or a failure reported. Instances on the same file see each other's changes, and
 * a change that could not be saved is held for the next write. The hook, the sink and the register
 * of failed saves are process-wide, so the fixture, two small guards and explicit clears put them
 * back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/Settings.h"

namespace fs = std::filesystem;
using Tovi::Platform::Files;
using Tovi::Platform::Log;
using Tovi::Platform::SaveFailures;
using Tovi::Platform::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Files::SetFaultHook(nullptr); }
    ZuboTest::TempDir dir;
    // Declared after dir because members are built in order and the path is taken from it.
    Settings store{dir / "store.settings"};
};

}  // namespace

TEST_F(SettingsTest, TypedValuesRoundTripAcrossInstancesAndWrongTypesReadAsMissing) {
    ASSERT_TRUE(store.WriteNumber("SOFTWARE\\Ombrix\\Zubo", "MusicVolume", -85));
    // The text holds the characters the file format itself uses, a tab and a byte outside ASCII;
    // all of them must come back unchanged.
    ASSERT_TRUE(store.WriteText("SOFTWARE\\Ombrix\\Zubo", "Name", "a=b [c] 100%\t\xe9"));
    ASSERT_TRUE(store.WriteNumber("SOFTWARE\\Ombrix\\Zubo\\Test3D", "RuntimeError", 7));
    // A zero byte and a line feed would end a string or a line early if the bytes were stored raw.
    const char blob[] = {0, 1, 2, '\n'};
    // Other case, forward slashes and a slash at the end still name the same key: the value is
    // read back below under the backslash spelling.
    ASSERT_TRUE(store.Write("software/ombrix/zubo/", "Blob", Settings::kBinary, blob, 4));

    Settings again(store.File());
    int32_t n = 0;
    std::string text;
    EXPECT_TRUE(again.ReadNumber("software\\OMBRIX\\zubo", "musicvolume", n));
    EXPECT_EQ(n, -85);
    EXPECT_TRUE(again.ReadText("SOFTWARE\\Ombrix\\Zubo", "Name", text));
    EXPECT_EQ(text, "a=b [c] 100%\t\xe9");
    EXPECT_TRUE(again.ReadNumber("SOFTWARE\\Ombrix\\Zubo\\Test3D", "RuntimeError", n));
    EXPECT_EQ(n, 7);

    // A value of another type is missing to a typed read, which leaves its
    // out-argument alone.
    n = 42;
    text = "keep";
    EXPECT_FALSE(again.ReadNumber("SOFTWARE\\Ombrix\\Zubo", "Name", n));
    EXPECT_FALSE(again.ReadText("SOFTWARE\\Ombrix\\Zubo", "MusicVolume", text));
    EXPECT_FALSE(again.ReadNumber("SOFTWARE\\Ombrix\\Zubo", "Blob", n));
    EXPECT_FALSE(again.ReadNumber("SOFTWARE\\Other", "MusicVolume", n));
    EXPECT_EQ(n, 42);
    EXPECT_EQ(text, "keep");

    uint32_t type = 0;
    char buffer[8];
    // On entry size is the capacity of the buffer, and after the read it is the length of the
    // value, here 4.
    uint32_t size = sizeof buffer;
    ASSERT_TRUE(again.Read("SOFTWARE\\Ombrix\\Zubo", "Blob", type, buffer, size));
    EXPECT_EQ(type, Settings::kBinary);
    EXPECT_EQ(std::string(buffer, size), std::string(blob, 4));

    EXPECT_TRUE(again.Erase("SOFTWARE\\Ombrix\\Zubo", "Blob"));
    // The second erase finds nothing and says so, while the key itself stays because it has other
    // values.
    EXPECT_FALSE(again.Erase("SOFTWARE\\Ombrix\\Zubo", "Blob"));
    EXPECT_TRUE(again.KeyExists("SOFTWARE\\Ombrix\\Zubo"));
    // The first instance sees the removal made through the second.
    EXPECT_FALSE(store.Read("SOFTWARE\\Ombrix\\Zubo", "Blob", type, buffer, size));
}

TEST_F(SettingsTest, ValueLargerThanTheCapacityFailsWithoutTouchingTheBuffer) {
    ASSERT_TRUE(store.WriteText("K", "Long", "0123456789"));
    char buffer[4] = {'x', 'x', 'x', 'x'};
    uint32_t size = 4, type = 0;
    EXPECT_FALSE(store.Read("K", "Long", type, buffer, size));
    // Ten digits and the closing zero byte make 11. The needed size is reported even though the
    // read fails, so a caller can tell how large a buffer to bring.
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
    // A number must be exactly four bytes.
    EXPECT_FALSE(store.Write("K", "Odd", Settings::kNumber, buffer, 3));
}

TEST_F(SettingsTest, FailedWriteIsReportedKeepsTheStoredFileAndIsWrittenWithTheNextChange) {
    ASSERT_TRUE(store.WriteNumber("K", "A", 1));
    // Failing at the rename stops the save after the new contents were prepared but before they
    // replace the stored file.
    Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    std::string error;
    // The number 2 as four bytes, lowest first.
    const char bytes[4] = {2, 0, 0, 0};
    EXPECT_FALSE(store.Write("K", "A", Settings::kNumber, bytes, 4, &error));
    EXPECT_NE(error.find("store.settings"), std::string::npos) << error;
    EXPECT_NE(ZuboTest::ReadBytes(store.File()).find("A=dword:1\n"), std::string::npos);
    Files::SetFaultHook(nullptr);
    // The value that was not saved goes with the next write.
    ASSERT_TRUE(store.WriteNumber("K", "B", 5));
    Settings::Tree tree;
    ASSERT_TRUE(Settings::Parse(ZuboTest::ReadBytes(store.File()), tree));
    // Parsed trees are keyed by names in small letters, so "K" and "A" are looked up as "k" and
    // "a". The 2 refused earlier is now in the file beside the new B.
    EXPECT_EQ(tree["k"].values["a"].bytes, std::string(bytes, 4));
    EXPECT_EQ(tree["k"].values.count("b"), 1u);
}

TEST_F(SettingsTest, ParseKeepsGoodLinesAndReportsTheFirstBadOne) {
    // Each case gives a text, whether it parses without complaint, and how many values are kept.
    // In the line of hex and sz errors, for instance, the single hex digit, the letters zz and the
    // cut-off %4 each lose their value, and only D remains, so the count is 1.
    struct Case {
        const char* text;
        bool clean;
        size_t values;
    } cases[] = {
        {"[K]\nA=dword:1\nB=sz:x%41\nC=hex:00ff\nD=hex(7):01\n", true, 4},
        {"; comment\r\n[K]\r\nA=dword:2147483647\r\n", true, 1},
        {"[K]\n%3bA=dword:1\n%23B=sz:x\n", true, 2},         // names that look like comments
        {"A=dword:1\n[K]\nB=dword:2\n", false, 1},           // value outside a key
        {"[K]\nA=dword:2147483648\nB=dword:3\n", false, 1},  // out of range
        {"[K]\nA=hex:0\nB=hex:zz\nC=sz:%4\nD=sz:ok\n", false, 1},
        {"[K]\nA=qword:1\nnoequals\n=dword:1\nE=dword:x\n", false, 0},
        {"[K\nA=dword:1\n", false, 0},
        {"[K]\nA=hex(99999999999):00\n", false, 0},
    };
    for (const Case& c : cases) {
        Settings::Tree tree;
        std::string error;
        EXPECT_EQ(Settings::Parse(c.text, tree, &error), c.clean) << c.text;
        size_t count = 0;
        // Values are summed over all keys, so one stored under a wrong key would still be counted
        // but a lost one would not.
        for (const auto& [k, key] : tree) count += key.values.size();
        EXPECT_EQ(count, c.values) << c.text;
        if (!c.clean) {
            EXPECT_NE(error.find("line"), std::string::npos);
        }
        // Whatever was kept survives a write and a read.
        Settings::Tree again;
        // Formatting what was kept must give a text with no bad lines, also when the input had
        // some. Comparing the two formatted texts then shows that nothing was lost or changed on
        // the way.
        EXPECT_TRUE(Settings::Parse(Settings::Format(tree), again));
        EXPECT_EQ(Settings::Format(again), Settings::Format(tree));
    }
}

TEST_F(SettingsTest, ConcurrentWritersLoseNoValue) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 6; ++t) {
        writers.emplace_back([this, t] {
            // Each thread has an instance of its own on the shared file, so a save based on an
            // outdated view would drop values of the others.
            Settings own(store.File());
            for (int i = 0; i < 8; ++i)
                own.WriteNumber("K", "v" + std::to_string(t) + "_" + std::to_string(i), t * 100 + i);
        });
    }
    // All writers must be done before the check, which expects 6 times 8, or 48, values.
    for (auto& w : writers) w.join();
    for (int t = 0; t < 6; ++t) {
        for (int i = 0; i < 8; ++i) {
            int32_t n = -1;
            EXPECT_TRUE(store.ReadNumber("K", "v" + std::to_string(t) + "_" + std::to_string(i), n));
            // The number encodes its writer: thread 3 in round 5 stores 305 under v3_5, so a
            // mixed-up value shows as well as a missing one.
            EXPECT_EQ(n, t * 100 + i);
        }
    }
}

namespace {

// Collects what the log receives while it lives.
class LogCapture {
public:
    LogCapture() {
        Log::SetSink([this](std::string_view text) { lines += text; });
    }
    ~LogCapture() { Log::SetSink(nullptr); }
    size_t Count(std::string_view what) const {
        size_t n = 0;
        for (size_t at = lines.find(what); at != std::string::npos; at = lines.find(what, at + 1)) ++n;
        return n;
    }
    std::string lines;
};

// Counts the file writes of the store.
class WriteCounter {
public:
    WriteCounter() {
        Files::SetFaultHook([this](std::string_view step) {
            // A save passes the open step once, so counting that step counts whole writes.
            if (step == "open") ++writes;
            return false;
        });
    }
    ~WriteCounter() { Files::SetFaultHook(nullptr); }
    int writes = 0;
};

}  // namespace

TEST_F(SettingsTest, ReadsNeedNoWritableFolder) {
    fs::path folder = dir / "readonly";
    dir.Write("readonly/LocalMachine.settings", "[K]\nA=dword:7\nB=sz:text\n");
    // The lock file cannot be made: a folder holds its name, and the folder is read-only.
    fs::create_directories(folder / "LocalMachine.settings.lock");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    Settings readOnly(folder / "LocalMachine.settings");
    int32_t n = 0;
    std::string text;
    EXPECT_TRUE(readOnly.ReadNumber("K", "A", n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(readOnly.ReadText("K", "B", text));
    EXPECT_EQ(text, "text");
    EXPECT_TRUE(readOnly.KeyExists("k"));
    // Writing what is stored already needs nothing; a change needs the lock, and says why it failed.
    EXPECT_TRUE(readOnly.WriteNumber("K", "A", 7));
    std::string error;
    const char bytes[4] = {8, 0, 0, 0};
    EXPECT_FALSE(readOnly.Write("K", "A", Settings::kNumber, bytes, 4, &error));
    EXPECT_NE(error.find("Unable to lock " + (folder / "LocalMachine.settings").string() + ": "),
              std::string::npos)
        << error;
    // The rights come back so that the temporary folder can be emptied and removed.
    fs::permissions(folder, fs::perms::owner_all);
    // The refused write was entered in the process-wide register and would otherwise show up in a
    // later test.
    SaveFailures::Clear();
}

TEST_F(SettingsTest, ParsedTreeIsKeptAndReadAgainOnlyWhenTheFileChanged) {
    dir.Write("store.settings", "[K]\nA=dword:1\nbroken line\n");
    // A time stamp a minute old cannot fall in the same clock tick as the changes made further
    // down.
    fs::last_write_time(store.File(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    LogCapture log;
    int32_t n = 0;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(store.ReadNumber("K", "A", n));
    // A new instance on the same file uses the tree already parsed. The broken line is logged once
    // per parse, so one message for four reads proves a single parse.
    EXPECT_TRUE(Settings(store.File()).ReadNumber("K", "A", n));
    EXPECT_EQ(log.Count("line skipped"), 1u) << "one read of the file: " << log.lines;

    // Another process changes the file: the next read sees it, also when it
    // changes again to the same size within the same tick of the file clock.
    dir.Write("store.settings", "[K]\nA=dword:2\n");
    EXPECT_TRUE(store.ReadNumber("K", "A", n));
    EXPECT_EQ(n, 2);
    // Only the digit differs, so the size is the same and the time stamp may be too; neither alone
    // can be relied on to show the change.
    std::ofstream(store.File(), std::ios::binary) << "[K]\nA=dword:3\n";
    EXPECT_TRUE(store.ReadNumber("K", "A", n));
    EXPECT_EQ(n, 3);
}

TEST_F(SettingsTest, OnlyChangesAreWrittenAndABatchOnce) {
    ASSERT_TRUE(store.WriteNumber("K", "A", 1));
    ASSERT_TRUE(store.WriteText("K", "B", "b"));
    // Set up after the first two saves, so that the count starts from a store that already holds A
    // and B.
    WriteCounter counter;
    EXPECT_TRUE(store.WriteNumber("k", "a", 1));
    EXPECT_TRUE(Settings(store.File()).WriteText("K", "B", "b"));
    EXPECT_EQ(counter.writes, 0) << "unchanged values";

    Settings batch(store.File());
    batch.BeginBatch();
    // Inside a batch a write only changes what the instance holds, and success here does not mean
    // that anything is on disk; CommitBatch reports that.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(batch.WriteNumber("K", "N" + std::to_string(i), i));
    EXPECT_TRUE(batch.WriteNumber("K", "A", 2));
    EXPECT_TRUE(batch.Erase("K", "B"));
    int32_t n = 0;
    EXPECT_TRUE(batch.ReadNumber("K", "A", n)) << "the batch reads what it holds";
    EXPECT_EQ(n, 2);
    std::string text;
    EXPECT_FALSE(batch.ReadText("K", "B", text));
    EXPECT_EQ(counter.writes, 0);
    EXPECT_TRUE(batch.CommitBatch());
    // Nine new values, one changed and one erased go out in a single write.
    EXPECT_EQ(counter.writes, 1);

    // The same values once more: nothing to write.
    batch.BeginBatch();
    for (int i = 0; i < 9; ++i) batch.WriteNumber("K", "N" + std::to_string(i), i);
    EXPECT_TRUE(batch.CommitBatch());
    EXPECT_EQ(counter.writes, 1);

    Settings::Tree tree;
    ASSERT_TRUE(Settings::Parse(ZuboTest::ReadBytes(store.File()), tree));
    // N0 to N8 and A make ten; B was erased in the batch.
    EXPECT_EQ(tree["k"].values.size(), 10u);
    EXPECT_EQ(tree["k"].values.count("b"), 0u);
}

// A value over the cap is refused when written; one found in the file is skipped, and the next
// write leaves it out, so that the file is small again and each later change writes little.
TEST_F(SettingsTest, AValueOverItsCapIsRefusedAndSkippedAndGoesWithTheNextWrite) {
    const std::string big(Settings::kMaxValueSize, 'x');  // with its zero byte, one too many
    std::string error;
    EXPECT_FALSE(store.Write("K", "Big", Settings::kText, (big + '\0').data(), big.size() + 1, &error));
    EXPECT_EQ(error, "The value Big is larger than 64 KB");
    // One character fewer leaves room for the zero byte, so this value is exactly at the cap and
    // is accepted.
    EXPECT_TRUE(store.WriteText("K", "Fits", big.substr(1)));
    // Written past the store, since the store itself would refuse the value.
    dir.Write("store.settings", "[K]\nA=dword:1\nBig=sz:" + big + "\n");
    std::string text;
    int32_t n = 0;
    EXPECT_FALSE(store.ReadText("K", "Big", text));
    EXPECT_TRUE(store.ReadNumber("K", "A", n));
    WriteCounter counter;
    // Adding B rewrites the file from what was kept after parsing, and the skipped Big is not part
    // of that.
    ASSERT_TRUE(store.WriteNumber("K", "B", 2));
    EXPECT_EQ(counter.writes, 1);
    EXPECT_EQ(ZuboTest::ReadBytes(store.File()).find("Big="), std::string::npos);
    EXPECT_LT(fs::file_size(store.File()), 100u);
}

TEST_F(SettingsTest, FileOverTheSizeCapIsMovedAsideOnceAndTheStoreStartsEmpty) {
    // The lines are well formed and the bulk is a comment, so nothing but the size of the file can
    // be the reason for refusing it.
    std::string big = "[K]\nA=dword:1\n;" + std::string(Settings::kMaxFileSize, 'x') + "\n";
    dir.Write("store.settings", big);
    LogCapture log;
    int32_t n = 0;
    EXPECT_FALSE(store.ReadNumber("K", "A", n));
    EXPECT_FALSE(store.KeyExists("K"));
    fs::path aside = dir / "store.settings.too-large";
    EXPECT_EQ(ZuboTest::ReadBytes(aside), big);
    // The file was moved and not copied, so later reads find no file and do not move or report it
    // again.
    EXPECT_FALSE(fs::exists(store.File()));
    EXPECT_EQ(log.Count("moved aside to " + aside.string()), 1u) << log.lines;

    ASSERT_TRUE(store.WriteNumber("K", "A", 2));
    EXPECT_TRUE(store.ReadNumber("K", "A", n));
    EXPECT_EQ(n, 2);
    // A second one finds the first's name taken.
    dir.Write("store.settings", big);
    // The name must not be reused, or the second file would replace the first one kept; the new
    // one gets the suffix -2.
    EXPECT_FALSE(store.ReadNumber("K", "A", n));
    EXPECT_EQ(ZuboTest::ReadBytes(dir / "store.settings.too-large-2"), big);
    EXPECT_EQ(log.Count("moved aside"), 2u);
}

TEST_F(SettingsTest, EachFailureIsReportedOnceWithItsReason) {
    SaveFailures::Clear();
    dir.Write("file", "");
    // A regular file stands where the store's folder should be, so the lock cannot be made,
    // whatever rights the process has.
    Settings lost(dir / "file" / "store.settings");
    LogCapture log;
    // Each round fails twice, once directly and once through a batch. All six failures have the
    // same path and reason, so they give one message.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(lost.WriteNumber("K", "A", i));
        lost.BeginBatch();
        lost.WriteNumber("K", "B", i);
        EXPECT_FALSE(lost.CommitBatch());
    }
    EXPECT_EQ(log.Count("Not saved: "), 1u) << log.lines;
    EXPECT_EQ(log.Count("Unable to lock " + lost.File().string() + ": Not a directory"), 1u) << log.lines;
    EXPECT_EQ(SaveFailures::ExitCode(), SaveFailures::kExitCode);

    // A later successful save of the same file settles it.
    fs::remove(dir / "file");
    // The folder can be made now, and this save also carries the values held since the failures.
    EXPECT_TRUE(lost.WriteNumber("K", "C", 1));
    EXPECT_EQ(SaveFailures::ExitCode(), 0);
    int32_t n = -1;
    EXPECT_TRUE(Settings(lost.File()).ReadNumber("K", "B", n)) << "the held values went with it";
    // The last round wrote B as 2, which replaced the 0 and 1 held before it.
    EXPECT_EQ(n, 2);
}
