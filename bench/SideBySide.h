#pragma once
// Runs the framework and a peer doing the same work in one loop, one call each
// in turn (each side goes first every other time), each call timed by the
// thread's processor clock, so that a busy machine weighs on both alike.
// Before every call its side is prepared (a destination reset, say) outside
// the timing. The counters give each side's time per call and the speed ratio
// (the peer's time over the framework's: above 1, the framework is faster).
#include <benchmark/benchmark.h>

#include <ctime>

namespace BenchSideBySide {

inline double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct NoPreparation {
    void operator()() const {}
};

template <class ToviRun, class PeerRun, class ToviPrepare = NoPreparation, class PeerPrepare = NoPreparation>
void Run(benchmark::State& state, ToviRun&& tovi, PeerRun&& peer, ToviPrepare&& toviPrepare = {},
         PeerPrepare&& peerPrepare = {}) {
    double toviTime = 0, peerTime = 0;
    bool toviFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == toviFirst) {
                toviPrepare();
                const double start = ThreadSeconds();
                tovi();
                toviTime += ThreadSeconds() - start;
            } else {
                peerPrepare();
                const double start = ThreadSeconds();
                peer();
                peerTime += ThreadSeconds() - start;
            }
        }
        toviFirst = !toviFirst;
    }
    const double calls = double(state.iterations());
    state.counters["tovi_us"] = toviTime / calls * 1e6;
    state.counters["peer_us"] = peerTime / calls * 1e6;
    state.counters["speed"] = toviTime > 0 ? peerTime / toviTime : 0;
}

}  // namespace BenchSideBySide
