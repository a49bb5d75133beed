/*
 * Checks how the adventure position, the player's furthest progress and the machine-wide maximum
 * change as levels are stepped, started, unlocked or jumped to. The fixture feeds the stage table
 * from memory and logs screen switches as text, so no level data or real screens are needed. Each
 * test sets the progress fields directly, makes a call and compares the fields afterwards.
 * Positions count from 0, while the level names in the table count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "support/TempDir.h"

using namespace Tovi;

namespace {

// An application on a table of three stages of five levels, with a player
// whose files go to a scratch folder, and the screen switches recorded.
class ProgressApp : public GlintmoorApp {
public:
    ProgressApp() {
        // Ignores the path and produces the same table each time, s1_1 to s3_5. The reader and the
        // checker both have to be in place before Load runs.
        mStageMgr.SetFileReader([](const std::string&, std::string& out) {
            out.clear();
            for (int s = 1; s <= 3; ++s) {
                out += "Stage {\n";
                for (int l = 1; l <= 5; ++l)
                    out += "Level: s" + std::to_string(s) + "_" + std::to_string(l) + "\n";
                out += "}\n";
            }
            return true;
        });
        // Accepts every name, since none of these levels has a file behind it.
        mStageMgr.SetLevelChecker([](const std::string&) { return true; });
        EXPECT_TRUE(mStageMgr.Load()) << mStageMgr.GetError();
        mCurrentPlayer = &player;
    }
    // The player is a member, so it is destroyed before the base destructor runs; clearing the
    // pointer keeps that destructor from reaching a dead object.
    ~ProgressApp() override { mCurrentPlayer = nullptr; }
    void ShowStoryScreen() override { calls += "story "; }
    void ShowBoard(bool start) override { calls += start ? "board " : "board-idle "; }

    // Declared ahead of the player, so it is constructed first and outlives it.
    ZuboTest::ScopedRoots roots;
    PlayerInfo player;
    std::string calls;
};

}  // namespace

TEST(GlintmoorAppProgress, StepAdventureLevelMovesAcrossStagesAndRecordsTheFurthestProgress) {
    struct Case {
        int stage, level, step;
        int furthestStage, completed;
        int wantStage, wantLevel;
        bool storyDue;
        int wantFurthestStage, wantFurthestLevel, wantCompleted;
    };
    // Stepping on from 1,4, the last level of the second stage, gives 2,0 with a story due.
    // Stepping back from 1,0 gives 0,4 with none due and leaves the furthest stage at 2. At 0,0 a
    // step back stays put. Past 2,4 the position wraps to 0,0, while the furthest stage becomes 3,
    // one beyond the last index, and the completed count rises unless it is already at its
    // maximum.
    const Case cases[] = {
        {1, 2, +1, 1, 0, 1, 3, false, 1, 3, 0},
        {1, 4, +1, 1, 0, 2, 0, true, 2, 0, 0},
        {2, 4, +1, 2, 0, 0, 0, true, 3, 0, 1},  // played through: wraps and counts
        {2, 4, +1, 3, GlintmoorApp::kMostAdventuresCompleted, 0, 0, true, 3, 0,
         GlintmoorApp::kMostAdventuresCompleted},
        {0, 0, -1, 2, 0, 0, 0, false, 2, 0, 0},
        {1, 0, -1, 2, 0, 0, 4, false, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "," << c.level << " by " << c.step);
        ProgressApp app;
        app.player.mFurthestStage = c.furthestStage;
        app.player.mAdventuresCompleted = c.completed;
        // Starts as the opposite of the expected value, so the check passes only if the step
        // really writes the flag.
        app.player.mStoryDue = !c.storyDue;
        app.mGameMode = 1;
        app.SetCurrentLevel(c.stage, c.level);
        app.StepAdventureLevel(c.step);
        EXPECT_EQ(app.CurrentStage(), c.wantStage);
        EXPECT_EQ(app.CurrentLevel(), c.wantLevel);
        EXPECT_EQ(app.player.mAdventureStage, c.wantStage);
        EXPECT_EQ(app.player.mAdventureLevel, c.wantLevel);
        EXPECT_EQ(app.player.mStoryDue, c.storyDue);
        EXPECT_EQ(app.player.mFurthestStage, c.wantFurthestStage);
        EXPECT_EQ(app.player.mFurthestLevel, c.wantFurthestLevel);
        EXPECT_EQ(app.player.mAdventuresCompleted, c.wantCompleted);
    }
}

TEST(GlintmoorAppProgress, StartAdventureClampsThePositionAndShowsADueStoryFirst) {
    ProgressApp app;
    app.player.mAdventureStage = -1;  // never begun
    app.player.mAdventureLevel = 7;
    app.StartAdventure();
    EXPECT_EQ(app.GameMode(), 1);
    EXPECT_EQ(app.CurrentStage(), 0);
    // 7 is cut to 5, although the last level index in a stage is 4, so there is no level info at
    // this position.
    EXPECT_EQ(app.CurrentLevel(), 5);
    EXPECT_EQ(app.GetCurrentLevelInfo(), nullptr);  // the clamp allows one level beyond a stage
    EXPECT_EQ(app.calls, "board ");

    app.calls.clear();
    app.player.mAdventureStage = 2;
    app.player.mAdventureLevel = 0;
    app.player.mStoryDue = true;
    app.StartAdventure();
    EXPECT_EQ(app.calls, "story ");
    ASSERT_NE(app.GetCurrentLevelInfo(), nullptr);
    // The index runs across the whole table: two full stages of five levels, plus level 0.
    EXPECT_EQ(app.GetCurrentLevelIndex(), 10);
}

TEST(GlintmoorAppProgress, UnlockAllStagesMarksTheProfileChanged) {
    ProgressApp app;
    app.player.mChanged = false;
    app.UnlockAllStages();
    // With stage indices 0 to 2, a furthest stage of 3 is the same mark that playing through the
    // last level leaves.
    EXPECT_EQ(app.player.mFurthestStage, 3);
    EXPECT_EQ(app.player.mAdventuresCompleted, 1);
    EXPECT_TRUE(app.player.mChanged);
}

// The machine keeps the furthest pair of any player: stage first, then the level within it.
TEST(GlintmoorAppProgress, RaiseMachineProgressTakesTheFurtherPair) {
    struct Case {
        // Against a machine maximum of 2,3, the pair 3,1 wins despite its lower level, and 1,4
        // loses despite its higher one.
        int playerStage, playerLevel, wantStage, wantLevel;
    } cases[] = {{3, 1, 3, 1}, {2, 4, 2, 4}, {2, 2, 2, 3}, {1, 4, 2, 3}};
    for (const Case& c : cases) {
        ProgressApp app;
        app.mMaxStage = 2;
        app.mMaxLevel = 3;
        app.player.mFurthestStage = c.playerStage;
        app.player.mFurthestLevel = c.playerLevel;
        app.RaiseMachineProgress();
        EXPECT_EQ(app.mMaxStage, c.wantStage) << c.playerStage << "," << c.playerLevel;
        EXPECT_EQ(app.mMaxLevel, c.wantLevel) << c.playerStage << "," << c.playerLevel;
    }
    // The adventure moving on raises it too.
    ProgressApp moving;
    // The last level of the table: the position itself wraps to 0,0, but the maximum follows the
    // player's furthest progress, which becomes 3,0.
    moving.mCurrentStage = 2;
    moving.mCurrentLevel = 4;
    moving.player.mFurthestStage = 2;
    moving.player.mFurthestLevel = 4;
    moving.StepAdventureLevel(1);
    EXPECT_EQ(moving.mMaxStage, 3);
    EXPECT_EQ(moving.mMaxLevel, 0);

    ProgressApp none;
    // Without a player there is nothing to compare, and the call has to cope with the null
    // pointer.
    none.mCurrentPlayer = nullptr;
    none.RaiseMachineProgress();
    EXPECT_EQ(none.mMaxStage, 1);
}

// The developer keys' level stepping: a level of the table becomes the adventure position, and
// with the profile moved its furthest progress follows, down as well as up.
TEST(GlintmoorAppProgress, TheDeveloperKeysEnterTheAdventureAndMoveTheProfileWhenAsked) {
    ProgressApp app;
    app.mGameMode = 2;
    // An unknown name is refused and leaves the game mode as it was.
    EXPECT_FALSE(app.EnterAdventureAt("nowhere"));
    EXPECT_EQ(app.GameMode(), 2);
    // The table spells this level s2_4, so the lookup ignores case; counted from 0 it is stage 1,
    // level 3.
    ASSERT_TRUE(app.EnterAdventureAt("S2_4"));
    EXPECT_EQ(app.GameMode(), 1);
    EXPECT_EQ(app.CurrentStage(), 1);
    EXPECT_EQ(app.CurrentLevel(), 3);

    app.player.mFurthestStage = 2;
    app.player.mFurthestLevel = 3;
    // With false only the position moves, from level 3 to 2, and the furthest progress stays at
    // 2,3.
    app.StepAdventure(-1, false);
    EXPECT_EQ(app.CurrentLevel(), 2);
    EXPECT_EQ(app.player.mFurthestStage, 2);
    EXPECT_EQ(app.player.mFurthestLevel, 3);
    // With true the furthest progress is set to the new position, dropping from 2,3 to 1,1.
    app.StepAdventure(-1, true);
    EXPECT_EQ(app.CurrentLevel(), 1);
    EXPECT_EQ(app.player.mFurthestStage, 1);
    EXPECT_EQ(app.player.mFurthestLevel, 1);
}
