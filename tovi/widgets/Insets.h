#pragma once

namespace Tovi {

// Inner margins of a widget.
struct Insets {
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

}  // namespace Tovi
