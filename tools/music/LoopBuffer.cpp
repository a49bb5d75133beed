/*
 * Sums notes and whole buffers into the stereo samples, so overlapping parts add up.
 */
#include "tools/music/LoopBuffer.h"

#include <cmath>

#include "tools/music/Wave.h"

namespace Tovi::Music {

void LoopBuffer::AddMono(int64_t frame, const std::vector<float>& mono, float pan, float gain) {
    // Maps pan to an angle from 0 to pi / 2. The factor sqrt(2) gives a centred signal gain 1 on
    // both sides, and 1.41 and 0 at hard left.
    const double angle = (double(pan) + 1.0) * 0.25 * Wave::kPi;
    const float gl = float(std::cos(angle) * std::sqrt(2.0) * gain),
                gr = float(std::sin(angle) * std::sqrt(2.0) * gain);
    const int64_t n = int64_t(mLeft.size());
    int64_t at = frame;
    if (mLoops) {
        at %= n;
        if (at < 0) at += n;
    }
    for (size_t i = 0; i < mono.size(); ++i, ++at) {
        if (at >= n) {
            if (!mLoops) break;
            at = 0;
        }
        // A plain buffer skips the samples that fall before its start.
        if (at < 0) continue;
        mLeft[size_t(at)] += mono[i] * gl;
        mRight[size_t(at)] += mono[i] * gr;
    }
}

void LoopBuffer::Mix(const LoopBuffer& other, float gain) {
    for (size_t i = 0; i < mLeft.size() && i < other.mLeft.size(); ++i) {
        mLeft[i] += other.mLeft[i] * gain;
        mRight[i] += other.mRight[i] * gain;
    }
}

}  // namespace Tovi::Music
