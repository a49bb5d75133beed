#include "tools/levels/pieces/BlockOutlines.h"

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

std::vector<Vector2> RegularOutline(int corners, float r, float angle) {
    std::vector<Vector2> outline;
    for (int i = 0; i < corners; ++i) {
        const float a = (angle + 360.0f * float(i) / float(corners)) * kDeg;
        outline.emplace_back(r * std::cos(a), -r * std::sin(a));
    }
    return outline;
}

std::vector<Vector2> ShardOutline(float w, float h, float tip) {
    return {{-w / 2, h / 2}, {-w / 2, -h / 2 + tip}, {0, -h / 2}, {w / 2, -h / 2 + tip}, {w / 2, h / 2}};
}

}  // namespace Levels
