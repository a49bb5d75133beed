/*
 * Paints one picture in a tint chosen by the mouse state, and asks for a repaint after each mouse
 * event that can change that state; the base class handles the event first.
 */
#include "glintmoor/screens/SimpleButton.h"

#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"

namespace Tovi {

SimpleButton::SimpleButton(Image* image, int id, ButtonListener* listener)
    : ButtonWidget(id, listener),
      mImage(image),
      mNormalTint(Color::ColorFromRGBAndAlpha(uint32_t(M(16776960)), 255)),
      mHoverTint(Color::ColorFromRGBAndAlpha(uint32_t(M(8978312)), 255)),
      mPressedTint(Color::ColorFromRGBAndAlpha(uint32_t(M(8978312)), 255)) {
    mHandCursor = true;
}

SimpleButton::~SimpleButton() = default;

void SimpleButton::Paint(Graphics* g) {
    if (!mImage) return;
    // A picture larger than the button gets a negative offset and overhangs evenly.
    int x = (mWidth - mImage->GetWidth()) / 2, y = (mHeight - mImage->GetHeight()) / 2;
    const Color* tint = &mNormalTint;
    // A button held down with the pointer dragged off it goes back to the normal tint and place.
    if (mIsDown && mIsOver) {
        tint = &mPressedTint;
        ++x;
        ++y;
    } else if (mIsOver) {
        tint = &mHoverTint;
    }
    g->SetTintImages(true);
    g->SetColor(*tint);
    g->DrawImage(mImage, x, y);
    g->SetTintImages(false);
}

void SimpleButton::OnMouseDown(int x, int y, int clicks) {
    ButtonWidget::OnMouseDown(x, y, clicks);
    PlayAppSound(SkinSound("SOUND_BUTTON1"));
    Invalidate();
}

void SimpleButton::OnMouseUpAt(int x, int y) {
    ButtonWidget::OnMouseUpAt(x, y);
    Invalidate();
}

void SimpleButton::OnMouseEnter() {
    ButtonWidget::OnMouseEnter();
    Invalidate();
}

void SimpleButton::OnMouseLeave() {
    ButtonWidget::OnMouseLeave();
    Invalidate();
}

}  // namespace Tovi
