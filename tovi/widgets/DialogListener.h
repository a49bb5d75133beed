#pragma once

namespace Tovi {

// How a dialog reports its buttons: the dialog's id and the button's id.
class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void OnDialogButtonPress(int dialogId, int buttonId) = 0;
    virtual void OnDialogButtonRelease(int dialogId, int buttonId) = 0;
};

} // namespace Tovi
