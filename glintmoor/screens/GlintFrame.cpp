/*
 * Draws the skin's blue frame picture in nine parts over the widget's whole area, or nothing when
 * the picture cannot be had.
 */
#include "glintmoor/screens/GlintFrame.h"

#include "glintmoor/screens/GlintControls.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

GlintFrame::GlintFrame() {
    mSeeThrough = true;
    mHasTransparency = true;
    mMouseVisible = false;
}

GlintFrame::~GlintFrame() = default;

void GlintFrame::Paint(Graphics* g) {
    if (Image* frame = SkinImage("IMAGE_DLG_BLUEFRAME"))
        g->DrawNinePartImage(Rect(0, 0, mWidth, mHeight), frame);
}

}  // namespace Tovi
