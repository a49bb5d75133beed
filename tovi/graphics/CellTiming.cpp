/*
 * Turns a running time into the cell of an animated image to show. Build works out the number of
 * steps, the map from step to cell and the length of one run; GetCellForTime then reads those
 * results and changes nothing. Delays for single frames must be set before Build, which fills the
 * gaps among them and adds them up.
 */
#include "tovi/graphics/CellTiming.h"

#include <algorithm>

namespace Tovi {

void CellTiming::SetFrameDelay(int32_t index, int32_t delay) {
    if (index < 0) return;
    // Entries skipped by the growth start at 0, which Build takes as unset and replaces with
    // mFrameDelay.
    if (static_cast<size_t>(index) >= mPerFrameDelays.size()) mPerFrameDelays.resize(index + 1, 0);
    mPerFrameDelays[index] = delay;
}

void CellTiming::Build(int32_t frameCount, int32_t beginDelay, int32_t endDelay) {
    // The count comes from a manifest's grid: a grid larger than any picture could hold would
    // only ask for tables without end.
    mFrameCount = std::clamp(frameCount, int32_t(1), kMostFrames);
    if (mFrameDelay <= 0) mFrameDelay = 1;
    if (mKind == ANIM_PINGPONG && mFrameCount > 1) {
        int32_t n = mFrameCount;
        mFrameMap.assign(2 * n - 2, 0);
        for (int32_t i = 0; i < n; ++i) mFrameMap[i] = i;
        // Walks back without repeating either end: 4 cells give 0 1 2 3 2 1.
        for (int32_t i = 0; i < n - 2; ++i) mFrameMap[n + i] = n - 2 - i;
    }
    // From here the count is of steps, not cells, so the end delay below falls on the map's last
    // step.
    if (!mFrameMap.empty()) mFrameCount = static_cast<int32_t>(mFrameMap.size());
    if (beginDelay > 0) SetFrameDelay(0, beginDelay);
    if (endDelay > 0) SetFrameDelay(mFrameCount - 1, endDelay);
    if (!mPerFrameDelays.empty()) {
        mPerFrameDelays.resize(mFrameCount, 0);
        int64_t total = 0;
        for (int32_t& d : mPerFrameDelays) {
            if (d <= 0) d = mFrameDelay;
            total += d;
        }
        mTotal = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    } else {
        mTotal = static_cast<int32_t>(std::min<int64_t>(int64_t(mFrameCount) * mFrameDelay, INT32_MAX));
    }
}

int32_t CellTiming::FrameAtTime(int32_t t) const {
    for (size_t i = 0; i < mPerFrameDelays.size(); ++i) {
        // With delays 10 and 20, a t of 15 goes to 5, then to -15, giving index 1.
        t -= mPerFrameDelays[i];
        if (t < 0) return static_cast<int32_t>(i);
    }
    return mFrameCount - 1;
}

int32_t CellTiming::GetCellForTime(int32_t t) const {
    if (mKind == ANIM_ONCE && t >= mTotal) return mFrameMap.empty() ? mFrameCount - 1 : mFrameMap.back();
    int32_t total = mTotal > 0 ? mTotal : 1;
    int32_t r = t % total;
    int32_t frame = !mPerFrameDelays.empty() ? FrameAtTime(r) : (r / mFrameDelay) % mFrameCount;
    if (!mFrameMap.empty() && frame >= 0 && static_cast<size_t>(frame) < mFrameMap.size())
        return mFrameMap[frame];
    return frame;
}

}  // namespace Tovi
