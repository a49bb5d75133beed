#pragma once
#include <cstdint>
#include <vector>

#include "tools/music/LoopBuffer.h"

namespace Tovi::Music {

// The last stage of a track: no DC, every track at the same loudness, peaks
// rounded off softly below full scale, 16-bit samples.
class Master {
public:
    // The loudness the tracks are brought to: the RMS of the signal with its
    // lowest bass taken out (so a heavy bass line does not pass for loudness).
    static constexpr double kTargetLoudness = 0.1;
    // No sample passes this level (-1 dBFS).
    static constexpr double kCeiling = 0.89;

    // Interleaved stereo 16-bit samples of the finished track. A track that
    // does not loop fades out over its last second.
    static std::vector<int16_t> Finish(LoopBuffer mix);
    // The loudness measure of interleaved stereo 16-bit samples (1.0 = full scale).
    static double Loudness(const std::vector<int16_t>& samples);
};

}  // namespace Tovi::Music
