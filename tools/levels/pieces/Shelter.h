// A peg sheltered under a round cap of brick: a mushroom on the forest floor, an alcove under a
// canyon's overhang. From above the cap turns the ball away; it is reached from the side, low.
#pragma once

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// The peg at (x, y), the cap's inner edge size over it, spanning span degrees (the wider, the
// lower the ball must come in); with orange, the peg is among those the rules deal the oranges
// from first (DealFirst). Returns whether the peg was placed.
bool ShelteredPeg(LevelBuilder& b, float x, float y, float size, bool orange = false, float span = 150);

}  // namespace Levels
