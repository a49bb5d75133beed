#pragma once

namespace Tovi {

class Widget;

// One pushed modal state: what to restore when the modal widget is popped (the keys go back
// through the manager's loans, as for every widget that takes them for a while).
// Detaching a widget clears the entries that name it.
struct ModalRecord {
    Widget* mModalWidget = nullptr;
    Widget* mPreviousModal = nullptr;
    int mBelowModalFlagsAdd = 0;
    int mBelowModalFlagsRemove = 0;
};

}  // namespace Tovi
