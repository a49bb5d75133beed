/*
 * Feeds the mono sum of the send into a left delay line, whose filtered output goes into the right
 * line and back again, and returns only what the lines put out. Both share one wrapping position,
 * so each slot is read just before it is rewritten.
 */
#include "tools/music/Echo.h"

#include <vector>

namespace Tovi::Music {

LoopBuffer Echo::Process(const LoopBuffer& send, size_t delayFrames, float feedback) {
    const size_t n = send.Frames();
    LoopBuffer out(n, send.Loops());
    std::vector<float> lineL(delayFrames, 0.0f), lineR(delayFrames, 0.0f);
    size_t at = 0;
    float toneL = 0.0f, toneR = 0.0f;
    const float damp = 0.35f;
    const int turns = send.Loops() ? 2 : 1;
    for (int turn = 0; turn < turns; ++turn) {
        // For a loop, the first turn only fills the lines and tone states, so the kept turn opens
        // with echoes of the loop's end.
        const bool keep = turn == turns - 1;
        for (size_t i = 0; i < n; ++i) {
            const float dl = lineL[at], dr = lineR[at];
            toneL += (dl - toneL) * (1.0f - damp);
            toneR += (dr - toneR) * (1.0f - damp);
            // Input enters on the left; each side feeds the other.
            lineL[at] = (send.Left()[i] + send.Right()[i]) * 0.5f + toneR * feedback;
            lineR[at] = toneL * feedback;
            if (++at == delayFrames) at = 0;
            if (keep) {
                out.Left()[i] = dl;
                out.Right()[i] = dr;
            }
        }
    }
    return out;
}

}  // namespace Tovi::Music
