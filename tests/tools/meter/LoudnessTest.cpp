// The sound meter on signals whose loudness and peak are known: a 997 Hz sine
// played on both sides measures its own level in LUFS (BS.1770's reference).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/meter/Loudness.h"

using Tovi::Meter::Loudness;

namespace {

// A sine, rising from silence and falling back to it over 10 ms when faded.
Loudness::Signal Sine(double hz, double dbfs, double seconds, double phase = 0.0, bool faded = false) {
    Loudness::Signal s;
    const size_t n = size_t(std::lround(seconds * s.rate)), ramp = size_t(s.rate / 100);
    const double a = std::pow(10.0, dbfs / 20.0);
    for (size_t i = 0; i < n; ++i) {
        const double edge = std::min(1.0, double(std::min(i, n - 1 - i)) / double(ramp));
        const double g = faded ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge) : 1.0;
        const float v = float(g * a * std::sin(2 * std::numbers::pi * hz * double(i) / s.rate + phase));
        s.left.push_back(v);
        s.right.push_back(v);
    }
    return s;
}

// A sound between one and two blocks long is measured over the blocks that lie
// within it: as loud as it is, not lowered by silence after its end. One
// shorter than a block is one block of which the rest is silence.
TEST(Loudness, BlocksLieWithinTheSignal) {
    const struct {
        double seconds, expected;
    } cases[] = {
        {0.4, -20.0}, {0.45, -20.0}, {0.49, -20.0}, {3.0, -20.0}, {0.2, -23.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto s = Sine(997.0, -20.0, c.seconds);
        EXPECT_NEAR(Loudness::Integrated(s), c.expected, 0.05);
        EXPECT_NEAR(Loudness::MomentaryMax(s), c.expected, 0.05);
    }
    // A loud first part and a quiet last 50 ms: the last is heard only in the blocks it fills.
    auto s = Sine(997.0, -20.0, 0.4);
    const auto tail = Sine(997.0, -40.0, 0.05);
    s.left.insert(s.left.end(), tail.left.begin(), tail.left.end());
    s.right.insert(s.right.end(), tail.right.begin(), tail.right.end());
    EXPECT_NEAR(Loudness::Integrated(s), -20.0, 0.05);
}

// Between its samples: a sine at an eighth of the rate sampled 22.5 degrees off
// its crests peaks 0.69 dB over its largest sample; a sharp click, well over
// them too.
TEST(Loudness, TruePeakReadsBetweenTheSamples) {
    const auto s = Sine(44100.0 / 8, -6.0, 0.1, std::numbers::pi / 8, true);
    float sample = 0;
    for (float v : s.left) sample = std::max(sample, std::abs(v));
    EXPECT_NEAR(20 * std::log10(sample), -6.69, 0.01);
    EXPECT_NEAR(Loudness::TruePeak(s), -6.0, 0.05);
    // Alternating full samples around a step: the band-limited wave swings past them.
    Loudness::Signal click;
    for (int i = 0; i < 400; ++i) click.left.push_back(i >= 200 && i < 204 ? (i % 2 ? -0.5f : 0.5f) : 0.0f);
    click.right = click.left;
    EXPECT_GT(Loudness::TruePeak(click), 20 * std::log10(0.5) + 0.5);
}

}  // namespace
