#pragma once
#include <cstdint>

struct _XDisplay;

namespace Tovi::Platform {

// A sleep that ends as soon as the window system has input for the program,
// so a loop can sleep longer than one update while its screen is still and
// still answer a key or the mouse at once. It watches the X11 connection of
// the window; under a headless video driver there is no input to wait for and
// it sleeps plainly. Other drivers cannot be watched (Ready is false).
class InputWait {
public:
    // Looks at the video driver and the window with this SDL id.
    void Attach(uint32_t windowId);
    // Wait can end early on input, or no input can come.
    bool Ready() const { return mReady; }
    // Sleeps up to ms milliseconds; returns at once when events are already
    // queued (in SDL or in the X11 library) and as soon as data arrives on the
    // connection (or a signal does). False when the whole time passed with
    // nothing queued and nothing arriving: asking the window system for
    // events now would find none.
    bool Wait(uint32_t ms);

private:
    bool mReady = false;
    int mFd = -1;
    _XDisplay* mDisplay = nullptr;
};

}  // namespace Tovi::Platform
