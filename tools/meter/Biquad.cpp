/*
 * Turns a cutoff and quality into normalized filter coefficients; both kinds share their feedback
 * terms and differ only in the feedforward ones.
 */
#include "tools/meter/Biquad.h"

#include <cmath>
#include <numbers>

namespace Tovi::Meter {

Biquad Biquad::HighPass(double hz, double q, double rate) {
    // The tangent cancels the bilinear transform's frequency warping; hz must stay below rate / 2
    // (rate / 4 gives k = 1).
    const double k = std::tan(std::numbers::pi * hz / rate);
    const double norm = 1.0 / (1.0 + k / q + k * k);
    return Biquad(norm, -2.0 * norm, norm, 2.0 * (k * k - 1.0) * norm, (1.0 - k / q + k * k) * norm);
}

Biquad Biquad::LowPass(double hz, double q, double rate) {
    const double k = std::tan(std::numbers::pi * hz / rate);
    const double norm = 1.0 / (1.0 + k / q + k * k);
    // The k * k factor makes the gain 1 at DC.
    const double b0 = k * k * norm;
    return Biquad(b0, 2.0 * b0, b0, 2.0 * (k * k - 1.0) * norm, (1.0 - k / q + k * k) * norm);
}

}  // namespace Tovi::Meter
