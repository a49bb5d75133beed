#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/GlyphRecord.h"
#include "tovi/graphics/SharedImageHandle.h"

namespace Tovi {

class FontData;

// One layer of a bitmap font: a glyph image, the glyphs' places in it, the
// layer's metrics and colours, and the rules that choose it. Copied whole.
struct FontLayerDef {
    explicit FontLayerDef(FontData* owner) : mOwner(owner) {}

    FontData* mOwner;
    // Upper case. The font must have all required tags and none of the excluded.
    std::vector<std::string> mRequiredTags;
    std::vector<std::string> mExcludedTags;
    GlyphRecord mGlyphs[256];
    Color mColorMult = Color::ColorRGBA(255, 255, 255, 255);
    Color mColorAdd = Color::ColorRGBA(0, 0, 0, 0);
    SharedImageHandle mImage;
    // -1 keeps the drawing context's mode.
    DrawMode mDrawMode = -1;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    int32_t mSpacing = 0;
    int32_t mMinPointSize = -1;
    // -1 for no limit.
    int32_t mMaxPointSize = -1;
    // The point size the pixels were made for; 0 for any.
    int32_t mPointSize = 0;
    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    // 0: the image-map height is the line height.
    int32_t mHeight = 0;
    int32_t mImageMapHeight = 0;
    int32_t mLineSpacingOffset = 0;
    int32_t mBaseOrder = 0;
};

}  // namespace Tovi
