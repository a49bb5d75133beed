#pragma once

#include "tovi/widgets/Widget.h"

namespace Tovi {

class Board;

// The end-of-level dialog: counts up the level's scores and offers what comes next. Shown while it
// is attached to a widget manager.
class EndLevelDialog : public Widget {
public:
    explicit EndLevelDialog(Board* board);
    ~EndLevelDialog() override;

    bool IsShown() const { return mManager != nullptr; }
    // 0 to 6: the kind of result shown, which chooses the level-end badge.
    int ResultKind() const { return resultKind; }
    // A new hint for the dialog's text.
    void PickHintText();

    Board* board;
    int resultKind = 0;
};

}  // namespace Tovi
