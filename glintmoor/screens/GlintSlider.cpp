/*
 * Paints back to front: the plate and its label, the highlight up to the value, then the base
 * slider, which has no track picture here.
 */
#include "glintmoor/screens/GlintSlider.h"

#include <algorithm>

#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"

namespace Tovi {

GlintSlider::GlintSlider(const std::string& label, int id, SliderListener* listener)
    : Slider(nullptr, SkinImage("IMAGE_DLG_SLIDERORB"), id, listener), mLabel(label) {
    // The plate is drawn 170 pixels left of the widget's own origin, where clipping would cut it
    // off.
    mClips = false;
}

GlintSlider::~GlintSlider() = default;

int GlintSlider::FilledWidth(int imageWidth) const {
    // A value of 0.25 on a 200-pixel picture gives 50; the clamp keeps the result from reaching
    // beyond the picture.
    return std::clamp(int(imageWidth * mValue), 0, imageWidth);
}

void GlintSlider::Paint(Graphics* g) {
    const int plateX = M(-170), plateY = M(-2);
    if (Image* plate = SkinImage("IMAGE_DLG_SLIDER")) g->DrawImage(plate, plateX, plateY);
    if (Font* font = SkinFont("FONT_BUTTON")) {
        SetButtonFontStyle(13);
        g->SetFont(font);
        g->SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(16777215)), 255));
        g->DrawText(mLabel, plateX + M(18), plateY + M(31));
    }
    if (Image* highlight = SkinImage("IMAGE_DLG_SLIDERHILIGHT")) {
        const int filled = FilledWidth(highlight->GetWidth());
        if (filled > 0) g->DrawImageRegion(highlight, 0, M(9), Rect(0, 0, filled, highlight->GetHeight()));
    }
    Slider::Paint(g);
}

}  // namespace Tovi
