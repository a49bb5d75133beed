#include "tovi/platform/AudioDecoder.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "tovi/platform/Files.h"
#include "tovi/platform/Mp3Decoder.h"
#include "tovi/platform/OggDecoder.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/WaveDecoder.h"

namespace Tovi::Platform {

std::unique_ptr<AudioDecoder> AudioDecoder::OpenFile(const std::string& path) {
    const std::string real = Paths::ForRead(path).string();
    std::FILE* f = std::fopen(real.c_str(), "rb");
    if (!f) return nullptr;
    char magic[4] = {};
    size_t n = std::fread(magic, 1, 4, f);
    if (n == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
        std::fclose(f);
        std::string bytes;
        if (!Files::ReadFile(path, bytes)) return nullptr;
        return WaveDecoder::Open(std::move(bytes));
    }
    if (n == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        std::rewind(f);
        return OggDecoder::Open(f);
    }
    std::fclose(f);
    return Mp3Decoder::Open(real);
}

bool AudioDecoder::DecodeAll(AudioDecoder& decoder, PcmData& out, size_t maxBytes) {
    const int channels = decoder.Channels();
    if (!PcmData::ValidFormat(uint32_t(channels), 16, decoder.Rate())) return false;
    out.channels = uint16_t(channels);
    out.bits = 16;
    out.rate = decoder.Rate();
    out.bytes.clear();
    std::vector<int16_t> chunk(4096 * size_t(channels));
    for (;;) {
        long n = decoder.Read(chunk.data(), 4096);
        if (n < 0) return false;
        if (n == 0) break;
        size_t bytes = size_t(n) * size_t(channels) * 2;
        if (out.bytes.size() + bytes > maxBytes) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(chunk.data());
        out.bytes.insert(out.bytes.end(), p, p + bytes);
    }
    return !out.bytes.empty();
}

}  // namespace Tovi::Platform
