/*
 * Drives the options dialog's link to the game through a pointer to a board slot, first while the
 * slot is null and then with a board in it. The options object is built once and keeps the slot's
 * address, so a board placed there later is picked up without rebuilding it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardFakes.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/screens/BoardGameOptions.h"

namespace {

TEST(BoardGameOptionsTest, TheDialogChangesTheShownBoardAndNothingWithoutOne) {
    Tovi::GetPlayFieldState().Reset();
    ZuboTest::FakeBoardHost host;
    Tovi::Board* slot = nullptr;
    Tovi::BoardGameOptions options(&slot);
    // With an empty slot the setters must do nothing, and the getters answer with false values.
    options.SetPlayerSetup({true, true, false, 10});
    options.SetBoardGameMode(3);
    options.Resume();
    EXPECT_FALSE(options.IsAiming());
    EXPECT_FALSE(options.GetPlayerSetup().mDuel);

    auto board = std::make_unique<Tovi::Board>(&host);
    slot = board.get();
    options.SetPlayerSetup({true, false, true, 1});
    const auto setup = options.GetPlayerSetup();
    EXPECT_TRUE(setup.mDuel);
    EXPECT_FALSE(setup.mPlayer1Computer);
    EXPECT_TRUE(board->logicMgr->computerPlayer[1]);
    EXPECT_EQ(board->logicMgr->computerSkill[0], 1);
    options.SetBoardGameMode(6);
    EXPECT_EQ(board->gameMode, 6);

    board->logicMgr->SetState(Tovi::LogicMgr::kStateAiming);
    board->logicMgr->stateSteps = 40;
    EXPECT_TRUE(options.IsAiming());
    // Restarting sets the steps already spent aiming, 40 here, back to 0.
    options.RestartAimingTime();
    EXPECT_EQ(board->logicMgr->stateSteps, 0);
    board->SetPaused(true);
    options.Resume();
    EXPECT_FALSE(board->IsPaused());
    board.reset();
    Tovi::GetPlayFieldState().Reset();
}

}  // namespace
