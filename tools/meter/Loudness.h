#pragma once
#include <cstddef>
#include <vector>

namespace Tovi::Meter {

// Measures of a sound as a listener gets it: loudness after ITU-R BS.1770
// (K-weighting, 400 ms blocks a tenth of a second apart, the absolute gate at
// -70 LUFS and the relative one 10 LU under), the true peak of the signal
// between its samples (eight times oversampled), and how its energy spreads
// over frequency.
class Loudness {
public:
    // Stereo samples at full scale 1.0. A mono sound is played on both sides,
    // so it is measured with the same samples left and right.
    struct Signal {
        int rate = 44100;
        std::vector<float> left, right;
        std::size_t Frames() const { return left.size(); }
    };

    // Loudness of silence.
    static constexpr double kSilence = -200.0;

    // Integrated loudness in LUFS, of the blocks that lie within the signal. A
    // sound shorter than one block is measured as one block (the rest
    // silence), which is its momentary loudness.
    static double Integrated(const Signal& signal);
    // The loudest 400 ms block, in LUFS.
    static double MomentaryMax(const Signal& signal);
    // The loudness of every 400 ms block, a tenth of a second apart from the start, in LUFS.
    static std::vector<double> Momentary(const Signal& signal);
    // The largest magnitude between the samples, in dB under full scale.
    static double TruePeak(const Signal& signal);
    // The share (0..1) of the signal's energy below a frequency.
    static double LowShare(const Signal& signal, double hz);
    // The signal through a fourth-order Butterworth high-pass, as a small
    // speaker plays it.
    static Signal HighPassed(const Signal& signal, double hz);
};

}  // namespace Tovi::Meter
