/*
 * Passes wheel notches from an edit field to the list it was given; a null list drops them.
 */
#include "glintmoor/screens/ListWheelEdit.h"

#include "tovi/widgets/ListWidget.h"

namespace Tovi {

ListWheelEdit::ListWheelEdit(int id, EditListener* listener, ListWidget* list)
    : EditWidget(id, listener), mList(list) {}

void ListWheelEdit::OnMouseWheel(int notches) {
    if (mList) mList->OnMouseWheel(notches);
}

}  // namespace Tovi
