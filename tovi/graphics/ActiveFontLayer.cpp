#include "tovi/graphics/ActiveFontLayer.h"

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mLayer(other.mLayer), mImage(other.mImage), mOwnsImage(other.mOwnsImage) {
    for (int i = 0; i < 256; ++i) mGlyphRects[i] = other.mGlyphRects[i];
    // Owned images are the memory images that the font made.
    if (mOwnsImage && mImage) mImage = TOVI_NEW MemoryImage(*static_cast<MemoryImage*>(other.mImage));
}

ActiveFontLayer::~ActiveFontLayer() {
    if (mOwnsImage) delete mImage;
}

}  // namespace Tovi
