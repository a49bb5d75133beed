#pragma once
// A saved game read on a board of its own, away from the game's screens: what the game's start
// asks of a saved game before any board is shown. The board is the application's quiet one, which
// knows the challenge table (a challenge's game names its challenge).
#include <string>

#include "glintmoor/board/QuietBoardHost.h"

namespace Tovi {

class TrophyMgr;

class SavedGameReader : public QuietBoardHost {
public:
    explicit SavedGameReader(TrophyMgr* trophies) : mTrophies(trophies) {}
    // Player 1's name in the saved game; empty when the bytes are no game this program reads, or
    // a duel's or the computer's.
    std::string PlayerName(const std::string& bytes);
    TrophyMgr* Trophies() override { return mTrophies; }

private:
    TrophyMgr* mTrophies;
};

}  // namespace Tovi
