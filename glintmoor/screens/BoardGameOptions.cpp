/*
 * Passes the options dialog's reads and changes on to the board in the slot. Each method reads the
 * slot anew and keeps no board pointer between calls, so a board that has been swapped or removed
 * is not touched. With an empty slot the setup comes back with its defaults, IsAiming answers
 * false and changes do nothing. A board in the slot must already have its logicMgr.
 */
#include "glintmoor/screens/BoardGameOptions.h"

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

GameOptionsTarget::PlayerSetup BoardGameOptions::GetPlayerSetup() {
    PlayerSetup setup;
    if (Board* board = *mBoardSlot) {
        const LogicMgr& rules = *board->logicMgr;
        setup.mDuel = rules.duel;
        setup.mPlayer1Computer = rules.computerPlayer[0];
        setup.mPlayer2Computer = rules.computerPlayer[1];
        setup.mPlayer1Skill = rules.computerSkill[0];
    }
    return setup;
}

void BoardGameOptions::SetPlayerSetup(const PlayerSetup& setup) {
    Board* board = *mBoardSlot;
    if (!board) return;
    LogicMgr& rules = *board->logicMgr;
    rules.duel = setup.mDuel;
    rules.computerPlayer[0] = setup.mPlayer1Computer;
    rules.computerPlayer[1] = setup.mPlayer2Computer;
    // The second player's computerSkill is not part of this exchange and stays as it was.
    rules.computerSkill[0] = setup.mPlayer1Skill;
}

void BoardGameOptions::SetBoardGameMode(int mode) {
    if (Board* board = *mBoardSlot) board->gameMode = mode;
}

void BoardGameOptions::StartLevel() {
    if (Board* board = *mBoardSlot) board->StartLevel();
}

bool BoardGameOptions::IsAiming() {
    Board* board = *mBoardSlot;
    return board && board->logicMgr->state == LogicMgr::kStateAiming;
}

void BoardGameOptions::RestartAimingTime() {
    if (Board* board = *mBoardSlot) board->logicMgr->stateSteps = 0;
}

void BoardGameOptions::Resume() {
    Board* board = *mBoardSlot;
    if (!board) return;
    board->SetPaused(false);
}

}  // namespace Tovi
