/*
 * Times an interval as the difference of two counter readings scaled by the counter's frequency.
 * Stop takes a last reading and freezes it; Milliseconds takes a fresh one only while the timer
 * runs.
 */
#include "tovi/core/HighResTimer.h"

#include "tovi/platform/Clock.h"

namespace Tovi {

void HighResTimer::Start() {
    mRunning = true;
    mStart = Platform::Clock::Get().Counter();
}

void HighResTimer::Update() {
    Platform::Clock& clock = Platform::Clock::Get();
    uint64_t frequency = clock.CounterFrequency();
    // Without a usable frequency the last result stays.
    if (frequency == 0) return;
    uint64_t elapsed = clock.Counter() - mStart;
    mMilliseconds = double(elapsed * 1000) / double(frequency);
}

void HighResTimer::Stop() {
    if (!mRunning) return;
    Update();
    mRunning = false;
}

double HighResTimer::Milliseconds() {
    if (mRunning) Update();
    return mMilliseconds;
}

void HighResTimer::Clear() {
    mStart = 0;
    mMilliseconds = 0.0;
    mRunning = false;
}

}  // namespace Tovi
