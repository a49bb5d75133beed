#pragma once

#include "tovi/graphics/Rect.h"

namespace Tovi {

class Image;
struct FontLayerDef;

// A layer of a font's data prepared for the font's point size and scale:
// its glyph image (the layer's own, or a scaled copy that it owns) and where
// each glyph lies in it. Not changed once built: copies of a font share it.
class ActiveFontLayer {
public:
    ActiveFontLayer() = default;
    ActiveFontLayer(const ActiveFontLayer&) = delete;
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    // The layer of the font data it was made from; not owned.
    const FontLayerDef* mLayer = nullptr;
    Image* mImage = nullptr;
    bool mOwnsImage = false;
    Rect mGlyphRects[256];
};

}  // namespace Tovi
