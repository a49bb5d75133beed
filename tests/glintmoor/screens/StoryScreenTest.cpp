/*
 * Drives StoryScreen through a fake host and without a real clock: the tests call Tick or
 * RevealStep themselves, so the timing can be checked to the step. The page is chosen from the
 * player's adventure position while the screen is being built, so stages and player have to be in
 * the host before the constructor runs. Whatever the screen asks of the application is added to
 * host.calls as a word and a space, so one string comparison checks both the requests and their
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeScreenHost.h"
#include "SkinFixture.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/ScreenPaint.h"
#include "glintmoor/screens/StoryScreen.h"
#include "support/TempDir.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using namespace Tovi;
using ZuboTest::FakeScreenHost;

// At level 0 the player has just finished the stage before, so stage 3 level 0 gives index 2,
// while stage 3 level 2 gives 3. Stage 0 level 0 has no stage before it and stands for the closing
// page. Without a profile the index is 0.
TEST(StoryScreen, StageIndexFollowsTheProfilesPosition) {
    struct Case {
        bool profile;
        int stage, level, index;
    };
    const Case cases[] = {
        {false, 0, 0, 0}, {true, 3, 0, 2}, {true, 3, 2, 3}, {true, 0, 0, StoryScreen::kClosingPage},
        {true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "-" << c.level);
        FakeScreenHost host;
        PlayerInfo player;
        player.mAdventureStage = c.stage;
        player.mAdventureLevel = c.level;
        host.player = c.profile ? &player : nullptr;
        EXPECT_EQ(StoryScreen::StageIndexFor(host), c.index);
    }
    // The number passed in counts from zero and is shown one higher: 2 becomes "Three". Eleven
    // still has a word; 11 switches to the second format and prints the digits 12.
    EXPECT_EQ(StageNumberText("Stage %s Complete!", "Stage %d Complete!", 2), "Stage Three Complete!");
    EXPECT_EQ(StageNumberText("Stage %s Complete!", "Stage %d Complete!", 10), "Stage Eleven Complete!");
    EXPECT_EQ(StageNumberText("Stage %s Complete!", "Stage %d Complete!", 11), "Stage 12 Complete!");
}

TEST(StoryScreen, RevealRunsItsPausesHoldsAndPunctuationToTheTick) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    // Text 1 is "ab" and text 2 is "c"; the profile stands at the start of stage 2.
    host.LoadStages(2);
    PlayerInfo player;
    player.mAdventureStage = 1;
    player.mAdventureLevel = 0;
    host.player = &player;
    StoryScreen screen(host);
    ASSERT_EQ(screen.mStageIndex, 0);
    ASSERT_NE(screen.mStory, nullptr);
    EXPECT_FALSE(screen.mContinueButton->mVisible);

    // tick -> (boxes shown, revealed) after that tick
    struct Mark {
        int tick, boxes, revealed;
    };
    // The marks sit on both sides of each change. A box appears at tick 20, its first letter 21
    // ticks later at 41 and the next after 3 more at 44. The finished text holds for 50 ticks, so
    // box 2 comes at 94, its letter at 115 and box 3 at 165. The revealed count runs on across
    // boxes: 2 letters, then 3.
    const Mark marks[] = {{19, 0, 0}, {20, 1, 0}, {40, 1, 0},  {41, 1, 1},  {43, 1, 1},  {44, 1, 2},
                          {93, 1, 2}, {94, 2, 2}, {114, 2, 2}, {115, 2, 3}, {165, 3, 3}, {185, 3, 3}};
    int tick = 0;
    for (const Mark& mark : marks) {
        // The tick count carries over from mark to mark, so the marks must stay in ascending
        // order.
        while (tick < mark.tick) {
            screen.RevealStep();
            ++tick;
        }
        SCOPED_TRACE(tick);
        EXPECT_EQ(screen.mBoxesShown, mark.boxes);
        EXPECT_EQ(screen.mRevealed, mark.revealed);
        EXPECT_FALSE(screen.mFinished);
    }
    screen.RevealStep();  // tick 186 finds no character left
    EXPECT_TRUE(screen.mFinished);
    EXPECT_TRUE(screen.mContinueButton->mVisible);
    EXPECT_GT(screen.mContinueButton->mFlashCountdown, 0);

    // After an ordinary page Continue leads to the board; the closing page leads to the menu
    // instead.
    screen.OnButtonRelease(0);
    EXPECT_EQ(host.calls, "board ");
}

TEST(StoryScreen, LeftClickRevealsEverythingAndRightClickDoesNot) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    host.LoadStages(3);
    PlayerInfo player;
    player.mAdventureStage = 2;
    host.player = &player;
    StoryScreen screen(host);
    // A click count of -1 stands for the right button. The step after it still reveals nothing, so
    // the opening pause was not skipped.
    screen.OnMouseDown(100, 100, -1);
    screen.RevealStep();
    EXPECT_FALSE(screen.mFinished);
    EXPECT_EQ(screen.mRevealed, 0);

    // The left click uncovers the text but does not finish the page itself. The next RevealStep
    // finds nothing left to show and sets mFinished.
    screen.OnMouseDown(100, 100, 1);
    EXPECT_EQ(screen.mBoxesShown, 2);
    EXPECT_FALSE(screen.mFinished);
    screen.RevealStep();
    EXPECT_TRUE(screen.mFinished);
}

TEST(StoryScreen, ClosingPageShowsContinueAtOnceAndLeadsToTheMenu) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    host.LoadStages(2);
    PlayerInfo player;
    player.mAdventureStage = 0;
    player.mAdventureLevel = 0;
    host.player = &player;
    {
        // The inner block destroys the screen before the log is compared, because "free-closing"
        // is written only then.
        StoryScreen screen(host);
        EXPECT_TRUE(screen.mClosingPage);
        EXPECT_TRUE(screen.mContinueButton->mVisible);
        // The button starts left of the screen and slides in; 100 ticks are enough for it to reach
        // mTargetX.
        EXPECT_LT(screen.mContinueButton->mX, 0);
        for (int i = 0; i < 100; ++i) screen.Tick();
        EXPECT_EQ(screen.mContinueButton->mX, screen.mTargetX);
        // The closing page has no text to finish, so Continue works here although mFinished stays
        // false.
        EXPECT_FALSE(screen.mFinished);
        screen.OnButtonRelease(0);
    }
    EXPECT_EQ(host.calls, "load-closing menu free-closing ");
}

// The button's idle look is empty, so on the closing picture too it stands on its plate rather
// than showing a bare label.
TEST(StoryScreen, TheClosingPagesContinueButtonStandsOnItsPlate) {
    ZuboTest::ScopedRoots roots;
    ZuboTest::SkinServices skin;
    const uint32_t wood = 0xFF805030;
    std::vector<uint32_t> pixels(214 * 75, wood);
    auto plate = std::make_unique<MemoryImage>();
    plate->SetPixels(pixels.data(), 214, 75, true);
    skin.images["IMAGE_DLG_PLAYWIDGET1"] = std::move(plate);
    FakeScreenHost host;
    host.LoadStages(2);
    PlayerInfo player;
    host.player = &player;
    StoryScreen screen(host);
    ASSERT_TRUE(screen.mClosingPage);
    for (int i = 0; i < 100; ++i) screen.Tick();
    MemoryImage canvas;
    canvas.SetSize(800, 600);
    Graphics g(&canvas);
    screen.Paint(&g);
    const Rect button = screen.mContinueButton->GetBounds();
    // Samples a point 10 pixels above the button's top edge, at its horizontal middle, where only
    // the plate can supply the wood colour. Pixels lie row by row, 800 to a row.
    const uint32_t above = canvas.GetPixels()[(button.mY - 10) * 800 + button.mX + button.mWidth / 2];
    // Compares blue, green and red one by one, 48, 80 and 128 for the wood, leaving out alpha and
    // allowing 2 for rounding in the drawing.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int(above >> shift & 0xFF), int(wood >> shift & 0xFF), 2) << shift;
}

TEST(StoryScreen, DeveloperKeysNeedTheSwitch) {
    ZuboTest::ScopedRoots roots;
    FakeScreenHost host;
    host.LoadStages(4);
    host.developer = false;
    StoryScreen screen(host);
    screen.OnChar('3');
    screen.OnChar('s');
    EXPECT_EQ(screen.mStageIndex, 0);
    EXPECT_EQ(host.calls, "");

    host.developer = true;
    // The digit counts from one, so '3' opens index 2, and the page appears with its whole text
    // revealed.
    screen.OnChar('3');
    EXPECT_EQ(screen.mStageIndex, 2);
    EXPECT_EQ(screen.mRevealed, StoryScreen::kAllRevealed);
    screen.OnChar(18);  // Ctrl+R plays the page again
    EXPECT_EQ(screen.mRevealed, 0);
    EXPECT_EQ(screen.mPartPause, StoryScreen::kOpeningPause);
    screen.OnChar('s');
    EXPECT_EQ(host.calls, "reload-stages menu ");
}
