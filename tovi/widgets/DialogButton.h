#pragma once

#include "tovi/widgets/ButtonWidget.h"

namespace Tovi {

// The button of dialogs: every look drawn from one component image, stretched
// in nine parts (whole, or from the cels). While pressed, the label (and in
// the nine-part look the image) moves by the press offsets.
//
// Colour table: 0 label, 1 label under the mouse; 2 to 5 as the plain button's
// bevel, used only without a component image.
class DialogButton : public ButtonWidget {
public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);
    ~DialogButton() override;

    void Paint(Graphics* g) override;

    Image* mComponentImage;
    int mPressOffsetX = 1, mPressOffsetY = 1;
    int mLabelOffsetX = 0, mLabelOffsetY = 0;
};

}  // namespace Tovi
