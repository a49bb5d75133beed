#pragma once
#include "tovi/widgets/WidgetContainer.h"

namespace Tovi {

// A widget of the tree. Only what the application needs so far: its
// rectangle, and deletion through the virtual destructor.
class Widget : public WidgetContainer {
public:
    ~Widget() override = default;
    virtual void SetBounds(int newX, int newY, int newWidth, int newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }
};

} // namespace Tovi
