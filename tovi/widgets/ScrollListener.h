#pragma once

namespace Tovi {

// How a scroll bar reports that its position changed.
class ScrollListener {
public:
    virtual void OnScrollMoved(int id, double value) { (void)id, (void)value; }

    virtual ~ScrollListener() = default;
};

}  // namespace Tovi
