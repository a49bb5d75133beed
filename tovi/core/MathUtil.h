#pragma once

namespace Tovi {

void RotatePoint(float& x, float& y, float cx, float cy, float angle);
float WrapDegrees(float degrees);
float WrapRadians(float radians);
// Rests at 0 for pause ticks, climbs to 1 over ramp ticks and falls back.
float PausedTriangleWave(int t, int ramp, int pause);
float LerpBySteps(int step, int steps, float start, float end);
// Note the order: end before start.
float Lerp(float t, float end, float start);

}  // namespace Tovi
