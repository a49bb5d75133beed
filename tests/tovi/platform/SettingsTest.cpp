#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Settings.h"

using Tovi::Platform::Files;
using Tovi::Platform::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Files::SetFaultHook(nullptr); }
    ZuboTest::TempDir dir;
    Settings store{dir / "store.settings"};
};

}  // namespace

TEST_F(SettingsTest, TypedValuesRoundTripAcrossInstancesAndWrongTypesReadAsMissing) {
    ASSERT_TRUE(store.WriteNumber("SOFTWARE\\Ombrix\\Zubo", "MusicVolume", -85));
    ASSERT_TRUE(store.WriteText("SOFTWARE\\Ombrix\\Zubo", "Name", "a=b [c] 100%\t\xe9"));
    ASSERT_TRUE(store.WriteNumber("SOFTWARE\\Ombrix\\Zubo\\Test3D", "RuntimeError", 7));
    const char blob[] = {0, 1, 2, '\n'};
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
    uint32_t size = sizeof buffer;
    ASSERT_TRUE(again.Read("SOFTWARE\\Ombrix\\Zubo", "Blob", type, buffer, size));
    EXPECT_EQ(type, Settings::kBinary);
    EXPECT_EQ(std::string(buffer, size), std::string(blob, 4));

    EXPECT_TRUE(again.Erase("SOFTWARE\\Ombrix\\Zubo", "Blob"));
    EXPECT_FALSE(again.Erase("SOFTWARE\\Ombrix\\Zubo", "Blob"));
    EXPECT_TRUE(again.KeyExists("SOFTWARE\\Ombrix\\Zubo"));
    EXPECT_FALSE(store.Read("SOFTWARE\\Ombrix\\Zubo", "Blob", type, buffer, size));
}

TEST_F(SettingsTest, ValueLargerThanTheCapacityFailsWithoutTouchingTheBuffer) {
    ASSERT_TRUE(store.WriteText("K", "Long", "0123456789"));
    char buffer[4] = {'x', 'x', 'x', 'x'};
    uint32_t size = 4, type = 0;
    EXPECT_FALSE(store.Read("K", "Long", type, buffer, size));
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
    // A number must be exactly four bytes.
    EXPECT_FALSE(store.Write("K", "Odd", Settings::kNumber, buffer, 3));
}

TEST_F(SettingsTest, FailedWriteIsReportedAndKeepsTheStoredFile) {
    ASSERT_TRUE(store.WriteNumber("K", "A", 1));
    Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    std::string error;
    const char bytes[4] = {2, 0, 0, 0};
    EXPECT_FALSE(store.Write("K", "A", Settings::kNumber, bytes, 4, &error));
    EXPECT_FALSE(error.empty());
    Files::SetFaultHook(nullptr);
    int32_t n = 0;
    EXPECT_TRUE(store.ReadNumber("K", "A", n));
    EXPECT_EQ(n, 1);
}

TEST_F(SettingsTest, ParseKeepsGoodLinesAndReportsTheFirstBadOne) {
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
        for (const auto& [k, key] : tree) count += key.values.size();
        EXPECT_EQ(count, c.values) << c.text;
        if (!c.clean) {
            EXPECT_NE(error.find("line"), std::string::npos);
        }
        // Whatever was kept survives a write and a read.
        Settings::Tree again;
        EXPECT_TRUE(Settings::Parse(Settings::Format(tree), again));
        EXPECT_EQ(Settings::Format(again), Settings::Format(tree));
    }
}

TEST_F(SettingsTest, ConcurrentWritersLoseNoValue) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 6; ++t) {
        writers.emplace_back([this, t] {
            Settings own(store.File());
            for (int i = 0; i < 8; ++i)
                own.WriteNumber("K", "v" + std::to_string(t) + "_" + std::to_string(i), t * 100 + i);
        });
    }
    for (auto& w : writers) w.join();
    for (int t = 0; t < 6; ++t) {
        for (int i = 0; i < 8; ++i) {
            int32_t n = -1;
            EXPECT_TRUE(store.ReadNumber("K", "v" + std::to_string(t) + "_" + std::to_string(i), n));
            EXPECT_EQ(n, t * 100 + i);
        }
    }
}
