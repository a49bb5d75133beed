#pragma once

namespace Tovi {

// The picture slot that a picker's info panel describes: the one under the pointer, kept for a
// few ticks after the pointer leaves it.
class PickerHighlight {
public:
    static constexpr int kLinger = 10;

    // Slot ids outside 0 to 4 are not slots and change nothing.
    void Enter(int id);
    void Leave(int id);
    // Counts the linger down; true on the tick the highlight ends.
    bool Tick();

    int mSlot = -1;
    int mTimeout = 0;
};

}  // namespace Tovi
