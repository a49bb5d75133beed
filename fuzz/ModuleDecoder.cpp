// Music modules (MOD, S3M, XM, IT, ...) are read by libopenmpt from memory.
// Any bytes open or not; an opened module renders, moves and rewinds within
// its buffers. Only the first moments are rendered so that each input stays
// cheap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tovi/platform/ModuleDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto decoder =
        Tovi::Platform::ModuleDecoder::Open(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoder) return 0;
    static int16_t frames[2 * 1024];
    decoder->SetRepeat(false);
    decoder->SetVolumeRamping(true);
    for (int i = 0; i < 4; ++i)
        if (decoder->Read(frames, 1024) > 1024) std::abort();
    decoder->SetOrder(1);
    decoder->SetGain(-600);
    if (decoder->Read(frames, 512) > 512) std::abort();
    decoder->SetRepeat(true);
    decoder->Rewind();
    if (decoder->Read(frames, 512) > 512) std::abort();
    return 0;
}
