#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovi {

// A linker map of the program, in the layout "SSSS:OOOOOOOO  name  ..." with
// "Line numbers for ... (file)" blocks, used to name the section-and-offset
// pairs of a crash report.
class CrashMapFile {
public:
    // Hexadecimal digits (either case), the last the lowest; false for any
    // other character; an empty text is 0.
    static bool ParseHex32(std::string_view text, uint32_t& value);
    // Replaces every "SSSS:OOOOOOOO" pair of the report that the map's symbols
    // cover by the nearest symbol at or below it ("+0x%X" of the distance when
    // not at its start), followed by its source line when the map has one.
    static void AddMapFileLines(std::string& report, const std::string& mapText);
};

}  // namespace Tovi
