#pragma once
#include <cstdint>
#include <functional>

struct SDL_Window;

namespace Tovi::Platform {

// What the desktop's own screen saver is doing, and whether the monitor is
// powered, where the system can tell: on X11 from the screen-saver and the
// display power management extensions. Elsewhere nothing is known, and the
// caller takes the saver as inactive and the monitor as powered.
class SystemSaver {
public:
    enum class MonitorLevel { On, Standby, Suspend, Off };
    struct State {
        int timeoutSeconds = 0;  // idle time before the saver starts; 0 when off
        bool active = false;     // the saver is switched on
        bool running = false;    // it covers the screen now
        uint32_t idleMs = 0;     // time since the user's last input
        // Answered by a test hook only (QueryMonitor).
        bool monitorKnown = false;
        MonitorLevel monitor = MonitorLevel::On;
    };

    // False when the system cannot tell. Main thread only.
    static bool Query(State& state);

    // The monitor's power level, where the system can tell: on X11 from the
    // display power management extension (DPMS). Elsewhere (Wayland, the
    // headless drivers, an X server without the extension) nothing is known
    // and the answer is false.
    static bool QueryMonitor(MonitorLevel& level);
    // Ends what keeps the X server's saver away once the saver is allowed again
    // (Window::AllowScreenSaver(true)), on the connection of the shown window: SDL 2.26 ends only
    // its D-Bus inhibition, which it may never have begun, and leaves the X server's suspension
    // of the saver in place. Nothing elsewhere. Main thread only.
    static void EndSuspension(SDL_Window* window);
    // Test hook: answers both queries in place of the system while set.
    static void SetHook(std::function<bool(State&)> hook);
};

}  // namespace Tovi::Platform
