/*
 * Adapts a text field to its dialog: typed characters and keys go to the base class first, then
 * the owner reselects its list line. Gaining focus selects the text and sets a flag that the next
 * tick clears; a press before then is withheld, along with its drags and release.
 */
#include "glintmoor/screens/MyReplayEdit.h"

#include "glintmoor/screens/ReplayFileDialog.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/ListWidget.h"

namespace Tovi {

MyReplayEdit::MyReplayEdit(ReplayFileDialog* dialog) : EditWidget(0, dialog), owner(dialog) {}

void MyReplayEdit::Tick() {
    EditWidget::Tick();
    justFocused = false;
}

void MyReplayEdit::OnFocusGained() {
    EditWidget::OnFocusGained();
    mCaret = int(mText.size());
    mAnchor = 0;
    justFocused = true;
}

void MyReplayEdit::OnFocusLost() {
    EditWidget::OnFocusLost();
    swallowMouse = false;
}

void MyReplayEdit::OnChar(char ch) {
    EditWidget::OnChar(ch);
    owner->SelectMatchingLine(false);
}

void MyReplayEdit::OnKeyPress(int key) {
    // Escape leaves the dialog as its Cancel does.
    if (key == int(Platform::VKey::Escape)) {
        owner->OnButtonRelease(Dialog::kNoButton);
        return;
    }
    EditWidget::OnKeyPress(key);
    owner->SelectMatchingLine(false);
}

void MyReplayEdit::OnMouseDown(int x, int y, int clicks) {
    // This relies on focus arriving before the press: justFocused is then still set, so the base
    // class doesn't see the click and can't move the caret.
    if (justFocused) {
        swallowMouse = true;
        return;
    }
    EditWidget::OnMouseDown(x, y, clicks);
}

void MyReplayEdit::OnMouseUp(int x, int y, int clicks) {
    if (swallowMouse) {
        swallowMouse = false;
        return;
    }
    EditWidget::OnMouseUp(x, y, clicks);
}

void MyReplayEdit::OnMouseDrag(int x, int y) {
    if (!swallowMouse) EditWidget::OnMouseDrag(x, y);
}

void MyReplayEdit::OnMouseWheel(int notches) {
    if (owner->mList) owner->mList->OnMouseWheel(notches);
}

}  // namespace Tovi
