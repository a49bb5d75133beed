/*
 * Hands a web address to a desktop program, refusing other strings before anything starts. The
 * start goes through a replaceable launcher, shared under a mutex, or else through a direct spawn
 * that does not wait for the child.
 */
#include "tovi/platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace Tovi::Platform {

namespace {

std::mutex gMutex;
Shell::Launcher gLauncher;

// The prefix must be in lower case, since only the text is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// True says only that the child was started; its exit status is discarded.
bool Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reap the child whenever it ends, so that no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool Shell::IsWebAddress(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool Shell::OpenUrl(const std::string& url) {
    // A zero byte would cut the address short once it is passed on as a C string.
    if (!IsWebAddress(url) || url.find('\0') != std::string::npos) return false;
    std::vector<std::string> argv{"xdg-open", url};
    Launcher launcher;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Calling a copy after unlocking lets a launcher call SetLauncher without deadlock.
        launcher = gLauncher;
    }
    return launcher ? launcher(argv) : Spawn(argv);
}

void Shell::SetLauncher(Launcher launcher) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLauncher = std::move(launcher);
}

}  // namespace Tovi::Platform
