#include "glintmoor/board/ReplayDialog.h"

#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/DialogSlide.h"
#include "glintmoor/playfield/GameServices.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"

namespace Tovi {

namespace {

constexpr int kTextButtons[] = {ReplayDialog::kNext, ReplayDialog::kPrev, ReplayDialog::kSave,
                                ReplayDialog::kDone};
const char* const kTextLabels[] = {"Next", "Prev", "Save", "Done"};

}  // namespace

ReplayDialog::ReplayDialog(Board* owner) : board(owner) {
    SetBrowseMode(false, false, true);
}

ReplayDialog::~ReplayDialog() = default;

void ReplayDialog::SetBrowseMode(bool fileViewOn, bool browseAllOn, bool resetIndex) {
    const int count = int(board->replayRing.size());
    fileView = fileViewOn;
    slowHeld = false;
    if (resetIndex || shotIndex < 0 || shotIndex >= count) shotIndex = -1;
    browseAll = browseAllOn;
    if (browseAll) {
        if (count < 2)
            browseAll = false;
        else if (shotIndex < 0 || shotIndex >= count)
            shotIndex = count - 1;
    }
    // A replay file picked in the file dialog is not offered for saving again as a whole; one
    // handed over on the command line is.
    saveShown = !(fileView && !board->replayFromCommandLine && !browseAll);
}

void ReplayDialog::FlashDoneButton() {
    // As the skinned buttons flash: lit for the first half of each period, from now on.
    doneFlashes = M(10) * kFlashPeriod - 1;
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

int ReplayDialog::HeightForWidth(int) const {
    int h = M(-2) + TopHeight();
    for (int id : kTextButtons)
        if (IsButtonShown(id)) h += M(-2) + SegmentHeight();
    if (browseAll) h += M(0);
    return h;
}

int ReplayDialog::ButtonAt(int x, int y) const {
    Image* picture = ServicesImage("IMAGE_DLG_INSTANTREPLAY");
    const int px = M(10), py = M(10);
    // The picture holds two looks, one above the other: only one cell shows.
    const int pw = picture ? picture->GetWidth() : 52, ph = picture ? picture->GetCellHeight() : 52;
    if (x >= px && x < px + pw && y >= py && y < py + ph) return kReplay;
    const int bx = M(10);
    int by = M(83);
    const int step = M(-2) + SegmentHeight();
    for (int id : kTextButtons) {
        if (!IsButtonShown(id)) continue;
        if (x >= bx && x < mWidth - bx && y >= by && y < by + SegmentHeight() + M(-2)) return id;
        by += step;
    }
    return kNone;
}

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

void ReplayDialog::SlideIn() {
    slidingOut = false;
    slideTarget = mY;
    MoveTo(mX, ButtonY());
}

void ReplayDialog::SlideOut() {
    slidingOut = true;
    slideTarget = ButtonY();
    pressedButton = kNone;
}

void ReplayDialog::StopSlide() {
    const bool leave = slidingOut;
    slideTarget = kNoSlide;
    slidingOut = false;
    if (leave && mParent) mParent->DetachChild(this);
}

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
    if (IsSliding()) StepSlide();
    if (doneFlashes > 0) --doneFlashes;
    if (mManager) FollowSlowMotionButton();
}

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

void ReplayDialog::Paint(Graphics* g) {
    Image* top = ServicesImage("IMAGE_DLG_REPLAYTOP");
    Image* segment = ServicesImage("IMAGE_DLG_REPLAYSEGMENT");
    if (top) g->DrawImage(top, 0, 0);
    if (Image* picture = ServicesImage("IMAGE_DLG_INSTANTREPLAY"))
        g->DrawImageCell(picture, M(10), M(10), 0, pressedButton == kReplay && picture->mRows > 1 ? 1 : 0);
    Font* font = ServicesFont("FONT_OVERLOAD12OUTLINE");
    int y = M(-2) + TopHeight();
    int by = M(83);
    for (size_t i = 0; i < 4; ++i) {
        const int id = kTextButtons[i];
        if (!IsButtonShown(id)) continue;
        if (segment) g->DrawImage(segment, 0, y);
        if (font) {
            const bool lit = pressedButton == id || (id == kDone && DoneLit());
            g->SetFont(font);
            g->SetColor(Color::ColorFromRGBAndAlpha(lit ? 0xffff80u : 0xffffffu, 255));
            const std::string label = kTextLabels[i];
            g->DrawText(label, (mWidth - font->MeasureText(label)) / 2, by + font->GetAscent() + 2);
        }
        y += M(-2) + SegmentHeight();
        by += M(-2) + SegmentHeight();
    }
    if (browseAll) RequestOverlay(1);
}

void ReplayDialog::PaintOverlay(Graphics* g) {
    if (!browseAll) return;
    Font* font = ServicesFont("FONT_OVERLOAD12OUTLINE");
    if (!font) return;
    const std::string text = std::to_string(shotIndex + 1);
    g->SetFont(font);
    g->SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xFFFFFF)), 255));
    g->DrawText(text, mX + M(34) - font->MeasureText(text) / 2, mY + M(156));
}

void ReplayDialog::OnMouseDown(int x, int y, int) {
    if (IsSliding()) return;
    pressedButton = ButtonAt(x, y);
    if (pressedButton != kNone) OnButtonPress(pressedButton);
}

void ReplayDialog::OnMouseUp(int x, int y, int clicks) {
    const int pressed = pressedButton;
    pressedButton = kNone;
    if (pressed != kNone && ButtonAt(x, y) == pressed) OnButtonRelease(pressed, clicks);
}

void ReplayDialog::OnButtonPress(int id) {
    if (id == kPrev) {
        slowHeld = true;
        board->SetSlowMotion(true, 250);
    }
}

void ReplayDialog::OnButtonRelease(int id, int clicks) {
    const int count = int(board->replayRing.size());
    switch (id) {
        case kReplay:
            if (clicks < 0) {
                SetBrowseMode(fileView, !browseAll, false);
                board->PlaceReplayDialog();
            } else {
                board->PlayReplay(shotIndex, false);
            }
            break;
        case kNext:
        case kPrev:
            shotIndex += id == kNext ? 1 : -1;
            if (shotIndex < 0) shotIndex = count - 1;
            if (shotIndex >= count) shotIndex = 0;
            break;
        case kSave:
            board->OpenReplayFileDialog(true, shotIndex, browseAll);
            break;
        case kDone:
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
