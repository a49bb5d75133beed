#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace Tovi::Platform {

// The chunk walk of a RIFF WAVE file. The framework writes no pad byte after
// a chunk of odd length; files from elsewhere have one, and it is skipped.
class WaveFile {
public:
    struct Info {
        // The format stands at 1 channel, 22050 Hz, 16 bits until a "fmt " chunk.
        uint16_t formatTag = 1;
        uint16_t channels = 1;
        uint32_t rate = 22050;
        uint16_t bits = 16;
        size_t dataOffset = 0;
        uint32_t dataSize = 0;
    };
    // Called for every chunk other than "fmt " and "data" with its id, its size
    // and the file from its body on (a chunk may describe more than its size);
    // answering false stops the walk with failure.
    using ChunkFn = std::function<bool(std::string_view id, uint32_t size, std::string_view rest)>;

    // Walks the chunks up to "data". False for a wrong magic, a format tag
    // other than 1, a cut chunk header or "fmt ", no "data" chunk, or a
    // "data" chunk that holds fewer bytes than its size.
    static bool Parse(std::string_view file, Info& info, const ChunkFn& onChunk = {});

    static uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
    static uint32_t U32(const unsigned char* p) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
};

}  // namespace Tovi::Platform
