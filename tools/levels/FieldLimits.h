// The part of the play field that a level's own objects may use.
#pragma once

#include <cmath>

namespace Levels {

// The field is 650 by 560; the walls stand just inside its sides and the bucket runs along its
// bottom.
constexpr float kFieldLeft = 16;
constexpr float kFieldRight = 634;
constexpr float kFieldTop = 100;
constexpr float kFieldBottom = 500;
// The launcher's pivot, and the room its barrel needs to turn.
constexpr float kLauncherX = 325;
constexpr float kLauncherY = 30;
constexpr float kLauncherRoom = 118;
// The launcher's range: from just below the horizontal on the left to just below it on the right.
constexpr float kAimMargin = 0.12f;
// The aim at a share t (0 to 1) of the launcher's range, from the left (radians; the shot flies
// along (cos, -sin)).
inline float AimAcross(float t) {
    return -float(M_PI) + kAimMargin + t * (float(M_PI) - 2 * kAimMargin);
}
// Aim i of the given number spread evenly over the launcher's range.
inline float LaunchAim(int i, int aims) {
    return AimAcross((float(i) + 0.5f) / float(aims));
}
// The same aim in degrees from straight down (negative: to the left).
inline float DegreesFromDown(float aim) {
    // The rules keep a pointer's aim in another turn of the circle than the launcher's sweep.
    return std::remainder((aim + float(M_PI) / 2) * 180 / float(M_PI), 360.0f);
}
inline float AimFromDown(int i, int aims) {
    return DegreesFromDown(LaunchAim(i, aims));
}
// The least room between two objects.
constexpr float kGap = 3;
constexpr float kPegRadius = 10;
// The ball, and how much more than its width two still round things must leave between them where
// it could rest on both.
constexpr float kBallRadius = 6;
constexpr float kNestMargin = 1;
// Slopes a ball rolls down (degrees from the horizontal); a bumper keeps this much more than the
// ball's reach from the line the ball's centre rolls along, and from as far again as the ball is
// wide past the slope's lower end.
constexpr float kLeastSlope = 2;
constexpr float kSteepestSlope = 70;
constexpr float kBumperMargin = 2;
// Every level has at least this many pegs whose colour the rules deal.
constexpr int kMinVariablePegs = 25;

}  // namespace Levels
