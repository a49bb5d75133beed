/*
 * Remembers one picker slot: Enter holds it with no time limit, Leave starts the countdown, and
 * the tenth Tick after that clears it to -1.
 */
#include "glintmoor/screens/PickerHighlight.h"

#include "glintmoor/screens/ScreenPaint.h"

namespace Tovi {

void PickerHighlight::Enter(int id) {
    if (id < 0 || id >= kPickerSlots) return;
    mSlot = id;
    mTimeout = 0;
}

void PickerHighlight::Leave(int id) {
    if (id < 0 || id >= kPickerSlots) return;
    mSlot = id;
    mTimeout = kLinger;
}

bool PickerHighlight::Tick() {
    if (mTimeout == 0 || --mTimeout != 0) return false;
    mSlot = -1;
    return true;
}

}  // namespace Tovi
