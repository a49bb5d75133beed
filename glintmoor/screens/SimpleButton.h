#pragma once

#include "tovi/graphics/Color.h"
#include "tovi/widgets/ButtonWidget.h"

namespace Tovi {

// A picture button without a label, tinted by state and centred in its bounds.
class SimpleButton : public ButtonWidget {
public:
    SimpleButton(Image* image, int id, ButtonListener* listener);
    ~SimpleButton() override;

    void Paint(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    Image* mImage;
    Color mNormalTint, mHoverTint, mPressedTint;
};

}  // namespace Tovi
