#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Tovi::Platform {

// The framework's debug output. Each text goes to standard error with the
// prefix "zubo: " (and to a log file when one is set). Texts are written as
// they come; a text that does not end in a line feed is continued by the next.
// A carriage return before a line feed is dropped: lines end in LF alone.
class Log {
public:
    static void Write(std::string_view text);
    // Also appends every text to this file ("" stops it).
    static void SetFile(const std::string& path);
    // Replaces standard error as the destination (tests); empty restores it.
    static void SetSink(std::function<void(std::string_view)> sink);
    // Silences standard error (the file and a sink still receive texts).
    static void SetQuiet(bool quiet);
};

}  // namespace Tovi::Platform
