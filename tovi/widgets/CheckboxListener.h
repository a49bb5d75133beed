#pragma once

namespace Tovi {

// How a checkbox reports a click that toggled it.
class CheckboxListener {
public:
    virtual void OnCheckChanged(int id, bool checked) { (void)id, (void)checked; }

    virtual ~CheckboxListener() = default;
};

}  // namespace Tovi
