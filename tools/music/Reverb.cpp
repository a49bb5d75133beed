/*
 * Sums a stereo send to mono and runs it through two separate filter banks, one for each output
 * side. In each bank the combs all hear the same input and their sum passes through the all-passes
 * in turn. The delay lines keep their contents from one turn to the next, which carries a loop's
 * tail into its start.
 */
#include "tools/music/Reverb.h"

#include <array>
#include <vector>

namespace Tovi::Music {

namespace {

class Comb {
public:
    explicit Comb(size_t length) : mBuffer(length, 0.0f) {}
    float Run(float x, float feedback, float damping) {
        const float y = mBuffer[mIndex];
        // A one-pole low-pass in the feedback path: at damping 0.35 the store takes 65% of the new
        // value and keeps 35% of the old, so highs die away faster than lows.
        mStore = y * (1.0f - damping) + mStore * damping;
        mBuffer[mIndex] = x + mStore * feedback;
        if (++mIndex == mBuffer.size()) mIndex = 0;
        return y;
    }

private:
    std::vector<float> mBuffer;
    size_t mIndex = 0;
    float mStore = 0.0f;
};

class AllPass {
public:
    explicit AllPass(size_t length) : mBuffer(length, 0.0f) {}
    float Run(float x) {
        const float b = mBuffer[mIndex];
        // Half of the delayed value goes back in, so the recirculating part halves on each pass.
        mBuffer[mIndex] = x + b * 0.5f;
        if (++mIndex == mBuffer.size()) mIndex = 0;
        return b - x;
    }

private:
    std::vector<float> mBuffer;
    size_t mIndex = 0;
};

class Side {
public:
    explicit Side(size_t spread) {
        static const std::array<size_t, 8> combs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const std::array<size_t, 4> passes = {556, 441, 341, 225};
        for (size_t n : combs) mCombs.emplace_back(n + spread);
        for (size_t n : passes) mPasses.emplace_back(n + spread);
    }
    float Run(float x, float feedback, float damping) {
        float sum = 0.0f;
        for (auto& c : mCombs) sum += c.Run(x, feedback, damping);
        for (auto& a : mPasses) sum = a.Run(sum);
        return sum;
    }

private:
    std::vector<Comb> mCombs;
    std::vector<AllPass> mPasses;
};

}  // namespace

LoopBuffer Reverb::Process(const LoopBuffer& send, float roomSize, float damping) {
    const size_t n = send.Frames();
    LoopBuffer out(n, send.Loops());
    // Each delay on the right is 23 samples longer, such as 1139 against 1116.
    Side left(0), right(23);
    // A roomSize of 0 to 1 gives 0.7 to 0.98; at a feedback of 1 the combs would no longer die
    // away.
    const float feedback = 0.7f + 0.28f * roomSize;
    const float input = 0.03f;
    const int turns = send.Loops() ? 2 : 1;
    for (int turn = 0; turn < turns; ++turn) {
        const bool keep = turn == turns - 1;
        for (size_t i = 0; i < n; ++i) {
            const float mono = (send.Left()[i] + send.Right()[i]) * input;
            const float l = left.Run(mono, feedback, damping), r = right.Run(mono, feedback, damping);
            if (keep) {
                out.Left()[i] = l;
                out.Right()[i] = r;
            }
        }
    }
    return out;
}

}  // namespace Tovi::Music
