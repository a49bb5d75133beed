// Ogg Vorbis sound effects, decoded whole through Tremor. The stream's claimed
// length must not decide what is allocated.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "tovi/widgets/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    Tovi::SoundFile::Pcm pcm;
    Tovi::SoundFile::ReadOgg(f, pcm);
    return 0;
}
