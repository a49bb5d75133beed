#pragma once
// The picture the blitter benchmarks draw: an 800 x 600 ARGB sprite sheet.
#include <cmath>
#include <cstdint>
#include <vector>

namespace BenchSprites {

constexpr int kW = 800, kH = 600;
constexpr double kMegapixels = kW * kH / 1e6;

// Round sprites with soft edges on a transparent background: opaque, clear and
// partly transparent pixels as in the game's images.
inline std::vector<uint32_t> SpriteSheet() {
    std::vector<uint32_t> p(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double dx = (x % 50) - 24.5, dy = (y % 50) - 24.5;
            double d = std::sqrt(dx * dx + dy * dy);
            int a = d < 18 ? 255 : (d > 23 ? 0 : static_cast<int>(255 * (23 - d) / 5));
            uint32_t rgb = ((x * 255 / kW) << 16) | ((y * 255 / kH) << 8) | 0x60;
            p[y * kW + x] = static_cast<uint32_t>(a) << 24 | rgb;
        }
    return p;
}

// The same pixels with the colour multiplied by alpha, as pixman takes them.
inline std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& in) {
    std::vector<uint32_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t a = in[i] >> 24, v = in[i];
        out[i] = a << 24 | (((v >> 16) & 0xFF) * a / 255) << 16 | (((v >> 8) & 0xFF) * a / 255) << 8 |
                 ((v & 0xFF) * a / 255);
    }
    return out;
}

}  // namespace BenchSprites
