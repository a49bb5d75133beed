/*
 * Computes the raw waveforms. A phase is folded into one cycle, then read from a sine table or
 * worked out by formula, with the jumps of saw and square smoothed over one step on either side.
 */
#include "tools/music/Wave.h"

#include <array>
#include <cmath>

namespace Tovi::Music {

namespace {

constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        // The extra entry lets Sine read i + 1 when i is 4095.
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[size_t(i)] = float(std::sin(2.0 * Wave::kPi * i / kTableSize));
        return t;
    }();
    return table;
}

// The correction that takes the step out of a naive saw or square edge.
double PolyBlep(double t, double dt) {
    // At t = 0 this gives -1, which lifts the saw from -1 to 0; just before t = 1 the other branch
    // gives nearly 1, which brings it from 1 down to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Wave::Sine(double phase) {
    const auto& table = SineTable();
    double p = (phase - std::floor(phase)) * kTableSize;
    int i = int(p);
    float f = float(p - i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

float Wave::Sample(Shape shape, double phase, double step) {
    double t = phase - std::floor(phase);
    switch (shape) {
        case kSine:
            return Sine(t);
        case kTriangle:
            return float(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
        case kSaw:
            return float(2.0 * t - 1.0 - PolyBlep(t, step));
        case kSquare: {
            double v = t < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(t, step);
            // The square falls at t = 0.5; shifted by half a cycle, that edge lies at u = 0, where
            // PolyBlep expects it.
            double u = t + 0.5;
            u -= std::floor(u);
            v -= PolyBlep(u, step);
            return float(v);
        }
        case kNoise:
            break;
    }
    return 0.0f;
}

double Wave::NoteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace Tovi::Music
