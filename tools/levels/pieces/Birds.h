// Birds in the sky: each a flat V of three pegs, its wing tips raised, wide enough apart for the
// ball between them.
#pragma once

#include <vector>

#include "glintmoor/playfield/Vector2.h"
#include "tools/levels/LevelBuilder.h"

namespace Levels {

// A bird whose body is at each point. Returns how many pegs were placed.
int BirdPegs(LevelBuilder& b, const std::vector<Tovi::Vector2>& bodies);

}  // namespace Levels
