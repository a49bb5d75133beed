#pragma once
#include "tovi/platform/Clock.h"

namespace Tovi::Platform {

// std::chrono::steady_clock in nanoseconds; sleeps for real.
class SystemClock : public Clock {
public:
    uint32_t Milliseconds() override;
    uint64_t Counter() override;
    uint64_t CounterFrequency() override { return 1000000000ull; }
    void Sleep(uint32_t milliseconds) override;
};

}  // namespace Tovi::Platform
