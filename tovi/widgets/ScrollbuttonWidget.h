#pragma once

#include "tovi/widgets/ButtonWidget.h"

namespace Tovi {

// The arrow button at each end of a scroll bar: a grey bevelled box with an
// arrow of four rows, in fixed colours. The arrow points up (or left) for id 0
// or arrow type 1 (or 3), otherwise down (or right); types 3 and 4 and
// horizontal bars draw it sideways.
class ScrollbuttonWidget : public ButtonWidget {
public:
    ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType);
    ~ScrollbuttonWidget() override;

    void Paint(Graphics* g) override;

    bool mHorizontal = false;
    int mArrowType;
};

}  // namespace Tovi
