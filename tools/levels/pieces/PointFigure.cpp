/*
 * PegsAlong spreads a fixed number of pegs over the whole line, so corners need not get one, while
 * BarsAlong treats each side by itself.
 */
#include "tools/levels/pieces/PointFigure.h"

#include <cmath>

namespace Levels {

using Tovi::Vector2;

void PegsAlong(LevelBuilder& b, const std::vector<Vector2>& points, int n, bool closed) {
    if (points.empty() || n <= 0) return;
    std::vector<Vector2> line = points;
    if (closed) line.push_back(points.front());
    // at[i] is the distance along the line to point i.
    std::vector<float> at{0};
    for (size_t i = 1; i < line.size(); ++i) at.push_back(at.back() + (line[i] - line[i - 1]).Length());
    const float length = at.back();
    // Over a length of 100, 5 pegs stand 25 apart when open, the last on the end, and 20 apart
    // when closed, the last at 80. A single open peg has 0 steps and goes on the first point.
    const int steps = closed ? n : n - 1;
    size_t side = 1;
    for (int k = 0; k < n; ++k) {
        const float s = steps > 0 ? length * float(k) / float(steps) : 0;
        while (side + 1 < line.size() && at[side] < s) ++side;
        // A lone point has no side to interpolate on, and at[side] would lie past the end.
        if (line.size() == 1) {
            b.Peg(line[0].x, line[0].y);
            continue;
        }
        const float span = at[side] - at[side - 1];
        const float f = span > 0 ? (s - at[side - 1]) / span : 0;
        const Vector2 p = line[side - 1] + (line[side] - line[side - 1]) * f;
        b.Peg(p.x, p.y);
    }
}

void BarsAlong(LevelBuilder& b, const std::vector<Vector2>& points, float gap, float thickness, bool closed) {
    const size_t sides = closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < sides && points.size() > 1; ++i) {
        const Vector2 p = points[i], q = points[(i + 1) % points.size()];
        const float length = (q - p).Length();
        // A side this short would have nothing left between its gaps: at gap 10, a side of 20 is
        // skipped and one of 50 gets a brick 30 long.
        if (length <= 2 * gap) continue;
        const Vector2 d = (q - p) * (1.0f / length);
        const Vector2 from = p + d * gap, to = q - d * gap;
        b.Bar(from.x, from.y, to.x, to.y, thickness);
    }
}

std::vector<Vector2> Placed(const std::vector<Vector2>& points, float dx, float dy, float s) {
    std::vector<Vector2> moved;
    // Scaling comes before the move, so dx and dy stay in field pixels whatever s is.
    for (const Vector2& p : points) moved.emplace_back(p.x * s + dx, p.y * s + dy);
    return moved;
}

}  // namespace Levels
