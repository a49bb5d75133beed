#pragma once
#include <functional>
#include <string>

namespace Tovi::Platform {

// The system clipboard's text. The framework's side is Windows-1252 bytes;
// the system holds UTF-8 (characters without a byte are dropped on reading).
// Without video (headless runs) nothing is put and nothing is read.
class Clipboard {
public:
    // False when the text could not be placed.
    static bool SetText(const std::string& text);
    // Empty when the clipboard holds no text.
    static std::string GetText();

    // Tests: a stand-in for the system clipboard that stores and answers
    // UTF-8 text as the system one does (both null restore the system's).
    using Store = std::function<bool(const std::string& utf8)>;
    using Load = std::function<std::string()>;
    static void SetHandlers(Store store, Load load);
};

} // namespace Tovi::Platform
