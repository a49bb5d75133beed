// The settings file reader on arbitrary bytes: whatever it keeps must write
// and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tovi/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tovi::Platform::Settings;
    Settings::Tree tree;
    Settings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), tree);
    std::string text = Settings::Format(tree);
    Settings::Tree again;
    if (!Settings::Parse(text, again) || Settings::Format(again) != text) std::abort();
    return 0;
}
