// A figure drawn from a list of points: pegs spaced evenly along the line through them, or a
// straight brick along each of its sides.
#pragma once

#include <vector>

#include "glintmoor/playfield/Vector2.h"
#include "tools/levels/LevelBuilder.h"

namespace Levels {

// n pegs spaced evenly along the line through the points, from the first point; closed, the line
// returns to the first point and the last peg stops a step short of it.
void PegsAlong(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, int n, bool closed = false);
// A straight brick along each side of the line through the points, each kept gap pixels short of
// the corners; closed, also from the last point back to the first.
void BarsAlong(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float gap, float thickness = 14,
               bool closed = false);
// The points moved by (dx, dy) and scaled by s about the origin first.
std::vector<Tovi::Vector2> Placed(const std::vector<Tovi::Vector2>& points, float dx, float dy, float s = 1);

}  // namespace Levels
