#pragma once

#include "tovi/widgets/EditWidget.h"

namespace Tovi {

class ListWidget;

// A name field beside a list of names (a file dialog's): its mouse wheel scrolls the list, as the
// wheel goes to the field that has the keys.
class ListWheelEdit : public EditWidget {
public:
    // The list is not owned.
    ListWheelEdit(int id, EditListener* listener, ListWidget* list);

    void OnMouseWheel(int notches) override;

private:
    ListWidget* mList;
};

}  // namespace Tovi
