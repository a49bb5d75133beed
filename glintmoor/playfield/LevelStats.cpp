/*
 * Sums play results into a level's totals and streams them. The constructor goes through Reset,
 * since the counters have no start values of their own.
 */
#include "glintmoor/playfield/LevelStats.h"

#include "glintmoor/playfield/GlintCommon.h"

#include "tovi/core/SyncStream.h"

namespace Tovi {

LevelStats::LevelStats() {
    Reset();
}

void LevelStats::Reset() {
    mWins = mLosses = mWonScore = mLostScore = 0;
    for (int32_t& value : mReserved) value = 0;
    mPegsLeft = mBestScore = mBestPower = 0;
}

void LevelStats::Add(const LevelStats& play) {
    mWins = WrapAdd(mWins, play.mWins);
    mLosses = WrapAdd(mLosses, play.mLosses);
    mWonScore = WrapAdd(mWonScore, play.mWonScore);
    mLostScore = WrapAdd(mLostScore, play.mLostScore);
    for (int i = 0; i < kReserved; ++i) mReserved[i] = WrapAdd(mReserved[i], play.mReserved[i]);
    mPegsLeft = WrapAdd(mPegsLeft, play.mPegsLeft);
    // Scores compare as unsigned, as the totals always have.
    if (uint32_t(play.mBestScore) > uint32_t(mBestScore)) {
        // The power moves with the score, so the pair comes from one play, and a tie keeps the
        // earlier pair. Compared unsigned, -1 counts as 4294967295 and beats any other score.
        mBestScore = play.mBestScore;
        mBestPower = play.mBestPower;
    }
}

void LevelStats::Sync(SyncStream& stream) {
    stream.SyncInt32(mWins);
    stream.SyncInt32(mLosses);
    stream.SyncInt32(mWonScore);
    stream.SyncInt32(mLostScore);
    stream.SyncInt32(mPegsLeft);
    stream.SyncInt32(mBestScore);
    stream.SyncInt32(mBestPower);
    for (int32_t& value : mReserved) stream.SyncInt32(value);
}

}  // namespace Tovi
