/*
 * Routes a panel field's input between the text box, its panel and the level editor. Gaining focus
 * discards the old undo, and the first key press after that takes a new snapshot, which then
 * covers all typing until focus is next gained. Text and clipboard characters stay in the field.
 */
#include "glintmoor/editor/MyEdit.h"

#include "glintmoor/editor/EditorKeys.h"
#include "glintmoor/editor/EditorWidget.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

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
        // Taken before the key is handled, so the snapshot holds the state before the edit.
        editor->TakeUndoSnapshot(false);
    }
    if (key == EditorKeys::kEscape) {
        if (mManager) mManager->GiveFocus(editor);
    } else if (key == EditorKeys::kPrior || key == EditorKeys::kNext) {
        editor->OnKeyPress(key);
    } else if (key == EditorKeys::kUp || key == EditorKeys::kDown) {
        panel->CycleChoice(mId, key == EditorKeys::kUp);
    } else {
        EditWidget::OnKeyPress(key);
    }
}

void MyEdit::OnChar(char ch) {
    // Without the unsigned cast, a byte such as 0xE9 would be negative where char is signed and
    // fail the c >= 32 test.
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
    // A negative count opens the chooser and returns before the focus moves; OnMouseUp likewise
    // ignores counts that are not positive.
    if (clicks < 0) {
        const bool withPreview = panel->owner->KeyHeld(EditorKeys::kCtrl) || clicks == -2;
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
