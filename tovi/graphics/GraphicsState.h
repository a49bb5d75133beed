#pragma once

#include <cstdint>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Font;
class Image;

// The drawing state of a context: where drawing goes and how.
struct GraphicsState {
    Image* mDestImage = nullptr;
    float mTransX = 0;
    float mTransY = 0;
    // The scale applies only to DrawImage and DrawImageRegion (and what is built on them).
    float mScaleX = 1;
    float mScaleY = 1;
    float mScaleOrigX = 0;
    float mScaleOrigY = 0;
    Rect mClipRect;
    // In the destination's coordinates: a rectangle that something painted later covers with
    // opaque pixels, so that what is drawn wholly inside it never shows (empty: none).
    Rect mOccluder;
    Color mColor;
    Font* mFont = nullptr;
    DrawMode mDrawMode = DRAW_NORMAL;
    uint8_t mTintImages = 0;
    uint8_t mQuickStretch = 0;
    uint8_t mWriteColoredString = 1;
    uint8_t mSmoothFilter = 0;
    uint8_t mIs3D = 0;

    void CopyState(const GraphicsState& other) { *this = other; }
};

}  // namespace Tovi
