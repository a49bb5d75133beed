#pragma once
#include <string>
#include <vector>

namespace Tovi {

// ZuboSaver's run: the mode of its command line, then the launch, the
// settings dialog, the preview or the installation.
class SaverProgram {
public:
    // The program's arguments after its name; the exit code.
    static int Main(const std::vector<std::string>& args);
    // Runs one mode.
    static int DispatchSaverMode(int mode, uint64_t window);
};

}  // namespace Tovi
