/*
 * Runs the replay panel: its buttons, its layout, its slides and the slow motion held with the
 * mouse. SetBrowseMode settles which buttons show, and IsButtonShown then gives that one answer to
 * the height, the layout and the painting, which have to agree. Tick either moves a slide on or
 * follows the left mouse button, not both. Button releases end in OnButtonRelease, which changes
 * the chosen shot here or passes the work to the board.
 */
#include "glintmoor/board/ReplayDialog.h"

#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/DialogSlide.h"
#include "glintmoor/playfield/GameServices.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/DialogButton.h"

namespace Tovi {

namespace {

// The order here is the stack's order from top to bottom, and each id pairs with the label at the
// same index below. Replay is left out because it has its own place on the panel's top.
constexpr int kTextButtons[] = {ReplayDialog::kNext, ReplayDialog::kPrev, ReplayDialog::kSave,
                                ReplayDialog::kDone};
const char* const kTextLabels[] = {"Next", "Prev", "Save", "Done"};
// Updates a flash of the Done button lasts.
constexpr int kFlashPeriod = 60;
// The text buttons' left edge in the panel, just inside the strips' brass edge.
constexpr int kTextButtonX = 4;

}  // namespace

ReplayDialog::ReplayDialog(Board* owner) : Dialog(nullptr, nullptr, kDialogId, true, "", "", "", 0), board(owner) {
    // The overlays the board asks for at layer 0 go over the panel.
    mOverlayLayer = 0;
    buttons[kReplay] = MakeButton(kReplay, nullptr);
    for (size_t i = 0; i < 4; ++i) buttons[kTextButtons[i]] = MakeButton(kTextButtons[i], kTextLabels[i]);
    for (DialogButton* button : buttons) AttachChild(button);
    // Comes last because it sets the visibility of all five buttons and moves them through
    // SetBounds, so each must exist by now.
    SetBrowseMode(false, false, true);
}

// The panel owns its buttons: each one leaves the child list before it is deleted, so that the
// list keeps no pointer to a dead button.
ReplayDialog::~ReplayDialog() {
    for (DialogButton*& button : buttons) {
        DetachChild(button);
        delete button;
        button = nullptr;
    }
}

// A null label asks for the picture button. The host may answer null, as the quiet one does, and
// then a plain button is made here, so callers get a button either way.
DialogButton* ReplayDialog::MakeButton(int id, const char* label) {
    BoardHost* host = board->host;
    DialogButton* button = label ? host->CreatePurpleButton(id, this, label)
                                 : host->CreatePictureButton(id, this, "IMAGE_DLG_INSTANTREPLAY");
    if (!button) {
        button = TOVI_NEW DialogButton(nullptr, id, this);
        if (label) button->mLabel = label;
        button->SetBounds(0, 0, 52, label ? 24 : 56);
    }
    // The text buttons fill the strips they stand on, between the strips' brass edges, wide enough
    // for their labels, which stand in the middle of them.
    if (label) {
        // 72 - 2 * 4 leaves 64 for the width.
        button->SetBounds(0, 0, 72 - 2 * kTextButtonX, SegmentHeight() + M(-2) - 2);
        button->mLabelOffsetY = 0;
    }
    return button;
}

DialogButton* ReplayDialog::Button(int id) const {
    return id >= 0 && id < 5 ? buttons[id] : nullptr;
}

void ReplayDialog::SetBrowseMode(bool fileViewOn, bool browseAllOn, bool resetIndex) {
    const int count = int(board->replayRing.size());
    fileView = fileViewOn;
    slowHeld = false;
    // -1 stands for no chosen shot. An index the ring no longer reaches also falls back to it.
    if (resetIndex || shotIndex < 0 || shotIndex >= count) shotIndex = -1;
    browseAll = browseAllOn;
    // Browsing needs a shot to start from: with 5 shots and none chosen it starts at index 4, the
    // newest. With fewer than two shots browsing stays off, whatever was asked.
    if (browseAll) {
        if (count < 2)
            browseAll = false;
        else if (shotIndex < 0 || shotIndex >= count)
            shotIndex = count - 1;
    }
    // A replay file picked in the file dialog is not offered for saving again as a whole; one
    // handed over on the command line is.
    saveShown = !(fileView && !board->replayFromCommandLine && !browseAll);
    // IsButtonShown reads browseAll and saveShown, so both have to be final before this.
    for (int id = 0; id < 5; ++id) buttons[id]->mVisible = IsButtonShown(id);
    // The bounds stay as they are; the call is made to stack the buttons anew for the ones now
    // shown. The panel's height is left to whoever places it.
    SetBounds(mX, mY, mWidth, mHeight);
}

void ReplayDialog::FlashDoneButton() {
    board->host->FlashDialogButton(buttons[kDone], M(10), kFlashPeriod, false);
}

void ReplayDialog::StopFlashingDone() {
    board->host->FlashDialogButton(buttons[kDone], 0, kFlashPeriod, false);
}

bool ReplayDialog::IsButtonShown(int id) const {
    switch (id) {
        case kReplay:
        case kDone:
            return true;
        case kNext:
        case kPrev:
            return browseAll;
        case kSave:
            return saveShown;
        default:
            return false;
    }
}

int ReplayDialog::TopHeight() const {
    Image* top = ServicesImage("IMAGE_DLG_REPLAYTOP");
    return top ? top->GetHeight() : 80;
}

int ReplayDialog::SegmentHeight() const {
    Image* segment = ServicesImage("IMAGE_DLG_REPLAYSEGMENT");
    return segment ? segment->GetHeight() : 24;
}

// Takes the same steps down as Paint and SetBounds, one strip for each shown text button. A change
// to the step in one of them has to be made in all three.
int ReplayDialog::HeightForWidth(int) {
    int h = M(-2) + TopHeight();
    for (int id : kTextButtons)
        if (IsButtonShown(id)) h += M(-2) + SegmentHeight();
    if (browseAll) h += M(0);
    return h;
}

// The panel lies over the board, so a mouse over it is left out; pressing a panel button must not
// start slow motion. The right and bottom edges count as outside.
bool ReplayDialog::MouseOverBoard() const {
    const Point mouse = board->host->MousePosition();
    const bool overPanel =
        mouse.mX >= mX && mouse.mX < mX + mWidth && mouse.mY >= mY && mouse.mY < mY + mHeight;
    return board->mIsOver && !overPanel;
}

bool ReplayDialog::WantsFastForward() const {
    return board->host->RightButtonHeld() && MouseOverBoard();
}

int ReplayDialog::ButtonY() const {
    return M(10) + board->mHeight - TopHeight();
}

// The panel must already stand at its final place: its present y becomes the target before it is
// moved down to the start.
void ReplayDialog::SlideIn() {
    slidingOut = false;
    slideTarget = mY;
    MoveTo(mX, ButtonY());
}

void ReplayDialog::SlideOut() {
    slidingOut = true;
    slideTarget = ButtonY();
}

void ReplayDialog::StopSlide() {
    // Remembered before the state is cleared, so that the panel is no longer sliding when it
    // leaves its parent.
    const bool leave = slidingOut;
    slideTarget = kNoSlide;
    slidingOut = false;
    if (leave && mParent) mParent->DetachChild(this);
}

// Keeps the present y so that the panel does not jump. A slide out keeps its own target; otherwise
// the new y becomes the target, which starts a slide if none was running.
void ReplayDialog::Retarget(int x, int y, int width, int height) {
    SetBounds(x, mY, width, height);
    if (!slidingOut) slideTarget = y;
}

void ReplayDialog::StepSlide() {
    // The skinned dialogs' step: fast while far, slower near the end; out at full speed.
    const DialogSlide::Step step =
        DialogSlide::Advance(mY, slideTarget, slideTarget > mY ? 1 : -1, 0, slidingOut);
    MoveTo(mX, step.y);
    if (step.arrived) StopSlide();
}

void ReplayDialog::Tick() {
    Widget::Tick();
    if (IsSliding()) {
        StepSlide();
        return;
    }
    if (mManager) FollowSlowMotionButton();
}

// slowHeld holds what the board was last told, so it is told again only on a change and not at
// every tick.
void ReplayDialog::FollowSlowMotionButton() {
    if (board->host->LeftButtonHeld() && MouseOverBoard()) {
        if (!slowHeld) {
            slowHeld = true;
            board->SetSlowMotion(true, 250);
        }
    } else if (slowHeld) {
        slowHeld = false;
        board->SetSlowMotion(false, 250);
    }
}

void ReplayDialog::SetBounds(int x, int y, int width, int height) {
    Dialog::SetBounds(x, y, width, height);
    buttons[kReplay]->MoveTo(M(10), M(10));
    const int bx = kTextButtonX;
    // Hidden buttons leave no gap: without browsing, Save takes the first place that Next would
    // have had.
    int by = M(83);
    for (int id : kTextButtons) {
        if (!IsButtonShown(id)) continue;
        buttons[id]->MoveTo(bx, by);
        by += M(-2) + SegmentHeight();
    }
}

void ReplayDialog::Paint(Graphics* g) {
    Image* top = ServicesImage("IMAGE_DLG_REPLAYTOP");
    Image* segment = ServicesImage("IMAGE_DLG_REPLAYSEGMENT");
    if (top) g->DrawImage(top, 0, 0);
    // The picture's idle look in its hollow; the button draws its hover and pressed looks over it.
    if (Image* picture = ServicesImage("IMAGE_DLG_INSTANTREPLAY"))
        g->DrawImageCell(picture, M(10), M(10), 0, 0);
    int y = M(-2) + TopHeight();
    for (int id : kTextButtons) {
        if (!IsButtonShown(id)) continue;
        if (segment) g->DrawImage(segment, 0, y);
        y += M(-2) + SegmentHeight();
    }
    // The shot number is left to PaintOverlay, so that it is drawn over the panel.
    if (browseAll) RequestOverlay(1);
}

void ReplayDialog::PaintOverlay(Graphics* g) {
    if (!browseAll) return;
    Font* font = ServicesFont("FONT_OVERLOAD12OUTLINE");
    if (!font) return;
    const std::string text = std::to_string(shotIndex + 1);
    g->SetFont(font);
    g->SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xFFFFFF)), 255));
    // Unlike Paint, which draws from the panel's own corner, this adds mX and mY. Half the text's
    // width is taken off to centre the number.
    g->DrawText(text, mX + M(34) - font->MeasureText(text) / 2, mY + M(156));
}

void ReplayDialog::OnMouseDown(int, int, int) {}

// The release that follows brings no click count, so the one from the press is kept for it.
void ReplayDialog::OnButtonPressClicks(int id, int clicks) {
    pressClicks = clicks;
    OnButtonPress(id);
}

void ReplayDialog::OnButtonPress(int id) {
    if (id == kPrev) {
        // With slowHeld set, FollowSlowMotionButton ends this slow motion at the first tick
        // without the left button held over the board.
        slowHeld = true;
        board->SetSlowMotion(true, 250);
    }
}

void ReplayDialog::OnButtonRelease(int id) {
    OnButtonRelease(id, pressClicks);
}

void ReplayDialog::OnButtonRelease(int id, int clicks) {
    if (IsSliding()) return;
    const int count = int(board->replayRing.size());
    switch (id) {
        case kReplay:
            // A negative count is the right mouse button: it turns browsing on or off, and the
            // panel is placed again because its height changes with Next and Prev.
            if (clicks < 0) {
                SetBrowseMode(fileView, !browseAll, false);
                board->PlaceReplayDialog();
            } else {
                board->PlayReplay(shotIndex, false);
            }
            break;
        case kNext:
        case kPrev:
            // Steps around the ring: with 5 shots, Next from 4 goes to 0 and Prev from 0 goes to
            // 4.
            shotIndex += id == kNext ? 1 : -1;
            if (shotIndex < 0) shotIndex = count - 1;
            if (shotIndex >= count) shotIndex = 0;
            Invalidate();
            break;
        case kSave:
            board->OpenReplayFileDialog(true, shotIndex, browseAll);
            break;
        case kDone:
            // In the file view Done leads back to the file dialog; otherwise it ends the replay
            // and enables the board's replay button again.
            if (board->replayFileView) {
                board->OpenReplayFileDialog(false, -1, false);
            } else {
                board->EndReplay();
                board->aimAreaHover = false;
                if (board->replayButton) board->replayButton->SetDisabledState(false);
            }
            break;
        default:
            break;
    }
}

}  // namespace Tovi
