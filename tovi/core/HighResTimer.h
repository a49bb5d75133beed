#pragma once
#include <cstdint>

namespace Tovi {

// A millisecond stopwatch on the clock's high-resolution counter.
class HighResTimer {
public:
    void Start();
    // Milliseconds := time since Start.
    void Update();
    // Updates and stops when running.
    void Stop();
    // The elapsed milliseconds, updated first while running.
    double Milliseconds();
    void Clear();

    bool IsRunning() const { return mRunning; }

private:
    uint64_t mStart = 0;
    double mMilliseconds = 0.0;
    bool mRunning = false;
};

}  // namespace Tovi
