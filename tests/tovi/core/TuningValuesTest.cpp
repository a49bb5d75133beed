#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TuningFixture.h"
#include "support/TempDir.h"
#include "tovi/core/TuningValues.h"

using namespace Tovi;
namespace fs = std::filesystem;

namespace {

struct Box {
    std::string text;
    std::string caption;
    bool error = false;
};

// Runs a test in a temporary working folder and catches the message boxes.
class TuningTest : public ::testing::Test {
protected:
    void SetUp() override {
        mOldDir = fs::current_path();
        fs::current_path(mDir.Path());
        SetTuningMessageHook([this](const std::string& text, const std::string& caption, bool error) {
            boxes.push_back({text, caption, error});
        });
    }
    void TearDown() override {
        SetTuningMessageHook(nullptr);
        fs::current_path(mOldDir);
    }
    // Writes the fixture source and gives it a modification time.
    void WriteSource(const std::string& text, fs::file_time_type time) {
        std::ofstream(mDir / "tuning-fixture.txt", std::ios::binary) << text;
        fs::last_write_time(mDir / "tuning-fixture.txt", time);
    }
    fs::path SourcePath() const { return mDir / "tuning-fixture.txt"; }

    std::vector<Box> boxes;

private:
    ZuboTest::TempDir mDir;
    fs::path mOldDir;
};

const char* const kEdited =
    "int Int() { return M(50); }\n"
    "double Double() { return M1(-0.25); }\n"
    "float Float() { return M9(3.5f); }\n"
    "const char* Text() { return M(\"say \\\"hi\\\"\\n\"); }\n"
    "int PairFirst() { return M(10); } int PairSecond() { return M(20); }\n"
    "int Tricky() { return ITEM(70) + M10(1) + M0(2) + M(30); }\n"
    "int AfterString() { const char* s = \"x M(9) \\\" y\"; return s[0] == 'x' ? M(40) : 0; }\n"
    "int Edited() { return M(6.5); }\n"
    "int Constant() { return M(TEST_CONSTANT_ID); }\n"
    "int Hex() { return M(0x1F); }\n"
    "int Underscore() { return _M(110); }\n"
    "int CharQuote(char c) { return c == '\"' ? 0 : M(120); }\r\n"
    "// a comment that goes on \\\n"
    "int InComment() { return M(140); }\n"
    "/* a block comment M(1)\n"
    "*/ int Block() { return M(160); }\n";

}  // namespace

TEST_F(TuningTest, DefaultsThenValuesReadFromTheSource) {
    using namespace TuningFixture;
    // Before any reparse every use answers its literal; a text its very pointer.
    EXPECT_EQ(Int(), 5);
    EXPECT_EQ(Double(), 2.5);
    EXPECT_EQ(Float(), 1.5f);
    EXPECT_STREQ(Text(), "plain");
    EXPECT_EQ(PairFirst() * 10 + PairSecond(), 12);
    EXPECT_EQ(Tricky(), 10);
    TuningUse use{"TOVI_TOVIMODVALtuning-fixture.txt900,900", "", {nullptr}};
    const char* fallback = "fallback";
    EXPECT_EQ(TuningString(use, fallback), fallback);
    delete use.cell.load();  // a record of the test's own: its cell goes with it
    for (auto* f : {AfterString, Edited, Constant, Hex, Underscore, InComment, Block}) f();
    CharQuote('a');
    RegisterTuningConstant("TEST_CONSTANT_ID", 77);

    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    WriteSource(kEdited, later);
    ASSERT_TRUE(ReparseTuningValues());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Int(), 50);
    EXPECT_EQ(Double(), -0.25);
    EXPECT_EQ(Float(), 3.5f);
    EXPECT_STREQ(Text(), "say \"hi\"\n");
    EXPECT_EQ(PairFirst(), 10);
    EXPECT_EQ(PairSecond(), 20);
    EXPECT_EQ(Tricky(), 7 + 30);   // ITEM(, M10( and M0( are no tuning calls
    EXPECT_EQ(AfterString(), 40);  // "M(" and \" inside a string do not count
    EXPECT_EQ(Edited(), 0);        // a decimal literal leaves the integer 0
    EXPECT_EQ(Constant(), 77);
    EXPECT_EQ(Hex(), 31);
    EXPECT_EQ(Underscore(), 110);
    EXPECT_EQ(CharQuote('a'), 120);  // '"' is a character, not a string
    EXPECT_EQ(InComment(), 14);      // the line comment went on over this line
    EXPECT_EQ(Block(), 160);

    // No newer file: a warning, but the values are refreshed all the same.
    std::string text = kEdited;
    text.replace(text.find("M(50)"), 5, "M(51)");
    WriteSource(text, later);
    EXPECT_FALSE(ReparseTuningValues());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  tuning-fixture.txt");
    EXPECT_EQ(boxes[0].caption, "MODVAL WARNING!");
    EXPECT_FALSE(boxes[0].error);
    EXPECT_EQ(Int(), 51);
    const char* stored = Text();

    // Errors: values read before the error stay; the reparse reports it.
    struct ErrorCase {
        std::string source;
        std::string text;
    } errors[] = {
        {text + "/* open\n", "ERROR in tuning-fixture.txt on line 17: Error parsing c comment"},
        {text + "// open \\\n", "ERROR in tuning-fixture.txt on line 17: Error parsing c++ comment"},
        {text + "\"open\n", "ERROR in tuning-fixture.txt on line 17: Error parsing quotes"},
        {"int Int() { return M( 52); }\n", "ERROR in tuning-fixture.txt on line 1.  Parsing Error."},
        {"int Int() { return M(52 ); }\n", "ERROR in tuning-fixture.txt on line 1.  Parsing Error."},
        {std::string(100000, 'x') + "\nint Double() { return 0; } \"unterminated\n",
         "ERROR in tuning-fixture.txt on line 2: Error parsing quotes"},
    };
    for (const auto& e : errors) {
        boxes.clear();
        WriteSource(e.source, later);
        EXPECT_FALSE(ReparseTuningValues());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, e.text);
        EXPECT_EQ(boxes[0].caption, "MODVAL ERROR");
        EXPECT_TRUE(boxes[0].error);
    }
    EXPECT_EQ(Int(), 51);
    EXPECT_STREQ(stored, "say \"hi\"\n");  // a text handed out stays valid

    // A changed file makes the reparse report a change again.
    text.replace(text.find("M(51)"), 5, "M(0x7FFFFFFF1)");  // too long: wraps, no overflow
    WriteSource(text, later + std::chrono::hours(1));
    EXPECT_TRUE(ReparseTuningValues());
    EXPECT_EQ(Int(), int32_t(0xFFFFFFF1u));

    // Without the sources (a player's machine) the reparse says so and changes nothing.
    boxes.clear();
    fs::remove(SourcePath());
    EXPECT_FALSE(ReparseTuningValues());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ERROR: Unable to open tuning-fixture.txt for reparsing.");
    EXPECT_EQ(boxes[0].caption, "MODVAL ERROR!");
    EXPECT_EQ(Int(), int32_t(0xFFFFFFF1u));
    EXPECT_EQ(Block(), 160);
}

TEST(TuningValues, FirstUseFromTwoThreadsAtOnce) {
    // Records of the fixture file on lines that no source line reaches.
    constexpr int kUses = 2000;
    std::vector<std::string> records;
    for (int i = 0; i < kUses; ++i)
        records.push_back("TOVI_TOVIMODVALtuning-fixture.txt" + std::to_string(1000 + i) + ",9999");
    std::vector<TuningUse> uses(kUses);
    for (int i = 0; i < kUses; ++i) uses[size_t(i)].record = records[size_t(i)].c_str();

    std::atomic<bool> go{false};
    std::vector<int> results[2];
    auto run = [&](int which) {
        while (!go.load()) std::this_thread::yield();
        for (int n = 0; n < kUses; ++n) {
            int i = which == 0 ? n : kUses - 1 - n;
            results[which].push_back(TuningInt(uses[size_t(i)], i) - i);
        }
    };
    std::thread a(run, 0);
    std::thread b(run, 1);
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(results[0], std::vector<int>(kUses, 0));
    EXPECT_EQ(results[1], std::vector<int>(kUses, 0));
    std::set<const TuningCell*> cells;
    for (auto& use : uses) cells.insert(use.cell.load());
    EXPECT_EQ(cells.size(), size_t(kUses));
    EXPECT_EQ(cells.count(nullptr), 0u);
    for (const TuningCell* cell : cells) delete cell;
}
