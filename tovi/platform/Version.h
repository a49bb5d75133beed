#pragma once
#include <string>

namespace Tovi::Platform {

// Product versions of program files. Programs here carry no version
// resource: the version compiled into this program answers for its own file,
// and any other file has none.
class Version {
public:
    // The product version of the program file at path; empty when unknown.
    static std::string ProductVersion(const std::string& path);
};

}  // namespace Tovi::Platform
