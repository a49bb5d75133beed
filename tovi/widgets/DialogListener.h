#pragma once

namespace Tovi {

// How a dialog reports its two standard buttons (ids 1000 and 1001).
class DialogListener {
public:
    virtual void OnDialogButtonPress(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }
    // The dialog has stored the button id as its result first.
    virtual void OnDialogButtonRelease(int dialogId, int buttonId) { (void)dialogId, (void)buttonId; }

    virtual ~DialogListener() = default;
};

}  // namespace Tovi
