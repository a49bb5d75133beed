#include "tools/meter/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/meter/Biquad.h"
#include "tools/meter/Fft.h"

namespace Tovi::Meter {

namespace {

// The two stages of the K-weighting at any rate: a shelf of +4 dB over the
// highs, then a high-pass near 38 Hz.
Biquad Shelf(double rate) {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

Biquad RlbHighPass(double rate) {
    return Biquad::HighPass(38.13547087602444, 0.5003270373238773, rate);
}

// The K-weighted energy of each tenth of a second, both sides summed.
std::vector<double> SegmentEnergies(const Loudness::Signal& s, size_t segment) {
    const size_t frames = std::max(s.Frames(), 4 * segment);
    std::vector<double> out((frames + segment - 1) / segment, 0.0);
    for (const auto* side : {&s.left, &s.right}) {
        Biquad shelf = Shelf(s.rate), high = RlbHighPass(s.rate);
        for (size_t i = 0; i < side->size(); ++i) {
            const double y = high.Run(shelf.Run((*side)[i]));
            out[i / segment] += y * y;
        }
    }
    return out;
}

// The mean square of each 400 ms block (four segments), a segment apart. As BS.1770 forms
// them, every block lies within the signal: the part of a last segment that makes no whole
// block is not measured, rather than measured with silence after it. Only a signal shorter than
// one block is measured as one block, the rest silence.
std::vector<double> BlockPowers(const Loudness::Signal& s) {
    const size_t segment = size_t(s.rate) / 10;
    const auto energies = SegmentEnergies(s, segment);
    const size_t whole = std::max<size_t>(4, s.Frames() / segment);
    std::vector<double> blocks;
    for (size_t i = 0; i + 4 <= whole; ++i)
        blocks.push_back((energies[i] + energies[i + 1] + energies[i + 2] + energies[i + 3]) /
                         double(4 * segment));
    return blocks;
}

double Lufs(double power) {
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : Loudness::kSilence;
}

double GatedMean(const std::vector<double>& blocks, double threshold) {
    double sum = 0.0;
    size_t n = 0;
    for (double p : blocks)
        if (Lufs(p) > threshold) sum += p, ++n;
    return n ? sum / double(n) : 0.0;
}

}  // namespace

double Loudness::Integrated(const Signal& signal) {
    const auto blocks = BlockPowers(signal);
    const double ungated = GatedMean(blocks, -70.0);
    if (ungated <= 0.0) return kSilence;
    return Lufs(GatedMean(blocks, std::max(-70.0, Lufs(ungated) - 10.0)));
}

double Loudness::MomentaryMax(const Signal& signal) {
    double loudest = 0.0;
    for (double p : BlockPowers(signal)) loudest = std::max(loudest, p);
    return Lufs(loudest);
}

std::vector<double> Loudness::Momentary(const Signal& signal) {
    std::vector<double> out;
    for (double p : BlockPowers(signal)) out.push_back(Lufs(p));
    return out;
}

double Loudness::TruePeak(const Signal& signal) {
    // Eight phases of a windowed sinc, 32 taps each, each phase summing to one: a peak between
    // samples is read within a few hundredths of a dB also where the sound is sharp (a plucked
    // string's start), where four phases of twelve taps read a dB or more low.
    constexpr int kPhases = 8, kHalf = 16;
    static const auto taps = [] {
        std::vector<std::vector<double>> t(kPhases, std::vector<double>(2 * kHalf));
        for (int p = 0; p < kPhases; ++p) {
            double sum = 0.0;
            for (int k = 0; k < 2 * kHalf; ++k) {
                const double x = double(k - kHalf + 1) - double(p) / kPhases;
                const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kHalf + 1));
                t[size_t(p)][size_t(k)] = sinc * window;
                sum += t[size_t(p)][size_t(k)];
            }
            for (double& v : t[size_t(p)]) v /= sum;
        }
        return t;
    }();
    double peak = 0.0;
    for (const auto* side : {&signal.left, &signal.right}) {
        const auto& x = *side;
        const long n = long(x.size());
        for (long i = 0; i < n; ++i) {
            const double here = std::abs(x[size_t(i)]);
            peak = std::max(peak, here);
            // Between samples far under the peak so far, no peak over it (a band-limited signal
            // overshoots its samples by a few dB at most).
            if (std::max(here, i + 1 < n ? double(std::abs(x[size_t(i + 1)])) : 0.0) < 0.25 * peak) continue;
            for (int p = 1; p < kPhases; ++p) {
                double y = 0.0;
                for (int k = 0; k < 2 * kHalf; ++k) {
                    const long j = i + k - kHalf + 1;
                    if (j >= 0 && j < n) y += taps[size_t(p)][size_t(k)] * x[size_t(j)];
                }
                peak = std::max(peak, std::abs(y));
            }
        }
    }
    return peak > 0.0 ? 20.0 * std::log10(peak) : kSilence;
}

double Loudness::LowShare(const Signal& signal, double hz) {
    constexpr size_t kSize = 8192;
    double low = 0.0, total = 0.0;
    for (const auto* side : {&signal.left, &signal.right}) {
        const size_t n = side->size();
        for (size_t at = 0; at == 0 || at + kSize <= n; at += kSize / 2) {
            const auto power = Fft::PowerSpectrum(side->data() + at, std::min(kSize, n - at), kSize);
            for (size_t k = 0; k < power.size(); ++k) {
                total += power[k];
                if (double(k) * signal.rate / double(kSize) < hz) low += power[k];
            }
            if (n < kSize) break;
        }
    }
    return total > 0.0 ? low / total : 0.0;
}

Loudness::Signal Loudness::HighPassed(const Signal& signal, double hz) {
    Signal out = signal;
    for (auto* side : {&out.left, &out.right}) {
        Biquad a = Biquad::HighPass(hz, 0.5411961, signal.rate),
               b = Biquad::HighPass(hz, 1.3065630, signal.rate);
        for (float& v : *side) v = float(b.Run(a.Run(v)));
    }
    return out;
}

}  // namespace Tovi::Meter
