// A figure drawn from a list of points: pegs spaced evenly along the lines between them, or a
// straight brick on each line.
#pragma once

#include <vector>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// Pegs about every spacing pixels along the lines from point to point (and back to the first
// when closed), a peg on every corner.
void OutlinePegs(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float spacing, bool closed = false);
// A straight brick on each line from point to point, each shortened by gap at both ends.
void OutlineBars(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float gap, float thickness = 14,
                 bool closed = false);

}  // namespace Levels
