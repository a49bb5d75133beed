/*
 * Runs outside programs through posix_spawn and asks the system about processes and threads. Run
 * ties a child's standard output to a pipe, drains it to the end and then reaps the child. Start
 * leaves its child running, and HasEnded polls and reaps it by the returned id.
 */
#include "tovi/platform/Process.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <malloc.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace Tovi::Platform {

bool Process::Run(const std::vector<std::string>& args, std::string& output, int& exitCode,
                  size_t maxOutput) {
    output.clear();
    exitCode = -1;
    if (args.empty()) return false;
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; only the dup2 copy on its standard
    // output stays open there.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would never report end of file and the loop below
    // would not finish.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Output never exceeds maxOutput, so this cannot wrap. With a limit of 5000 and two full
        // chunks, 4096 bytes are kept, then 904; later reads append nothing but keep the child
        // from blocking on a full pipe.
        size_t room = maxOutput - output.size();
        output.append(chunk, size_t(n) < room ? size_t(n) : room);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return true;
    }
    if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
    return true;
}

int Process::Start(const std::vector<std::string>& args) {
    if (args.empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? int(pid) : -1;
}

bool Process::HasEnded(int pid) {
    // To waitpid, 0 and negative ids mean a group of children or any child, so they must not reach
    // it.
    if (pid <= 0) return true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_t(pid), &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    return r != 0;
}

bool Process::IsInstalled(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets a trailing colon yield one last empty entry, which means the current folder:
    // "/bin:" tries /bin, then ".".
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

uint32_t Process::CurrentThreadId() {
    return uint32_t(syscall(SYS_gettid));
}

void Process::ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace Tovi::Platform
