/*
 * Checks the play statistics against files built byte by byte, so a change of layout shows up even
 * when saving and loading still agree with each other. Each test gets its own folders and a clock
 * it can set, since the start time goes into both the file and its default name. The other tests
 * cover adding up plays, range checks, an older file version, damaged files and a failed write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LittleEndianBytes.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "support/TempDir.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/SaveFailures.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

class PlayStatsTest : public ::testing::Test {
protected:
    // The fault hook and the failure list are global, so they are cleared here to keep one test's
    // fault out of the next.
    void TearDown() override {
        Platform::Files::SetFaultHook({});
        Platform::SaveFailures::Clear();
    }
    bool UserFileExists(const std::string& name) { return std::filesystem::exists(roots.user / name); }
    // The fixed part of a file up to the level results: started, name, plays, no counts.
    static LittleEndianBytes Head(int32_t version, int32_t started, const std::string& name, int32_t plays) {
        LittleEndianBytes b;
        b.I32(version).I32(started).Str(name).I32(plays);
        // Character counts plus a clear and a failure count for each power: 12 + 2 * 16 = 44
        // zeros.
        for (int i = 0; i < PlayStats::kCharacters + 2 * PlayStats::kPowerKinds; ++i) b.I32(0);
        return b;
    }
    ZuboTest::ScopedRoots roots;
    int64_t now = 0x1a2b;
    // Declared after now because its clock reads that member. Tests change the time by assigning
    // now, with no need for a new object.
    PlayStats stats{[this] { return now; }};
};

TEST_F(PlayStatsTest, SavesTheFileLayoutUnderTheDefaultNameAndReadsItBack) {
    stats.mName = "Ann-Marie 2";
    stats.CountCharacter(11);
    stats.CountClear(6);
    stats.CountFailure(15);
    stats.CountPlay();
    LevelStats& level = stats.GetLevelStats("Meadow_1");
    level.mWins = 1;
    level.mLosses = 2;
    level.mWonScore = 3;
    level.mLostScore = 4;
    level.mPegsLeft = 5;
    level.mBestScore = 6;
    level.mBestPower = 7;
    stats.GetLevelStats("apple");
    stats.GetChallengeResults(9) = {2, 1};
    stats.GetChallengeResults(-3).second += 1;
    // Level names ignore case, and the reference taken earlier still holds after other levels were
    // added.
    EXPECT_EQ(&stats.GetLevelStats("MEADOW_1"), &level);

    ASSERT_TRUE(stats.Save());
    // The hyphen and the space are dropped from the name, and the start time 0x1a2b is written in
    // hexadecimal.
    EXPECT_EQ(stats.GetDefaultPath(), "userdata/stats_AnnMarie2_1a2b.dat");
    LittleEndianBytes expected;
    expected.I32(2).I32(0x1a2b).Str("Ann-Marie 2").I32(1);
    for (int i = 0; i < 12; ++i) expected.I32(i == 11);
    // Clears and failures alternate power by power; they are not two separate runs of 16.
    for (int i = 0; i < 16; ++i) expected.I32(i == 6).I32(i == 15);
    // "apple" precedes "Meadow_1" because the order ignores case too; by plain character codes the
    // capital M would come first.
    expected.I32(2).Str("apple");
    for (int i = 0; i < 11; ++i) expected.I32(0);
    // Wins, losses, scores, pegs left, best score and power, then the four reserved counters.
    expected.Str("Meadow_1").I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(0).I32(0).I32(0).I32(0);
    // Two challenges in ascending order of number, each followed by its pair: -3 with 0 and 1,
    // then 9 with 2 and 1.
    expected.I32(2).I32(-3).I32(0).I32(1).I32(9).I32(2).I32(1);
    const std::string bytes = ZuboTest::ReadBytes(roots.user / "userdata/stats_AnnMarie2_1a2b.dat");
    EXPECT_EQ(bytes, expected.Bytes());

    // A different time shows that mStarted comes from the file and not from the clock.
    now = 99;
    PlayStats read{[this] { return now; }};
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.mStarted, 0x1a2b);
    EXPECT_EQ(read.GetChallengeResults(9), (PlayStats::ChallengeResults{2, 1}));
    EXPECT_EQ(SyncToBytes(read), bytes);
    ASSERT_TRUE(read.Save("LevelEditor/stats_cheat.dat"));
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "LevelEditor/stats_cheat.dat"), bytes);
}

TEST_F(PlayStatsTest, AddingPlaysSumsCountersAndKeepsTheBestScoreWithItsPower) {
    LevelStats& total = stats.GetLevelStats("a");
    LevelStats play;
    play.mWins = 1;
    play.mWonScore = 40;
    play.mBestScore = 40500;
    play.mBestPower = 3;
    total.Add(play);
    play.mWonScore = 60;
    play.mBestScore = 60200;
    play.mBestPower = 9;
    play.mPegsLeft = 2;
    total.Add(play);
    // A lower best score changes neither the best nor its power, but the other counters still add
    // up: pegs left is 0 + 2 + 2 = 4.
    play.mBestScore = 50000;
    play.mBestPower = 1;
    play.mWins = 0;
    play.mWonScore = 0;
    total.Add(play);
    EXPECT_EQ(total.mWins, 2);
    EXPECT_EQ(total.mWonScore, 100);
    EXPECT_EQ(total.mPegsLeft, 4);
    EXPECT_EQ(total.mBestScore, 60200);
    EXPECT_EQ(total.mBestPower, 9);

    // Best scores compare unsigned: one past the signed range beats every other.
    play.mBestScore = -5;
    play.mBestPower = 4;
    total.Add(play);
    play.mBestScore = 70000;
    total.Add(play);
    EXPECT_EQ(total.mBestScore, -5);
    EXPECT_EQ(total.mBestPower, 4);
}

TEST_F(PlayStatsTest, CountersIgnoreValuesOutOfRangeAndResetKeepsChallenges) {
    stats.GetChallengeResults(4) = {1, 1};
    const std::string before = SyncToBytes(stats);
    // Powers run from 0 to 15 and characters from 0 to 11. Comparing the whole saved form also
    // catches a stray write into a neighbouring counter.
    stats.CountClear(16);
    stats.CountFailure(-1);
    stats.CountCharacter(12);
    stats.CountCharacter(-1);
    EXPECT_EQ(SyncToBytes(stats), before);

    stats.mName = "x";
    stats.CountPlay();
    stats.GetLevelStats("a");
    now = 7;
    stats.Reset();
    EXPECT_EQ(stats.mName, "");
    EXPECT_EQ(stats.mPlays, 0);
    EXPECT_EQ(stats.mStarted, 7);
    EXPECT_TRUE(stats.GetLevels().empty());
    EXPECT_EQ(stats.GetChallengeResults(4), (PlayStats::ChallengeResults{1, 1}));
}

TEST_F(PlayStatsTest, AVersionOneFileLeavesTheChallengeResultsInMemory) {
    LittleEndianBytes file = Head(1, 5, "Bo", 3);
    // One level with one win and ten further zeros; the file ends there, without a challenge
    // section.
    file.I32(1).Str("lvl").I32(1);
    for (int i = 0; i < 10; ++i) file.I32(0);
    roots.user.Write("userdata/old.dat", file.Bytes());
    stats.GetChallengeResults(8) = {3, 4};
    ASSERT_TRUE(stats.Load("userdata/old.dat"));
    EXPECT_EQ(stats.mName, "Bo");
    EXPECT_EQ(stats.mPlays, 3);
    EXPECT_EQ(stats.GetLevelStats("LVL").mWins, 1);
    EXPECT_EQ(stats.GetChallenges().size(), 1u);
    EXPECT_EQ(stats.GetChallengeResults(8), (PlayStats::ChallengeResults{3, 4}));
}

TEST_F(PlayStatsTest, DamagedFilesStartOverAndOnlyAFoundOneIsDeleted) {
    EXPECT_FALSE(stats.Load());
    // Announces four levels but ends after the first name, so reading fails partway. Nothing read
    // up to then may remain, neither the name nor the play count.
    const std::string damaged = Head(2, 5, "Bo", 3).I32(4).Str("lvl").Bytes();
    roots.user.Write("userdata/stats_Bo_5.dat", damaged);
    roots.user.Write("userdata/given.dat", damaged);
    now = 11;
    EXPECT_FALSE(stats.Load("userdata/given.dat"));
    EXPECT_TRUE(UserFileExists("userdata/given.dat"));
    EXPECT_EQ(stats.mName, "");
    EXPECT_EQ(stats.mStarted, 11);
    EXPECT_TRUE(stats.GetLevels().empty());
    // Without a path, Load searches the folder itself and deletes the damaged file it found; the
    // file named by the caller above was left alone.
    EXPECT_FALSE(stats.Load());
    EXPECT_FALSE(UserFileExists("userdata/stats_Bo_5.dat"));
    EXPECT_EQ(stats.mPlays, 0);

    // The search reads what it finds; other names in the folder are not matches.
    roots.user.Write("userdata/stats_Cy_6.dat", Head(2, 6, "Cy", 2).I32(0).I32(0).Bytes());
    ASSERT_TRUE(stats.Load());
    EXPECT_EQ(stats.mName, "Cy");
    EXPECT_EQ(stats.GetDefaultPath(), "userdata/stats_Cy_6.dat");
}

TEST_F(PlayStatsTest, AFailedWriteAnswersFalseAndKeepsTheOldFile) {
    ASSERT_TRUE(stats.Save("userdata/s.dat"));
    const std::string old = ZuboTest::ReadBytes(roots.user / "userdata/s.dat");
    stats.CountPlay();
    // Answering true makes that step fail. The rename comes after the new content is written, so
    // the old file must still be whole.
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    EXPECT_FALSE(stats.Save("userdata/s.dat"));
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/s.dat"), old);
}

}  // namespace
