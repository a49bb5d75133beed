// The saved-game header reader on arbitrary bytes: it answers without
// crashing, and a header it accepts is of a version this program knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "glintmoor/playfield/SavedGameHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tovi::SavedGameHeader header;
    if (header.Read(std::string_view(reinterpret_cast<const char*>(data), size)) &&
        (header.version > Tovi::SavedGameHeader::kNewestVersion || !header.valid))
        std::abort();
    return 0;
}
