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
    // Whether a program of that name is found on PATH (or the path given is
    // an executable file).
    static bool IsInstalled(const std::string& program);
    // The system's id of the calling thread.
    static uint32_t CurrentThreadId();
};

}  // namespace Tovi::Platform
