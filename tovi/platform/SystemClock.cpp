/*
 * Serves time from the monotonic steady clock and holds the process-wide pointer that Clock::Get
 * consults first. An installed clock replaces the system one until Install(nullptr); it is not
 * owned here, so it must outlive its use.
 */
#include "tovi/platform/SystemClock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Tovi::Platform {

uint32_t SystemClock::Milliseconds() {
    // The cast keeps the low 32 bits, so the value wraps about every 49.7 days.
    return uint32_t(Counter() / 1000000ull);
}

uint64_t SystemClock::Counter() {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void SystemClock::Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {
SystemClock gSystemClock;
std::atomic<Clock*> gClock{nullptr};
}  // namespace

Clock& Clock::Get() {
    Clock* clock = gClock.load(std::memory_order_acquire);
    return clock ? *clock : gSystemClock;
}

bool Clock::Installed() {
    return gClock.load(std::memory_order_acquire) != nullptr;
}

void Clock::Install(Clock* clock) {
    gClock.store(clock, std::memory_order_release);
}

}  // namespace Tovi::Platform
