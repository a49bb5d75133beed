#pragma once

#include "tovi/widgets/DialogButton.h"

namespace Tovi {

// The button of every game screen and dialog, text or picture: drawn from a strip of cells of one
// image, its label recoloured by state through the button font's styles, a click sound on press,
// and an optional flashing (a blink, or a smooth glow) to draw the player's eye.
class GlintButton : public DialogButton {
public:
    static constexpr int kNoStyle = 17;

    GlintButton(Image* image, int id, ButtonListener* listener);
    ~GlintButton() override;

    // Flashes count times; an immediate flash starts at once, otherwise half a period later.
    void StartFlashing(int count, bool immediate);
    void StopFlashing();
    // The alpha of the glow look at a countdown value (before the strength is applied).
    double GlowAlpha(int countdown) const;

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnMouseEnter() override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;

    int mClickSound = -1;
    bool mVisibleLook = true;
    int mFlashCountdown = 0;
    bool mRightReleased = false;
    bool mGlow = false;
    int mFlashPeriod;
    bool mStopFlashOnHover = false;
    bool mPressedHighlight = false;
    int mLabelStyle = kNoStyle;
    // A button whose choice is not open yet: a picture button drawn dimmed at rest, and any button
    // with this badge (a padlock) centred at (mLockAtX, mLockAtY), mLockBadgeHeight high (0: its
    // own size); none while open.
    Image* mLockBadge = nullptr;
    int mLockAtX = 0, mLockAtY = 0;
    int mLockBadgeHeight = 0;

private:
    void PaintLocked(Graphics* g);
};

}  // namespace Tovi
