#include "glintmoor/screens/ComboEdit.h"

#include "glintmoor/screens/Combobox.h"

namespace Tovi {

namespace {

constexpr int kUpKey = 38;
constexpr int kDownKey = 40;

}  // namespace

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
    if (key == kUpKey || key == kDownKey)
        mOwner->OnKeyPress(key);
    else
        EditWidget::OnKeyPress(key);
}

bool ComboEdit::AcceptsFocus() {
    return mEditable;
}

}  // namespace Tovi
