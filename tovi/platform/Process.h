#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi::Platform {

// Outside programs and the process's own threads.
class Process {
public:
    // Runs a program with an argument vector (never through a shell), waits
    // for it and collects its standard output, at most maxOutput bytes (the
    // rest is read and dropped). False when it could not be started; exitCode
    // is the program's exit status, or -1 when it did not exit normally.
    static bool Run(const std::vector<std::string>& argv, std::string& output, int& exitCode,
                    size_t maxOutput = 1 << 20);
    // Starts a program by its path (no PATH search) with an argument vector,
    // in the current folder, with this process's environment, and does not
    // wait. The process id, or -1 when it could not be started.
    static int Start(const std::vector<std::string>& argv);
    // Whether a process started with Start has ended; it is then reaped.
    // An id that is not such a process counts as ended.
    static bool HasEnded(int pid);
    // Whether a program of that name is found on PATH (or the path given is
    // an executable file).
    static bool IsInstalled(const std::string& program);
    // The system's id of the calling thread.
    static uint32_t CurrentThreadId();
    // Gives the pages of freed heap blocks back to the system. The allocator
    // keeps large freed blocks for reuse (reused, they need no fresh
    // zero-filled pages), so a phase that frees much, such as loading, ends
    // with this once.
    static void ReturnFreeMemory();
};

}  // namespace Tovi::Platform
