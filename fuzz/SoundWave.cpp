// WAV sound effects and decoded-sound cache files are read from disk; no file
// may make the reader read outside it or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tovi/widgets/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    Tovi::SoundFile::Pcm pcm;
    if (Tovi::SoundFile::ReadWave(in, pcm, [](const std::string&) -> uint64_t { return 0; })) {
        if (pcm.bytes.size() > size) std::abort();
    }
    return 0;
}
