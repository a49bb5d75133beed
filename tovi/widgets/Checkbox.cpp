/*
 * Holds a ticked state that changes through SetTicked or a mouse press, and paints it; both ways
 * store the state first, then tell the listener, then request a repaint.
 */
#include "tovi/widgets/Checkbox.h"

#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/CheckboxListener.h"

namespace Tovi {

Checkbox::Checkbox(Image* untickedImage, Image* tickedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUntickedImage(untickedImage), mTickedImage(tickedImage) {
    mHandCursor = true;
}

Checkbox::~Checkbox() = default;

void Checkbox::SetTicked(bool ticked, bool tell) {
    mTicked = ticked;
    if (tell && mListener) mListener->OnCheckChanged(mId, mTicked);
    Invalidate();
}

bool Checkbox::IsTicked() {
    return mTicked;
}

void Checkbox::OnMouseDown(int x, int y, int clicks) {
    Widget::OnMouseDown(x, y, clicks);
    // The flip is done here directly, so an override of SetTicked does not see clicks.
    mTicked = !mTicked;
    if (mListener) mListener->OnCheckChanged(mId, mTicked);
    Invalidate();
}

void Checkbox::Paint(Graphics* g) {
    const int w = mWidth, h = mHeight;
    // With just one image and no ticked cel, no branch applies and nothing is drawn.
    if (mTickedCel.mWidth == 0 && mTickedImage && mUntickedImage) {
        g->DrawImage(mTicked ? mTickedImage : mUntickedImage, 0, 0);
    } else if (mTickedCel.mWidth != 0 && mUntickedImage) {
        g->DrawImageRegion(mUntickedImage, 0, 0, mTicked ? mTickedCel : mUntickedCel);
    } else if (!mTickedImage && !mUntickedImage) {
        g->SetColor(mOutlineColor);
        g->FillRect(0, 0, w, h);
        g->SetColor(mFillColor);
        // Inset by one pixel per side: a 20 by 20 box keeps an outline around an 18 by 18 fill.
        g->FillRect(1, 1, w - 2, h - 2);
        if (mTicked) {
            g->SetColor(mTickColor);
            g->DrawLine(1, 1, w - 2, h - 2);
            g->DrawLine(w - 1, 1, 1, h - 2);
        }
    }
}

}  // namespace Tovi
