// Reading a level of 300 objects from its file and building them (edges, brick shapes, bounds):
// the time per level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/Poly.h"

namespace {

// 200 round pegs (every fifth on a path), 50 bricks, 30 polygons and 20 walls.
std::string MakeLevel() {
    using namespace Tovi;
    std::vector<CountedRef<PhysObj>> objects;
    for (int i = 0; i < 200; ++i) {
        auto* peg = new Ball(1);
        // Twenty pegs to a row, 28 apart, rows 30 apart: peg 199 lands at (572, 370).
        peg->MoveTo(40.0f + float(i % 20) * 28, 100.0f + float(i / 20) * 30);
        peg->SetHasPegInfo(true);
        // pegInfo is dereferenced here, so SetHasPegInfo(true) has to come first; EnsureMover
        // precedes the mover fields likewise.
        peg->pegInfo->pegType = i % 4 == 0 ? 2 : 1;
        if (i % 5 == 0) {
            peg->EnsureMover();
            peg->mover->type = 1;
            peg->mover->radius = 20;
        }
        objects.emplace_back(peg);
    }
    for (int i = 0; i < 50; ++i) {
        auto* brick = new Brick();
        brick->MoveTo(320, 300);
        // Steps of 7.2 run from 0 to 352.8, so the 50 bricks share one position but no two share a
        // rotation.
        brick->brickRotation = float(i) * 7.2f;
        brick->radius = 120;
        brick->SetHasPegInfo(true);
        brick->BuildShape();
        objects.emplace_back(brick);
    }
    for (int i = 0; i < 30; ++i) {
        auto* poly = new Poly();
        for (int k = 0; k <= 8; ++k) {
            // k % 8 makes the ninth point use angle 0 again, so it equals the first exactly and
            // the outline closes without a rounding gap.
            const float a = 6.2831855f * float(k % 8) / 8;
            poly->AddPoint(20 * std::cos(a), 12 * std::sin(a));
        }
        poly->MoveTo(40.0f + float(i) * 18, 420);
        poly->RebuildEdges();
        objects.emplace_back(poly);
    }
    // Each wall spans 30 and the next starts 32 on, leaving gaps of 2.
    for (int i = 0; i < 20; ++i) objects.emplace_back(new Line(float(i) * 32, 470, float(i) * 32 + 30, 475));
    return LevelFile::Write(objects);
}

void BM_ReadLevel300(benchmark::State& state) {
    Tovi::PhysObj::SetNoImageLoad(true);
    // Built once, ahead of the loop, so making and writing the level is not timed.
    const std::string bytes = MakeLevel();
    // Kept across passes: from the second on, Read receives the vector as the previous pass left
    // it.
    std::vector<Tovi::CountedRef<Tovi::PhysObj>> objects;
    for (auto _ : state) {
        Tovi::LevelFile::Read(bytes, objects);
        benchmark::DoNotOptimize(objects.data());
    }
    state.counters["bytes"] = double(bytes.size());
    Tovi::PhysObj::SetNoImageLoad(false);
}
BENCHMARK(BM_ReadLevel300)->Unit(benchmark::kMicrosecond);

}  // namespace
