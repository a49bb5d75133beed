// The decoded-sound cache: a file that reads as current must give back the
// sound it describes, and writing that sound again must give the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tovi/widgets/SoundFile.h"

using Tovi::SoundFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // A source counts as current when the stored time equals its name's
    // length, so mutated files reach the data as well as the stale path.
    auto timeOf = [](const std::string& path) -> uint64_t { return path.size(); };
    SoundFile::Pcm pcm;
    if (!SoundFile::ReadWave(in, pcm, timeOf)) return 0;
    const std::string again = SoundFile::CachedWave(pcm, "sounds\\x.ogg", 42);
    SoundFile::Pcm back;
    auto fixed = [](const std::string&) -> uint64_t { return 42; };
    if (!SoundFile::ReadWave(again, back, fixed)) std::abort();
    if (back.bytes != pcm.bytes || back.rate != pcm.rate || back.channels != pcm.channels ||
        back.bits != pcm.bits)
        std::abort();
    return 0;
}
