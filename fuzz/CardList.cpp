// The lists of accepted and refused video cards ("vhw.dat", "vhwb.dat") are
// read from the content and player folders. Any file is read to its end, and
// a listed description is always found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/graphics/D3DTester.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string contents(reinterpret_cast<const char*>(data), size);
    size_t cut = contents.find('\0');
    std::string description = cut == std::string::npos ? "Test Adapter" : contents.substr(cut + 1);
    contents = contents.substr(0, cut);
    Tovi::D3DTester::FileContains(contents, description);
    if (!description.empty() && description.size() < 100 &&
        description.find_first_of("\r\n \t\v\f") == std::string::npos &&
        !Tovi::D3DTester::FileContains(contents + "\n" + description + "\n", description))
        std::abort();
    return 0;
}
