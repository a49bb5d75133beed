#pragma once

#include <cstdint>

#include "tovi/graphics/Color.h"

namespace Tovi {

// A drawing colour as the surface blitters use it: its alpha A and each
// channel multiplied by it, k' = k A / 255, in unsigned arithmetic.
struct ModulatedColor {
    uint32_t k[3];
    uint32_t A;

    explicit ModulatedColor(const Color& c) : A(uint32_t(c.mAlpha)) {
        k[0] = uint32_t(c.mRed) * A / 255;
        k[1] = uint32_t(c.mGreen) * A / 255;
        k[2] = uint32_t(c.mBlue) * A / 255;
    }
    bool Grey() const { return k[0] == k[1] && k[1] == k[2]; }
    // Opaque white (255, 255, 255, 255), which draws the source as it is.
    static bool IsWhite(const Color& c) { return ColorEquals(c, Color::ColorRGBA(255, 255, 255, 255)); }
};

}  // namespace Tovi
