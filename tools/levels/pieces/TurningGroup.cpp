#include "tools/levels/pieces/TurningGroup.h"

#include <cmath>
#include <cstdlib>

#include "glintmoor/playfield/Brick.h"

namespace Levels {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegree = kTwoPi / 360;

}  // namespace

TurningGroup::TurningGroup(LevelBuilder& builder, float x, float y, int turnPeriod)
    : b(builder), cx(x), cy(y), period(turnPeriod) {}

Path TurningGroup::PathAt(float r, float a, int type) const {
    const int t = std::abs(period);
    // The path's phase is counted in whole updates: the one nearest the direction, nudged so that
    // rounding in the file cannot take it back by one.
    float turn = a / kTwoPi;
    if (period < 0) turn = -turn;
    turn -= std::floor(turn);
    const float phase = (std::round(turn * float(t)) + 0.25f) / float(t);
    Path path{period < 0 ? -type : type, int32_t(std::lround(r)), int32_t(std::lround(r)), t, phase, 0};
    // A shape on a wheel path turns with the path's direction of travel, a quarter turn ahead of
    // the point's own direction: start it as it was laid.
    path.rotation = -(a + kTwoPi / 4);
    return path;
}

bool TurningGroup::Peg(float r, float deg) {
    if (r < 0.5f) return b.Peg(cx, cy);
    const Path path = PathAt(r, deg * kDegree, 3);
    return b.Peg(cx, cy, &path);
}

bool TurningGroup::PowerPeg(float r, float deg) {
    if (r < 0.5f) return b.PowerPeg(cx, cy);
    const Path path = PathAt(r, deg * kDegree, 3);
    return b.PowerPeg(cx, cy, &path);
}

bool TurningGroup::PlaceTurning(Tovi::Brick* brick) {
    const float dx = brick->X() - cx, dy = cy - brick->Y();
    AttachPath(*brick, PathAt(std::hypot(dx, dy), std::atan2(dy, dx), 13), cx, cy);
    return b.Place(brick);
}

bool TurningGroup::Brick(float r, float deg, float span, float thickness) {
    return PlaceTurning(MakeBrick(cx, cy, r, deg, span, thickness));
}

bool TurningGroup::Spoke(float r0, float r1, float deg, float thickness) {
    const float c = std::cos(deg * kDegree), s = std::sin(deg * kDegree);
    return PlaceTurning(MakeBar(cx + r0 * c, cy - r0 * s, cx + r1 * c, cy - r1 * s, thickness));
}

bool TurningGroup::Bar(float dx0, float dy0, float dx1, float dy1, float thickness) {
    return PlaceTurning(MakeBar(cx + dx0, cy + dy0, cx + dx1, cy + dy1, thickness));
}

}  // namespace Levels
