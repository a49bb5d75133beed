/*
 * The radius grows with the square root of k, giving each peg an equal share of area, so the
 * packing stays even outwards.
 */
#include "tools/levels/pieces/SeedHead.h"

#include <cmath>

namespace Levels {

int SeedHeadPegs(LevelBuilder& b, float cx, float cy, int n, float spread) {
    constexpr float kGoldenAngle = 2.39996323f;
    int placed = 0;
    for (int k = 0; k < n; ++k) {
        const float r = spread * std::sqrt(float(k) + 0.5f), a = float(k) * kGoldenAngle;
        placed += b.Peg(cx + r * std::cos(a), cy - r * std::sin(a));
    }
    return placed;
}

}  // namespace Levels
