/*
 * Both functions walk the points pairwise, wrapping from last to first when closed, and hand each
 * line's pegs or brick to the builder.
 */
#include "tools/levels/pieces/Outline.h"

#include <cmath>

namespace Levels {

void OutlinePegs(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float spacing, bool closed) {
    const size_t n = points.size();
    // With no points, n - 1 wraps to a huge value; the n > 1 test in the loop keeps it from being
    // used.
    const size_t lines = closed ? n : n - 1;
    for (size_t i = 0; i < lines && n > 1; ++i) {
        const Tovi::Vector2& p = points[i];
        const Tovi::Vector2& q = points[(i + 1) % n];
        // Rounding fits whole steps to the line: 100 long at spacing 30 gives 3 steps of 33.3. A
        // very short line still gets one.
        const int steps = std::max(1, int(std::lround(std::hypot(q.x - p.x, q.y - p.y) / spacing)));
        // Stops before q, which the next line places as its own start, so no corner is pegged
        // twice.
        for (int k = 0; k < steps; ++k) {
            const float f = float(k) / float(steps);
            b.Peg(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f);
        }
    }
    if (!closed && n > 0) b.Peg(points.back().x, points.back().y);
}

void OutlineBars(LevelBuilder& b, const std::vector<Tovi::Vector2>& points, float gap, float thickness,
                 bool closed) {
    const size_t n = points.size();
    const size_t lines = closed ? n : n - 1;
    for (size_t i = 0; i < lines && n > 1; ++i) {
        const Tovi::Vector2& p = points[i];
        const Tovi::Vector2& q = points[(i + 1) % n];
        const float len = std::hypot(q.x - p.x, q.y - p.y);
        if (len <= 2 * gap) continue;
        const float ux = (q.x - p.x) / len, uy = (q.y - p.y) / len;
        b.Bar(p.x + ux * gap, p.y + uy * gap, q.x - ux * gap, q.y - uy * gap, thickness);
    }
}

}  // namespace Levels
