/*
 * Small float helpers that keep no state: rotation about a centre, wrapping of angles, and waves
 * and blends for animation.
 */
#include "tovi/core/MathUtil.h"

#include <cmath>
#include <cstdint>

namespace Tovi {

// The angle is in radians; a quarter turn takes the offset (1, 0) to (0, -1).
void RotatePoint(float& x, float& y, float cx, float cy, float angle) {
    float dx = x - cx;
    float dy = y - cy;
    float c = std::cos(angle);
    float s = std::sin(angle);
    x = cx + dx * c + dy * s;
    y = cy + dy * c - dx * s;
}

namespace {
float Wrap(float value, float period) {
    if (value >= 0 && value < period) return value;
    if (value >= period) return std::fmod(value, period);
    // A negative value is mirrored into the period: -30 degrees gives 360 - 30 = 330.
    return period - std::fmod(-value, period);
}
}  // namespace

float WrapDegrees(float degrees) {
    return Wrap(degrees, 360.0f);
}

float WrapRadians(float radians) {
    return Wrap(radians, 6.2831855f);
}

float PausedTriangleWave(int t, int ramp, int pause) {
    // A wave with no ramp never leaves 0 (and must not divide by zero).
    if (ramp <= 0) return 0.0f;
    int64_t period = 2 * int64_t(ramp) + pause;
    if (period <= 0) return 0.0f;
    int64_t m = t % period;
    if (m < pause) return 0.0f;
    int64_t d = m - pause;
    // Past the peak the distance is folded back: with ramp 10 and pause 5, t = 20 gives d = 15,
    // folded to 5, so 0.5.
    if (d > ramp) d = 2 * int64_t(ramp) - d;
    return float(d) / float(ramp);
}

float LerpBySteps(int step, int steps, float start, float end) {
    // Returns end itself, free of rounding, and keeps zero steps out of the division.
    if (step >= steps || steps <= 0) return end;
    float f = float(step) / float(steps);
    return (1 - f) * start + f * end;
}

float Lerp(float t, float end, float start) {
    return (1 - t) * start + t * end;
}

}  // namespace Tovi
