#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovi::Music {

// Stereo samples of one track. A looping buffer folds whatever runs past its
// end (release tails, echoes) back onto its start, so the last frame leads
// into the first exactly as the music goes on; a plain buffer drops it.
class LoopBuffer {
public:
    LoopBuffer(size_t frames, bool loops) : mLoops(loops), mLeft(frames, 0.0f), mRight(frames, 0.0f) {}

    size_t Frames() const { return mLeft.size(); }
    bool Loops() const { return mLoops; }

    void Add(int64_t frame, float left, float right) {
        const int64_t n = int64_t(mLeft.size());
        if (mLoops) {
            frame %= n;
            if (frame < 0) frame += n;
        } else if (frame < 0 || frame >= n) {
            return;
        }
        mLeft[size_t(frame)] += left;
        mRight[size_t(frame)] += right;
    }
    // Adds a mono signal from a frame on, panned (-1 left .. 1 right, equal power).
    void AddMono(int64_t frame, const std::vector<float>& mono, float pan, float gain = 1.0f);
    // Adds another buffer of the same length, scaled.
    void Mix(const LoopBuffer& other, float gain);

    std::vector<float>& Left() { return mLeft; }
    std::vector<float>& Right() { return mRight; }
    const std::vector<float>& Left() const { return mLeft; }
    const std::vector<float>& Right() const { return mRight; }

private:
    bool mLoops;
    std::vector<float> mLeft, mRight;
};

}  // namespace Tovi::Music
