/*
 * Hands the four frame images, empty until the Init group is extracted, to the overload that does
 * the drawing.
 */
#include "glintmoor/app/ScreenFrame.h"

#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

void DrawScreenFrame(Graphics& g) {
    DrawScreenFrame(g, IMAGE_SCREENFRAMELEFT, IMAGE_SCREENFRAMETOP, IMAGE_SCREENFRAMEBOTTOM,
                    IMAGE_SCREENFRAMERIGHT);
}

}  // namespace Tovi
