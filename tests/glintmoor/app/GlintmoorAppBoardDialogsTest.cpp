// The board's dialogs as the player meets them in the running game: the instant replay over the
// level's end, the replay panel's buttons, the character dialog's texts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/ReplayDialog.h"
#include "tovi/widgets/DialogButton.h"

using namespace Tovi;
using ZuboTest::FlowApp;

namespace {

class GlintmoorAppBoardDialogs : public ZuboTest::BuiltGameFixture {
protected:
    // A quick-play board with its character chosen (Escape is the dialog's Play) and a shot fired.
    static void AfterAShot(FlowApp& app) {
        app.AtBoard();
        ASSERT_NE(app.AtRest(GlintmoorApp::kCharacterDialogId), nullptr);
        app.Press(SDLK_ESCAPE);
        ASSERT_TRUE(app.Shoot(400, 400));
    }
    // Whether the widget is drawn and can be clicked where it stands on the screen.
    static bool OnScreen(FlowApp& app, Widget* widget) {
        const Point at = FlowApp::Centre(widget);
        int x = 0, y = 0;
        return widget->mVisible && app.mWidgetManager->HitTestAll(at.mX, at.mY, &x, &y) == widget;
    }
};

// Replay pressed on the level's end: the whole dialog, its buttons too, goes while the shot is
// shown again, and comes back with them when the replay is done.
TEST_F(GlintmoorAppBoardDialogs, TheReplayOverTheLevelsEndHidesTheWholeDialog) {
    FlowApp app;
    app.Start();
    app.mDebugKeysEnabled = true;
    AfterAShot(app);
    if (HasFatalFailure()) return;
    Board& board = *app.mBoard;
    app.Press(SDLK_l);  // the level won
    EndLevelDialog& end = *board.endLevelDialog;
    ASSERT_TRUE(app.RunUntil([&] { return end.IsShown() && !end.IsSliding(); }));
    std::vector<Widget*> buttons;
    for (Widget* button : {static_cast<Widget*>(end.mYesButton), static_cast<Widget*>(end.mNoButton),
                           static_cast<Widget*>(end.extraButton)})
        if (button && OnScreen(app, button)) buttons.push_back(button);
    ASSERT_GE(buttons.size(), 2u);

    app.ClickCentre(board.replayButton);
    ReplayDialog& panel = *board.replayDialog;
    ASSERT_TRUE(panel.IsShown());
    EXPECT_FALSE(end.mVisible);
    for (Widget* button : buttons)
        EXPECT_FALSE(OnScreen(app, button)) << static_cast<DialogButton*>(button)->mLabel;

    ASSERT_TRUE(app.RunUntil([&] { return !panel.IsSliding(); }));
    app.ClickCentre(panel.Button(ReplayDialog::kDone));
    EXPECT_TRUE(end.mVisible);
    for (Widget* button : buttons)
        EXPECT_TRUE(OnScreen(app, button)) << static_cast<DialogButton*>(button)->mLabel;
}

}  // namespace
