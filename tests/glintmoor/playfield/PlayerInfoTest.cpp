/*
 * Checks the player profile in three parts: its file format, its handling of files on disk and its
 * rules in memory. A sample profile and a separately built byte string of the same content test
 * writing and reading independently, for several format versions. The file tests share a fixture
 * with temporary folders and inject failures through a global hook. Many rule tests clear mChanged
 * first and then look at it, because that flag decides whether SaveIfChanged writes anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "LittleEndianBytes.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "support/TempDir.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/SaveFailures.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

std::string Write(PlayerInfo& p) {
    return SyncToBytes(p);
}

// ASSERT_TRUE needs a function returning void and leaves only this helper, so a caller goes on
// with its own checks after a failed read.
void Read(PlayerInfo& p, const std::string& bytes) {
    ASSERT_TRUE(SyncFromBytes(p, bytes));
}

// A small profile with a value in most fields.
PlayerInfo SmallProfile() {
    PlayerInfo p;
    p.mFurthestStage = 2;
    p.mFurthestLevel = 3;
    p.mLevelScreenStage = 1;
    p.mAdventureStage = 2;
    p.mAdventureLevel = 3;
    p.mCharacter = 4;
    p.mDuelOpponentCharacter = 5;
    p.mDuelPlayer2Name = "Bo";
    p.mChallengePage = 6;
    p.mFinishedChallenges = {7};
    // Given out of order on purpose: the file must hold them ascending, as 100 and 900.
    p.mBestAdventureTotals = {900, 100};
    p.mChallengeBests = {{3, 500}};
    p.mLastReplayName = "r";
    p.mDuelVsComputer = false;
    p.mColorblindMode = true;
    p.mReplaysByDate = true;
    p.mComputerSkill = 2;
    p.mFlipHintCount = 1;
    p.mReservedCounters[0] = 7;
    p.mReservedCounters[1] = 8;
    p.mLevelsCleared = {"b", "A"};
    p.mAdventuresCompleted = 9;
    p.mLeaveNoticeCount = 255;
    // The top bit is set, so the value must pass through a signed 32-bit field without loss.
    p.mTipsShown = 0x80000001u;
    p.mAdventureTotal = 12345;
    p.mLevelAttempts = 2;
    p.mRetries = 1;
    p.mCurrentStats.mShots = 4;
    // The last of the eleven style counters, so a block that is read or written one counter short
    // is noticed.
    p.mCurrentStats.mStyleShots[10] = 1;
    // 300 and the 70000 below do not fit the widths the file gives some of these counters, so the
    // saved values are cut to their low bits.
    p.mHintsGiven = 300;
    p.mCharacterHintsGiven[0] = 300;
    p.mCharacterHintsGiven[9] = 2;
    p.mStageHintsGiven = 70000;
    return p;
}

// One statistics block of 77 bytes: a byte of 1, seven numbers, the count 11 and eleven style
// counters, or 1 + 28 + 4 + 44. The damaged-file test relies on this size to find its way from the
// end of the file.
void ShotStatsBytes(LittleEndianBytes& b, int32_t shots, int32_t lastStyle) {
    b.U8(1).I32(shots).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(11);
    for (int i = 0; i < 10; ++i) b.I32(0);
    b.I32(lastStyle);
}

// SmallProfile's file as the given version holds it, worked out from the format's layout.
std::string SmallProfileBytes(int32_t version) {
    LittleEndianBytes b;
    b.I32(version).I32(2).I32(3).I32(1).I32(2).I32(3).I32(4).I32(5).Str("Bo").I32(6);
    b.I32(1).I32(7);             // finished challenges
    b.I32(2).I32(100).I32(900);  // best totals, ascending
    b.I32(1).I32(3).I32(500);    // challenge bests
    b.Str("r");
    // 0x2D is 1 + 4 + 8 + 32. The clear bits 2 and 16 are the duel against the computer, turned
    // off in the profile, and the story flag, which is off by default.
    b.U8(0x2D);  // reserved, duel rules, colour-blind, by date
    b.I32(2).U8(1).U8(7).U8(8);
    b.I32(2).Str("A").Str("b");  // levels cleared in name order
    b.I32(9).U8(255).I32(int32_t(0x80000001u)).I32(12345).I32(2).I32(1);
    ShotStatsBytes(b, 4, 1);
    ShotStatsBytes(b, 0, 0);
    // Each version only appends to the one before: 21 adds 12 bytes, 22 two more. The older files
    // are therefore the same bytes cut shorter under another version number.
    if (version >= 21) {
        b.U16(300).U8(44);  // 300 kept in 16 bits, 300 in 8 bits is 44
        for (int i = 1; i < 9; ++i) b.U8(0);
        b.U8(2);
    }
    // 70000 - 65536 = 4464 is what remains in 16 bits.
    if (version >= 22) b.U16(70000 & 0xFFFF);
    return b.Bytes();
}

// Every field the file keeps, compared one by one.
void ExpectSameSavedFields(const PlayerInfo& a, const PlayerInfo& b) {
    // EXPECT rather than ASSERT, so that one difference does not hide the rest. mName and
    // mDuelPlayer1Name are left out because loading does not restore them. A newly saved field
    // needs a line here, or its loss goes unnoticed.
    EXPECT_EQ(a.mFurthestStage, b.mFurthestStage);
    EXPECT_EQ(a.mFurthestLevel, b.mFurthestLevel);
    EXPECT_EQ(a.mLevelScreenStage, b.mLevelScreenStage);
    EXPECT_EQ(a.mAdventureStage, b.mAdventureStage);
    EXPECT_EQ(a.mAdventureLevel, b.mAdventureLevel);
    EXPECT_EQ(a.mCharacter, b.mCharacter);
    EXPECT_EQ(a.mDuelOpponentCharacter, b.mDuelOpponentCharacter);
    EXPECT_EQ(a.mDuelPlayer2Name, b.mDuelPlayer2Name);
    EXPECT_EQ(a.mChallengePage, b.mChallengePage);
    EXPECT_EQ(a.mFinishedChallenges, b.mFinishedChallenges);
    EXPECT_EQ(a.mBestAdventureTotals, b.mBestAdventureTotals);
    EXPECT_EQ(a.mChallengeBests, b.mChallengeBests);
    EXPECT_EQ(a.mLastReplayName, b.mLastReplayName);
    EXPECT_EQ(a.mReservedFlag, b.mReservedFlag);
    EXPECT_EQ(a.mDuelVsComputer, b.mDuelVsComputer);
    EXPECT_EQ(a.mShowDuelRules, b.mShowDuelRules);
    EXPECT_EQ(a.mColorblindMode, b.mColorblindMode);
    EXPECT_EQ(a.mStoryDue, b.mStoryDue);
    EXPECT_EQ(a.mReplaysByDate, b.mReplaysByDate);
    EXPECT_EQ(a.mComputerSkill, b.mComputerSkill);
    EXPECT_EQ(a.mFlipHintCount, b.mFlipHintCount);
    EXPECT_EQ(a.mReservedCounters[0], b.mReservedCounters[0]);
    EXPECT_EQ(a.mReservedCounters[1], b.mReservedCounters[1]);
    EXPECT_EQ(a.mLevelsCleared, b.mLevelsCleared);
    EXPECT_EQ(a.mAdventuresCompleted, b.mAdventuresCompleted);
    EXPECT_EQ(a.mLeaveNoticeCount, b.mLeaveNoticeCount);
    EXPECT_EQ(a.mTipsShown, b.mTipsShown);
    EXPECT_EQ(a.mAdventureTotal, b.mAdventureTotal);
    EXPECT_EQ(a.mLevelAttempts, b.mLevelAttempts);
    EXPECT_EQ(a.mRetries, b.mRetries);
    EXPECT_EQ(a.mCurrentStats, b.mCurrentStats);
    EXPECT_EQ(a.mAllTimeStats, b.mAllTimeStats);
    EXPECT_EQ(a.mHintsGiven, b.mHintsGiven);
    for (int i = 0; i < PlayerInfo::kCharacters; ++i)
        EXPECT_EQ(a.mCharacterHintsGiven[i], b.mCharacterHintsGiven[i]);
    EXPECT_EQ(a.mStageHintsGiven, b.mStageHintsGiven);
}

TEST(PlayerInfoFormat, WritesTheLayoutOfVersion22) {
    PlayerInfo p = SmallProfile();
    EXPECT_EQ(Write(p), SmallProfileBytes(22));
}

TEST(PlayerInfoFormat, EverySavedFieldComesBackAndTheDuelPlayer1NameDoesNot) {
    PlayerInfo p = SmallProfile();
    // These three flags get the opposite of their values in SmallProfile, so a flag that is not
    // read back cannot pass by matching the default.
    p.mReservedFlag = false;
    p.mShowDuelRules = false;
    p.mStoryDue = true;
    p.mDuelPlayer1Name = "Ann";
    // The largest value a byte holds, as 65535 below is for 16 bits. SmallProfile's larger numbers
    // would come back cut and fail the comparison.
    p.mCharacterHintsGiven[0] = 255;
    for (int i = 1; i < 9; ++i) p.mCharacterHintsGiven[i] = i;
    p.mStageHintsGiven = 65535;
    p.mAllTimeStats.mShots = 10;
    p.mAllTimeStats.mBestShot = 20;
    p.mAllTimeStats.mBestFever = 30;
    for (int i = 0; i < ShotStats::kFreeBallCounters; ++i) p.mAllTimeStats.mFreeBalls[i] = 40 + i;
    // Each counter gets its own value, so two swapped slots would be seen.
    for (int i = 0; i < kStyleShotKinds; ++i) p.mAllTimeStats.mStyleShots[i] = 50 + i;
    PlayerInfo back;
    // The name is not part of the file: reading must leave the one already in the object.
    back.mName = "kept";
    Read(back, Write(p));
    ExpectSameSavedFields(p, back);
    EXPECT_EQ(back.mDuelPlayer1Name, "");
    EXPECT_EQ(back.mName, "kept");
}

TEST(PlayerInfoFormat, OlderVersionsLeaveTheLaterHintCountersAtZero) {
    const struct {
        int32_t version;
        // A version 20 file ends before these counters, so they stay 0. Version 21 gives 300 and
        // its low byte 44, and only version 22 adds the stage counter.
        int32_t hints, character0, stageHints;
    } cases[] = {{20, 0, 0, 0}, {21, 300, 44, 0}, {22, 300, 44, 70000 & 0xFFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        PlayerInfo p;
        Read(p, SmallProfileBytes(c.version));
        EXPECT_EQ(p.mAdventureTotal, 12345);
        EXPECT_EQ(p.mLeaveNoticeCount, 255);
        EXPECT_EQ(p.mHintsGiven, c.hints);
        EXPECT_EQ(p.mCharacterHintsGiven[0], c.character0);
        EXPECT_EQ(p.mStageHintsGiven, c.stageHints);
    }
}

class PlayerInfoFiles : public ::testing::Test {
protected:
    // Both the hook and the failure list outlive the fixture, so a fault set by one test would
    // otherwise break saves in later ones.
    void TearDown() override {
        Platform::Files::SetFaultHook({});
        Platform::SaveFailures::Clear();
    }
    std::string UserFile(const std::string& name) { return ZuboTest::ReadBytes(roots.user / name); }
    ZuboTest::ScopedRoots roots;
};

// A file that cannot be used is moved aside under a name that says why, so that the next save
// destroys nothing.
TEST_F(PlayerInfoFiles, DamagedOrUnknownFilesGiveTheStartValuesAndAreKeptAside) {
    std::string good = SmallProfileBytes(22);
    // The style-shot count of the first statistics block sits 31 bytes before the second block.
    size_t styleCount = good.size() - 2 - 10 - 2 - 77 - 48;
    std::string twelveCounters = good;
    twelveCounters.replace(styleCount, 4, LittleEndianBytes().I32(12).Bytes());
    // The twelfth counter goes in after the count's 4 bytes and the 44 of the existing ones, so
    // that all that follows still lines up once it is skipped.
    twelveCounters.insert(styleCount + 4 + 44, LittleEndianBytes().I32(99).Bytes());
    std::string hugeCount = good;
    hugeCount.replace(styleCount, 4, LittleEndianBytes().I32(0x7FFFFFFF).Bytes());
    const struct {
        const char* what;
        std::string bytes;
        int32_t adventureTotal;
        const char* keptAs;  // null: the file stays where it is
    } cases[] = {
        {"whole", good, 12345, nullptr},
        {"twelve style counters, the last dropped", twelveCounters, 12345, nullptr},
        {"truncated in the statistics", good.substr(0, good.size() - 40), 0, ".unreadable"},
        {"truncated after the version", good.substr(0, 6), 0, ".unreadable"},
        {"empty", "", 0, ".unreadable"},
        {"version 18", LittleEndianBytes().I32(18).Bytes() + good.substr(4), 0, ".unreadable"},
        {"version 23", LittleEndianBytes().I32(23).Bytes() + good.substr(4), 0, ".newer"},
        {"a negative version", LittleEndianBytes().I32(-1).Bytes() + good.substr(4), 0, ".unreadable"},
        {"style count past the file's end", hugeCount, 0, ".unreadable"},
        {"set count past the file's end", good.substr(0, 50) + LittleEndianBytes().I32(-1).Bytes(), 0,
         ".unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        roots.user.Write("userdata/user7.dat", c.bytes);
        PlayerInfo p;
        p.mFileNumber = 7;
        // A value that is neither in the file nor the start value: it tells a file that was read
        // (2) from a failed load that reset the profile (0).
        p.mFurthestStage = 4;
        p.Load();
        EXPECT_EQ(p.mAdventureTotal, c.adventureTotal);
        EXPECT_EQ(p.mFurthestStage, c.adventureTotal ? 2 : 0);
        EXPECT_EQ(p.mAdventureStage, c.adventureTotal ? 2 : -1);
        // Still 1 with twelve counters in the file, so the extra 99 was dropped and did not land
        // in the last slot.
        EXPECT_EQ(p.mCurrentStats.mStyleShots[10], c.adventureTotal ? 1 : 0);
        EXPECT_EQ(p.mAllTimeStats, ShotStats());
        const std::string kept = c.keptAs ? std::string("userdata/user7.dat") + c.keptAs : "userdata/user7.dat";
        EXPECT_EQ(UserFile(kept), c.bytes);
        // What the player does now is saved in a new file; the old one stays as it was.
        p.mAdventureTotal = 5;
        ASSERT_TRUE(p.Save());
        // A usable file is simply replaced by the new save. One that was set aside must keep its
        // old bytes even after that save.
        EXPECT_EQ(UserFile(kept), c.keptAs ? c.bytes : SyncToBytes(p));
        // Frees the name for the next case, which would otherwise get a numbered one.
        std::filesystem::remove(roots.user / kept);
    }
    // A name taken by an earlier file gets a number.
    const std::string cut = good.substr(0, 10);
    roots.user.Write("userdata/user7.dat", cut);
    roots.user.Write("userdata/user7.dat.unreadable", "earlier");
    PlayerInfo numbered;
    numbered.mFileNumber = 7;
    numbered.Load();
    EXPECT_EQ(UserFile("userdata/user7.dat.unreadable"), "earlier");
    // The first numbered name ends in -2, and the earlier file keeps its content.
    EXPECT_EQ(UserFile("userdata/user7.dat.unreadable-2"), cut);

    PlayerInfo missing;
    missing.mFileNumber = 8;
    missing.mFurthestStage = 4;
    missing.Load();
    // A missing file is not a damaged one: the values already in the object stay as they are.
    EXPECT_EQ(missing.mFurthestStage, 4);
}

// While a file that cannot be read could not be moved aside, nothing is written over it; once it
// can be moved, the save goes through.
TEST_F(PlayerInfoFiles, AFileThatCouldNotBeMovedAsideIsNeverWrittenOver) {
    const std::string damaged = "\x16\0\0\0\x01";
    roots.user.Write("userdata/user5.dat", damaged);
    PlayerInfo p;
    p.mFileNumber = 5;
    // Makes only the move fail, so Load has to leave the damaged file under its own name.
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "move"; });
    p.Load();
    EXPECT_FALSE(p.Save());
    // The flag must stay up after a refused save, or the player's changes would no longer count as
    // unsaved.
    EXPECT_TRUE(p.mChanged);
    EXPECT_EQ(UserFile("userdata/user5.dat"), damaged);
    EXPECT_TRUE(Platform::SaveFailures::Any());

    Platform::Files::SetFaultHook({});
    // Save tries the move again by itself, without another Load: first the old file goes aside,
    // then the new one is written.
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(UserFile("userdata/user5.dat.unreadable"), damaged);
    EXPECT_EQ(UserFile("userdata/user5.dat"), SyncToBytes(p));
    EXPECT_FALSE(Platform::SaveFailures::Any());
}

TEST_F(PlayerInfoFiles, AFailedSaveKeepsTheChangedFlagAndTheOldFile) {
    PlayerInfo p = SmallProfile();
    p.mFileNumber = 3;
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(p.mChanged);
    const std::string old = UserFile("userdata/user3.dat");
    EXPECT_EQ(old, SmallProfileBytes(22));

    p.SetCharacter(6);
    EXPECT_TRUE(p.mChanged);
    // Fails the step that would put the new file in place of the old one.
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    EXPECT_FALSE(p.SaveIfChanged());
    EXPECT_TRUE(p.mChanged);
    EXPECT_EQ(UserFile("userdata/user3.dat"), old);
    EXPECT_TRUE(Platform::SaveFailures::Any());

    Platform::Files::SetFaultHook({});
    EXPECT_TRUE(p.SaveIfChanged());
    EXPECT_FALSE(p.mChanged);
    // A save that succeeds also withdraws the failure reported for the earlier attempt.
    EXPECT_FALSE(Platform::SaveFailures::Any());
    PlayerInfo back;
    back.mFileNumber = 3;
    back.Load();
    EXPECT_EQ(back.mCharacter, 6);
}

TEST_F(PlayerInfoFiles, DeletingFilesErasesTheProfileAndEverySavedGame) {
    PlayerInfo p;
    p.mFileNumber = 5;
    // Modes run from 1 to 4; for others the path is empty.
    EXPECT_EQ(p.GetSaveGamePath(5), "");
    EXPECT_EQ(p.GetSaveGamePath(0), "");
    // The profile comes first, then its four saved games. The last belongs to profile 6 and must
    // survive both calls below.
    const char* names[] = {"userdata/user5.dat", "userdata/stage5.sav",  "userdata/arcade5.sav",
                           "userdata/duel5.sav", "userdata/trophy5.sav", "userdata/stage6.sav"};
    for (const char* name : names) roots.user.Write(name, "x");
    for (int mode = 1; mode <= 4; ++mode)
        EXPECT_TRUE(std::filesystem::exists(roots.user / p.GetSaveGamePath(mode)));

    // Resetting progress erases the saved stage but keeps the profile file itself.
    p.ResetProgress();
    EXPECT_TRUE(std::filesystem::exists(roots.user / "userdata/user5.dat"));
    EXPECT_FALSE(std::filesystem::exists(roots.user / "userdata/stage5.sav"));
    // Written again so that DeleteFiles has a saved game to erase as well as the profile.
    roots.user.Write("userdata/duel5.sav", "x");
    p.DeleteFiles();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(std::filesystem::exists(roots.user / names[i])) << names[i];
    EXPECT_TRUE(std::filesystem::exists(roots.user / "userdata/stage6.sav"));
}

TEST(PlayerInfoRules, SmallRules) {
    PlayerInfo p;
    EXPECT_EQ(p.GetAdventureBonus(), 30000000);
    p.mRetries = 119;
    // 250000 is 30000000 / (119 + 1). From 120 retries on the bonus is a flat 100000, and with
    // INT32_MAX a sum of retries + 1 would overflow.
    EXPECT_EQ(p.GetAdventureBonus(), 250000);
    p.mRetries = 120;
    EXPECT_EQ(p.GetAdventureBonus(), 100000);
    p.mRetries = INT32_MAX;
    EXPECT_EQ(p.GetAdventureBonus(), 100000);

    p.mFurthestStage = 2;
    p.mFurthestLevel = 3;
    // A level counts as reached only if it lies before the furthest one, with the stage compared
    // first: stage 1 level 4 is reached although 4 is above 3, while stage 2 level 3 itself is
    // not.
    const struct {
        int stage, level;
        bool reached;
    } levels[] = {{2, 3, false}, {2, 2, true}, {1, 4, true}, {3, 0, false}, {2, 4, false}};
    for (const auto& c : levels)
        EXPECT_EQ(p.HasReachedLevel(c.stage, c.level), c.reached) << c.stage << c.level;
    // Five levels to a stage: 2 * 5 + 3 = 13.
    EXPECT_EQ(p.GetFurthestLevelIndex(), 13);

    p.mChanged = false;
    EXPECT_TRUE(p.FlagTipShown(3));
    EXPECT_TRUE(p.mChanged);
    p.mChanged = false;
    EXPECT_FALSE(p.FlagTipShown(3));
    // Tip numbers wrap at 32: 35 is tip 3 again, already shown, and -1 becomes tip 31. The answer
    // is true only when the tip was not flagged before.
    EXPECT_FALSE(p.FlagTipShown(35));
    EXPECT_FALSE(p.mChanged);
    EXPECT_TRUE(p.FlagTipShown(-1));
    EXPECT_TRUE(p.WasTipShown(31));

    p.mChanged = false;
    // A best of 0 or less adds no entry. An absent challenge reads as 0 anyway, so there is
    // nothing to store or to save.
    p.UpdateChallengeBest(4, 0);
    p.UpdateChallengeBest(4, -5);
    EXPECT_FALSE(p.mChanged);
    EXPECT_TRUE(p.mChallengeBests.empty());
    p.UpdateChallengeBest(4, 10);
    p.mChanged = false;
    p.UpdateChallengeBest(4, 9);
    EXPECT_FALSE(p.mChanged);
    EXPECT_EQ(p.GetChallengeBest(4), 10);
    EXPECT_EQ(p.GetChallengeBest(5), 0);

    p.SetCharacter(p.mCharacter);
    p.SetColorblindMode(false);
    p.AddFinishedChallenge(1);
    // Cleared so that the repeated call alone is judged: a challenge already in the set changes
    // nothing.
    p.mChanged = false;
    p.AddFinishedChallenge(1);
    EXPECT_FALSE(p.mChanged);
}

TEST(PlayerInfoRules, BestAdventureTotalsKeepTheTenHighest) {
    PlayerInfo p;
    for (int i = 1; i <= 10; ++i) p.AddAdventureTotal(i * 100);
    p.mChanged = false;
    // With the list full at 100 to 1000, a total must beat the lowest to enter. 50 and an equal
    // 100 are turned away without marking a change; 150 enters and pushes out 100.
    p.AddAdventureTotal(50);
    EXPECT_FALSE(p.mChanged);
    EXPECT_EQ(p.mBestAdventureTotals.size(), 10u);
    EXPECT_EQ(*p.mBestAdventureTotals.begin(), 100);
    p.AddAdventureTotal(100);
    EXPECT_FALSE(p.mChanged);
    p.AddAdventureTotal(150);
    EXPECT_TRUE(p.mChanged);
    EXPECT_EQ(p.mBestAdventureTotals.size(), 10u);
    EXPECT_EQ(*p.mBestAdventureTotals.begin(), 150);
}

TEST(PlayerInfoRules, HintCountersAndAdventureState) {
    PlayerInfo p;
    p.CountLevelResult(9);
    // 10 and -1 lie outside the ten character counters. They still raise the overall count to 3,
    // but must not touch the array.
    p.CountLevelResult(10);
    p.CountLevelResult(-1);
    EXPECT_EQ(p.mHintsGiven, 3);
    EXPECT_EQ(p.mCharacterHintsGiven[9], 1);
    EXPECT_EQ(p.mStageHintsGiven, 2);
    p.mChanged = false;
    // Three calls against a character count of 1: it stops at 0 instead of going negative. The
    // stage counter and the changed flag are left alone.
    for (int i = 0; i < 3; ++i) p.UncountLevelResult(9);
    EXPECT_EQ(p.mHintsGiven, 0);
    EXPECT_EQ(p.mCharacterHintsGiven[9], 0);
    EXPECT_EQ(p.mStageHintsGiven, 2);
    EXPECT_FALSE(p.mChanged);

    EXPECT_TRUE(p.IsAdventureAtStart());
    EXPECT_FALSE(p.IsAdventureFinished());
    p.mAdventuresCompleted = 1;
    p.mAdventureStage = 3;
    p.mStoryDue = true;
    p.mAdventureTotal = 5;
    p.mCurrentStats.mShots = 3;
    p.mLevelsCleared.insert("x");
    p.RestartAdventure();
    // False at the start with no adventure completed, but true after a restart with one on record.
    EXPECT_TRUE(p.IsAdventureFinished());
    EXPECT_FALSE(p.mStoryDue);
    EXPECT_EQ(p.mAdventureTotal, 0);
    EXPECT_EQ(p.mCurrentStats.mShots, 0);

    p.mAllTimeStats.mShots = 4;
    // With true, the cleared levels and all-time statistics are kept while the adventure goes back
    // to its start stage, -1. With false they are erased as well.
    p.Reset(true);
    EXPECT_EQ(p.mLevelsCleared.size(), 1u);
    EXPECT_EQ(p.mAllTimeStats.mShots, 4);
    EXPECT_EQ(p.mAdventureStage, -1);
    p.Reset(false);
    EXPECT_TRUE(p.mLevelsCleared.empty());
    EXPECT_EQ(p.mAllTimeStats.mShots, 0);
}

TEST(ShotStatsTest, AddSumsCountersAndKeepsTheBestsAndPointsFollowTheKinds) {
    ShotStats a, b;
    a.mShots = 2;
    a.mBestShot = 500;
    a.mBestFever = 10;
    a.mFreeBalls[3] = 1;
    b.mShots = 3;
    b.mBestShot = 100;
    b.mBestFever = 90;
    b.mFreeBalls[0] = 2;
    b.mFreeBalls[3] = 1;
    b.mStyleShots[0] = 1;  // Long Shot
    b.mStyleShots[7] = 2;  // Hot Stuff
    // Shots add up to 2 + 3, while each best takes the larger side: 500 from a, 90 from b. Free
    // balls total 2 + 1 + 1 = 4 over two slots.
    a.Add(b);
    EXPECT_EQ(a.mShots, 5);
    EXPECT_EQ(a.mBestShot, 500);
    EXPECT_EQ(a.mBestFever, 90);
    EXPECT_EQ(a.GetFreeBalls(), 4);
    EXPECT_EQ(a.GetStyleShots(), 3);
    // The points depend on the kind as well as the number: one shot of kind 0 and two of kind 7
    // make 25000 together.
    EXPECT_EQ(a.StyleShotPointsTotal(), 25000);
    // A lower shot leaves the best alone; only a higher one replaces it.
    a.UpdateBestShot(400);
    EXPECT_EQ(a.mBestShot, 500);
    a.UpdateBestShot(600);
    EXPECT_EQ(a.mBestShot, 600);
}

}  // namespace
