#pragma once
#include <cstdint>

#include "tovi/platform/WindowMessages.h"

namespace Tovi {

// Stands in front of the window procedure while the program runs as the
// screen saver: the first real input of the user ends the program. Three
// changes of the mouse position are let pass (a mouse settles after the saver
// starts); the fourth, a key or button press, a close or losing the focus
// ends it. No password is asked: locking the session is the desktop's job.
class ScreenSaverFilter {
public:
    enum class Action {
        Pass,     // not handled: the message takes its normal course
        Swallow,  // handled: the window procedure returns 0 at once
        Close,    // not handled, and a close is to be posted to the window
    };

    Action Filter(const Platform::DeferredMessage& msg, uint32_t mainWindow, uint32_t now);
    // The monitor was powered down or up: for one second only key and button
    // presses end the saver.
    void NoteMonitorPower(uint32_t now);
    bool Closing() const { return mClosing; }
    int MoveCount() const { return mMoveCount; }

private:
    Action EndCheck(const Platform::DeferredMessage& msg, uint32_t mainWindow, uint32_t now);

    bool mSetUp = false;
    bool mClosing = false;
    int mRememberedX = 0, mRememberedY = 0;
    int mMoveCount = 0;
    bool mMonitorPowerSeen = false;
    uint32_t mMonitorPowerTime = 0;
};

}  // namespace Tovi
