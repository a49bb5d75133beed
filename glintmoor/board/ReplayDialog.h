#pragma once

#include "tovi/widgets/Widget.h"

namespace Tovi {

class Board;
class Graphics;

// The instant-replay panel at the lower right of the board: the Replay picture button on its top,
// then a stack of Next, Prev, Save and Done (only the shown ones take place). In browse mode it
// steps through every shot of the ring and shows the shot's number. Holding the left button over
// the play field plays the replay at a quarter of its speed, the right one four times as fast.
// Shown while it is attached to a widget manager.
class ReplayDialog : public Widget {
public:
    static constexpr int kDialogId = 19;
    enum ButtonId { kReplay = 0, kNext = 1, kPrev = 2, kSave = 3, kDone = 4, kNone = -1 };

    explicit ReplayDialog(Board* board);
    ~ReplayDialog() override;

    bool IsShown() const { return mManager != nullptr; }
    // The right button is held over the board (not over the panel).
    bool WantsFastForward() const;
    // fileView: the panel serves a replay file; browseAll: Next, Prev and the shot number (needs
    // two shots at least); resetIndex: no shot chosen (the newest plays).
    void SetBrowseMode(bool fileView, bool browseAll, bool resetIndex);
    void FlashDoneButton();
    void StopFlashingDone() { doneFlashes = 0; }

    bool IsButtonShown(int id) const;
    // The button under a point of the panel, or kNone.
    int ButtonAt(int x, int y) const;
    // The height of the panel for its shown buttons.
    int HeightForWidth(int width) const;

    // Slow motion while the left button is held over the board, off at the first tick without.
    void FollowSlowMotionButton();
    void Tick() override;
    void Paint(Graphics* g) override;
    void PaintOverlay(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;
    // A button pressed (Prev slows the replay at once) and released; clicks < 0 for the right
    // mouse button.
    void OnButtonPress(int id);
    void OnButtonRelease(int id, int clicks);

    Board* board;
    int shotIndex = -1;
    bool slowHeld = false;
    bool browseAll = false;
    bool fileView = false;
    bool saveShown = true;
    // Times the Done button still flashes, and the button pressed down (kNone: none).
    int doneFlashes = 0;
    int pressedButton = kNone;

private:
    int TopHeight() const;
    int SegmentHeight() const;
    bool MouseOverBoard() const;
};

}  // namespace Tovi
