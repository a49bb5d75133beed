#pragma once

#include <string>

#include "tovi/widgets/Checkbox.h"

namespace Tovi {

class Font;

// The game's check box (or radio box): drawn from the dialog-button pictures stretched over its
// bounds, with a label, a click sound and a hover cross-fade. Look style 0 has the label to the
// right of the box, style 1 the label centred on a wide button.
class GlintCheckbox : public Checkbox {
public:
    GlintCheckbox(Image* untickedImage, Image* tickedImage, int id, CheckboxListener* listener);
    ~GlintCheckbox() override;

    // The tick's socket at the left end of the box picture (look style 0).
    static constexpr int kSocketLeft = 8, kSocketRight = 28;
    // Where the label starts, and whether it covers the socket (too long to stand right of it).
    struct LabelPlace {
        int x;
        bool coverSocket;
    };
    LabelPlace PlaceLabel();

    // The palette variant of the button font for the present look.
    int LabelStyleVariant();

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;

    // Not owned.
    Font* mLabelFont;
    std::string mLabel;
    int mClickSound = -1;
    // A ticked radio box ignores clicks: only its owner unticks it.
    bool mRadio = false;
    int mLabelOffsetX = 0, mLabelOffsetY = 0;
    int mLookStyle = 0;
    Rect mHoverCel, mTickedHoverCel;
    double mHoverAlpha = 0;
    double mFadeOutStep = 0.08;
    double mFadeInStep = 0.2;
};

}  // namespace Tovi
