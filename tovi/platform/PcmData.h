#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovi::Platform {

// Decoded sound: interleaved PCM, 8-bit unsigned or 16-bit signed little-endian,
// one or two channels, any rate from 100 to 100000 samples per second. Voices
// that play it share it, so freeing a sound never pulls data from under a voice.
struct PcmData {
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t rate = 44100;
    std::vector<uint8_t> bytes;

    uint32_t BlockAlign() const { return uint32_t(channels) * bits / 8; }
    size_t FrameCount() const { return BlockAlign() ? bytes.size() / BlockAlign() : 0; }
    // The formats a sound buffer accepts: 24- and 32-bit samples and more
    // than two channels (a 6-channel Ogg stream, say) are refused here.
    static bool ValidFormat(uint32_t channels, uint32_t bits, uint32_t rate) {
        return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 100 && rate <= 100000;
    }
};

}  // namespace Tovi::Platform
