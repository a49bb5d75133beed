#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovi {

enum AnimKind : int32_t { ANIM_NONE = 0, ANIM_ONCE = 1, ANIM_PINGPONG = 2, ANIM_LOOP = 3 };

// Which cell of an image's grid shows at a given time. Times are plain ints in
// the unit of the delays; the timing never reads a clock.
struct CellTiming {
    // The most cells an animation runs through (a grid of more is taken as this many).
    static constexpr int32_t kMostFrames = 4096;

    int32_t mKind = ANIM_NONE;
    int32_t mFrameDelay = 1;
    int32_t mFrameCount = 1;
    std::vector<int32_t> mPerFrameDelays;
    std::vector<int32_t> mFrameMap;
    int32_t mTotal = 0;

    void SetFrameDelay(int32_t index, int32_t delay);
    void Build(int32_t frameCount, int32_t beginDelay, int32_t endDelay);
    // For 0 <= t < total.
    int32_t FrameAtTime(int32_t t) const;
    int32_t GetCellForTime(int32_t t) const;
};

}  // namespace Tovi
