#pragma once
#include <atomic>
#include "tovi/platform/Clock.h"

namespace Tovi::Platform {

// A clock that moves only when told to. Sleeping advances it by the time asked
// for, so loops that sleep until a deadline reach it at once.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint32_t startMs = 0) : mNanos(uint64_t(startMs) * 1000000ull) {}

    uint32_t Milliseconds() override { return uint32_t(mNanos.load() / 1000000ull); }
    uint64_t Counter() override { return mNanos.load(); }
    uint64_t CounterFrequency() override { return 1000000000ull; }
    void Sleep(uint32_t milliseconds) override {
        mSlept += milliseconds;
        Advance(milliseconds);
    }

    void Advance(uint32_t milliseconds) { mNanos += uint64_t(milliseconds) * 1000000ull; }
    void AdvanceNanos(uint64_t nanos) { mNanos += nanos; }
    uint64_t SleptMs() const { return mSlept.load(); }

private:
    std::atomic<uint64_t> mNanos;
    std::atomic<uint64_t> mSlept{0};
};

}  // namespace Tovi::Platform
