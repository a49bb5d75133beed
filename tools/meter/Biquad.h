#pragma once

namespace Tovi::Meter {

// One second-order filter section (transposed direct form II, double state).
class Biquad {
public:
    Biquad() = default;
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0(b0), b1(b1), b2(b2), a1(a1), a2(a2) {}

    // Butterworth-style sections by the bilinear transform: a cutoff in Hz
    // and a quality (0.7071 for one plain second-order section).
    static Biquad HighPass(double hz, double q, double rate);
    static Biquad LowPass(double hz, double q, double rate);

    double Run(double x) {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
    void Reset() { s1 = s2 = 0.0; }

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double s1 = 0, s2 = 0;
};

}  // namespace Tovi::Meter
