#pragma once
#include <cstdint>

namespace Tovi::Platform {

// The one source of time for the framework. Millisecond time wraps at 2^32;
// take differences unsigned. Tests install a ManualClock to drive loops and
// timers without waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start, wrapping.
    virtual uint32_t Milliseconds() = 0;
    // High-resolution counter and its ticks per second.
    virtual uint64_t Counter() = 0;
    virtual uint64_t CounterFrequency() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;

    // The clock in use (the steady system clock unless one was installed).
    static Clock& Get();
    // Installs a clock (not owned); null restores the system clock.
    static void Install(Clock* clock);
    // A clock other than the system clock is installed.
    static bool Installed();
};

// Shorthands for the clock in use.
inline uint32_t TickCount() {
    return Clock::Get().Milliseconds();
}
inline void SleepMs(uint32_t milliseconds) {
    Clock::Get().Sleep(milliseconds);
}

}  // namespace Tovi::Platform
