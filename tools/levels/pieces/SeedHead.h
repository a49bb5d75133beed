// A sunflower's seed head: pegs packed on the golden-angle spiral, each ring of seeds turned against
// the last so that no two line up.
#pragma once

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// n pegs about (cx, cy); the k-th lies spread * sqrt(k + 0.5) from the middle. A spread of 19 or
// more keeps neighbours far enough apart for the ball. Returns how many were placed.
int SeedHeadPegs(LevelBuilder& b, float cx, float cy, int n, float spread);

}  // namespace Levels
