#pragma once
#include <string>
#include <vector>

namespace Tovi::Music {

// Ogg Vorbis through the reference encoder (variable bit rate), one logical
// stream with a fixed serial number so the bytes never change.
class OggWriter {
public:
    // samples: interleaved, full scale at 1.0. False with a message in error.
    static bool Write(const std::string& path, int channels, int rate, const std::vector<float>& samples,
                      std::string& error);
};

}  // namespace Tovi::Music
