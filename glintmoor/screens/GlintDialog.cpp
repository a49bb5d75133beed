/*
 * Runs a dialog that slides in to its place, may hang from a chain, and leaves over the top of the
 * screen. It has to be positioned before SlideIn, which takes the present mY as its target. From
 * then on Tick moves it through StepSlide until mSlideTarget is kNoSlide again, and the end of a
 * slide-out detaches the dialog and deletes it if asked. Enter, Space and Escape are turned into
 * releases of its buttons, so keys and clicks end in the same handler.
 */
#include "glintmoor/screens/GlintDialog.h"

#include <algorithm>
#include <cstdlib>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/DialogSlide.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/WidgetFlags.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/platform/WindowMessages.h"

namespace Tovi {

namespace {

// The bottom of the 800 x 600 screen, where a rising dialog starts.
constexpr int kScreenBottom = 600;
// The drop of a two-stage slide-in stops this far above the target first.
constexpr int kTwoStageLift = 50;

Color RgbNumber(int rgb) {
    return Color::ColorFromRGBAndAlpha(uint32_t(rgb), 255);
}

}  // namespace

GlintDialog::GlintDialog(int id, bool modal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode)
    : Dialog(SkinImage("IMAGE_DLG_DIALOGBOX"), SkinImage("IMAGE_DLG_BUTTON3"), id, modal, header, lines,
             footer, buttonMode) {
    // Paint also draws the chain, which reaches outside the dialog's bounds and would be cut off
    // with clipping on.
    mClips = false;
    mTextInsets = Insets{M(35), M(20), M(35), M(26)};
    SetTitleFont(SkinFont("FONT_OVERLOAD24GRAD1"));
    SetBodyFont(SkinFont("FONT_PLAINOUTLINE"));
    if (Image* buttons = SkinImage("IMAGE_DLG_BUTTON3")) mButtonHeight = buttons->GetHeight() / 3;
    // The base constructor has already made its own buttons for the button mode. Each is exchanged
    // for a skinned one, and a mode without a button leaves a null that is passed over.
    ReplaceButton(mYesButton);
    ReplaceButton(mNoButton);
    SetColorAt(3, RgbNumber(M(16777215)));
    SetColorAt(4, RgbNumber(M(16777215)));
    SetColorAt(1, RgbNumber(M(16777215)));
    SetColorAt(0, RgbNumber(M(6551551)));
    mHeaderGap = M(32);
    mSegmentSpacing = M(35);
}

GlintDialog::~GlintDialog() = default;

// Takes the pointer by reference so that the dialog's own member is changed. The id, label and
// bounds are copied before the old button is deleted. Nothing is detached here, so it belongs
// before the dialog joins a manager.
void GlintDialog::ReplaceButton(DialogButton*& button) {
    if (!button) return;
    GlintButton* replacement = CreateGlintButton(button->mId, this, button->mLabel, nullptr);
    replacement->SetBoundsRect(button->GetBounds());
    delete button;
    button = replacement;
}

void GlintDialog::SlideIn(int direction) {
    mSlideDirection = direction;
    mSlideTarget = mY;
    // Starts just out of sight: a dialog 300 high coming from above begins at -300, a rising one
    // at 600.
    const int startY = direction > 0 ? -mHeight : kScreenBottom;
    mRestingY = startY;
    mOvershoot = M(0);
    if (direction > 0 && M(0) != 0) {
        mSegmentSpacing = M(20);
        mQueuedTarget = mSlideTarget;
        mSlideTarget -= kTwoStageLift;
    } else if (direction <= 0) {
        mQueuedTarget = kNoSlide;
    }
    mSlidingOut = false;
    mDeleteWhenOut = false;
    mSideSlideStep = 0;
    SetBounds(mX, startY, mWidth, mHeight);
    // Gives back the mouse and focus flags that SlideOut takes away, so a dialog that was sent off
    // can be shown again.
    mFlagsRemove = 0;
    mMouseVisible = true;
}

void GlintDialog::SlideOut(bool deleteWhenOut) {
    mSlideTarget = -mHeight;
    mSlideDirection = -1;
    mSlidingOut = true;
    mDeleteWhenOut = deleteWhenOut;
    // The lines below and the whole slide still use the dialog, so this call has to leave it alive
    // and attached; StepSlide does the detaching and deleting at the end.
    if (gToviApp) gToviApp->KillDialogEx(mId, false, false);
    // The keys go back to what had them before, if it lent them.
    if (mManager) mManager->ReturnFocus(this);
    // From here the leaving dialog takes no clicks or focus, so it is not answered again on its
    // way out.
    mFlagsRemove |= WIDGET_MOUSE | WIDGET_FOCUS;
    mMouseVisible = false;
}

void GlintDialog::FinishSlide() {
    // Only the position jumps. mSlideTarget stays set, and what follows an arrival is left to
    // StepSlide on a later Tick.
    if (IsSliding()) SetBounds(mX, mSlideTarget, mWidth, mHeight);
}

int GlintDialog::ContentLeft() {
    // Includes mX, as ContentTop includes mY, so the results are in the coordinates of the
    // dialog's parent, where its separate controls are attached too. They have to be asked for
    // again after the dialog moves.
    return mX + mBoxInsets.mLeft + mTextInsets.mLeft - M(0);
}

int GlintDialog::ContentRight() {
    // The left insets on both sides: the insets are symmetric.
    return mX + mWidth - mTextInsets.mLeft - mBoxInsets.mLeft;
}

int GlintDialog::ContentTop() {
    const int headerHeight = mHeaderFont ? mHeaderFont->GetHeight() : 0;
    return mY + mBoxInsets.mTop + mTextInsets.mTop + mHeaderGap + headerHeight - M(12);
}

int GlintDialog::ContentWidth() {
    // Equals ContentRight minus ContentLeft only while the left and right insets are the same.
    return mWidth - mTextInsets.mLeft - mTextInsets.mRight - mBoxInsets.mLeft - mBoxInsets.mRight + M(0);
}

void GlintDialog::Tick() {
    Dialog::Tick();
    if (mHangingConnector && M(0) != 0) SpringChain();
    if (mSlideTarget != kNoSlide) StepSlide();
}

void GlintDialog::SpringChain() {
    const int rest = 35;
    if (mQueuedTarget == kNoSlide) {
        if (IsSliding()) {
            if (mSegmentSpacing < rest)
                mSegmentSpacing = std::min(mSegmentSpacing + 3, rest);
            else if (mSegmentSpacing > rest)
                mSegmentSpacing = std::max(mSegmentSpacing - 3, rest);
        } else if (mY == mRestingY) {
            const int target = M(35);
            if (mSegmentSpacing < target)
                ++mSegmentSpacing;
            else if (mSegmentSpacing > target)
                --mSegmentSpacing;
        } else {
            const int divisor = std::max(1, int(M(5)));
            // The chain gives by a share of the distance moved since mRestingY. With a divisor of
            // 5 and limits of 3, a move of 10 changes the spacing by 2, and one of 40 by 3 instead
            // of 8.
            mSegmentSpacing += std::clamp((mY - mRestingY) / divisor, int(M(-3)), int(M(3)));
            mRestingY = mY;
        }
    }
    mSegmentSpacing = std::clamp(mSegmentSpacing, int(M(20)), int(M(40)));
}

void GlintDialog::StepSlide() {
    // A dialog that leaves with the screen under it drifts sideways as well.
    if (mSideSlideStep != 0) mX += mSideSlideStep;
    const DialogSlide::Step step = DialogSlide::Advance(mY, mSlideTarget, mSlideDirection, mOvershoot,
                                                        mSlidingOut && mFixedSpeedSlideOut);
    if (step.arrived) {
        // Reaching the end with an overshoot set is not yet the arrival: the direction turns
        // upwards, the overshoot is used up, and the slide goes on to the same target.
        if (mSlideDirection >= 0 && mOvershoot > 0) {
            mSlideDirection = -1;
            mOvershoot = 0;
        } else {
            mSlideTarget = kNoSlide;
        }
    }
    SetBounds(mX, step.y, mWidth, mHeight);
    if (mSlideTarget != kNoSlide) return;

    // Without this SpringChain would take the whole distance of the slide for a sudden move.
    mRestingY = mY;
    // A queued target makes this arrival the start of a second leg. It is cleared as it is taken,
    // so the next arrival ends the slide.
    if (mQueuedTarget != kNoSlide) {
        mSlideTarget = mQueuedTarget;
        mQueuedTarget = kNoSlide;
    } else if (mSlidingOut) {
        if (mParent) mParent->DetachChild(this);
        // Tick is still running on this object, so the deletion is handed to the application, and
        // nothing after this line may use the dialog.
        if (mDeleteWhenOut && gToviApp) gToviApp->SafeDeleteWidget(this);
    }
}

void GlintDialog::Paint(Graphics* g) {
    Dialog::Paint(g);
    if (!mHangingConnector) return;
    // Over the board the chain passes behind the character's figure.
    GameServices* services = GetGameServices();
    Board::PaintDialogChain(g, GetBounds(), mSegmentSpacing, services ? services->GetBoard() : nullptr);
}

Rect GlintDialog::ChainBounds() {
    if (!mHangingConnector) return Rect();
    Rect area = DialogSlide::ChainArea(mWidth, mY, mSegmentSpacing, SkinImage("IMAGE_DLG_CONNECTOR"),
                                       SkinImage("IMAGE_DLG_SEGMENT"));
    if (area.mWidth <= 0) return Rect();
    // ChainArea answers relative to the dialog's corner, so the area is moved into the parent's
    // coordinates.
    area.mX += mX;
    area.mY += mY;
    return area;
}

void GlintDialog::OnMouseDown(int x, int y, int clicks) {
    // Presses during a slide are dropped, as StepSlide is setting the bounds on each tick.
    if (!IsSliding()) Dialog::OnMouseDown(x, y, clicks);
}

bool GlintDialog::FieldTakesKey(int key) {
    // False tells the text field to leave the key alone: Escape has gone to the dialog as its
    // answer.
    if (key != int(Platform::VKey::Escape)) return true;
    OnKeyPress(key);
    return false;
}

bool GlintDialog::IsCard() const {
    return mAnswersEnter && mYesButton && !mNoButton;
}

bool GlintDialog::AnswerAsCard(char ch) {
    if ((ch != '\r' && ch != ' ') || !IsCard()) return false;
    // Not while it slides in: the Enter that opened it, held on, does not answer it unread.
    if (!IsSliding()) OnButtonRelease(mYesButton->mId);
    // True even when the slide held the answer back, so that the character is used up and does not
    // go on to Dialog::OnChar.
    return true;
}

void GlintDialog::OnChar(char ch) {
    if (!AnswerAsCard(ch)) Dialog::OnChar(ch);
}

void GlintDialog::OnKeyPress(int key) {
    // A card answers these keys with the characters they type.
    const bool enter = key == int(Platform::VKey::Return) || key == int(Platform::VKey::Space);
    if (enter && IsCard()) return;
    if (key == int(Platform::VKey::Escape)) {
        // Escape means the no button where there is one, otherwise the yes button. Each release is
        // followed by a return, since the answer may close the dialog.
        if (mNoButton) {
            OnButtonRelease(mNoButton->mId);
            return;
        }
        if (mYesButton) {
            OnButtonRelease(mYesButton->mId);
            return;
        }
    }
    Widget::OnKeyPress(key);
}

}  // namespace Tovi
