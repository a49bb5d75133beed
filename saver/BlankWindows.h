#pragma once
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace Tovi {

// Black windows over the monitors while the game runs as the screen saver.
// With several monitors every one is covered until the game ends. With one
// monitor, only when the monitor may power down (the game then runs in a
// window): one black window hides the desktop for three seconds while the
// game starts. The windows are not kept on top, so the game's own window,
// shown later, stays in front of them.
class BlankWindows {
public:
    static constexpr uint32_t kSingleWindowMs = 3000;

    BlankWindows() = default;
    ~BlankWindows();
    BlankWindows(const BlankWindows&) = delete;
    BlankWindows& operator=(const BlankWindows&) = delete;

    // Whether windows are made for that many monitors.
    static bool Covers(int monitors, bool powersave);
    // Makes the windows (video must be started); start is SDL's tick count
    // at the program's start.
    void Cover(bool powersave, uint32_t start);
    // The check of every second: a window follows its monitor's rectangle;
    // a single window goes once its time is up.
    void Check(uint32_t now);
    // Closes every window.
    void Clear();
    int Count() const { return int(mWindows.size()); }

private:
    struct Blank {
        SDL_Window* window;
        int display;
    };
    static void Paint(SDL_Window* window);

    std::vector<Blank> mWindows;
    uint32_t mStart = 0;
    bool mSingle = false;
};

}  // namespace Tovi
