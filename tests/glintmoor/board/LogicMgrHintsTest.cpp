/*
 * Checks what LogicMgr tells the player and what it records: tips, the level goal text, the label
 * of a running power and the level results. The tests write the fields of a shot straight into the
 * rules instead of playing it, then call the one method they are about. A tip's way runs from
 * PickTip, which also marks it in the profile, over ShowTip to RetireHintTexts, with hintTextId
 * linking the rules to the text on the board. The host lends the profile and keeps two stores, so
 * a test can see where a result went.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/LevelStats.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "support/TempDir.h"

namespace {

using namespace Tovi;

class HintHost : public ZuboTest::FakeBoardHost {
public:
    PlayerInfo* CurrentPlayer() override { return profile; }
    // Both stores live in the host, so a record taken from one by reference can be read again
    // after later writes.
    PlayStats* Statistics(bool cheated) override { return cheated ? &cheatStats : &stats; }

    PlayerInfo* profile = nullptr;
    PlayStats stats, cheatStats;
};

class HintsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        board = std::make_unique<Board>(&host);
        rules = board->logicMgr;
        // Set after the board is built, so CurrentPlayer returns null during the board's
        // construction.
        host.profile = &profile;
    }
    void TearDown() override {
        board.reset();
        GetPlayFieldState().Reset();
    }
    // Fills the rules' set directly; the pegs do not join the board. The tests need just the size
    // of the set: none left means a won level, and the orange tip prints the number.
    void SetOranges(int n) {
        rules->orangePegs.clear();
        for (int i = 0; i < n; ++i)
            rules->orangePegs.insert(CountedRef<PhysObj>(ZuboTest::NewPeg(10, 10, 1)));
    }

    // Declared ahead of the host and the board. Members are destroyed in reverse order, so the
    // roots are still in place while those two go.
    ZuboTest::ScopedRoots roots;
    HintHost host;
    PlayerInfo profile;
    std::unique_ptr<Board> board;
    LogicMgr* rules = nullptr;
};

TEST_F(HintsTest, EachTipIsChosenByItsConditionAndShownOncePerProfile) {
    // One bit per condition, so a case can combine them: kBucket | kMiss is 5 and sets both, and
    // the first row shows that the bucket tip then wins over the miss.
    enum Flag { kBucket = 1, kScoreBall = 2, kMiss = 4, kFourBalls = 8, kGuide = 16, kFar = 32 };
    struct Case {
        const char* what;
        int flags;
        int mode, furthest, oranges;
        unsigned alreadyShown;
        // -1 means no tip. Several rows sit on either side of a limit: 10 oranges give the
        // counting tip and 11 the guide tip; progress 9 still gets the mouse tip and 10 does not.
        int tip;
    } cases[] = {
        {"bucket", kBucket | kMiss, 2, 20, 25, 0, 0},
        {"bucket already told", kBucket, 2, 20, 25, 1u << 0, -1},
        {"score ball", kScoreBall, 2, 20, 25, 0, 1},
        {"total miss", kMiss, 2, 20, 25, 0, 2},
        {"four balls", kFourBalls, 2, 20, 25, 0, 3},
        {"orange count on the first level", kGuide, 1, 0, 10, 0, 4},
        {"orange tip told: nothing after it", kGuide, 1, 0, 10, 1u << 4, -1},
        {"many oranges: the guide tip", kGuide, 1, 0, 11, 0, 5},
        {"miss told, an early player: the mouse tip", kMiss, 2, 9, 25, 1u << 2, 7},
        {"miss told, a later player", kMiss, 2, 10, 25, 1u << 2, -1},
        {"first hit far from the click", kFar, 2, 3, 25, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PickTip marks the tip it returns, so the mask is written again for each case, like the
        // rest of the shared fields below.
        profile.mTipsShown = c.alreadyShown;
        board->gameMode = c.mode;
        host.progress.furthestLevelIndex = c.furthest;
        SetOranges(c.oranges);
        rules->bucketBallThisShot = c.flags & kBucket;
        rules->scoreBallThisShot = c.flags & kScoreBall;
        rules->totalMissThisShot = c.flags & kMiss;
        // 7 merely stands for a ball count that does not ask for the four-balls tip.
        rules->balls[0] = c.flags & kFourBalls ? 4 : 7;
        rules->powerCounters[1][0] = c.flags & kGuide ? 2 : 0;
        rules->farFromClick = c.flags & kFar;
        EXPECT_EQ(rules->PickTip(profile), c.tip);
        // Once shown, the same turn gives it no more.
        if (c.tip >= 0) {
            EXPECT_TRUE(profile.WasTipShown(c.tip));
            // Another tip may follow, as when a miss happened in the same shot, so just the repeat
            // is ruled out.
            EXPECT_NE(rules->PickTip(profile), c.tip);
        }
    }
}

TEST_F(HintsTest, ATipWaitsForTheTurnAndRetiringDropsItUnshownOrAgesItOut) {
    profile.mTipsShown = 0;
    board->gameMode = 2;
    rules->balls[0] = 4;
    rules->ShowTip();
    FloatingText* tip = board->floatingTextMgr->FindText(rules->hintTextId);
    ASSERT_NE(tip, nullptr);
    // A negative age means that the text is still waiting to appear. That is how retiring tells it
    // from one on screen.
    EXPECT_LT(tip->age, 0);
    EXPECT_EQ(tip->lifetime, 1000);
    const int32_t tipId = tip->id;  // the text itself goes with the retiring
    rules->RetireHintTexts();
    EXPECT_EQ(board->floatingTextMgr->FindText(tipId), nullptr);
    EXPECT_EQ(rules->hintTextId, 0);

    // A shown goal text is aged to the end of its life instead.
    host.progress.atFurthestLevel = true;
    host.progress.furthestLevelIndex = 2;
    rules->ShowLevelGoal();
    FloatingText* goal = board->floatingTextMgr->FindText(rules->hintTextId);
    ASSERT_NE(goal, nullptr);
    // Puts the goal text on screen. Retiring then moves its age from 5 to 1000 and leaves it in
    // the manager, where the waiting tip was removed at once.
    goal->age = 5;
    const int id = goal->id;
    rules->RetireHintTexts();
    ASSERT_NE(board->floatingTextMgr->FindText(id), nullptr);
    EXPECT_EQ(board->floatingTextMgr->FindText(id)->age, 1000);
}

TEST_F(HintsTest, TheOrangeTipCountsPegsInTheSingularAndPlural) {
    SetOranges(1);
    // The caret right after the word makes the match exact: "PEGS^" would not contain "PEG^".
    EXPECT_NE(rules->TipText(4).find("1 ORANGE PEG^"), std::string::npos);
    SetOranges(2);
    EXPECT_NE(rules->TipText(4).find("2 ORANGE PEGS^"), std::string::npos);
}

TEST_F(HintsTest, TheCounterLabelNamesTheFirstRunningPower) {
    EXPECT_EQ(rules->GetPowerCounterLabel(), "");
    // The powers are switched on from the lowest rank to the highest and none is switched off, so
    // each new label shows that its power goes before those already running.
    rules->magicHatActive = true;
    EXPECT_EQ(rules->GetPowerCounterLabel(), "Magic Hat");
    rules->powerCounters[LogicMgr::kPowerFireball][0] = 1;
    EXPECT_EQ(rules->GetPowerCounterLabel(), "Fireball");
    rules->powerCounters[LogicMgr::kPowerZenShot][0] = 2;
    EXPECT_EQ(rules->GetPowerCounterLabel(), "ZenShot");
    rules->tripleActive = true;
    EXPECT_EQ(rules->GetPowerCounterLabel(), "Triple Score");
}

TEST_F(HintsTest, LevelResultsAreCountedIntoTheStoreOfTheMode) {
    board->levelPath = "levels/abc.dat";
    rules->powerKind[0] = 3;

    // Won with 12345 points: one win, 12 thousand, the best score with its power.
    board->gameMode = 2;
    rules->score[0] = 12345;
    SetOranges(0);
    rules->WriteLevelStats();
    // The record's name is the level's file name without folder and extension. It is a reference,
    // so the checks further down see the later writes.
    LevelStats& record = host.stats.GetLevelStats("abc");
    EXPECT_EQ(record.mWins, 1);
    // Scores are summed in whole thousands: 12345 / 1000 gives 12 and the rest is dropped.
    EXPECT_EQ(record.mWonScore, 12);
    EXPECT_EQ(record.mBestScore, 12345);
    EXPECT_EQ(record.mBestPower, 3);

    // Lost with 7 goal pegs left: the ball counts near the goal add nothing.
    rules->levelStats.Reset();
    // Starts from 5 so that the 0 expected in the record proves the count was left out, not that
    // there was none.
    rules->levelStats.mReserved[0] = 5;
    rules->score[0] = 4000;
    SetOranges(7);
    rules->WriteLevelStats();
    EXPECT_EQ(record.mLosses, 1);
    EXPECT_EQ(record.mLostScore, 4);
    EXPECT_EQ(record.mPegsLeft, 7);
    EXPECT_EQ(record.mReserved[0], 0);
    EXPECT_EQ(record.mBestScore, 12345);

    // Duels, challenges and the screen saver write nothing.
    for (int mode : {3, 4, 6}) {
        board->gameMode = mode;
        rules->WriteLevelStats();
    }
    // Still the one win and the one loss from above.
    EXPECT_EQ(record.mWins + record.mLosses, 2);

    // A cheated game goes to the developer store, kept in its own file.
    board->gameMode = 1;
    board->debugMgr->cheated = true;
    rules->levelStats.Reset();
    rules->WriteLevelStats();
    // Seven oranges are still set, so this game is a loss. The normal store stays at the 1 it had,
    // and the other one gets its first.
    EXPECT_EQ(host.stats.GetLevelStats("abc").mLosses, 1);
    EXPECT_EQ(host.cheatStats.GetLevelStats("abc").mLosses, 1);
    EXPECT_TRUE(std::filesystem::exists(roots.user.Path() / "LevelEditor/stats_cheat.dat"));
}

}  // namespace
