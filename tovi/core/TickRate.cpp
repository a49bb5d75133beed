#include "tovi/core/TickRate.h"

#include "tovi/platform/Clock.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define TOVI_HAVE_RDTSC 1
#endif

namespace Tovi {

namespace {
int64_t gTickRate = 0;
}  // namespace

uint64_t TimeStampCounter() {
#ifdef TOVI_HAVE_RDTSC
    return __rdtsc();
#else
    return Platform::Clock::Get().Counter();
#endif
}

int64_t MeasureTickRate() {
    // Raising the thread's priority for the measurement needs privileges that
    // a game does not have; the busy loop is short enough without it.
    Platform::Clock& clock = Platform::Clock::Get();
    uint64_t frequency = clock.CounterFrequency();
    if (frequency == 0) return 0;
    uint64_t target = clock.Counter() + frequency / 100;
    uint64_t t0 = TimeStampCounter();
    while (clock.Counter() < target) {
    }
    uint64_t ticks = TimeStampCounter() - t0;
    return int64_t(ticks) * 100;
}

int64_t CpuTickRate() {
    if (gTickRate == 0) {
        int64_t rate = MeasureTickRate();
        gTickRate = rate > 0 ? rate : 1;
    }
    return gTickRate;
}

void ResetCpuTickRate() {
    gTickRate = 0;
}

}  // namespace Tovi
