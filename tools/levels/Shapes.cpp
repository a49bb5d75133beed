/*
 * Turns a shape's measures into single Peg and Brick calls on the builder passed in, the one thing
 * changed here. Open curves divide by n - 1, so both ends get a peg. The sine is subtracted so
 * that angles run counter-clockwise with y growing down.
 */
#include "tools/levels/Shapes.h"

#include <cmath>

namespace Levels {

void ArcPegs(LevelBuilder& b, float cx, float cy, float r, float a0, float a1, int n) {
    for (int i = 0; i < n; ++i) {
        // A lone peg takes the middle: from 0 to 180 degrees, three pegs stand at 0, 90 and 180,
        // one at 90.
        const float a = (a0 + (a1 - a0) * (n > 1 ? float(i) / float(n - 1) : 0.5f)) * kDeg;
        b.Peg(cx + r * std::cos(a), cy - r * std::sin(a));
    }
}

void RingPegs(LevelBuilder& b, float cx, float cy, float r, int n, int period, float start) {
    for (int i = 0; i < n; ++i) {
        // Dividing by n keeps the last peg off the first: four stand at 0, 0.25, 0.5 and 0.75.
        const float f = float(i) / float(n);
        if (period == 0) {
            const float a = start * kDeg + f * 2 * 3.14159265f;
            b.Peg(cx + r * std::cos(a), cy - r * std::sin(a));
            continue;
        }
        Path path{period > 0 ? 3 : -3, int32_t(r), int32_t(r), std::abs(period), 0, 0};
        path.phase = period > 0 ? f : 1 - f;
        b.Peg(cx, cy, &path);
    }
}

void SpiralPegs(LevelBuilder& b, float cx, float cy, float r0, float r1, float turns, int n, float start) {
    for (int i = 0; i < n; ++i) {
        const float f = float(i) / float(n - 1);
        const float a = start * kDeg + f * turns * 2 * 3.14159265f;
        const float r = r0 + (r1 - r0) * f;
        b.Peg(cx + r * std::cos(a), cy - r * std::sin(a));
    }
}

void LinePegs(LevelBuilder& b, float x0, float y0, float x1, float y1, int n) {
    for (int i = 0; i < n; ++i) {
        const float f = n > 1 ? float(i) / float(n - 1) : 0.5f;
        b.Peg(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
    }
}

void WavePegs(LevelBuilder& b, float x0, float x1, float y, float amp, float cycles, int n, float phase) {
    for (int i = 0; i < n; ++i) {
        const float f = float(i) / float(n - 1);
        b.Peg(x0 + (x1 - x0) * f, y + amp * std::sin((f * cycles + phase) * 2 * 3.14159265f));
    }
}

void GridPegs(LevelBuilder& b, float x0, float y0, int cols, int rows, float dx, float dy, bool stagger,
              const std::function<bool(int, int)>& keep) {
    for (int row = 0; row < rows; ++row) {
        const float shift = stagger && (row % 2) ? dx / 2 : 0;
        // An odd staggered row has one peg fewer and so stays within the even rows: with five
        // columns 40 apart, 20 to 140 inside 0 to 160.
        for (int col = 0; col < cols - (stagger && (row % 2) ? 1 : 0); ++col) {
            if (keep && !keep(col, row)) continue;
            b.Peg(x0 + shift + dx * float(col), y0 + dy * float(row));
        }
    }
}

void BrickArc(LevelBuilder& b, float cx, float cy, float r, float a0, float a1, int count, float gap,
              float thickness) {
    // From 0 to 90 degrees with three bricks and a gap of 2, step is 30, span 28, and the middles
    // lie at 15, 45 and 75.
    const float step = (a1 - a0) / float(count);
    const float span = std::fabs(step) - gap;
    for (int i = 0; i < count; ++i) b.Brick(cx, cy, r, a0 + step * (float(i) + 0.5f), span, thickness);
}

}  // namespace Levels
