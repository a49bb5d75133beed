#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi::Music {

// MP3 through LAME (constant bit rate, with LAME's info frame). A decoder that
// honours the info frame's encoder delay and padding (the game's does) gives
// back exactly the frames written. A loop is encoded with a piece of its end
// before it and of its start after it, and the info frame is set to skip
// both, so the coder sees the music go on across the loop point and the
// repeat joins without a blip.
class Mp3Writer {
public:
    // samples: interleaved stereo at 44100 Hz. False with a message in error.
    static bool Write(const std::string& path, const std::vector<int16_t>& samples, bool loops,
                      std::string& error);
    // The check sum of LAME's info frame over bytes [0, size).
    static uint16_t InfoCrc(const unsigned char* bytes, size_t size);
};

}  // namespace Tovi::Music
