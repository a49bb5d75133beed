#pragma once

#include <cstdint>

#include "tovi/graphics/Rect.h"

namespace Tovi {

// One character of a font layer.
struct GlyphRecord {
    // The glyph's pixels in the layer image.
    Rect mImageRect;
    // Where the rectangle is drawn, from the pen position and the top of the ascent.
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    // Pixels added after this character, by the code of the character that follows.
    int8_t mKerning[256] = {};
    // Advance of the pen.
    int32_t mWidth = 0;
    // Drawing order among all glyphs drawn (higher is drawn later).
    int32_t mOrder = 0;
};

}  // namespace Tovi
