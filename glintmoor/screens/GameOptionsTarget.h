#pragma once

namespace Tovi {

// What the developer's game options change on the running game: who plays (one player, two,
// against the computer, the computer alone) and the computer's skill, the board's game mode and
// a restart of the level. The board provides it.
class GameOptionsTarget {
public:
    // The rules' players.
    struct PlayerSetup {
        bool mDuel = false;
        bool mPlayer1Computer = false;
        bool mPlayer2Computer = false;
        // The computer's skill for player 1: 0 normal, 1 hard, 10 master.
        int mPlayer1Skill = 0;
    };

    virtual ~GameOptionsTarget() = default;

    virtual PlayerSetup GetPlayerSetup() = 0;
    virtual void SetPlayerSetup(const PlayerSetup& setup) = 0;
    virtual void SetBoardGameMode(int mode) = 0;
    virtual void StartLevel() = 0;
    // The rules wait for the player's aim; the time they have waited starts again from 0.
    virtual bool IsAiming() = 0;
    virtual void RestartAimingTime() = 0;
    // The board takes the keyboard and runs on.
    virtual void Resume() = 0;
};

}  // namespace Tovi
