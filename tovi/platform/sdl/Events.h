#pragma once
#include <cstdint>
#include <vector>

#include "tovi/platform/WindowMessages.h"
#include "tovi/platform/sdl/SystemSaver.h"

union SDL_Event;

namespace Tovi::Platform {

// Turns the system's events into the framework's window messages, in the
// order they happened, with the framework's message and key numbers:
//  - focus gained/lost -> ActivateApp 1/0; minimised/restored/maximised ->
//    Size; moved -> Move; resized -> WindowPosChanged; close button -> Close;
//    exposed -> Paint; display or renderer changes -> DisplayChange; a quit
//    request (SIGTERM, SIGINT, end of session) -> EndSession;
//  - keys -> KeyDown/KeyUp (auto-repeat included), or SysKeyDown/SysKeyUp
//    while Alt is held, for Alt itself and for F10;
//  - typed text -> Char, one Windows-1252 byte per character (characters with
//    no byte are dropped), or SysChar while Alt is held; Backspace, Tab,
//    Enter, Escape and Ctrl+A..Ctrl+Z add the control characters 8, 9, 13,
//    27 and 1..26 after their KeyDown;
//  - mouse -> MouseMove and button messages in window pixels; an even click
//    count of the left or right button is a double click, the middle button
//    always a plain press; the wheel -> MouseWheel with 120 per notch.
//  - a change of the monitor's power (where the system tells it) ->
//    SysCommand MonitorPower, lParam -1 powered, 1 low power, 2 off; looked at
//    once a second, and before the first input after a pump that brought
//    none (input wakes a monitor that was powered down).
// Every message carries the main window's handle. A Timer message is added
// every timer interval.
class Events {
public:
    void SetMainWindow(uint32_t window) { mWindow = window; }
    // A Timer message (wParam 100) whenever at least interval ms have passed
    // since the last one; 0 stops it.
    void SetTimer(uint32_t intervalMs);

    // Takes every waiting event and appends its messages. The system is
    // asked for new events at the first poll after PumpNext, or kPumpGap ms
    // after it was last asked; between, a poll takes what is queued already
    // (events pushed by the program included).
    void Poll(std::vector<DeferredMessage>& out);
    // The next poll asks the system (a wait for input has ended).
    void PumpNext() {
        mPumped = false;
        mQuiet = false;
    }
    // A wait for input has just ended with nothing arriving: the polls of the
    // next kPumpGap ms ask the system only when it was last asked
    // kQuietPumpGap ms ago or more (for what comes without input, such as a
    // request to quit).
    void NothingArrived();
    static constexpr uint32_t kPumpGap = 4;
    static constexpr uint32_t kQuietPumpGap = 100;
    // The messages of one event.
    void Translate(const SDL_Event& event, std::vector<DeferredMessage>& out);

    // The mouse is over the window (from enter and leave events), and where
    // it last moved in window pixels.
    bool MouseInside() const { return mMouseInside; }
    int MouseX() const { return mMouseX; }
    int MouseY() const { return mMouseY; }

    // The virtual-key number of an SDL key code; 0 for keys without one.
    static uint32_t KeyFromSdl(int32_t keycode);

    static constexpr uint32_t kMonitorCheckGap = 1000;

private:
    void Add(std::vector<DeferredMessage>& out, uint32_t message, uint64_t wParam, int64_t lParam);

    uint32_t mWindow = 0;
    uint32_t mTimerInterval = 0;
    uint32_t mLastTimer = 0;
    bool mPumped = false;
    uint32_t mLastPump = 0;
    bool mQuiet = false;
    uint32_t mQuietSince = 0;
    // The monitor's power as last seen; unknown for good once the system
    // cannot tell.
    void WatchMonitorPower(std::vector<DeferredMessage>& out, uint32_t now, bool firstInput);
    SystemSaver::MonitorLevel mMonitorLevel = SystemSaver::MonitorLevel::On;
    bool mMonitorUnknown = false;
    uint32_t mLastMonitorCheck = 0;
    bool mInputBefore = false;
    bool mMouseInside = false;
    int mMouseX = 0, mMouseY = 0;
};

}  // namespace Tovi::Platform
