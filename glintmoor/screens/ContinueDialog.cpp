/*
 * Adds two side-by-side choices, continue or start over, to a dialog whose own single button
 * serves as Cancel. The dialog creates and deletes both buttons, and attaches and detaches them
 * along with itself. WidthForChoices and SetBounds share the same width arithmetic, so a change to
 * one needs the other. Releases are reported to the host, which decides what follows.
 */
#include "glintmoor/screens/ContinueDialog.h"

#include <algorithm>

#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/screens/ContinueDialogHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

ContinueDialog::ContinueDialog(ContinueDialogHost& host, const std::string& text)
    : GlintDialog(kDialogId, true, "Continue Game?", text, "Cancel", 3), mHost(host) {
    mLinesAlign = -1;
    mHangingConnector = true;
    mContinueButton = CreateGlintButton(kContinueButton, this, "Continue");
    // The label depends on the game mode, but the id and the answer sent to the host stay the
    // same.
    mRestartButton =
        CreateGlintButton(kRestartButton, this, host.GameMode() == kAdventureMode ? "Restart Level" : "New Game");
}

ContinueDialog::~ContinueDialog() {
    for (GlintButton* button : {mContinueButton, mRestartButton}) {
        // A button that still has a parent is taken out of it first, so the parent keeps no
        // pointer to a deleted widget.
        if (button && button->mParent) button->mParent->DetachChild(button);
        delete button;
    }
}

// The extra height makes room for the row of choices above Cancel.
int ContinueDialog::HeightForWidth(int width) {
    return GlintDialog::HeightForWidth(width) + 40;
}

// Inverse of the split in SetBounds: the wider label sets the size of both halves. With a half of
// 100 and insets, margins and gap totalling 85, the result is 285, and SetBounds gets back (285 -
// 85) / 2 = 100.
int ContinueDialog::WidthForChoices() {
    int half = 0;
    for (GlintButton* choice : {mContinueButton, mRestartButton}) {
        Font* font = choice->GetLabelFont();
        // The letters' outline and shadow reach a little past the measured text.
        if (font) half = std::max(half, font->MeasureText(choice->mLabel) + choice->mHeight + M(4));
    }
    return 2 * half + mTextInsets.mLeft + mTextInsets.mRight + mBoxInsets.mLeft + mBoxInsets.mRight +
           2 * mButtonSideMargin + mButtonGap;
}

void ContinueDialog::SetBounds(int x, int y, int width, int height) {
    // The base class has to lay out its button first, because the row below is placed from that
    // button's position.
    GlintDialog::SetBounds(x, y, width, height);
    if (!mYesButton) return;
    // The two choices sit side by side right above the full-width Cancel.
    const int half = (width - mTextInsets.mLeft - mTextInsets.mRight - mBoxInsets.mLeft - mBoxInsets.mRight -
                      2 * mButtonSideMargin - mButtonGap) /
                     2;
    Image* image = mContinueButton->mFaceImage;
    // One row is a third of the face image's height, so an image 105 high gives 35; without an
    // image the dialog's button height is used.
    const int rowHeight = image ? image->GetHeight() / 3 : mButtonHeight;
    const int top = mYesButton->mY - rowHeight - M(0);
    mContinueButton->SetBounds(x + mButtonSideMargin + mTextInsets.mLeft + mBoxInsets.mLeft, top, half,
                               rowHeight);
    mRestartButton->SetBounds(mYesButton->mX + half + mButtonGap, top, half, rowHeight);
}

void ContinueDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    AttachDialogControls(this, manager, {mContinueButton, mRestartButton}, false);
}

void ContinueDialog::OnDetachedFromManager(WidgetManager* manager) {
    GlintDialog::OnDetachedFromManager(manager);
    DetachDialogControls(manager, {mContinueButton, mRestartButton});
}

void ContinueDialog::OnButtonRelease(int buttonId) {
    switch (buttonId) {
        case kContinueButton:
            mHost.ContinueChosen(true);
            break;
        case kRestartButton:
            mHost.ContinueChosen(false);
            break;
        // The base dialog's Yes button carries the "Cancel" label here, so its release means
        // cancelling.
        case kYesButton:
            mHost.ContinueCancelled();
            break;
        default:
            break;
    }
}

}  // namespace Tovi
