#pragma once
#include <cstdint>
#include <string>

namespace Tovi::Platform {

// The system's screen-saver setting: the program that the desktop runs as its
// screen saver. The desktop keeps no such setting of its own here, so it is a
// text value of the current user's settings store, which the game and the
// screen-saver launcher share.
class SystemScreenSaver {
public:
    static constexpr const char* kKey = "Control Panel\\Desktop";
    static constexpr const char* kValue = "SCRNSAVE.EXE";
    // Stored bytes beyond this (the terminating zero included) are not read.
    static constexpr uint32_t kMaxBytes = 261;
    // The longest user name taken from the system.
    static constexpr size_t kMaxUserName = 1023;

    // The program set as screen saver; empty when nothing is set, the value
    // is not text or is too long.
    static std::string Get();
    // Sets the program (an empty path too); false when the store could not
    // be written.
    static bool Set(const std::string& path);
    // The name of the user the program runs as; empty when the system does
    // not know it or it is longer than kMaxUserName.
    static std::string UserName();
};

}  // namespace Tovi::Platform
