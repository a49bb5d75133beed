/*
 * Shows lines of text in a scrolling list inside a dialog and records the number belonging to the
 * line that is double-clicked. The list is the dialog's child, but the scroll bar hangs from the
 * widget manager, so the attach, detach, stacking and bounds handlers each have to move the bar
 * along with the dialog. mUpdateCounts grows in step with the list's lines, which lets a clicked
 * line's index serve both.
 */
#include "tovi/widgets/MarkerListDialog.h"

#include <algorithm>

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/Font.h"
#include "tovi/widgets/ClickCode.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {
constexpr int kScrollBarWidth = 16;
}  // namespace

MarkerListDialog::MarkerListDialog(ImageRegistry* registry, int id,
                                   const std::vector<std::pair<std::string, int32_t>>& lines)
    : Dialog(nullptr, nullptr, id, true, "Marker List", "", sCancelLabel, 3),
      mListFont(ControlFont::Make(registry, ControlFont::kFace, 12, ControlFont::ANSI_CHARSET, false, false,
                                  false)) {
    // The choice is read from the dialog; the application hears of no button.
    mDialogListener = nullptr;
    mList = TOVI_NEW ListWidget(kListId, mListFont.get(), this);
    mScrollBar = TOVI_NEW ScrollbarWidget(kListId + 1, mList);
    mList->mScrollBar = mScrollBar;
    for (const auto& [text, updateCount] : lines) {
        mList->AppendLine(text, false);
        mUpdateCounts.push_back(updateCount);
    }
    AttachChild(mList);
}

MarkerListDialog::~MarkerListDialog() {
    // The bar's parent is the manager while the dialog is shown and may be null after detaching,
    // so it is asked for here. Both widgets leave their parents before they are deleted.
    if (mScrollBar->mParent) mScrollBar->mParent->DetachChild(mScrollBar);
    DetachChild(mList);
    delete mScrollBar;
    delete mList;
}

int MarkerListDialog::HeightForRows(int width, int rows) {
    const int lineHeight = mListFont ? mListFont->GetHeight() : 0;
    return Dialog::HeightForWidth(width) + mHeaderGap + rows * lineHeight + 8;
}

void MarkerListDialog::SetBounds(int x, int y, int width, int height) {
    Dialog::SetBounds(x, y, width, height);
    const int left = mBoxInsets.mLeft + mTextInsets.mLeft;
    const int inner = width - left - mTextInsets.mRight - mBoxInsets.mRight;
    const int top = BelowHeaderTop();
    const int buttonTop = height - mTextInsets.mBottom - mBoxInsets.mBottom - mButtonHeight;
    // A dialog too low for its title and button gives a list of height 0, not a negative one.
    const int listHeight = std::max(buttonTop - mHeaderGap - top, 0);
    mList->SetBounds(left, top, std::max(inner - kScrollBarWidth, 0), listHeight);
    // The scroll bar is the manager's own widget, placed on the screen.
    mScrollBar->SetBoundsWithButtons(x + left + mList->mWidth, y + top, kScrollBarWidth, listHeight);
}

void MarkerListDialog::OnAttachedToManager(WidgetManager* manager) {
    Dialog::OnAttachedToManager(manager);
    manager->AttachChild(mScrollBar);
    manager->PlaceInFrontOf(mScrollBar, this);
}

void MarkerListDialog::OnDetachedFromManager(WidgetManager* manager) {
    Dialog::OnDetachedFromManager(manager);
    manager->DetachChild(mScrollBar);
}

void MarkerListDialog::OnZOrderChanged() {
    Dialog::OnZOrderChanged();
    // The bar is restacked only while it is the manager's child, which it becomes in
    // OnAttachedToManager.
    if (mManager && mScrollBar->mParent == mManager) mManager->PlaceInFrontOf(mScrollBar, this);
}

void MarkerListDialog::OnLineClicked(int, int line, int clicks) {
    if (line < 0 || size_t(line) >= mUpdateCounts.size()) return;
    mList->SelectLine(line);
    // A single click only selects the line; mChosen and the result stay as they were.
    if (clicks != kClickLeftDouble) return;
    mChosen = mUpdateCounts[size_t(line)];
    mResult = kYesButton;
}

}  // namespace Tovi
