#pragma once

#include "tovi/widgets/Dialog.h"

namespace Tovi {

class Board;
class DialogButton;
class Graphics;

// The instant-replay panel at the lower right of the board, a modal dialog of the game's skin: the
// Replay picture button on its top, then a stack of purple Next, Prev, Save and Done buttons (only
// the shown ones take place). In browse mode it steps through every shot of the ring and shows the
// shot's number. Holding the left button over the play field plays the replay at a quarter of its
// speed, the right one four times as fast. Shown while it is attached to a widget manager; its
// buttons are its children.
class ReplayDialog : public Dialog {
public:
    static constexpr int kDialogId = 19;
    enum ButtonId { kReplay = 0, kNext = 1, kPrev = 2, kSave = 3, kDone = 4 };

    explicit ReplayDialog(Board* board);
    ~ReplayDialog() override;

    // Attached and not on its way out.
    bool IsShown() const { return mManager != nullptr && !slidingOut; }
    // The right button is held over the board (not over the panel).
    bool WantsFastForward() const;
    // fileView: the panel serves a replay file; browseAll: Next, Prev and the shot number (needs
    // two shots at least); resetIndex: no shot chosen (the newest plays).
    void SetBrowseMode(bool fileView, bool browseAll, bool resetIndex);
    // Done flashes as the game's buttons do, from now; stopped when the panel shows again.
    void FlashDoneButton();
    void StopFlashingDone();

    bool IsButtonShown(int id) const;
    DialogButton* Button(int id) const;
    // The height of the panel for its shown buttons.
    int HeightForWidth(int width) override;

    // Slow motion while the left button is held over the board, off at the first tick without.
    void FollowSlowMotionButton();
    void Tick() override;
    void SetBounds(int x, int y, int width, int height) override;
    void Paint(Graphics* g) override;
    void PaintOverlay(Graphics* g) override;
    // Clicks on the panel's body do nothing (it is not dragged).
    void OnMouseDown(int x, int y, int clicks) override;
    // A button pressed (Prev slows the replay at once) and released; clicks < 0 for the right
    // mouse button.
    void OnButtonPressClicks(int id, int clicks) override;
    void OnButtonPress(int id) override;
    void OnButtonRelease(int id) override;
    void OnButtonRelease(int id, int clicks);

    Board* board;
    int shotIndex = -1;
    bool slowHeld = false;
    bool browseAll = false;
    bool fileView = false;
    bool saveShown = true;
    // The buttons, children of the panel, by id.
    DialogButton* buttons[5] = {};
    // The mouse button of the last press on a button (click codes: below 0 the right one).
    int pressClicks = 1;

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
    // The panel's own button of the id, or a plain one where the game makes none.
    DialogButton* MakeButton(int id, const char* label);
    bool MouseOverBoard() const;
};

}  // namespace Tovi
