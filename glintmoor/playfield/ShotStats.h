#pragma once

#include <cstdint>

#include "glintmoor/playfield/GlintCommon.h"

namespace Tovi {

class SyncStream;

// Shot statistics: of a player during a level (kept by the rules), and of a profile for the
// adventure in progress and for all time.
class ShotStats {
public:
    static constexpr int kFreeBallCounters = 4;
    // Block version written before the counters.
    static constexpr int32_t kBlockVersion = 1;

    ShotStats();

    // Every counter zero.
    void Reset();
    // Best shot = score when score is higher.
    void UpdateBestShot(int32_t score);
    // Sums the counters; the two bests take the maximum.
    void Add(const ShotStats& other);
    int32_t GetFreeBalls() const;
    int32_t GetStyleShots() const;
    // Each style-shot count times the full bonus of its kind.
    int32_t StyleShotPointsTotal() const;
    // A byte-wide block version (not checked when read), shots, best shot, best fever, the
    // free-ball counters, a count of style-shot counters and the counters. Reading resets the
    // block first; counters past the eleven kinds are read and dropped.
    void Sync(SyncStream& stream);

    bool operator==(const ShotStats& other) const = default;

    int32_t mShots = 0;
    int32_t mBestShot = 0;
    int32_t mBestFever = 0;
    // [0] caught by the bucket or won by a lucky spin; [1]..[3] won by a shot score over the first,
    // second and third free-ball threshold.
    int32_t mFreeBalls[kFreeBallCounters] = {};
    // Count per style-shot kind.
    int32_t mStyleShots[kStyleShotKinds] = {};
};

}  // namespace Tovi
