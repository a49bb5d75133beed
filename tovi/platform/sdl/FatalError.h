#pragma once
#include <functional>
#include <string>

namespace Tovi::Platform {

// Ends the program after a message box (caption and text), also writing the
// text to standard error so a run without a display still says why. Tests
// install a hook that is called instead (it may throw to unwind the caller).
class FatalError {
public:
    [[noreturn]] static void Show(const std::string& caption, const std::string& text, int exitCode = 1);
    static void SetHook(
        std::function<void(const std::string& caption, const std::string& text, int exitCode)> hook);
};

}  // namespace Tovi::Platform
