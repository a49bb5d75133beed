/*
 * Every trail is a curve over t from 0 to 1 that TrailPegs measures and then pegs by length;
 * polylines and ellipses only supply the curve.
 */
#include "tools/levels/pieces/PegTrail.h"

#include <cmath>

#include "tools/levels/Shapes.h"

namespace Levels {

using Tovi::Vector2;

// Sums the chords between 2001 samples into a running length, then finds each peg's distance in
// that table and interpolates between the two samples round it. Equal steps of t would bunch pegs
// where the curve moves slowly.
int TrailPegs(LevelBuilder& b, const CurveFn& p, float step, bool closed) {
    constexpr int kSamples = 2000;
    std::vector<Vector2> at(kSamples + 1);
    std::vector<float> length(kSamples + 1, 0);
    for (int i = 0; i <= kSamples; ++i) {
        at[i] = p(float(i) / kSamples);
        if (i > 0) length[i] = length[i - 1] + (at[i] - at[i - 1]).Length();
    }
    const float total = length[kSamples];
    const int gaps = std::max(1, int(std::lround(total / step)));
    // A length of 100 at step 30 gives 3 gaps: 4 pegs when open, 3 when closed, since the end is
    // the start again.
    const int count = closed ? gaps : gaps + 1;
    int placed = 0;
    int sample = 0;
    for (int k = 0; k < count; ++k) {
        const float want = total * float(k) / float(gaps);
        while (sample < kSamples && length[sample + 1] < want) ++sample;
        const int next = std::min(sample + 1, kSamples);
        const float span = length[next] - length[sample];
        const float f = span > 0 ? (want - length[sample]) / span : 0;
        const Vector2 q = at[sample] + (at[next] - at[sample]) * f;
        placed += b.Peg(q.x, q.y);
    }
    return placed;
}

Vector2 Polar(float cx, float cy, float r, float degrees) {
    // Sine is subtracted because y grows downwards on the field.
    return {cx + r * std::cos(degrees * kDeg), cy - r * std::sin(degrees * kDeg)};
}

Vector2 AlongPolyline(const std::vector<Vector2>& points, float t) {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).Length();
    float want = total * t;
    for (size_t i = 1; i < points.size(); ++i) {
        const float len = (points[i] - points[i - 1]).Length();
        // The last line takes whatever is left, so rounding at t = 1 cannot run past the end; fmin
        // holds the point on the line.
        if (want <= len || i + 1 == points.size())
            return points[i - 1] + (points[i] - points[i - 1]) * (len > 0 ? std::fmin(want / len, 1.0f) : 0);
        want -= len;
    }
    return points.front();
}

int PolylinePegs(LevelBuilder& b, const std::vector<Vector2>& points, float step) {
    return TrailPegs(b, [&](float t) { return AlongPolyline(points, t); }, step);
}

int EllipsePegs(LevelBuilder& b, float cx, float cy, float rx, float ry, float a0, float a1, float step) {
    // A full turn either way counts as closed, which keeps a second peg off the starting point.
    const bool closed = std::fabs(std::fabs(a1 - a0) - 360) < 0.01f;
    return TrailPegs(
        b,
        [&](float t) {
            const float a = (a0 + (a1 - a0) * t) * kDeg;
            return Vector2(cx + rx * std::cos(a), cy - ry * std::sin(a));
        },
        step, closed);
}

}  // namespace Levels
