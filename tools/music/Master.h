#pragma once
#include <cstdint>
#include <vector>

#include "tools/music/LoopBuffer.h"

namespace Tovi::Music {

// The last stage of a track: no DC, every track at the same loudness, peaks
// rounded off softly below full scale, 16-bit samples.
class Master {
public:
    // The integrated loudness the tracks are brought to (ITU-R BS.1770, LUFS):
    // under the sound effects by 6 to 10 LU.
    static constexpr double kTargetLufs = -20.5;
    // No sample passes this level (-3 dBFS), which leaves the effects room.
    static constexpr double kCeiling = 0.708;

    // Interleaved stereo 16-bit samples of the finished track. A track that
    // does not loop fades out over its last second.
    static std::vector<int16_t> Finish(LoopBuffer mix);
    // The integrated loudness of interleaved stereo 16-bit samples, in LUFS.
    static double Loudness(const std::vector<int16_t>& samples);
};

}  // namespace Tovi::Music
