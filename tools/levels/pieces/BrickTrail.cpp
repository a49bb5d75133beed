/*
 * Lays one bar per pair of neighbouring points, pulled in by half the gap at each end.
 */
#include "tools/levels/pieces/BrickTrail.h"

namespace Levels {

int BarTrail(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float thickness, float gap) {
    int placed = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Tovi::Vector2 d = points[i] - points[i - 1];
        const float len = d.Length();
        // Too short to leave a bar; 20 pixels with a gap of 4 leave 16.
        if (len <= gap) continue;
        const Tovi::Vector2 inset = d * (gap / 2 / len);
        const Tovi::Vector2 from = points[i - 1] + inset, to = points[i] - inset;
        placed += b.Bar(from.x, from.y, to.x, to.y, thickness);
    }
    return placed;
}

}  // namespace Levels
