#pragma once

#include "tovi/widgets/Widget.h"

namespace Tovi {

class Board;

// The instant-replay dialog over the board: it browses the shots kept and plays them again. Shown
// while it is attached to a widget manager.
class ReplayDialog : public Widget {
public:
    explicit ReplayDialog(Board* board);
    ~ReplayDialog() override;

    bool IsShown() const { return mManager != nullptr; }
    // The right button is held on its fast-replay button.
    bool WantsFastForward() const { return fastForward; }
    void SetBrowseMode(bool replaying, bool browseAll, bool resetIndex);

    Board* board;
    bool fastForward = false;
};

}  // namespace Tovi
