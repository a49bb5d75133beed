#pragma once

#include <functional>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/WidgetManager.h"

namespace ZuboTest {

// A generous bound on the updates a path may take, against hangs only.
constexpr int kManyUpdates = 30000;

// Application updates, as the main loop runs them, until done() holds; false when it never did.
// The dialogs that a level start shows over the board (the stage introduction, the character
// choice) are answered with their OK as they come.
inline bool RunUntil(Tovi::GlintmoorApp& app, const std::function<bool()>& done, int limit = kManyUpdates) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        for (int id : {Tovi::GlintmoorApp::kStageDialogId, Tovi::GlintmoorApp::kCharacterDialogId}) {
            if (auto* dialog = dynamic_cast<Tovi::GlintDialog*>(app.GetDialog(id))) {
                dialog->FinishSlide();
                dialog->Tick();
                dialog->OnButtonRelease(Tovi::Dialog::kYesButton);
            }
        }
        app.UpdateApp();
        app.ProcessDeferredDeletes();
    }
    return done();
}

// The player aims at the first orange peg of the shown board and clicks; true once the ball is in
// play.
inline bool ShootAtAnOrangePeg(Tovi::GlintmoorApp& app) {
    Tovi::Board& board = *app.mBoard;
    Tovi::LogicMgr& rules = *board.logicMgr;
    if (!RunUntil(app, [&] { return rules.state == Tovi::LogicMgr::kStateAiming && rules.fireLock == 0; }))
        return false;
    const Tovi::PointF peg = (*rules.orangePegs.begin())->Centre();
    const int x = int(peg.mX) + board.field.mX, y = int(peg.mY) + board.field.mY;
    app.mWidgetManager->OnMouseMove(x, y);
    for (int i = 0; i < 50; ++i) app.UpdateApp();  // the launcher turns to the pointer
    app.mWidgetManager->OnMouseDown(x, y, 1);
    app.mWidgetManager->OnMouseUp(x, y, 1);
    return RunUntil(app, [&] { return rules.state == Tovi::LogicMgr::kStateBallInPlay; });
}

// As ShootAtAnOrangePeg; true once the shot is over and the rules wait for the next aim.
inline bool FireAtAnOrangePeg(Tovi::GlintmoorApp& app) {
    Tovi::LogicMgr& rules = *app.mBoard->logicMgr;
    return ShootAtAnOrangePeg(app) && RunUntil(app, [&] { return rules.state == Tovi::LogicMgr::kStateAiming; });
}

}  // namespace ZuboTest
