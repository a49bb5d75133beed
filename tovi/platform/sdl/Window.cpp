#include "tovi/platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>

#include <cstdlib>
#include <cstring>

namespace Tovi::Platform {

namespace {

// The X server and window behind an SDL window, when it runs on X11.
struct X11Window {
    ::Display* display = nullptr;
    ::Window window = 0;
    ::Window root = 0;
};

bool X11Of(SDL_Window* window, X11Window& x) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    x.display = wm.info.x11.display;
    x.window = wm.info.x11.window;
    x.root = DefaultRootWindow(x.display);
    return true;
}

// Whether the window carries the 32-bit property `name` of at least `count` values; puts the first
// `count` in `values`.
bool ReadCardinals(const X11Window& x, ::Window window, const char* name, long* values, unsigned long count) {
    Atom atom = XInternAtom(x.display, name, True);
    if (atom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, window, atom, 0, long(count), False, AnyPropertyType, &type, &format, &n,
                           &after, &data) != Success)
        return false;
    const bool found = data && format == 32 && n >= count;
    if (found)
        for (unsigned long i = 0; i < count; ++i) values[i] = reinterpret_cast<long*>(data)[i];
    if (data) XFree(data);
    return found;
}

// The frame that the window manager put around the window (_NET_FRAME_EXTENTS: left, right,
// top, bottom), when it told it.
bool FrameExtents(const X11Window& x, long (&extents)[4]) {
    return ReadCardinals(x, x.window, "_NET_FRAME_EXTENTS", extents, 4);
}

}  // namespace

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
    X11Window x;
    if (!X11Of(mWindow, x)) return false;
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software && *software && std::strcmp(software, "0") != 0) return false;
    int opcode = 0, event = 0, error = 0;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(x.display, name, &opcode, &event, &error)) return true;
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
    // Asked of the X server: SDL learns of a new frame only as its events come in.
    X11Window x;
    long extents[4];
    if (X11Of(mWindow, x) && FrameExtents(x, extents)) {
        left = int(extents[0]);
        right = int(extents[1]);
        top = int(extents[2]);
        bottom = int(extents[3]);
        return;
    }
    if (mWindow && SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

void Window::ClientPlace(int& x, int& y) const {
    x = y = 0;
    if (!mWindow) return;
    X11Window xw;
    ::Window child = 0;
    if (!X11Of(mWindow, xw) || !XTranslateCoordinates(xw.display, xw.window, xw.root, 0, 0, &x, &y, &child))
        SDL_GetWindowPosition(mWindow, &x, &y);
}

void Window::FramePlace(int& x, int& y) const {
    ClientPlace(x, y);
    int top = 0, left = 0, bottom = 0, right = 0;
    FrameSize(top, left, bottom, right);
    x -= left;
    y -= top;
}

bool Window::IsPlacedByManager() const {
    X11Window x;
    if (!X11Of(mWindow, x)) return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN) != 0;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, x.window, &attributes) || attributes.map_state != IsViewable) return false;
    long value[4];
    // A manager that tells its frames has placed the window once it told this one's; one that
    // does not (or none) has once the window shows. A manager that tells its frames but gives
    // this window none has placed it once it has taken it into a frame of its own.
    if (FrameExtents(x, value) || !ReadCardinals(x, x.root, "_NET_SUPPORTING_WM_CHECK", value, 1)) return true;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.display, x.window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != x.root;
}

void Window::HoldFramePlace(int x, int y) {
    mHold = PlaceHold();
    mHold.active = mWindow != nullptr;
    mHold.x = mHold.requestX = x;
    mHold.y = mHold.requestY = y;
    mHold.tries = 2;
}

void Window::SettlePlace() {
    if (!mHold.active) return;
    if (!mWindow) {
        mHold.active = false;
        return;
    }
    if (mHold.wait > 0) {
        // A request on its way: measured again once the manager has moved the window.
        int x = 0, y = 0;
        ClientPlace(x, y);
        if (x == mHold.clientX && y == mHold.clientY) {
            if (--mHold.wait == 0) mHold.active = false;  // the manager keeps it where it is
            return;
        }
        mHold.wait = 0;
    }
    if (!IsPlacedByManager()) return;
    int x = 0, y = 0;
    FramePlace(x, y);
    if ((x == mHold.x && y == mHold.y) || mHold.tries == 0) {
        mHold.active = false;
        return;
    }
    mHold.requestX += mHold.x - x;
    mHold.requestY += mHold.y - y;
    --mHold.tries;
    ClientPlace(mHold.clientX, mHold.clientY);
    mHold.wait = 1000;
    MoveAsCreated(mHold.requestX, mHold.requestY);
}

void Window::MoveAsCreated(int x, int y) {
    // SDL would take its own idea of the frame off the place; the window was created with the
    // place as it is, and a move asked the same way is shifted by the manager the same way.
    X11Window xw;
    if (X11Of(mWindow, xw)) {
        XMoveWindow(xw.display, xw.window, x, y);
        XFlush(xw.display);
    } else {
        SDL_SetWindowPosition(mWindow, x, y);
    }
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
