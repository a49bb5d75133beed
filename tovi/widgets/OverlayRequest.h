#pragma once

namespace Tovi {

class Widget;

// A widget's request to paint above the other widgets; the widget is cleared once painted.
struct OverlayRequest {
    Widget* mWidget = nullptr;
    int mPriority = 0;
};

}  // namespace Tovi
