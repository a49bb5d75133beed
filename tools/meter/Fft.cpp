/*
 * Turns real samples into the power of each frequency bin. PowerSpectrum windows them into a
 * zero-filled complex buffer, has Forward transform it in place, and returns the squared
 * magnitudes of the lower half, unscaled.
 */
#include "tools/meter/Fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Tovi::Meter {

void Fft::Forward(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Bit-reversed order, which the in-place passes below need: j counts with its carry running
    // down from the top bit, so for n = 8 it goes 4, 2, 6, 1. The test i < j swaps each pair once,
    // not back again.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / double(len);
        const std::complex<double> turn(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= turn;
            }
        }
    }
}

std::vector<double> Fft::PowerSpectrum(const float* samples, size_t count, size_t size) {
    std::vector<std::complex<double>> a(size);
    const size_t m = std::min(count, size);
    for (size_t i = 0; i < m; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(m));
        a[i] = samples[i] * hann;
    }
    Forward(a);
    std::vector<double> power(size / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(a[k]);
    return power;
}

}  // namespace Tovi::Meter
