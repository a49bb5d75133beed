#pragma once

namespace Tovi {

// How a button reports to its owner; every operation gets the button's id.
// Click codes: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
class ButtonListener {
public:
    // A mouse button went down on the button; by default passes the id on to OnButtonPress.
    virtual void OnButtonPressClicks(int id, int clicks) {
        (void)clicks;
        OnButtonPress(id);
    }
    virtual void OnButtonPress(int id) { (void)id; }
    // Released while the mouse was still over the button and the application active.
    virtual void OnButtonRelease(int id) { (void)id; }
    // Once per update while held on the button with the mouse over it.
    virtual void OnButtonHeld(int id) { (void)id; }
    virtual void OnButtonEnter(int id) { (void)id; }
    virtual void OnButtonLeave(int id) { (void)id; }
    // The mouse moved over the button; x, y in the button's coordinates.
    virtual void OnButtonHover(int id, int x, int y) { (void)id, (void)x, (void)y; }

    virtual ~ButtonListener() = default;
};

}  // namespace Tovi
