#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi::Music {

// Ogg Vorbis through the reference encoder (variable bit rate), one logical
// stream with a fixed serial number so the bytes never change.
class OggWriter {
public:
    // samples: interleaved stereo at 44100 Hz. False with a message in error.
    static bool Write(const std::string& path, const std::vector<int16_t>& samples, std::string& error);
};

}  // namespace Tovi::Music
