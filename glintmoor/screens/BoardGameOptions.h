#pragma once

#include "glintmoor/screens/GameOptionsTarget.h"

namespace Tovi {

class Board;

// The running board as the developer game-options dialog changes it. It follows the board the
// application shows: the slot it reads may be emptied or refilled while the dialog is open, and
// without a board every change is dropped.
class BoardGameOptions : public GameOptionsTarget {
public:
    explicit BoardGameOptions(Board* const* boardSlot) : mBoardSlot(boardSlot) {}

    PlayerSetup GetPlayerSetup() override;
    void SetPlayerSetup(const PlayerSetup& setup) override;
    void SetBoardGameMode(int mode) override;
    void StartLevel() override;
    bool IsAiming() override;
    void RestartAimingTime() override;
    void Resume() override;

private:
    Board* const* mBoardSlot;
};

}  // namespace Tovi
