#pragma once

#include <cstdint>

namespace Tovi {

class SyncStream;

// The result of one play of a level, or a level's totals in the statistics store.
class LevelStats {
public:
    static constexpr int kReserved = 4;

    LevelStats();

    void Reset();
    // Adds a play into the totals: the counters are summed, and the best score with its power kind
    // is taken from the play when it is higher.
    void Add(const LevelStats& play);
    // The eleven counters as int32: wins, losses, won and lost score, pegs left, best score, best
    // power, then the reserved four.
    void Sync(SyncStream& stream);

    int32_t mWins;
    int32_t mLosses;
    // Level scores in thousands (rounded toward zero).
    int32_t mWonScore;
    int32_t mLostScore;
    int32_t mReserved[kReserved];
    // Pegs still to clear when the level was lost.
    int32_t mPegsLeft;
    int32_t mBestScore;
    // The power kind of the play that set the best score.
    int32_t mBestPower;
};

}  // namespace Tovi
