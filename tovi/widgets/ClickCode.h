#pragma once

namespace Tovi {

// What a mouse button event hands the widgets as its click count: the left
// button with its click count (single or double) as a positive number, the
// right one as a negative number, the middle button as 3. The values are
// kept in demo files.
enum ClickCode : int {
    kClickNone = 0,
    kClickLeft = 1,
    kClickLeftDouble = 2,
    kClickMiddle = 3,
    kClickRight = -1,
    kClickRightDouble = -2,
};

}  // namespace Tovi
