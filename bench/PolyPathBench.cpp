// Polygons turning along their paths: one physics tick of 100 eight-cornered polygons, with the
// edges left stale until something reads them, against bringing every edge up to date each tick.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/Poly.h"

namespace {

constexpr int kPolys = 100;

std::vector<Tovi::CountedRef<Tovi::Poly>> MakeField() {
    std::vector<Tovi::CountedRef<Tovi::Poly>> field;
    for (int i = 0; i < kPolys; ++i) {
        Tovi::CountedRef<Tovi::Poly> p(new Tovi::Poly());
        // Nine points for eight corners: k % 8 brings the last back to angle 0, so it repeats the
        // first exactly and closes the outline.
        for (int k = 0; k <= 8; ++k) {
            const float a = 6.2831855f * float(k % 8) / 8;
            p->AddPoint(20 * std::cos(a), 12 * std::sin(a));
        }
        // Ten to a row: i = 37 lands in column 7, row 3, at (460, 210).
        p->MoveTo(40.0f + float(i % 10) * 60, 60.0f + float(i / 10) * 50);
        p->RebuildEdges();
        // Comes first because the lines below write through p->mover.
        p->EnsureMover();
        p->mover->type = 13;
        p->mover->radius = 15;
        p->mover->radius2 = 10;
        // Periods run from 150 to 249, so no two polygons share one.
        p->mover->period = 150 + i;
        field.push_back(p);
    }
    return field;
}

void BM_PolyTickLazyEdges(benchmark::State& state) {
    auto field = MakeField();
    for (auto _ : state) {
        for (auto& p : field) p->Update();
    }
    // This flag multiplies by the iterations and divides by the time: 1000 ticks in 0.05 s report
    // 2000000 polygons a second.
    state.counters["polys/s"] = benchmark::Counter(kPolys, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PolyTickLazyEdges);

void BM_PolyTickEdgesEachTick(benchmark::State& state) {
    auto field = MakeField();
    for (auto _ : state) {
        for (auto& p : field) {
            p->Update();
            p->EnsureEdgesCurrent();
        }
    }
    state.counters["polys/s"] = benchmark::Counter(kPolys, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PolyTickEdgesEachTick);

}  // namespace
