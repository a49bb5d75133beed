#pragma once
#include <cstdint>

namespace Tovi {

// The processor's time-stamp counter (the clock's high-resolution counter on
// machines without one).
uint64_t TimeStampCounter();

// Time-stamp ticks per second, measured over 10 ms of the clock's
// high-resolution counter (busy-waiting until it has moved on by 10 ms); 0
// when the clock has no counter.
int64_t MeasureTickRate();

// The measured rate, cached at the first call; a measurement of 0 or less is
// kept as 1 so that callers can divide by it.
int64_t CpuTickRate();

// Forgets the cached rate, so that the next CpuTickRate measures again (tests).
void ResetCpuTickRate();

}  // namespace Tovi
