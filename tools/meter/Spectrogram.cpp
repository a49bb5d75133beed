/*
 * Paints a sound column by column from a mono mix. Each column transforms a frame centred on its
 * own moment, colours every row by the strongest bin in its range, and then adds its RMS to the
 * trace below. Only the last level passes from one column to the next, to join the trace. The
 * frequency guides come last so that they lie over the spectrum.
 */
#include "tools/meter/Spectrogram.h"

#include <algorithm>
#include <cmath>

#include "tools/meter/Fft.h"

namespace Tovi::Meter {

namespace {

constexpr double kLowHz = 40.0, kHighHz = 16000.0;
constexpr size_t kFrame = 2048;

uint32_t Heat(double t) {
    static const double stops[][3] = {
        {0, 0, 0}, {40, 12, 96}, {150, 30, 125}, {240, 115, 35}, {255, 240, 185}};
    t = std::clamp(t, 0.0, 1.0) * 4.0;
    // Five stops make four intervals: t = 0.6 becomes 2.4, 40% of the way from stop 2 to stop 3.
    // The limit of 3 keeps t = 1 in the last interval, so i + 1 stays inside the table.
    const int i = std::min(3, int(t));
    const double f = t - i;
    uint32_t rgb = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const double v = stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f;
        rgb |= uint32_t(std::lround(v)) << (16 - 8 * c);
    }
    return rgb;
}

}  // namespace

void Spectrogram::Draw(const Loudness::Signal& s, double seconds, ImageLib::Image& image, int x, int y, int w,
                       int h) {
    const int specH = h - kLevelBand;
    const size_t n = s.Frames();
    std::vector<float> mono(n);
    for (size_t i = 0; i < n; ++i) mono[i] = 0.5f * (s.left[i] + s.right[i]);
    const double framesPerColumn = seconds * s.rate / w;
    const double binHz = double(s.rate) / double(kFrame);
    // The Hann window averages one half, so a full-scale sine on a bin reaches kFrame / 4 = 512
    // there, and the power is its square.
    const double reference = double(kFrame) * double(kFrame) / 16.0;  // a full-scale sine's peak bin
    uint32_t* bits = image.GetBits();
    const int iw = image.GetWidth(), ih = image.GetHeight();
    auto put = [&](int px, int py, uint32_t argb) {
        if (px >= 0 && py >= 0 && px < iw && py < ih) bits[size_t(py) * size_t(iw) + size_t(px)] = argb;
    };
    std::vector<float> frame(kFrame);
    int lastLevel = -1;
    for (int col = 0; col < w; ++col) {
        const double centre = (col + 0.5) * framesPerColumn;
        // Negative near the start of the sound; samples outside it are filled with zeros.
        const long start = long(centre) - long(kFrame / 2);
        for (size_t i = 0; i < kFrame; ++i) {
            const long j = start + long(i);
            frame[i] = j >= 0 && j < long(n) ? mono[size_t(j)] : 0.0f;
        }
        const auto power = Fft::PowerSpectrum(frame.data(), kFrame, kFrame);
        for (int row = 0; row < specH; ++row) {
            const double top = kHighHz * std::pow(kLowHz / kHighHz, double(row) / specH);
            const double bottom = kHighHz * std::pow(kLowHz / kHighHz, double(row + 1) / specH);
            size_t a = size_t(std::floor(bottom / binHz)), b = size_t(std::ceil(top / binHz));
            // Low rows can be narrower than a bin (21.5 Hz at a rate of 44100), so each takes at
            // least one. Rows above half the sample rate find none and stay black.
            b = std::min(std::max(b, a + 1), power.size());
            double p = 0.0;
            for (size_t k = a; k < b; ++k) p = std::max(p, power[k]);
            const double db = p > 0.0 ? 10.0 * std::log10(p / reference) : -200.0;
            put(x + col, y + row, Heat((db + 96.0) / 90.0));
        }
        // The level band: the RMS of the column's own span.
        const size_t from = size_t(col * framesPerColumn),
                     to = std::min(n, size_t((col + 1) * framesPerColumn));
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += double(mono[i]) * mono[i];
        const double rms = to > from ? std::sqrt(sum / double(to - from)) : 0.0;
        const double db = rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
        // 0 dB lands 2 pixels below the top of the band, -48 dB 20 pixels below it, and -24 dB at
        // 11.
        const int level = specH + kLevelBand - 2 -
                          int(std::lround(std::clamp((db + 48.0) / 48.0, 0.0, 1.0) * (kLevelBand - 4)));
        for (int row = specH; row < h; ++row) put(x + col, y + row, 0xFF101418u);
        for (int dB = 6; dB < 48; dB += 12)  // guides every 12 dB from -6 dB
            put(x + col, y + specH + kLevelBand - 2 - (48 - dB) * (kLevelBand - 4) / 48, 0xFF303840u);
        // A vertical run from the previous level keeps the trace unbroken; the first column has
        // none and draws a single pixel.
        const int a = lastLevel < 0 ? level : lastLevel;
        for (int row = std::min(a, level); row <= std::max(a, level); ++row)
            put(x + col, y + row, 0xFFE8F0FFu);
        lastLevel = level;
    }
    // Frequency guides at 100 Hz, 1 kHz and 10 kHz.
    for (double hz : {100.0, 1000.0, 10000.0}) {
        const int row = int(std::lround(std::log(kHighHz / hz) / std::log(kHighHz / kLowHz) * specH));
        for (int col = 0; col < w; col += 3) put(x + col, y + row, 0xFF5A6A7Au);
    }
}

}  // namespace Tovi::Meter
