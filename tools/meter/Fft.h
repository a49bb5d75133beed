#pragma once
#include <complex>
#include <vector>

namespace Tovi::Meter {

// A plain radix-2 fast Fourier transform.
class Fft {
public:
    // In place, forward; the size must be a power of two.
    static void Forward(std::vector<std::complex<double>>& data);
    // The power of each bin 0..size/2 of up to size real samples under a
    // Hann window as long as they are; the rest of the size is silence.
    static std::vector<double> PowerSpectrum(const float* samples, size_t count, size_t size);
};

}  // namespace Tovi::Meter
