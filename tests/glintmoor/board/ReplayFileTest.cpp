/*
 * Checks the byte layout of replay files and the rules for their names. Read fills a ring of shot
 * states from a version, a 16-bit count and length-prefixed records, and Write goes the other way
 * from a ring and a selection. The expected bytes are built by LittleEndianBytes and not by Write,
 * so a mistake that Read and Write share still shows.
 */
#include "glintmoor/board/ReplayFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "glintmoor/playfield/LittleEndianBytes.h"

using Tovi::ReplayFile;
using ZuboTest::LittleEndianBytes;

namespace {

using Ring = std::deque<std::vector<uint8_t>>;

std::vector<uint8_t> Of(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(ReplayFileTest, ReadingTellsTheFormsApartAndChecksEveryLength) {
    // The whole buffer is expected back as the one shot, so the leading 49 belongs to the state
    // and is not stripped.
    const std::string legacy = LittleEndianBytes().I32(49).Str("old state").Bytes();
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        // Applies to failed reads too: shots completed before the damage stay in the ring, as "ab"
        // does when the second record claims 5 bytes but has 2.
        std::vector<std::string> shots;
    } cases[] = {
        {"two shots",
         LittleEndianBytes().I32(53).U16(2).I32(3).Raw("abc").I32(1).Raw("d").Bytes(),
         true,
         {"abc", "d"}},
        {"no shots", LittleEndianBytes().I32(53).U16(0).Bytes(), true, {}},
        {"first value 49: one bare state", legacy, true, {legacy}},
        {"first value 0xFFFFFFFF is the file form",
         LittleEndianBytes().I32(-1).U16(1).I32(0).Bytes(),
         true,
         {""}},
        {"second record cut short",
         LittleEndianBytes().I32(53).U16(2).I32(2).Raw("ab").I32(5).Raw("cd").Bytes(),
         false,
         {"ab"}},
        {"negative length", LittleEndianBytes().I32(53).U16(1).I32(-4).Raw("abcd").Bytes(), false, {}},
        {"count cut short", LittleEndianBytes().I32(53).U8(1).Bytes(), false, {}},
        {"length cut short", LittleEndianBytes().I32(53).U16(1).U16(0).Bytes(), false, {}},
        {"too short for a version", "ab", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring ring;
        const std::vector<uint8_t> bytes = Of(c.bytes);
        EXPECT_EQ(ReplayFile::Read(bytes.data(), bytes.size(), ring), c.ok);
        // Ends the test on a wrong count, because the loop below indexes c.shots by the ring's
        // size.
        ASSERT_EQ(ring.size(), c.shots.size());
        for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(ring[i], Of(c.shots[i]));
    }
}

TEST(ReplayFileTest, WritingChoosesTheShotsAndReadsBack) {
    const Ring ring = {Of("first"), Of("second"), Of("third")};
    const struct {
        const char* name;
        Ring ring;
        // -2 takes the whole ring; other values are an index, and one outside the ring falls back
        // to the last shot.
        int selection;
        std::vector<std::string> shots;
    } cases[] = {
        {"all", ring, -2, {"first", "second", "third"}},
        {"one index", ring, 1, {"second"}},
        {"past the end: the newest", ring, 9, {"third"}},
        {"negative: the newest", ring, -1, {"third"}},
        {"all of one shot: the single form", {Of("only")}, -2, {"only"}},
        {"empty ring", {}, -2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = ReplayFile::Write(c.ring, c.selection);
        LittleEndianBytes want;
        want.I32(53).U16(int(c.shots.size()));
        for (const auto& shot : c.shots) want.I32(int(shot.size())).Raw(shot);
        EXPECT_EQ(file, Of(want.Bytes()));
        Ring back;
        ASSERT_TRUE(ReplayFile::Read(file.data(), file.size(), back));
        EXPECT_EQ(back.size(), c.shots.size());
    }
}

// The highest number found plus one wins, so gaps are not filled. "REPLAY12 copy" shows that
// letter case and text after the digits do not matter.
TEST(ReplayFileTest, ANewReplayTakesTheNextNumber) {
    EXPECT_EQ(ReplayFile::NextReplayName({}), "Replay1");
    EXPECT_EQ(ReplayFile::NextReplayName({"Replay1.zubo", "Replay7.zubo", "replay3.zubo", "Best.zubo"}),
              "Replay8");
    EXPECT_EQ(ReplayFile::NextReplayName({"REPLAY12 copy", "Replay", "Replays"}), "Replay13");
}

TEST(ReplayFileTest, NamesStayInsideTheReplaysFolder) {
    EXPECT_EQ(ReplayFile::PathFor("Replay 3"), "userdata/replays/Replay 3.zubo");
    EXPECT_EQ(ReplayFile::PathFor("Caf\xc3\xa9"), "userdata/replays/Caf\xc3\xa9.zubo");
    // A refused name gives an empty path, not a repaired one.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "a\nb"})
        EXPECT_EQ(ReplayFile::PathFor(bad), "") << bad;
}

}  // namespace
