#pragma once

namespace Tovi {

class Widget;

// One pushed modal state: what to restore when the modal widget is popped.
// Detaching a widget clears the entries that name it.
struct ModalRecord {
    Widget* mModalWidget = nullptr;
    Widget* mPreviousModal = nullptr;
    Widget* mFocusWidget = nullptr;
    int mBelowModalFlagsAdd = 0;
    int mBelowModalFlagsRemove = 0;
};

}  // namespace Tovi
