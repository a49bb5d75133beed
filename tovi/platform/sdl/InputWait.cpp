#include "tovi/platform/sdl/InputWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstring>

#include "tovi/platform/sdl/Window.h"

namespace Tovi::Platform {

void InputWait::Attach(uint32_t windowId) {
    mReady = false;
    mFd = -1;
    mDisplay = nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (Window::IsHeadlessDriver(driver)) {
        mReady = true;
        return;
    }
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    mDisplay = info.info.x11.display;
    mFd = mDisplay ? XConnectionNumber(mDisplay) : -1;
    mReady = mFd >= 0;
}

bool InputWait::Wait(uint32_t ms) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    // Events the X11 library has read already leave nothing on the connection.
    if (mDisplay && XEventsQueued(mDisplay, QueuedAlready) > 0) return true;
    pollfd watched{mFd, POLLIN, 0};
    // Data on the connection, or a signal (which may be a request to quit).
    return poll(mFd >= 0 ? &watched : nullptr, mFd >= 0 ? 1 : 0, int(ms)) != 0;
}

}  // namespace Tovi::Platform
