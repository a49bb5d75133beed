// Pegs and bricks laid along curves: the pieces the level compositions are made of. Each places
// what fits and skips what would touch something already there.
#pragma once

#include <functional>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

constexpr float kMidX = 325;
constexpr float kDeg = 3.14159265f / 180;

// n pegs on the arc of radius r about (cx, cy) from a0 to a1 degrees (counter-clockwise from the
// right, y up), ends included.
void ArcPegs(LevelBuilder& b, float cx, float cy, float r, float a0, float a1, int n);
// n pegs round a circle; with a period, the ring turns (negative: the other way).
void RingPegs(LevelBuilder& b, float cx, float cy, float r, int n, int period = 0, float start = 90);
// n pegs on a spiral from radius r0 to r1 over the turns.
void SpiralPegs(LevelBuilder& b, float cx, float cy, float r0, float r1, float turns, int n,
                float start = 90);
// n pegs from (x0, y0) to (x1, y1).
void LinePegs(LevelBuilder& b, float x0, float y0, float x1, float y1, int n);
// n pegs on a sine wave between x0 and x1 about height y.
void WavePegs(LevelBuilder& b, float x0, float x1, float y, float amp, float cycles, int n, float phase = 0);
// A grid of pegs; odd rows shift by half a step when staggered; keep filters cells (col, row).
void GridPegs(LevelBuilder& b, float x0, float y0, int cols, int rows, float dx, float dy, bool stagger,
              const std::function<bool(int, int)>& keep = {});
// count curved bricks along the arc from a0 to a1 degrees, gap degrees apart.
void BrickArc(LevelBuilder& b, float cx, float cy, float r, float a0, float a1, int count, float gap = 2,
              float thickness = 18);

}  // namespace Levels
