#pragma once
#include <cstdint>
#include <functional>

namespace Tovi::Platform {

// What the desktop's own screen saver is doing, where the system can tell:
// on X11 from the screen-saver extension. Elsewhere nothing is known, and the
// caller takes the saver as inactive.
class SystemSaver {
public:
    struct State {
        int timeoutSeconds = 0;  // idle time before the saver starts; 0 when off
        bool active = false;     // the saver is switched on
        bool running = false;    // it covers the screen now
        uint32_t idleMs = 0;     // time since the user's last input
    };

    // False when the system cannot tell. Main thread only.
    static bool Query(State& state);
    // Test hook: answers in place of the system while set.
    static void SetHook(std::function<bool(State&)> hook);
};

}  // namespace Tovi::Platform
