// Sun AU sound effects: the header's offset and size come from the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tovi/widgets/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    Tovi::SoundFile::Pcm pcm;
    if (Tovi::SoundFile::ReadAu(in, pcm)) {
        // At most two output bytes per input byte.
        if (pcm.bytes.size() > 2 * size) std::abort();
    }
    return 0;
}
