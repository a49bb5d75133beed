// Straight bricks laid end to end along a line of points: a ramp, a ledge, a winding path.
#pragma once

#include <vector>

#include "glintmoor/playfield/Vector2.h"
#include "tools/levels/LevelBuilder.h"

namespace Levels {

// One brick between each two neighbouring points, shortened at both ends to leave gap pixels at
// every joint. Returns how many were placed.
int BarTrail(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float thickness = 16, float gap = 4);

}  // namespace Levels
