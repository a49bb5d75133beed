#include "glintmoor/screens/GlintCheckbox.h"

#include <algorithm>

#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

GlintCheckbox::GlintCheckbox(Image* untickedImage, Image* tickedImage, int id, CheckboxListener* listener)
    : Checkbox(untickedImage, tickedImage, id, listener), mLabelFont(SkinFont("FONT_BUTTON")) {}

GlintCheckbox::~GlintCheckbox() = default;

void GlintCheckbox::OnMouseDown(int x, int y, int clicks) {
    if (mRadio && mTicked)
        Widget::OnMouseDown(x, y, clicks);
    else
        Checkbox::OnMouseDown(x, y, clicks);
    if (mClickSound >= 0) PlayAppSound(mClickSound);
}

void GlintCheckbox::OnMouseUp(int x, int y, int clicks) {
    Widget::OnMouseUp(x, y, clicks);
    Invalidate();
}

void GlintCheckbox::OnMouseEnter() {
    Checkbox::OnMouseEnter();
    if (mFadeInStep == 0 && mHoverAlpha > 0) mHoverAlpha = 0;
    Invalidate();
}

void GlintCheckbox::OnMouseLeave() {
    Checkbox::OnMouseLeave();
    if (mFadeOutStep == 0 && mHoverAlpha > 0)
        mHoverAlpha = 0;
    else if (mFadeOutStep > 0 && mHoverAlpha == 0)
        mHoverAlpha = 1.0;
    Invalidate();
}

void GlintCheckbox::Tick() {
    Checkbox::Tick();
    if (mIsOver && mFadeInStep > 0 && mHoverAlpha < 1.0) {
        mHoverAlpha = std::min(1.0, mHoverAlpha + mFadeInStep);
        Invalidate();
    } else if (!mIsOver && !mIsDown && mHoverAlpha > 0) {
        mHoverAlpha = mFadeOutStep > 0 ? std::max(0.0, mHoverAlpha - mFadeOutStep) : 0;
        Invalidate();
    }
}

int GlintCheckbox::LabelStyleVariant() {
    if (mLookStyle == 1) {
        if (mTicked || (mIsDown && mIsOver)) return 16;
        if (mIsOver || mIsDown) return 15;
        return 13;
    }
    return mIsOver ? 14 : 13;
}

void GlintCheckbox::Paint(Graphics* g) {
    SetButtonFontStyle(LabelStyleVariant());
    const Rect dest(0, 0, mWidth, mHeight);
    const Rect& base = mTicked ? mTickedCel : mUntickedCel;
    const Rect& hover = mTicked ? mTickedHoverCel : mHoverCel;
    Image* image = mTicked ? mTickedImage : mUntickedImage;
    if (image) {
        if (mHoverAlpha > 0 && hover.mWidth > 0) {
            if (mHoverAlpha < 1) g->DrawNinePartImageRegion(base, dest, image);
            g->SetTintImages(true);
            g->SetColor(Color::ColorRGBA(255, 255, 255, int(mHoverAlpha * 255)));
            g->DrawNinePartImageRegion(hover, dest, image);
            g->SetTintImages(false);
        } else if (mIsOver && hover.mWidth > 0) {
            g->DrawNinePartImageRegion(hover, dest, image);
        } else {
            g->DrawNinePartImageRegion(base, dest, image);
        }
    }
    if (!mLabelFont || mLabel.empty()) return;
    const int textWidth = mLabelFont->MeasureText(mLabel);
    int x = mLookStyle == 0 ? mLabelOffsetX : mLabelOffsetX + (mWidth - textWidth) / 2;
    // A label that would reach the box's right edge from its offset moves left, but not over the
    // tick's socket at the box's left end; only a label too long even for that is centred.
    constexpr int kRightMargin = 8, kSocketRight = 28;
    if (mLookStyle == 0 && x + textWidth > mWidth - kRightMargin) {
        x = mWidth - kRightMargin - textWidth;
        if (x < kSocketRight) x = std::max(0, (mWidth - textWidth) / 2);
    }
    const int y = (mHeight - mLabelFont->GetHeight()) / 2 + mLabelFont->GetAscent() + mLabelOffsetY;
    const int colour = mIsDown ? M(16777215) : mIsOver ? M(16777215) : M(16777215);
    g->SetFont(mLabelFont);
    g->SetColor(Color::ColorFromRGBAndAlpha(uint32_t(colour), 255));
    g->DrawText(mLabel, x, y);
}

}  // namespace Tovi
