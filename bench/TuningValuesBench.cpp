#include <benchmark/benchmark.h>

#include "tovi/core/TuningValues.h"

// Gameplay code reads tuning values in its inner loops: once resolved, a read
// is one load and a branch plus the cell's flag.
static void BM_TuningIntResolved(benchmark::State& state) {
    int sum = 0;
    for (auto _ : state) {
        sum += M(5);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TuningIntResolved);

static void BM_TuningFloatResolved(benchmark::State& state) {
    float sum = 0;
    for (auto _ : state) {
        sum += M(0.25f);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TuningFloatResolved);
