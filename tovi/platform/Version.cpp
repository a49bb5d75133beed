/*
 * Returns the compiled-in version for the program's own file and an empty string otherwise.
 */
#include "tovi/platform/Version.h"

#include <filesystem>
#include <system_error>

#include "tovi/platform/Paths.h"

namespace Tovi::Platform {

std::string Version::ProductVersion(const std::string& path) {
    std::error_code ec;
    // equivalent compares the files themselves, so a link to the program matches too.
    if (path.empty() || !std::filesystem::equivalent(path, Paths::ProgramPath(), ec) || ec)
        return std::string();
    return ZUBO_VERSION;
}

}  // namespace Tovi::Platform
