#pragma once

#include "tovi/widgets/EditWidget.h"

namespace Tovi {

class Combobox;

// The text field of a combo box: read-only, a click opens the combo box's list; Up and Down
// step through the lines in either mode.
class ComboEdit : public EditWidget {
public:
    ComboEdit(int id, EditListener* listener, Combobox* owner);
    ~ComboEdit() override;

    void OnMouseDown(int x, int y, int clicks) override;
    void OnKeyPress(int key) override;
    bool AcceptsFocus() override;

    bool mEditable = true;
    Combobox* mOwner;
};

}  // namespace Tovi
