#include "tovi/platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

namespace Tovi::Platform {

bool Window::StartVideo(std::string* error) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A window's own picture (what the software renderer draws into) is the
    // system's shared memory image, not a GL texture: drawing without the 3D
    // device then never loads a GL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // With no display SDL falls back to a driver that shows nothing; the
    // program would run unseen. Only an explicit request gets one.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && IsHeadlessDriver(driver)) {
        if (error) *error = std::string("no display was found (only the ") + driver + " driver started)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

bool Window::IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

void Window::StopVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::IsVideoStarted() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool Window::WorkArea(Rect& area) {
    SDL_Rect r;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDisplayUsableBounds(0, &r) != 0) return false;
    area = {r.x, r.y, r.w, r.h};
    return true;
}

Window::~Window() {
    if (mWindow) SDL_DestroyWindow(mWindow);
}

bool Window::Create(const std::string& title, const Rect& client, const Style& style, std::string* error) {
    if (mWindow) {
        Reconfigure(client, style);
        SetTitle(title);
        return true;
    }
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (style.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    mWindow = SDL_CreateWindow(title.c_str(), client.x, client.y, client.width, client.height, flags);
    if (!mWindow) {
        if (error) *error = SDL_GetError();
        return false;
    }
    ApplyResizing(style);
    return true;
}

void Window::ApplyResizing(const Style& style) {
    const bool resizable = style.resizable && !style.fullScreen;
    SDL_SetWindowResizable(mWindow, resizable ? SDL_TRUE : SDL_FALSE);
    if (resizable && style.minWidth > 0 && style.minHeight > 0)
        SDL_SetWindowMinimumSize(mWindow, style.minWidth, style.minHeight);
}

void Window::Reconfigure(const Rect& client, const Style& style) {
    if (!mWindow) return;
    if (style.fullScreen) {
        SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(mWindow, 0);
    // A maximised window would keep the size it was given then.
    if (IsMaximized()) SDL_RestoreWindow(mWindow);
    SDL_SetWindowBordered(mWindow, SDL_TRUE);
    ApplyResizing(style);
    SDL_SetWindowSize(mWindow, client.width, client.height);
    SDL_SetWindowPosition(mWindow, client.x, client.y);
}

bool Window::HasDirectRendering() const {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!mWindow || !SDL_GetWindowWMInfo(mWindow, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software && *software && std::strcmp(software, "0") != 0) return false;
    int opcode = 0, event = 0, error = 0;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(wm.info.x11.display, name, &opcode, &event, &error)) return true;
    return false;
}

uint32_t Window::Id() const {
    return mWindow ? SDL_GetWindowID(mWindow) : 0;
}
void Window::Show() {
    if (mWindow) SDL_ShowWindow(mWindow);
}
void Window::ShowInactive() {
    if (!mWindow) return;
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
    SDL_ShowWindow(mWindow);
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, nullptr);
}
void Window::Hide() {
    if (mWindow) SDL_HideWindow(mWindow);
}
void Window::Raise() {
    if (mWindow) SDL_RaiseWindow(mWindow);
}
void Window::Restore() {
    if (mWindow) SDL_RestoreWindow(mWindow);
}
void Window::Minimize() {
    if (mWindow) SDL_MinimizeWindow(mWindow);
}
bool Window::IsMinimized() const {
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0;
}
bool Window::IsMaximized() const {
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MAXIMIZED) != 0;
}
void Window::SetTitle(const std::string& title) {
    if (mWindow) SDL_SetWindowTitle(mWindow, title.c_str());
}
void Window::SetPosition(int x, int y) {
    if (mWindow) SDL_SetWindowPosition(mWindow, x, y);
}

Window::Rect Window::ClientRect() const {
    Rect r;
    if (mWindow) {
        SDL_GetWindowPosition(mWindow, &r.x, &r.y);
        SDL_GetWindowSize(mWindow, &r.width, &r.height);
    }
    return r;
}

void Window::FrameSize(int& top, int& left, int& bottom, int& right) const {
    top = left = bottom = right = 0;
    if (mWindow && SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

void Window::CaptureMouse(bool capture) {
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void Window::AllowScreenSaver(bool allow) {
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}  // namespace Tovi::Platform
