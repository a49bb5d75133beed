#include "saver/BlankWindows.h"

#include <SDL.h>

#include <cstdlib>

namespace Tovi {

BlankWindows::~BlankWindows() {
    Clear();
}

bool BlankWindows::Covers(int monitors, bool powersave) {
    return monitors > 1 || (monitors == 1 && powersave);
}

void BlankWindows::Paint(SDL_Window* window) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
    }
}

void BlankWindows::Cover(bool powersave, uint32_t start) {
    mStart = start;
    const int monitors = SDL_GetNumVideoDisplays();
    if (!Covers(monitors, powersave)) return;
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
    for (int i = 0; i < monitors; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) != 0) continue;
        SDL_Window* window = SDL_CreateWindow("BlankWindow", r.x, r.y, std::abs(r.w), std::abs(r.h),
                                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
        if (!window) continue;
        Paint(window);
        mWindows.push_back({window, i});
    }
    mSingle = mWindows.size() == 1;
}

void BlankWindows::Check(uint32_t now) {
    for (Blank& blank : mWindows) {
        SDL_Rect monitor;
        if (SDL_GetDisplayBounds(blank.display, &monitor) != 0) continue;
        int x, y, w, h;
        SDL_GetWindowPosition(blank.window, &x, &y);
        SDL_GetWindowSize(blank.window, &w, &h);
        if (x != monitor.x || y != monitor.y || w != monitor.w || h != monitor.h) {
            SDL_SetWindowPosition(blank.window, monitor.x, monitor.y);
            SDL_SetWindowSize(blank.window, monitor.w, monitor.h);
            Paint(blank.window);
        }
    }
    if (mSingle && now - mStart > kSingleWindowMs) Clear();
}

void BlankWindows::Clear() {
    for (Blank& blank : mWindows) SDL_DestroyWindow(blank.window);
    mWindows.clear();
    mSingle = false;
}

}  // namespace Tovi
