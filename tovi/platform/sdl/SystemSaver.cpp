#include "tovi/platform/sdl/SystemSaver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstring>

namespace Tovi::Platform {

namespace {

std::function<bool(SystemSaver::State&)>& Hook() {
    static std::function<bool(SystemSaver::State&)> hook;
    return hook;
}

// The connection of the queries, opened once; none when the display cannot
// be opened or lacks the extension.
Display* SaverDisplay() {
    static bool tried = false;
    static Display* display = nullptr;
    if (tried) return display;
    tried = true;
    display = XOpenDisplay(nullptr);
    int event = 0, error = 0;
    if (display && !XScreenSaverQueryExtension(display, &event, &error)) {
        XCloseDisplay(display);
        display = nullptr;
    }
    return display;
}

}  // namespace

bool SystemSaver::Query(State& state) {
    state = State();
    if (Hook()) return Hook()(state);
    // Only a program that shows its window on X11 asks the X server.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    Display* display = SaverDisplay();
    if (!display) return false;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return false;
    bool ok = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0;
    if (ok) {
        int timeout = 0, interval = 0, blanking = 0, exposures = 0;
        XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
        state.timeoutSeconds = timeout > 0 ? timeout : 0;
        state.active = timeout > 0 && info->state != ScreenSaverDisabled;
        state.running = info->state == ScreenSaverOn;
        state.idleMs = uint32_t(info->idle);
    }
    XFree(info);
    return ok;
}

void SystemSaver::SetHook(std::function<bool(State&)> hook) {
    Hook() = std::move(hook);
}

}  // namespace Tovi::Platform
