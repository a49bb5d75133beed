/*
 * Runs a button's hover, press and drawing cycle. Mouse events adjust the hover alpha, report to
 * the listener and request a repaint; Tick then moves the alpha by one step per call, and Paint
 * picks a look from the flags and the alpha. The press and hover flags come from the widget base,
 * so they must be up to date when these methods run.
 */
#include "tovi/widgets/ButtonWidget.h"

#include "tovi/widgets/WidgetHost.h"

#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// Entries 0 and 1 are equal, so with these defaults the label colour alone never causes a repaint
// on hover.
const int kButtonColors[6][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

}  // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener) {
    mSeeThrough = true;
    SetColorTableRgb(kButtonColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::DrawFaceImage(Graphics* g, Image* image, const Rect& cel, int x, int y) {
    if (cel.mWidth != 0)
        g->DrawImageRegion(mFaceImage, x, y, cel);
    else
        g->DrawImage(image, x, y);
}

// The button owns only the clone; the previous font is freed, and after null Paint makes a default
// font as soon as there is a label.
void ButtonWidget::SetLabelFont(Font* font) {
    mLabelFont.reset(font ? font->Clone() : nullptr);
}

bool ButtonWidget::ShowsPressed() {
    return mIsDown && mIsOver && !mDisabled;
}

// Size and charset count only when a font is made here; a font already present is kept whatever
// its size.
bool ButtonWidget::EnsureLabelFont(int32_t points, int32_t charset) {
    if (!mLabelFont)
        mLabelFont.reset(ControlFont::Make(mManager ? mManager->GetImageRegistry() : nullptr,
                                           ControlFont::kFace, points, charset, false, false, false));
    return mLabelFont != nullptr;
}

// Strength 0.5 gives alpha int(127.5) = 127. A call with true needs a later one with false, or the
// images drawn next on g would be tinted too.
void ButtonWidget::SetHoverTint(Graphics* g, bool on) {
    g->SetTintImages(on);
    if (on) g->SetColor(Color::ColorRGBA(255, 255, 255, int(mHoverAlpha * 255)));
}

// Entering or leaving changes the picture only if the button is held, has a hover look, or colours
// its label differently under the mouse; otherwise the repaint is saved.
void ButtonWidget::RepaintForHoverChange() {
    if (mIsDown || HasFace(mHoverImage, mHoverCel) || ColorDiffers(ColorAt(1), ColorAt(0))) Invalidate();
}

void ButtonWidget::OnMouseEnter() {
    // Without a fade-in step nothing would raise an alpha left over from an unfinished fade-out,
    // and Paint would keep the hover look half transparent. At 0 Paint takes its untinted hover
    // branch instead.
    if (mHoverFadeInStep == 0 && mHoverAlpha > 0) mHoverAlpha = 0;
    RepaintForHoverChange();
    mListener->OnButtonEnter(mId);
}

void ButtonWidget::OnMouseLeave() {
    if (mHoverFadeOutStep == 0 && mHoverAlpha > 0)
        mHoverAlpha = 0;
    else if (mHoverFadeOutStep > 0 && mHoverAlpha == 0)
        mHoverAlpha = 1;  // a fade-out without fade-in starts from the full hover look
    RepaintForHoverChange();
    mListener->OnButtonLeave(mId);
}

void ButtonWidget::OnMouseMove(int x, int y) {
    mListener->OnButtonHover(mId, x, y);
}

void ButtonWidget::OnMouseDown(int x, int y, int clicks) {
    Widget::OnMouseDown(x, y, clicks);
    // The listener must not delete the button during this call, since Invalidate still runs on it
    // afterwards; the same holds for the release report.
    mListener->OnButtonPressClicks(mId, clicks);
    Invalidate();
}

void ButtonWidget::OnMouseUpAt(int, int) {
    if (mIsOver && mManager && mManager->mAppActive) mListener->OnButtonRelease(mId);
    Invalidate();
}

void ButtonWidget::SetDisabledState(bool disabled) {
    Widget::SetDisabledState(disabled);
    if (HasFace(mDisabledImage, mDisabledCel)) Invalidate();
}

void ButtonWidget::FadeIn() {
    // From 0.9 a step of 0.25 gives 1.15, which is cut to 1. Once at 1 the condition fails, so a
    // fully lit button stops asking for repaints.
    if (mHoverFadeInStep > 0 && mHoverAlpha < 1) {
        mHoverAlpha += mHoverFadeInStep;
        if (mHoverAlpha > 1) mHoverAlpha = 1;
        Invalidate();
    }
}

void ButtonWidget::Tick() {
    Widget::Tick();
    if (mIsDown && mIsOver) mListener->OnButtonHeld(mId);
    // While the button is held with the mouse off it, neither branch applies and the alpha stays
    // as it is until the mouse returns or the button is let go.
    if (mIsDown) {
        if (mIsOver) FadeIn();
    } else if (!mIsOver) {
        if (mHoverAlpha > 0) {
            if (mHoverFadeOutStep > 0) {
                mHoverAlpha -= mHoverFadeOutStep;
                if (mHoverAlpha < 0) mHoverAlpha = 0;
            } else {
                mHoverAlpha = 0;
            }
            Invalidate();
        }
    } else {
        FadeIn();
    }
}

void ButtonWidget::Paint(Graphics* g) {
    if (mSkipPaint) return;
    if (!mLabel.empty()) EnsureLabelFont(10, ControlFont::ANSI_CHARSET);
    // Comparing two bools with != is an exclusive or: with mInvertPressed set, the button looks
    // pressed at rest and raised while held.
    const bool pressed = ShowsPressed() != mInvertPressed;

    int x = 0, y = 0;
    if (Font* font = mLabelFont.get()) {
        const int textWidth = font->MeasureText(mLabel);
        // For width 100 and text width 40, x is 30 centred, 60 at the right and 0 at the left.
        x = mLabelAlign == 0 ? (mWidth - textWidth) / 2 : mLabelAlign == 1 ? mWidth - textWidth : 0;
        const int ascent = font->GetAscent();
        // Height 30 and ascent 12 give (30 - 2 + 12 - 1) / 2 = 19 in integer arithmetic.
        y = (mHeight - ascent / 6 + ascent - 1) / 2;
        g->SetFont(font);
    }

    int labelColor = mIsOver ? 1 : 0;
    if (mFaceImage || mPressedImage) {
        const bool hasIdle = HasFace(mFaceImage, mFaceCel), hasHover = HasFace(mHoverImage, mHoverCel);
        if (!pressed) {
            if (mDisabled && HasFace(mDisabledImage, mDisabledCel)) {
                DrawFaceImage(g, mDisabledImage, mDisabledCel, 0, 0);
            } else if (mHoverAlpha > 0 && hasHover) {
                // The idle look goes underneath first so that the translucent hover look blends
                // with it; at alpha 1 it is left out.
                if (hasIdle && mHoverAlpha < 1) DrawFaceImage(g, mFaceImage, mFaceCel, 0, 0);
                SetHoverTint(g, true);
                DrawFaceImage(g, mHoverImage, mHoverCel, 0, 0);
                SetHoverTint(g, false);
            } else if ((mIsOver || mIsDown) && hasHover) {
                DrawFaceImage(g, mHoverImage, mHoverCel, 0, 0);
            } else if (hasIdle) {
                DrawFaceImage(g, mFaceImage, mFaceCel, 0, 0);
            }
        } else {
            // Without a pressed look, the hover or else the idle look is drawn one pixel right and
            // down, matching the shift of the label below.
            if (HasFace(mPressedImage, mPressedCel))
                DrawFaceImage(g, mPressedImage, mPressedCel, 0, 0);
            else if (hasHover)
                DrawFaceImage(g, mHoverImage, mHoverCel, 1, 1);
            else if (hasIdle)
                DrawFaceImage(g, mFaceImage, mFaceCel, 1, 1);
            labelColor = 1;
            ++x, ++y;
        }
    } else {
        const int w = mWidth, h = mHeight;
        if (!mSkipFrame) {
            g->SetColor(ColorAt(5));
            g->FillRect(0, 0, w, h);
            // Swapping the two edge colours turns the raised box into a sunken one.
            const int topLeft = pressed ? 2 : 3, bottomRight = pressed ? 3 : 2;
            g->SetColor(ColorAt(topLeft));
            g->FillRect(0, 0, w - 1, 1);
            g->FillRect(0, 0, 1, h - 1);
            // Drawn after the top and left edges and at full length, so the top right and bottom
            // left corners take this colour.
            g->SetColor(ColorAt(bottomRight));
            g->FillRect(0, h - 1, w, 1);
            g->FillRect(w - 1, 0, 1, h);
            g->SetColor(ColorAt(4));
            if (pressed) {
                g->FillRect(1, 1, w - 3, 1);
                g->FillRect(1, 1, 1, h - 3);
            } else {
                g->FillRect(1, h - 2, w - 2, 1);
                g->FillRect(w - 2, 1, 1, h - 2);
            }
        }
        if (pressed) ++x, ++y;
    }
    g->SetColor(ColorAt(labelColor));
    // The font can still be missing if none could be made; the label is then left out.
    if (mLabelFont) g->DrawText(mLabel, x, y);
}

}  // namespace Tovi
