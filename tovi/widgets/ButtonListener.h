#pragma once

namespace Tovi {

// How a button reports to its owner; every operation gets the button's id.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual void OnButtonPressClicks(int id, int clicks) = 0;
    virtual void OnButtonPress(int id) = 0;
    virtual void OnButtonRelease(int id) = 0;
    virtual void OnButtonHeld(int id) = 0;
    virtual void OnButtonEnter(int id) = 0;
    virtual void OnButtonLeave(int id) = 0;
    virtual void OnButtonHover(int id) = 0;
};

} // namespace Tovi
