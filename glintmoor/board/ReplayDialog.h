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

    // Attached and not on its way out.
    bool IsShown() const { return mManager != nullptr && !slidingOut; }
    // The right button is held over the board (not over the panel).
    bool WantsFastForward() const;
    // fileView: the panel serves a replay file; browseAll: Next, Prev and the shot number (needs
    // two shots at least); resetIndex: no shot chosen (the newest plays).
    void SetBrowseMode(bool fileView, bool browseAll, bool resetIndex);
    // The Done button flashes ten times, starting at once.
    void FlashDoneButton();
    void StopFlashingDone() { doneFlashes = 0; }
    // Whether the flashing Done button is lit now.
    bool DoneLit() const { return doneFlashes > 0 && (doneFlashes / (kFlashPeriod / 2)) % 2 == 1; }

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
    // Ticks the Done button still flashes (a flash lasts kFlashPeriod ticks), and the button
    // pressed down (kNone: none).
    static constexpr int kFlashPeriod = 60;
    int doneFlashes = 0;
    int pressedButton = kNone;

    // ---- Sliding ----
    // The panel rises from the replay button at the bottom of the board to where it stands, or
    // sinks back into it and then leaves its parent. Clicks during a slide do nothing.
    static constexpr int kNoSlide = -100000;
    void SlideIn();
    void SlideOut();
    bool IsSliding() const { return slideTarget != kNoSlide; }
    // Ends a slide where it is (a slide out leaves the parent at once).
    void StopSlide();
    // New bounds while sliding: the slide goes on to the new place.
    void Retarget(int x, int y, int width, int height);
    int slideTarget = kNoSlide;
    bool slidingOut = false;

private:
    // The y at which the panel's top meets the replay button.
    int ButtonY() const;
    void StepSlide();
    int TopHeight() const;
    int SegmentHeight() const;
    bool MouseOverBoard() const;
};

}  // namespace Tovi
