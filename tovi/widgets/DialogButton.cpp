/*
 * Paints a dialog button from a nine-part image, or through ButtonWidget when it has none. A face
 * cel with a width selects one cel per state; otherwise the whole image serves every state. The
 * label goes on top in both cases.
 */
#include "tovi/widgets/DialogButton.h"

#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ControlFont.h"

namespace Tovi {

namespace {

const int kDialogButtonColors[6][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

}  // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage) {
    mHandCursor = true;
    SetColorTableRgb(kDialogButtonColors, 6);
}

DialogButton::~DialogButton() = default;

void DialogButton::Paint(Graphics* g) {
    if (mSkipPaint) return;
    if (!mComponentImage) {
        ButtonWidget::Paint(g);
        return;
    }
    if (!mLabel.empty()) EnsureLabelFont(12, ControlFont::DEFAULT_CHARSET);
    const bool pressed = ShowsPressed();
    const Rect dest(0, 0, mWidth, mHeight);

    if (mFaceCel.mWidth == 0) {
        // Moved before drawing, so image and label shift together; the cel branch moves only
        // afterwards, so just the label shifts.
        if (pressed) g->Translate(mPressOffsetX, mPressOffsetY);
        g->DrawNinePartImage(dest, mComponentImage);
    } else {
        // An empty disabled cel falls through to the other states.
        if (mDisabled && mDisabledCel.mWidth > 0 && mDisabledCel.mHeight > 0) {
            g->DrawNinePartImageRegion(mDisabledCel, dest, mComponentImage);
        } else if (pressed) {
            g->DrawNinePartImageRegion(mPressedCel, dest, mComponentImage);
        } else if (mHoverAlpha > 0) {
            // During a fade the face lies under the tinted hover cel; at full alpha the hover cel
            // is drawn alone.
            if (mHoverAlpha < 1) g->DrawNinePartImageRegion(mFaceCel, dest, mComponentImage);
            SetHoverTint(g, true);
            g->DrawNinePartImageRegion(mHoverCel, dest, mComponentImage);
            SetHoverTint(g, false);
        } else if (mIsOver) {
            g->DrawNinePartImageRegion(mHoverCel, dest, mComponentImage);
        } else {
            g->DrawNinePartImageRegion(mFaceCel, dest, mComponentImage);
        }
        if (pressed) g->Translate(mPressOffsetX, mPressOffsetY);
    }

    if (Font* font = mLabelFont.get()) {
        g->SetFont(font);
        g->SetColor(ColorAt(mIsOver ? 1 : 0));
        const int ascent = font->GetAscent();
        const int x = (mWidth - font->MeasureText(mLabel)) / 2 + mLabelOffsetX;
        // The baseline that centres the text: height 24, ascent 12 and padding 0 give (24 - 2 + 12
        // - 1) / 2 = 16.
        const int y = (mHeight - ascent / 6 - font->GetAscentPadding() + ascent - 1) / 2 + mLabelOffsetY;
        g->DrawText(mLabel, x, y);
    }
    if (pressed) g->Translate(-mPressOffsetX, -mPressOffsetY);
}

}  // namespace Tovi
