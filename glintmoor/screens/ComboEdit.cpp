/*
 * Passes the field's input on to the owning combo box where the field does not handle it itself:
 * clicks while read-only, Up and Down in both modes.
 */
#include "glintmoor/screens/ComboEdit.h"

#include "glintmoor/screens/Combobox.h"
#include "tovi/platform/WindowMessages.h"

namespace Tovi {

ComboEdit::ComboEdit(int id, EditListener* listener, Combobox* owner)
    : EditWidget(id, listener), mOwner(owner) {}

ComboEdit::~ComboEdit() = default;

void ComboEdit::OnMouseDown(int x, int y, int clicks) {
    if (mEditable)
        EditWidget::OnMouseDown(x, y, clicks);
    else
        mOwner->OnButtonPress(0);
}

void ComboEdit::OnKeyPress(int key) {
    if (key == int(Platform::VKey::Up) || key == int(Platform::VKey::Down))
        mOwner->OnKeyPress(key);
    else
        EditWidget::OnKeyPress(key);
}

// Refusing focus while read-only leaves the keyboard to the combo box, which accepts it.
bool ComboEdit::AcceptsFocus() {
    return mEditable;
}

}  // namespace Tovi
