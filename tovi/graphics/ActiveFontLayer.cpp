/*
 * Frees a layer's glyph image only when the layer owns it.
 */
#include "tovi/graphics/ActiveFontLayer.h"

#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

ActiveFontLayer::~ActiveFontLayer() {
    if (mOwnsImage) delete mImage;
}

}  // namespace Tovi
