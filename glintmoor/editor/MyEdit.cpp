#include "glintmoor/editor/MyEdit.h"

#include "glintmoor/editor/EditorWidget.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

constexpr int kKeyEscape = 0x1B;
constexpr int kKeyPrior = 0x21;
constexpr int kKeyNext = 0x22;
constexpr int kKeyUp = 0x26;
constexpr int kKeyDown = 0x28;

}  // namespace

MyEdit::MyEdit(int id, EditorWidget* owner) : EditWidget(id, owner), panel(owner) {}

bool MyEdit::AcceptsFocus() {
    return false;
}

void MyEdit::OnFocusGained() {
    EditWidget::OnFocusGained();
    typedSinceFocus = false;
    panel->owner->DiscardUndo();
    panel->FocusField(mId);
}

void MyEdit::OnKeyPress(int key) {
    LevelEditorWidget* editor = panel->owner;
    if (!typedSinceFocus) {
        typedSinceFocus = true;
        editor->TakeUndoSnapshot(false);
    }
    if (key == kKeyEscape) {
        if (mManager) mManager->GiveFocus(editor);
    } else if (key == kKeyPrior || key == kKeyNext) {
        editor->OnKeyPress(key);
    } else if (key == kKeyUp || key == kKeyDown) {
        panel->CycleChoice(mId, key == kKeyUp);
    } else {
        EditWidget::OnKeyPress(key);
    }
}

void MyEdit::OnChar(char ch) {
    const int c = static_cast<unsigned char>(ch);
    if (c == 3 || c == 22 || c == 24 || c >= 32) {
        EditWidget::OnChar(ch);
    } else if (c == 26) {
        panel->owner->Undo(false);
        panel->Reload(-1);
    } else {
        panel->owner->OnChar(ch);
    }
}

void MyEdit::OnMouseDown(int x, int y, int clicks) {
    panel->focusedField = mId;
    if (clicks < 0) {
        const bool withPreview = panel->owner->KeyHeld(0x11) || clicks == -2;
        panel->OpenChooser(mId, withPreview, 0, 0, -1);
        return;
    }
    if (mManager) mManager->GiveFocus(this);
    EditWidget::OnMouseDown(x, y, clicks);
}

void MyEdit::OnMouseUp(int x, int y, int clicks) {
    if (clicks > 0) EditWidget::OnMouseUp(x, y, clicks);
}

void MyEdit::OnMouseDrag(int x, int y) {
    if (mIsDown) EditWidget::OnMouseDrag(x, y);
}

}  // namespace Tovi
