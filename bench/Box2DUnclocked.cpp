// Preloaded under the physics benchmarks by bench/rows.py (unless --box2d-clocked): the time of day read
// at no cost, always the same. Box2D 2.4 times every part of its step with it for its profile
// (dozens of reads a step, which a virtual machine's clock can make dear), work the board's own
// step does not do; with this the yardstick's time is of its physics alone. Nothing else in the
// benchmark reads this clock.
#include <sys/time.h>

extern "C" int gettimeofday(struct timeval* __restrict time, void* __restrict) noexcept {
    time->tv_sec = 0;
    time->tv_usec = 0;
    return 0;
}
