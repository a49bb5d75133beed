/*
 * Draws a check box by stretching cells of a picture over its bounds and cross-fades between the
 * plain and the hovered cell. The mouse handlers and Tick move mHoverAlpha between 0 and 1 and ask
 * for a repaint; Paint reads it to choose and blend the cells. Paint also recolours the shared
 * button font before it draws the label, so that colour lasts only until another control sets its
 * own style.
 */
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
    // A ticked radio box passes the press straight to Widget, leaving out Checkbox's handling of
    // it. The click sound below plays in both cases.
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
    // With a fade-in step of 0 Paint shows the full hover cell from mIsOver alone, but only while
    // alpha is 0, so what is left of a fade-out is cleared here.
    if (mFadeInStep == 0 && mHoverAlpha > 0) mHoverAlpha = 0;
    Invalidate();
}

void GlintCheckbox::OnMouseLeave() {
    Checkbox::OnMouseLeave();
    // A hover shown without fading in leaves alpha at 0, so it is put to 1 here to give Tick
    // something to fade. At a step of 0.08 the fade then takes 13 ticks.
    if (mFadeOutStep == 0 && mHoverAlpha > 0)
        mHoverAlpha = 0;
    else if (mFadeOutStep > 0 && mHoverAlpha == 0)
        mHoverAlpha = 1.0;
    Invalidate();
}

void GlintCheckbox::Tick() {
    Checkbox::Tick();
    // A box still held down with the pointer moved off meets neither condition, so its alpha
    // stands still until the release.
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

GlintCheckbox::LabelPlace GlintCheckbox::PlaceLabel() {
    // A label that would reach the box's right edge from its offset moves left, but not over the
    // tick's socket at the box's left end; a label too long even for that is centred, and the
    // socket is then covered with the box's plain middle (the lit face still shows the tick).
    constexpr int kRightMargin = 8;
    const int textWidth = mLabelFont && !mLabel.empty() ? mLabelFont->MeasureText(mLabel) : 0;
    LabelPlace place{mLookStyle == 0 ? mLabelOffsetX : mLabelOffsetX + (mWidth - textWidth) / 2, false};
    if (mLookStyle == 0 && place.x + textWidth > mWidth - kRightMargin) {
        // In a box 120 wide with offset 40, a label of 80 would end at 120, past the limit of 112,
        // and moves to 32. One of 90 would move to 22, left of the socket's edge at 28, and is
        // centred at 15 with the socket covered.
        place.x = mWidth - kRightMargin - textWidth;
        if (place.x < kSocketRight) {
            place.x = std::max(0, (mWidth - textWidth) / 2);
            place.coverSocket = true;
        }
    }
    return place;
}

void GlintCheckbox::Paint(Graphics* g) {
    SetButtonFontStyle(LabelStyleVariant());
    const LabelPlace label = PlaceLabel();
    const Rect dest(0, 0, mWidth, mHeight);
    Image* image = mTicked ? mTickedImage : mUntickedImage;
    const auto drawCell = [&](const Rect& cell) {
        g->DrawNinePartImageRegion(cell, dest, image);
        if (label.coverSocket)
            g->DrawImageRegion(image, kSocketLeft, 0,
                               Rect(cell.mX + cell.mWidth / 3, cell.mY, kSocketRight - kSocketLeft, cell.mHeight));
    };
    const Rect& base = mTicked ? mTickedCel : mUntickedCel;
    const Rect& hover = mTicked ? mTickedHoverCel : mHoverCel;
    if (image) {
        if (mHoverAlpha > 0 && hover.mWidth > 0) {
            // Below full alpha the plain cell must lie underneath, or the background would show
            // through the tinted hover cell. An alpha of 0.2 gives the tint 51 of 255.
            if (mHoverAlpha < 1) drawCell(base);
            g->SetTintImages(true);
            g->SetColor(Color::ColorRGBA(255, 255, 255, int(mHoverAlpha * 255)));
            drawCell(hover);
            g->SetTintImages(false);
        } else if (mIsOver && hover.mWidth > 0) {
            drawCell(hover);
        } else {
            drawCell(base);
        }
    }
    if (!mLabelFont || mLabel.empty()) return;
    const int y = (mHeight - mLabelFont->GetHeight()) / 2 + mLabelFont->GetAscent() + mLabelOffsetY;
    const int colour = mIsDown ? M(16777215) : mIsOver ? M(16777215) : M(16777215);
    g->SetFont(mLabelFont);
    g->SetColor(Color::ColorFromRGBAndAlpha(uint32_t(colour), 255));
    g->DrawText(mLabel, label.x, y);
}

}  // namespace Tovi
