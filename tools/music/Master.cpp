/*
 * Finishes a mix in a fixed order: DC is filtered out, a track that does not loop is faded, then
 * one gain for the whole track is searched by measuring through the same limiter that shapes the
 * output. Filtering and fading come first because both change the loudness being measured.
 */
#include "tools/music/Master.h"

#include <algorithm>
#include <cmath>

#include "tools/meter/Loudness.h"
#include "tools/music/Wave.h"

namespace Tovi::Music {

namespace {

double SoftLimit(double x) {
    // Below the knee, 0.531, samples pass unchanged. Above it tanh squeezes the rest into the
    // remaining 0.177, with the same slope at the join: 1.0 comes out as about 0.706.
    const double knee = 0.75 * Master::kCeiling, room = Master::kCeiling - knee;
    const double a = std::abs(x);
    if (a <= knee) return x;
    return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

double MeasureFloat(const std::vector<float>& left, const std::vector<float>& right, double gain) {
    Meter::Loudness::Signal signal;
    signal.left.resize(left.size());
    signal.right.resize(right.size());
    for (size_t i = 0; i < left.size(); ++i) {
        signal.left[i] = float(SoftLimit(left[i] * gain));
        signal.right[i] = float(SoftLimit(right[i] * gain));
    }
    return Meter::Loudness::Integrated(signal);
}

}  // namespace

std::vector<int16_t> Master::Finish(LoopBuffer mix) {
    const size_t n = mix.Frames();
    // Remove DC; a loop runs the filter twice so its state is right at the start.
    for (auto* side : {&mix.Left(), &mix.Right()}) {
        std::vector<float>& v = *side;
        std::vector<float> out(n);
        double x1 = 0.0, y1 = 0.0;
        const int turns = mix.Loops() ? 2 : 1;
        for (int turn = 0; turn < turns; ++turn) {
            for (size_t i = 0; i < n; ++i) {
                // A constant input cancels in v[i] - x1, and what is left in y1 shrinks by 0.9995
                // each frame.
                const double y = v[i] - x1 + 0.9995 * y1;
                x1 = v[i];
                y1 = y;
                out[i] = float(y);
            }
        }
        v = std::move(out);
    }
    if (!mix.Loops()) {
        const size_t fade = std::min<size_t>(n, Wave::kRate);
        for (size_t i = 0; i < fade; ++i) {
            // i counts back from the end, so the last frame gets gain 0.
            const float g = float(0.5 - 0.5 * std::cos(Wave::kPi * double(i) / double(fade)));
            mix.Left()[n - 1 - i] *= g;
            mix.Right()[n - 1 - i] *= g;
        }
    }
    // The gain that reaches the loudness after the limiter (a few rounds,
    // since the limiter takes some of it back).
    double gain = 1.0;
    for (int round = 0; round < 4; ++round) {
        const double loud = MeasureFloat(mix.Left(), mix.Right(), gain);
        // Silence gives no level to correct from, so the gain stays as it is.
        if (loud <= Meter::Loudness::kSilence) break;
        // A track measured 6 dB too quiet has its gain about doubled.
        gain *= std::pow(10.0, (kTargetLufs - loud) / 20.0);
    }
    std::vector<int16_t> out(2 * n);
    for (size_t i = 0; i < n; ++i) {
        // The limiter keeps the product within about 23200, so it fits 16 bits.
        out[2 * i] = int16_t(std::lround(SoftLimit(mix.Left()[i] * gain) * 32767.0));
        out[2 * i + 1] = int16_t(std::lround(SoftLimit(mix.Right()[i] * gain) * 32767.0));
    }
    return out;
}

double Master::Loudness(const std::vector<int16_t>& samples) {
    Meter::Loudness::Signal signal;
    const size_t n = samples.size() / 2;
    signal.left.resize(n);
    signal.right.resize(n);
    for (size_t i = 0; i < n; ++i) {
        signal.left[i] = samples[2 * i] / 32768.0f;
        signal.right[i] = samples[2 * i + 1] / 32768.0f;
    }
    return Meter::Loudness::Integrated(signal);
}

}  // namespace Tovi::Music
