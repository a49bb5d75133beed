/*
 * Keeps shot counters that are merged between blocks, totalled on request and stored through one
 * Sync routine for both directions. Since reading and writing share that routine, the order of its
 * calls is the stored layout.
 */
#include "glintmoor/playfield/ShotStats.h"

#include <algorithm>

#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

ShotStats::ShotStats() = default;

void ShotStats::Reset() {
    *this = ShotStats();
}

void ShotStats::UpdateBestShot(int32_t score) {
    mBestShot = std::max(mBestShot, score);
}

void ShotStats::Add(const ShotStats& other) {
    mShots = WrapAdd(mShots, other.mShots);
    mBestShot = std::max(mBestShot, other.mBestShot);
    mBestFever = std::max(mBestFever, other.mBestFever);
    for (int i = 0; i < kFreeBallCounters; ++i) mFreeBalls[i] = WrapAdd(mFreeBalls[i], other.mFreeBalls[i]);
    for (int i = 0; i < kStyleShotKinds; ++i) mStyleShots[i] = WrapAdd(mStyleShots[i], other.mStyleShots[i]);
}

int32_t ShotStats::GetFreeBalls() const {
    int32_t total = 0;
    for (int32_t n : mFreeBalls) total = WrapAdd(total, n);
    return total;
}

int32_t ShotStats::GetStyleShots() const {
    int32_t total = 0;
    for (int32_t n : mStyleShots) total = WrapAdd(total, n);
    return total;
}

int32_t ShotStats::StyleShotPointsTotal() const {
    int32_t total = 0;
    // The product is taken in uint32_t because int32_t overflow is undefined, while unsigned
    // arithmetic wraps.
    for (int kind = 0; kind < kStyleShotKinds; ++kind)
        total = WrapAdd(total, int32_t(uint32_t(mStyleShots[kind]) * uint32_t(StyleShotBonus(kind, false))));
    return total;
}

void ShotStats::Sync(SyncStream& stream) {
    // Resetting first leaves style-shot counters beyond a shorter stored count at zero.
    if (stream.IsReading()) Reset();
    int32_t version = kBlockVersion;
    stream.SyncUInt8(version);
    stream.SyncInt32(mShots);
    stream.SyncInt32(mBestShot);
    stream.SyncInt32(mBestFever);
    for (int32_t& n : mFreeBalls) stream.SyncInt32(n);
    int32_t count = stream.SyncCount(kStyleShotKinds);
    for (int32_t i = 0; i < count; ++i) {
        // A surplus value still goes through the stream, so what follows the block is read from
        // the right place: with a count of 13 and eleven kinds, the last two are consumed but not
        // stored.
        int32_t value = i < kStyleShotKinds ? mStyleShots[i] : 0;
        stream.SyncInt32(value);
        if (i < kStyleShotKinds) mStyleShots[i] = value;
    }
}

}  // namespace Tovi
