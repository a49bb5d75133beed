#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovi::Platform {

// Opening web pages in the user's browser.
class Shell {
public:
    // An http:// or https:// address (the scheme in any case).
    static bool IsWebAddress(std::string_view url);
    // Starts "xdg-open" with the address as its one argument (never through a
    // shell). True when the program was started; other addresses are refused.
    static bool OpenUrl(const std::string& url);

    // Tests: replaces the start of the program (null restores it).
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace Tovi::Platform
