/*
 * Reads and writes the screen-saver program as a text value in the current user's settings, and
 * looks up the account name of the effective user. Each call opens its own store, so nothing is
 * kept between calls.
 */
#include "tovi/platform/SystemScreenSaver.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "tovi/platform/Settings.h"

namespace Tovi::Platform {

std::string SystemScreenSaver::Get() {
    Settings store(Settings::Root::CurrentUser);
    char buffer[kMaxBytes];
    uint32_t size = kMaxBytes;
    uint32_t type = 0;
    if (!store.Read(kKey, kValue, type, buffer, size) || type != Settings::kText) return std::string();
    std::string text(buffer, size);
    // Cuts at the first zero; without one, find gives npos and the whole text stays.
    return text.substr(0, text.find('\0'));
}

bool SystemScreenSaver::Set(const std::string& path) {
    Settings store(Settings::Root::CurrentUser);
    return store.WriteText(kKey, kValue, path);
}

std::string SystemScreenSaver::UserName() {
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user gives 0 with a null result, so both are checked. The entry's strings point
    // into buffer, hence the copy below.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::string();
    std::string name = found->pw_name;
    return name.size() > kMaxUserName ? std::string() : name;
}

}  // namespace Tovi::Platform
