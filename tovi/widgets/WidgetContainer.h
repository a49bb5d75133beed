#pragma once

namespace Tovi {

class Widget;

// A node of the widget tree. The application uses only these operations so
// far; the tree itself is not built yet.
class WidgetContainer {
public:
    virtual ~WidgetContainer() = default;
    virtual void AttachChild(Widget* widget) { (void)widget; }
    virtual void DetachChild(Widget* widget) { (void)widget; }
    virtual void InvalidateSubtree() {}
    virtual void SysColorsChangedTree() {}

    // The rectangle, x and y relative to the parent.
    int x = 0, y = 0, width = 0, height = 0;
};

} // namespace Tovi
