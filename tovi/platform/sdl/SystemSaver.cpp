/*
 * Reports the state of the X screen saver and of the monitor's power, and ends a suspension of the
 * saver. Both queries ask the hook first if one is set; otherwise they use a private connection,
 * opened on first need and kept for the run. EndSuspension ignores the hook and works on the
 * connection of the SDL window.
 */
#include "tovi/platform/sdl/SystemSaver.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include <cstring>

namespace Tovi::Platform {

namespace {

std::function<bool(SystemSaver::State&)>& Hook() {
    static std::function<bool(SystemSaver::State&)> hook;
    return hook;
}

// Only a program that shows its window on X11 asks the X server.
bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// The connection of the queries, opened once; none when the display cannot
// be opened.
Display* QueryDisplay() {
    static bool tried = false;
    static Display* display = nullptr;
    // A failed opening is remembered too, so later queries return at once without trying again.
    if (!tried) {
        tried = true;
        display = XOpenDisplay(nullptr);
    }
    return display;
}

// The connection when the server has the screen-saver extension.
Display* SaverDisplay() {
    // Asked once and kept. Callers check OnX11 first, so under another driver no connection is
    // opened.
    static const bool has = [] {
        int event = 0, error = 0;
        return QueryDisplay() && XScreenSaverQueryExtension(QueryDisplay(), &event, &error);
    }();
    return has ? QueryDisplay() : nullptr;
}

// The connection when the server manages the monitor's power.
Display* PowerDisplay() {
    static const bool has = [] {
        int event = 0, error = 0;
        Display* display = QueryDisplay();
        return display && DPMSQueryExtension(display, &event, &error) && DPMSCapable(display);
    }();
    return has ? QueryDisplay() : nullptr;
}

}  // namespace

bool SystemSaver::Query(State& state) {
    // Reset first, so a failed query leaves default values and nothing from an earlier call.
    state = State();
    if (Hook()) return Hook()(state);
    if (!OnX11()) return false;
    Display* display = SaverDisplay();
    if (!display) return false;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return false;
    bool ok = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0;
    if (ok) {
        int timeout = 0, interval = 0, blanking = 0, exposures = 0;
        XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
        state.timeoutSeconds = timeout > 0 ? timeout : 0;
        // A timeout of 600 with the saver idle gives active but not running; a timeout of 0, or a
        // disabled saver, gives not active.
        state.active = timeout > 0 && info->state != ScreenSaverDisabled;
        state.running = info->state == ScreenSaverOn;
        state.idleMs = uint32_t(info->idle);
    }
    XFree(info);
    return ok;
}

bool SystemSaver::QueryMonitor(MonitorLevel& level) {
    level = MonitorLevel::On;
    if (Hook()) {
        State state;
        // The hook must both succeed and mark the monitor's level as known; otherwise level stays
        // On and the result is false.
        if (!Hook()(state) || !state.monitorKnown) return false;
        level = state.monitor;
        return true;
    }
    if (!OnX11()) return false;
    Display* display = PowerDisplay();
    if (!display) return false;
    CARD16 power = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &power, &enabled)) return false;
    // With power management off the monitor stays on whatever the level says.
    if (!enabled) return true;
    switch (power) {
        case DPMSModeStandby:
            level = MonitorLevel::Standby;
            break;
        case DPMSModeSuspend:
            level = MonitorLevel::Suspend;
            break;
        case DPMSModeOff:
            level = MonitorLevel::Off;
            break;
        default:
            break;
    }
    return true;
}

void SystemSaver::EndSuspension(SDL_Window* window) {
    if (!window || !OnX11()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // A suspension belongs to the client that asked for it, so it has to be ended on SDL's
    // connection, not on the one used for queries.
    Display* display = info.info.x11.display;
    // The suspension came with version 1.1 of the extension.
    int event = 0, error = 0, major = 0, minor = 0;
    // Version 1.1 gives 101 and passes; 1.0 gives 100 and returns.
    if (!XScreenSaverQueryExtension(display, &event, &error) || !XScreenSaverQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 101)
        return;
    XScreenSaverSuspend(display, False);
    // Xlib buffers requests; without the flush this one could wait until something else is sent.
    XFlush(display);
}

void SystemSaver::SetHook(std::function<bool(State&)> hook) {
    // An empty function removes the hook, and the queries go to the X server again.
    Hook() = std::move(hook);
}

}  // namespace Tovi::Platform
