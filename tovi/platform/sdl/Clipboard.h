#pragma once
#include <string>

namespace Tovi::Platform {

// The system clipboard, in narrow text (Windows-1252 bytes; UTF-8 on the
// system side). Without a running video system the clipboard is one kept in
// this process, so headless runs and tests behave the same way.
class Clipboard {
public:
    // False when the clipboard could not be written.
    static bool SetText(const std::string& text);
    // False (and an empty text) when there is nothing to read.
    static bool GetText(std::string& text);
};

}  // namespace Tovi::Platform
