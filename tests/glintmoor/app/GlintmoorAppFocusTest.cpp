// The board pauses while the game's window is not in front, and only the board the lost focus
// paused resumes, once.
#include <gtest/gtest.h>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "support/TempDir.h"

using namespace Tovi;

TEST(GlintmoorAppFocus, TheBoardPausesWhileTheWindowIsNotInFront) {
    GetPlayFieldState().Reset();
    ZuboTest::ScopedRoots roots;
    GlintmoorApp app;
    app.mGameMode = 2;
    app.mBoard = new Board(&app);

    app.OnFocusLost();
    app.OnFocusLost();  // a second loss pauses no further
    EXPECT_TRUE(app.mBoard->IsPaused());
    app.OnFocusGained();
    EXPECT_FALSE(app.mBoard->IsPaused());
    app.OnFocusGained();  // a gain without a loss resumes nothing a dialog paused
    app.mBoard->SetPaused(true);
    app.OnFocusGained();
    EXPECT_TRUE(app.mBoard->IsPaused());
    app.mBoard->SetPaused(false);

    // A board that came while the window was away is not resumed for the one that went.
    app.OnFocusLost();
    app.CloseAllScreens(true);
    app.mBoard = new Board(&app);
    app.mBoard->SetPaused(true);
    app.OnFocusGained();
    EXPECT_TRUE(app.mBoard->IsPaused());
    app.mBoard->SetPaused(false);

    // The screen saver's computer plays on.
    app.mGameMode = 6;
    app.OnFocusLost();
    EXPECT_FALSE(app.mBoard->IsPaused());
    app.OnFocusGained();
    app.mGameMode = 2;
    app.CloseAllScreens(true);
}
