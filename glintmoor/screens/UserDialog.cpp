#include "glintmoor/screens/UserDialog.h"

#include <algorithm>

#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/screens/AppDialogHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintFrame.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

UserDialog::UserDialog(AppDialogHost& host) : GlintDialog(kId, true, "WHO ARE YOU?", "", "", 2), mHost(host) {
    mHangingConnector = true;
    mCreateLine = M(0) != 0;
    mList = CreateGlintListWidget(0, this);
    mList->mJustify = 1;
    mFrame = TOVI_NEW GlintFrame();
    mScrollbar = TOVI_NEW ScrollbarWidget(0, mList);
    mRenameButton = CreateGlintButton(kRenameButton, this, "Rename");
    mDeleteButton = CreateGlintButton(kDeleteButton, this, "Delete");
    mCreateButton = CreateGlintButton(kCreateButton, this, M("Create New User"));
    mList->mScrollBar = mScrollbar;

    if (mCreateLine) mList->AppendLine(kCreateLine, false);
    PlayerInfo* current = mHost.CurrentPlayer();
    if (current) mList->SelectLine(mList->AppendLine(current->mName, false));
    for (const auto& [name, profile] : mHost.GetProfileMgr().Profiles()) {
        if (profile.get() == current) continue;
        mList->AppendLine(name, false);
    }

    for (Widget* control : std::initializer_list<Widget*>{mList, mScrollbar, mRenameButton, mDeleteButton,
                                                          mCreateButton, mFrame})
        AttachChild(control);
}

UserDialog::~UserDialog() {
    for (Widget* control : std::initializer_list<Widget*>{mList, mScrollbar, mRenameButton, mDeleteButton,
                                                          mCreateButton, mFrame}) {
        DetachChild(control);
        delete control;
    }
}

std::string UserDialog::GetSelectedName() {
    return mList->mSelected < 0 ? std::string() : mList->LineAt(mList->mSelected);
}

void UserDialog::RemoveSelectedName() {
    const int selected = mList->mSelected;
    mList->DeleteLine(selected);
    const int firstName = mCreateLine ? 1 : 0;
    mList->SelectLine(mList->LineCount() > firstName ? std::max(selected - 1, firstName) : -1);
    RefreshScrollbar();
}

void UserDialog::RenameSelected(const std::string& text) {
    const int selected = mList->mSelected;
    if (selected < 0 || (mCreateLine && selected == 0)) return;
    mList->ReplaceLine(selected, text);
}

void UserDialog::RefreshScrollbar() {
    if ((mScrollbar->ThumbLength() != 0) != mScrollbar->mVisible) SetBounds(mX, mY, mWidth, mHeight);
}

void UserDialog::SetBounds(int x, int y, int width, int height) {
    GlintDialog::SetBounds(x, y, width, height);
    // The buttons over OK and Cancel, in the dialog's coordinates.
    auto over = [&](GlintButton* button, DialogButton* below, int gap) {
        if (!below) return;
        button->SetBounds(below->mX - x, below->mY - y + gap - below->mHeight, below->mWidth, below->mHeight);
    };
    over(mRenameButton, mYesButton, M(-5));
    over(mDeleteButton, mNoButton, M(-5));
    mCreateButton->SetBounds(mRenameButton->mX, mRenameButton->mY + M(-5) - mRenameButton->mHeight,
                             mDeleteButton->mX + mDeleteButton->mWidth - mRenameButton->mX,
                             mRenameButton->mHeight);

    // The list's frame above them, as wide as the buttons' column and clear of it.
    const int top = ContentTop() - y;
    const int listHeight = std::min(int(M(155)), mCreateButton->mY + M(-4) - kFrameEdge - top);
    PlaceFramedList(mList, mScrollbar, mFrame, mCreateButton->mX + kFrameEdge, top,
                    mCreateButton->mWidth - 2 * kFrameEdge, listHeight);
}

int UserDialog::HeightForWidth(int width) {
    return GlintDialog::HeightForWidth(width) + M(255);
}

void UserDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    manager->GiveFocus(mList);
}

void UserDialog::OnButtonRelease(int id) {
    GlintDialog::OnButtonRelease(id);
    const std::string name = GetSelectedName();
    switch (id) {
        case kRenameButton:
            if (!name.empty()) mHost.ShowRenameUserDialog(name);
            break;
        case kDeleteButton:
            if (!name.empty()) mHost.ConfirmDeleteUser(name);
            break;
        case kCreateButton:
            mHost.ShowNewUserDialog();
            break;
        default:
            break;
    }
}

void UserDialog::OnLineClicked(int, int line, int clicks) {
    if (line != 0 || !mCreateLine) {
        mList->SelectLine(line);
        if (clicks == 2) mHost.UserDialogClosed(true);
        return;
    }
    PlayAppSound(SkinSound("SOUND_BUTTON1"));
    mHost.ShowNewUserDialog();
}

}  // namespace Tovi
