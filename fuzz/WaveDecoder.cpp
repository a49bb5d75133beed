// WAV files played as music streams are held in memory and read in pieces.
// Any bytes open or not; an opened stream gives exactly its announced frames,
// in any pieces and after any seek, never reading outside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tovi/platform/WaveDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto decoder = Tovi::Platform::WaveDecoder::Open(std::string(reinterpret_cast<const char*>(data), size));
    if (!decoder) return 0;
    const int channels = decoder->Channels();
    const int64_t total = decoder->TotalFrames();
    if (channels < 1 || channels > 2 || total < 0) std::abort();
    std::vector<int16_t> frames(2 * 700);
    int64_t got = 0;
    for (size_t piece = 1;; piece = piece * 3 % 701 + 1) {
        const long n = decoder->Read(frames.data(), piece);
        if (n < 0 || size_t(n) > piece) std::abort();
        if (n == 0) break;
        got += n;
    }
    if (got != total) std::abort();
    if (decoder->SeekFrame(uint64_t(total) + 1)) std::abort();
    if (!decoder->SeekFrame(uint64_t(total / 2))) std::abort();
    if (decoder->Read(frames.data(), 700) != long(std::min<int64_t>(700, total - total / 2))) std::abort();
    if (!decoder->Rewind()) std::abort();
    return 0;
}
