/*
 * Builds each outline as a list of corners in drawing order, with the last joined to the first.
 * Angles come in degrees and y grows downward, so the sines are negated to make angles run
 * counter-clockwise on screen.
 */
#include "tools/levels/pieces/BlockOutlines.h"

#include <algorithm>
#include <cmath>

#include "tools/levels/Shapes.h"

namespace Levels {

using Tovi::Vector2;

std::vector<Vector2> Turned(std::vector<Vector2> outline, float angle) {
    const float c = std::cos(angle * kDeg), s = std::sin(angle * kDeg);
    // y grows downward: a counter-clockwise turn on screen.
    for (Vector2& p : outline) p = Vector2(p.x * c + p.y * s, -p.x * s + p.y * c);
    return outline;
}

std::vector<Vector2> SlabOutline(float w, float h, float angle) {
    return Turned({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}, angle);
}

std::vector<Vector2> RidgedSlabOutline(float w, float h, float rise) {
    return {{-w / 2, h / 2}, {-w / 2, -h / 2}, {0, -h / 2 - rise}, {w / 2, -h / 2}, {w / 2, h / 2}};
}

std::vector<Vector2> BeamOutline(Vector2 from, Vector2 to, float thickness) {
    const Vector2 d = to - from;
    const float length = d.Length();
    // Two equal points give no direction and would divide by zero below.
    if (length <= 0) return {};
    // The direction turned a quarter and scaled to half the thickness, so the beam's middle runs
    // along the line.
    const Vector2 across = Vector2(-d.y, d.x) * (thickness / 2 / length);
    return {from + across, to + across, to - across, from - across};
}

std::vector<Vector2> BandOutline(float r, float thickness, float a0, float a1) {
    // About one step per 8 degrees, at least 2: a 90 degree band gets 12 steps, so 13 points on
    // each edge.
    const int steps = std::max(2, int(std::fabs(a1 - a0) / 8) + 1);
    std::vector<Vector2> outline;
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * float(i) / float(steps)) * kDeg;
        outline.emplace_back((r + thickness) * std::cos(a), -(r + thickness) * std::sin(a));
    }
    // The inner edge runs backwards so that the outline closes without crossing itself.
    for (int i = steps; i >= 0; --i) {
        const float a = (a0 + (a1 - a0) * float(i) / float(steps)) * kDeg;
        outline.emplace_back(r * std::cos(a), -r * std::sin(a));
    }
    return outline;
}

std::vector<Vector2> DomeOutline(float w, float h) {
    std::vector<Vector2> outline;
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        // Runs from the right foot over the top to the left foot; the closing edge is the flat
        // foot.
        const float a = 3.14159265f * float(i) / kSteps;
        outline.emplace_back(w / 2 * std::cos(a), h / 2 - h * std::sin(a));
    }
    return outline;
}

std::vector<Vector2> RegularOutline(int corners, float r, float angle) {
    std::vector<Vector2> outline;
    for (int i = 0; i < corners; ++i) {
        const float a = (angle + 360.0f * float(i) / float(corners)) * kDeg;
        outline.emplace_back(r * std::cos(a), -r * std::sin(a));
    }
    return outline;
}

std::vector<Vector2> ShardOutline(float w, float h, float tip) {
    // With h 40 and tip 10 the shoulders lie at -10 and the point at -20.
    return {{-w / 2, h / 2}, {-w / 2, -h / 2 + tip}, {0, -h / 2}, {w / 2, -h / 2 + tip}, {w / 2, h / 2}};
}

}  // namespace Levels
