#include "tovi/platform/WaveFile.h"

namespace Tovi::Platform {

namespace {

// Chunk ids are four printable ASCII characters.
bool LooksLikeChunkId(std::string_view file, size_t pos) {
    if (file.size() - pos < 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (file[pos + i] < 0x20 || file[pos + i] > 0x7E) return false;
    return true;
}

}  // namespace

bool WaveFile::Parse(std::string_view file, Info& info, const ChunkFn& onChunk) {
    auto bytes = reinterpret_cast<const unsigned char*>(file.data());
    const size_t size = file.size();
    if (size < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") return false;
    size_t pos = 12;
    for (;;) {
        if (size - pos < 8) return false;
        std::string_view id = file.substr(pos, 4);
        const uint32_t chunkSize = U32(bytes + pos + 4);
        const size_t body = pos + 8;
        if (id == "fmt ") {
            if (size - body < 16) return false;
            info.formatTag = U16(bytes + body);
            info.channels = U16(bytes + body + 2);
            info.rate = U32(bytes + body + 4);
            info.bits = U16(bytes + body + 14);
            // Plain PCM only: float, compressed and extensible (0xFFFE)
            // files are refused here, 24- and 32-bit PCM by the sound layer's
            // format check.
            if (info.formatTag != 1) return false;
        } else if (id == "data") {
            info.dataOffset = body;
            info.dataSize = chunkSize;
            return size - body >= chunkSize;
        } else if (onChunk && !onChunk(id, chunkSize, file.substr(body))) {
            return false;
        }
        if (uint64_t(body) + chunkSize > size) return false;
        pos = body + chunkSize;
        // RIFF pads a chunk of odd size with one byte; the framework's own
        // files leave it out, so the pad is skipped only where no chunk id
        // follows directly.
        if ((chunkSize & 1) && pos < size && !LooksLikeChunkId(file, pos)) ++pos;
    }
}

}  // namespace Tovi::Platform
