// Bricks laid close, end to end: so close that no ball sinks into the gap between two of them and
// rests there, yet apart enough that each stands on its own.
#pragma once

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// The room left between two bricks laid close, at their nearest corners.
constexpr float kCloseBrickGap = 3.4f;

// count curved bricks along the arc of inner radius r about (cx, cy), from a0 to a1 degrees
// (counter-clockwise from the right). An odd count puts a brick, not a gap, in the middle.
void CloseBrickArc(LevelBuilder& b, float cx, float cy, float r, float a0, float a1, int count,
                   float thickness = 16);

}  // namespace Levels
