/*
 * Checks the level screen: paging through the stages, locks and ribbons, starting levels, the
 * lingering highlight, challenge mode and the developer keys. A screen takes its stages, mode and
 * profile from the fake host, and its effects are read from the host's fields, the call log and
 * the profile, which remembers the stage shown. Stages and levels are indexed from 0, while the
 * names of cleared levels count from 1. Without a profile no level is locked.
 */
#include <gtest/gtest.h>

#include "FakeScreenHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/LevelScreen.h"
#include "support/TempDir.h"

using namespace Tovi;
using ZuboTest::FakeScreenHost;

namespace {

class LevelScreenTest : public ::testing::Test {
protected:
    // Eleven stages make index 10 the last one, the value on which the paging test turns.
    void SetUp() override { host.LoadStages(11); }
    // Declared before the host so that it is built first and destroyed last.
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    PlayerInfo player;
};

}  // namespace

TEST_F(LevelScreenTest, PagingWrapsAndStopsAtTenStagesBeforeTheLastIsReached) {
    struct Case {
        bool profile;
        int furthestStage, tabs;
    };
    for (const Case& c : {Case{false, 0, 10}, Case{true, 3, 10}, Case{true, 10, 11}}) {
        SCOPED_TRACE(c.furthestStage);
        // The cases share one profile, and paging writes to it, so its fields are set again each
        // time.
        player.mFurthestStage = c.furthestStage;
        player.mLevelScreenStage = 0;
        host.player = c.profile ? &player : nullptr;
        LevelScreen screen(host);
        EXPECT_EQ(screen.TabCount(), c.tabs);
        // From tab 0 Previous lands on the last tab, 9 or 10, and Next comes back round to 0.
        screen.OnButtonRelease(LevelScreen::kPrevious);
        EXPECT_EQ(screen.mStageTab, c.tabs - 1);
        screen.OnButtonRelease(LevelScreen::kNext);
        EXPECT_EQ(screen.mStageTab, 0);
        if (c.profile) {
            EXPECT_EQ(player.mLevelScreenStage, 0);
        }
    }
}

TEST_F(LevelScreenTest, LocksFollowTheFurthestLevelWhichIsOpenAndRibbonsTheClearedLevels) {
    player.mFurthestStage = 2;
    player.mFurthestLevel = 3;
    player.mLevelScreenStage = 2;
    // The name stands for stage index 2 and level index 1, hence the ribbon on slot 1 of the tab
    // opened here.
    player.mLevelsCleared = {"s3_2"};
    host.player = &player;
    LevelScreen screen(host);
    ASSERT_EQ(screen.mStageTab, 2);
    for (int i = 0; i < kPickerSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(screen.mSlots[i].button->mVisible);
        // The level the adventure has come to (the fourth) is open as well as those behind it.
        EXPECT_EQ(screen.mSlots[i].button->mDisabled, i >= 4);
        EXPECT_EQ(screen.mSlots[i].cleared, i == 1);
    }
    // Stage index 3 lies past the furthest one, so its slots are all locked, yet it can be paged
    // to and the profile follows.
    screen.OnButtonRelease(LevelScreen::kNext);
    for (const LevelScreen::Slot& slot : screen.mSlots) EXPECT_TRUE(slot.button->mDisabled);
    EXPECT_EQ(player.mLevelScreenStage, 3);

    host.player = nullptr;
    LevelScreen open(host);
    for (const LevelScreen::Slot& slot : open.mSlots) EXPECT_FALSE(slot.button->mDisabled);
}

TEST_F(LevelScreenTest, LevelsStartFromTheirSlotAndRandomRemembersItsStage) {
    player.mFurthestStage = 0;
    player.mFurthestLevel = 0;
    // The screen opens on stage 4, away from the furthest stage, so that the move to stage 0 shows
    // in the profile.
    player.mLevelScreenStage = 4;
    host.player = &player;
    LevelScreen screen(host);
    ASSERT_EQ(screen.mStageTab, 4);
    // A new profile's only level is the one at its furthest place, shown locked.
    screen.OnButtonRelease(LevelScreen::kRandom);
    EXPECT_EQ(host.stage, 0);
    EXPECT_EQ(host.level, 0);
    EXPECT_EQ(host.calls, "board ");
    EXPECT_EQ(player.mLevelScreenStage, 0);
    EXPECT_GT(host.stages.GetStage(0)->GetLevel(0)->mPickStamp, 0);

    host.calls.clear();
    // Slot 1 starts the level of index 1. The stage is 0, where the random start left the profile,
    // and not the 4 the screen opened on.
    screen.OnButtonPressClicks(1, 1);
    EXPECT_EQ(host.stage, 0);
    EXPECT_EQ(host.level, 1);
    EXPECT_EQ(host.calls, "board ");

    host.player = nullptr;
    host.calls.clear();
    LevelScreen anonymous(host);
    anonymous.OnButtonRelease(LevelScreen::kRandom);
    EXPECT_EQ(host.calls, "");
}

TEST_F(LevelScreenTest, HoverFadesAndTheHighlightLingersTenTicks) {
    host.player = nullptr;
    LevelScreen screen(host);
    GlintButton* button = screen.mSlots[2].button;
    // Over a range of 0 to 1 these steps make 5 ticks for fading in and 25 for fading out.
    EXPECT_DOUBLE_EQ(button->mHoverFadeInStep, 0.2);
    EXPECT_DOUBLE_EQ(button->mHoverFadeOutStep, 0.04);
    screen.OnButtonEnter(2);
    for (int i = 0; i < 50; ++i) screen.Tick();
    EXPECT_EQ(screen.mHighlight.mSlot, 2);
    screen.OnButtonLeave(2);
    // The ninth tick after leaving still keeps the slot; the tenth gives it up, and -1 stands for
    // no slot.
    for (int i = 0; i < 9; ++i) screen.Tick();
    EXPECT_EQ(screen.mHighlight.mSlot, 2);
    screen.Tick();
    EXPECT_EQ(screen.mHighlight.mSlot, -1);
}

TEST_F(LevelScreenTest, ChallengeModeHidesRandomAndLeadsBackToTheChallenges) {
    // The trophy's Id equals the host.challenge set below, and its name is the label expected of
    // mChallenge.
    host.LoadTrophies("Page \"P\" {\nTrophy \"Choose\" {\nId: 4\nLevels: pick\n}\n}\n");
    host.mode = 4;
    host.challenge = 4;
    LevelScreen screen(host);
    ASSERT_NE(screen.mChallenge, nullptr);
    EXPECT_EQ(screen.mChallenge->mLabel, "Choose");
    EXPECT_FALSE(screen.mRandomButton->mVisible);
    screen.OnButtonRelease(LevelScreen::kLeave);
    host.mode = 2;
    LevelScreen quick(host);
    quick.OnButtonRelease(LevelScreen::kLeave);
    // Both screens write to one log: leaving in mode 4 gives trophies, leaving in mode 2 gives
    // menu.
    EXPECT_EQ(host.calls, "trophies menu ");
}

TEST_F(LevelScreenTest, DeveloperKeysNeedAProfileAndTheSwitch) {
    player.mFurthestStage = 3;
    host.player = &player;
    host.developer = false;
    LevelScreen screen(host);
    screen.OnChar('l');
    screen.OnChar('u');
    EXPECT_EQ(host.calls, "");

    host.developer = true;
    screen.OnChar('L');
    screen.OnChar('u');
    // The c key works on the slot whose button the pointer is over, so the flag is set by hand.
    screen.mSlots[1].button->mIsOver = true;
    screen.OnChar('c');
    EXPECT_TRUE(player.mLevelsCleared.count("s1_2"));
    EXPECT_TRUE(screen.mSlots[1].cleared);
    // A second press takes the level out of the profile again.
    screen.OnChar('c');
    EXPECT_FALSE(player.mLevelsCleared.count("s1_2"));
    host.calls.clear();
    screen.OnChar('r');
    // rfind with position 0 can only match at the start, so this compares a prefix and leaves the
    // calls after the second level open. A level's cached picture is erased before its new
    // thumbnail is asked for.
    EXPECT_EQ(host.calls.rfind("erase:levels/cached_thumbnails/s1_1.png thumbnail:0,0 "
                               "erase:levels/cached_thumbnails/s1_2.png thumbnail:0,1 ",
                               0),
              0u);
    EXPECT_EQ(host.mode, 2);

    // The developer switch is still on, so it is the null profile that holds the key back.
    host.player = nullptr;
    host.calls.clear();
    LevelScreen anonymous(host);
    anonymous.OnChar('l');
    EXPECT_EQ(host.calls, "");
}
