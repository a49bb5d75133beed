#pragma once

#include <cstdint>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Image;

// One glyph waiting to be drawn by the image-font renderer.
struct GlyphDrawRecord {
    Image* mImage = nullptr;
    int32_t mX = 0;
    int32_t mY = 0;
    Rect mSource;
    // -1 keeps the drawing context's mode.
    DrawMode mDrawMode = -1;
    Color mColor;
    GlyphDrawRecord* mNext = nullptr;
};

}  // namespace Tovi
