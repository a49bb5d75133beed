// The launcher's aim guide while the player aims: a ghost ball simulated from the muzzle through a
// field of 300 round pegs between two walls, once per logic update. Each call turns the aim a
// little, as a moving mouse does. Argument 0: the plain guide (200 updates, to the first hit);
// 1: the extended long guide (300 updates, on past the first hit). The time is per simulation.
#include <benchmark/benchmark.h>

#include <vector>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PlayFieldState.h"

namespace {

void BM_GunGuide(benchmark::State& state) {
    using namespace Tovi;
    GetPlayFieldState().Reset();
    CollisionMgr mgr;
    std::vector<CountedRef<PhysObj>> objects;
    objects.emplace_back(new Line(0, -100, 0, 700));
    objects.emplace_back(new Line(650, -100, 650, 700));
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 15; ++col) {
            CountedRef<Ball> peg(new Ball(1));
            peg->SetRadius(10);
            peg->PlaceAt(40.0f + float(col) * 40 + float(row % 2) * 20, 220.0f + float(row) * 17);
            peg->SetHasPegInfo(true);
            objects.emplace_back(peg);
        }
    }
    for (const auto& o : objects) mgr.AddObject(o.Get());
    Gun gun;
    gun.collisionMgr = &mgr;
    gun.guideBottom = 580;
    gun.MoveTo(325, 0);
    const bool extended = state.range(0) != 0;
    gun.SetLongGuide(extended);
    gun.extendedGuide = extended;
    int turn = 0;
    size_t points = 0;
    for (auto _ : state) {
        gun.SetAimAngle(4.712389f + 0.01f * float(turn++ % 100 - 50), true);
        gun.SimulateGuide();
        points += gun.guidePath.size();
        benchmark::DoNotOptimize(gun.guidePath.data());
    }
    state.counters["points_per_guide"] = double(points) / double(state.iterations());
}
BENCHMARK(BM_GunGuide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
