// The crash reporter's input on arbitrary bytes: the report file the handler wrote and a linker
// map beside the program, as the report mode reads them (the report made readable and named from
// the map, and its title). The input is the report, a zero byte, then the map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tovi/online/CrashReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string report(input.substr(0, cut));
    const std::string map(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));
    const std::string readable = Tovi::CrashReporter::ReadableReport(report, map);
    (void)Tovi::CrashReporter::TitleOf(readable);
    return 0;
}
