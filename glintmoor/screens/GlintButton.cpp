/*
 * Draws a game button in its states and runs its optional flashing. StartFlashing sets a
 * countdown, Tick lowers it, and Paint derives the look from its current value, so no other flash
 * state is kept. For special looks Paint changes the base button's hover fields for one call and
 * puts them back. A locked button takes its own path and shows no flashing.
 */
#include "glintmoor/screens/GlintButton.h"

#include <utility>

#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"

namespace Tovi {

GlintButton::GlintButton(Image* image, int id, ButtonListener* listener)
    : DialogButton(image, id, listener), mFlashPeriod(M(60)) {
    mHoverFadeOutStep = 0.08;
    mHoverFadeInStep = 0.2;
}

GlintButton::~GlintButton() = default;

void GlintButton::StartFlashing(int count, bool immediate) {
    // With a period of 60, three flashes start at 179. Blinking is lit while countdown / 30 is
    // odd, so 179 (5) is lit at once and three lit halves follow from 5, 3 and 1. The delayed
    // start at 209 (6) begins with a dark half.
    mFlashCountdown = count * mFlashPeriod - 1;
    if (!immediate) mFlashCountdown += mFlashPeriod / 2;
}

void GlintButton::StopFlashing() {
    mFlashCountdown = 0;
}

// With a period of 60 and a pause of 30 the cycle is 90: the alpha is e / 30 below 30, 1 up to 59,
// then (90 - e) / 30, so 75 gives 0.5. The countdown falls, so the cycle is passed through
// backwards.
double GlintButton::GlowAlpha(int countdown) const {
    const int half = mFlashPeriod / 2;
    if (half <= 0) return 1.0;
    const int pause = M(30);
    const int cycle = mFlashPeriod + pause;
    const int e = countdown % cycle;
    if (e < half) return double(e) / half;
    if (e < half + pause) return 1.0;
    return double(cycle - e) / half;
}

void GlintButton::Tick() {
    DialogButton::Tick();
    // The countdown stands still while the application lacks the input focus, so flashes are not
    // used up in the background.
    if (mFlashCountdown > 0 && AppHasInputFocus()) {
        --mFlashCountdown;
        Invalidate();
    }
}

void GlintButton::OnMouseEnter() {
    DialogButton::OnMouseEnter();
    if (mStopFlashOnHover) mFlashCountdown = 0;
}

void GlintButton::OnMouseDown(int x, int y, int clicks) {
    if (mClickSound >= 0) PlayAppSound(mClickSound);
    DialogButton::OnMouseDown(x, y, clicks);
}

void GlintButton::OnMouseUp(int x, int y, int clicks) {
    // Set before the base handles the release, so that whatever it calls can already read it.
    mRightReleased = clicks < 0;
    DialogButton::OnMouseUp(x, y, clicks);
}

void GlintButton::PaintLocked(Graphics* g) {
    // A picture button at rest is the screen's own picture: it is dimmed by its lit look drawn
    // darkened over it. A text button and a lit picture draw themselves as usual.
    const bool restingPicture = mFaceCel.mHeight == 0 && !mIsOver && !mIsDown;
    if (!restingPicture) {
        DialogButton::Paint(g);
    } else if (mComponentImage) {
        g->SaveState();
        g->SetTintImages(true);
        g->SetColor(Color::ColorRGBA(M(70), M(70), M(80), M(200)));
        g->DrawNinePartImageRegion(mHoverCel, Rect(0, 0, mWidth, mHeight), mComponentImage);
        g->RestoreState();
    }
    const int h = mLockBadgeHeight > 0 ? mLockBadgeHeight : mLockBadge->GetHeight();
    // The width follows the height in proportion: a 40 by 50 badge drawn 25 high is 20 wide,
    // centred on the lock point.
    const int w = mLockBadge->GetWidth() * h / mLockBadge->GetHeight();
    g->DrawImageStretched(mLockBadge, mLockAtX - w / 2, mLockAtY - h / 2, w, h);
}

void GlintButton::Paint(Graphics* g) {
    if (!mVisibleLook) return;
    if (mLabelStyle != kNoStyle) {
        const bool held = mIsDown;
        int variant = mLabelStyle;
        // The style goes up by 2 when held under the pointer, by 1 when only hovered or only held,
        // so each label style needs three in a row.
        if (held && mIsOver)
            variant += 2;
        else if (mIsOver || held)
            variant += 1;
        SetButtonFontStyle(variant);
    }
    if (mLockBadge) {
        PaintLocked(g);
        return;
    }
    if (mFlashCountdown > 0 && !mIsDown && !mIsOver) {
        const int half = mFlashPeriod / 2;
        const bool savedOver = mIsOver;
        const double savedAlpha = mHoverAlpha;
        if (!mGlow) {
            if (half > 0 && (mFlashCountdown / half) % 2 == 1) {
                mIsOver = true;
                mHoverAlpha = 0;
                DialogButton::Paint(g);
            } else {
                DialogButton::Paint(g);
            }
        } else {
            const double alpha = GlowAlpha(mFlashCountdown);
            mHoverAlpha = alpha * alpha * M(0.7f);
            // The base draws its hover cell with mHoverAlpha, so swapping the cells makes the
            // pressed look glow instead. The second swap must follow, or the cells stay exchanged.
            std::swap(mHoverCel, mPressedCel);
            DialogButton::Paint(g);
            std::swap(mHoverCel, mPressedCel);
        }
        mIsOver = savedOver;
        mHoverAlpha = savedAlpha;
        return;
    }
    DialogButton::Paint(g);
    if (mPressedHighlight && mIsDown && mIsOver && mComponentImage) {
        g->SaveState();
        g->SetDrawMode(DRAW_ADDITIVE);
        g->SetTintImages(true);
        g->SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(4210752)), 255));
        DialogButton::Paint(g);
        g->RestoreState();
    }
}

}  // namespace Tovi
