#include <gtest/gtest.h>

#include <memory>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/Widget.h"
#include "support/QuietGameServices.h"

// The game runs on the product layer: the application is the one that the
// product and online seams reach, with the game's identity and screen.
TEST(GlintmoorAppTest, IsTheProductLayersApplicationWithTheGamesIdentity) {
    Tovi::GlintmoorApp app;
    EXPECT_EQ(Tovi::gToviAppProduct, &app);
    EXPECT_EQ(Tovi::gToviApp, &app);
    EXPECT_EQ(app.mRegistryKey, "Ombrix\\Zubo");
    EXPECT_EQ(app.mWidth, 800);
    EXPECT_EQ(app.mHeight, 600);
}

// The next screen slides in the way the last one left; before any slide-out
// it shows where it stands.
TEST(GlintmoorAppTest, SlideInFollowsTheLastSlideOutDirection) {
    Tovi::GlintmoorApp app;
    Tovi::Widget first, second;
    first.SetBounds(0, 0, 800, 600);
    second.SetBounds(0, 0, 800, 600);

    app.SlideIn(&first);
    EXPECT_EQ(app.mWidgetMover.FindEntry(&first, false), nullptr);

    app.SlideOut(nullptr, 3, false);  // ignored, the direction is kept
    app.SlideOut(&first, 2, false);
    app.SlideOut(&first, 0, false);  // direction 0 does not replace the last one
    app.SlideIn(&second);
    app.mWidgetMover.Update();
    EXPECT_EQ(second.mX, -760);  // direction 2 enters from the left
    app.mWidgetMover.Clear();
}

// The application is the board's host: the play field's sounds and objects reach the shown board,
// and the board gets its two skinned buttons from it.
TEST(GlintmoorAppTest, TheShownBoardTakesThePlayFieldsSoundsAndObjects) {
    Tovi::GlintmoorApp app;
    Tovi::GetPlayFieldState().Reset();
    Tovi::SetGameServices(&app);
    app.PlayBoardSound(3, 0, 0, 5, 0, -1.0f);  // no board: nothing
    auto board = std::make_unique<Tovi::Board>(&app);
    ASSERT_NE(board->menuButton, nullptr);
    ASSERT_NE(board->replayButton, nullptr);
    EXPECT_TRUE(board->replayButton->mDisabled);
    app.mBoard = board.get();
    EXPECT_EQ(Tovi::GetBoard(), board.get());
    app.PlayBoardSound(3, 0, 0, 5, 0, -1.0f);
    EXPECT_EQ(board->soundMgr->QueuedCount(), 1u);
    auto* ball = new Tovi::Ball(0);
    app.AddBoardObject(ball);
    EXPECT_EQ(board->balls.size(), 1u);
    app.RemoveBoardObject(ball);
    EXPECT_TRUE(board->objects.empty());
    app.mBoard = nullptr;
    board.reset();
    Tovi::SetGameServices(nullptr);
    Tovi::GetPlayFieldState().Reset();
}

// A resource named in the code is looked up by name once: an image the application puts in its
// place afterwards is the one answered, and services set later are asked themselves.
TEST(GlintmoorAppTest, AResourceNamedInTheCodeFollowsWhatTheApplicationHolds) {
    Tovi::GlintmoorApp app;
    Tovi::MemoryImage first, second;
    Tovi::MemoryImage* const held = Tovi::IMAGE_PEGSHADOW;
    Tovi::SetGameServices(&app);
    Tovi::IMAGE_PEGSHADOW = &first;
    EXPECT_EQ(Tovi::ServicesImage<"IMAGE_PEGSHADOW">(), &first);
    Tovi::IMAGE_PEGSHADOW = &second;
    EXPECT_EQ(Tovi::ServicesImage<"IMAGE_PEGSHADOW">(), &second);
    EXPECT_EQ(Tovi::ServicesImage<"IMAGE_NOT_A_RESOURCE">(), nullptr);

    struct Others : ZuboTest::QuietGameServices {
        Tovi::Image* ResourceImage(std::string_view name) override {
            return name == "IMAGE_PEGSHADOW" ? &own : nullptr;
        }
        Tovi::MemoryImage own;
    } others;
    Tovi::SetGameServices(&others);
    EXPECT_EQ(Tovi::ServicesImage<"IMAGE_PEGSHADOW">(), &others.own);
    Tovi::SetGameServices(&app);
    EXPECT_EQ(Tovi::ServicesImage<"IMAGE_PEGSHADOW">(), &second);
    Tovi::SetGameServices(nullptr);
    EXPECT_EQ(Tovi::ServicesImage<"IMAGE_PEGSHADOW">(), nullptr);
    Tovi::IMAGE_PEGSHADOW = held;
}
