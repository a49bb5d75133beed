#include "tovi/platform/sdl/SharedImagePresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace Tovi::Platform {

namespace {

// X reports errors to one handler for the whole process. Errors on the
// presenters' own connections mark that presenter failed; every other error
// goes on to the handler that was there before (SDL's or Xlib's own).
std::mutex gErrorLock;
std::vector<std::pair<::Display*, bool*>> gConnections;
XErrorHandler gPrevious = nullptr;

int OnError(::Display* display, XErrorEvent* error) {
    {
        std::lock_guard<std::mutex> lock(gErrorLock);
        for (auto& [own, failed] : gConnections)
            if (own == display) {
                *failed = true;
                return 0;
            }
    }
    return gPrevious ? gPrevious(display, error) : 0;
}

// Made sure again before each exchange with the server: SDL puts its own
// handler back when it stops video.
void InstallErrorHandler() {
    XErrorHandler before = XSetErrorHandler(OnError);
    if (before != OnError) gPrevious = before;
}

bool LocalServer(const char* name) {
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

}  // namespace

struct SharedImagePresenter::X {
    SDL_Window* sdlWindow = nullptr;
    ::Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    int completion = 0;  // the event type of "copy done"
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool sent = false;    // a copy is sent whose "done" has not come
    bool failed = false;  // set by the error handler
    PixelFormat format;
};

std::unique_ptr<SharedImagePresenter> SharedImagePresenter::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    const char* name = DisplayString(info.info.x11.display);
    if (!LocalServer(name)) return nullptr;
    auto x = std::make_unique<X>();
    x->sdlWindow = window;
    x->window = info.info.x11.window;
    x->display = XOpenDisplay(name);
    if (!x->display) return nullptr;
    {
        std::lock_guard<std::mutex> lock(gErrorLock);
        gConnections.emplace_back(x->display, &x->failed);
    }
    // From here the destructor closes the connection.
    std::unique_ptr<SharedImagePresenter> presenter(new SharedImagePresenter(std::move(x)));
    X& p = *presenter->mX;
    InstallErrorHandler();
    XWindowAttributes attributes;
    if (!XShmQueryExtension(p.display) || !XGetWindowAttributes(p.display, p.window, &attributes) ||
        p.failed)
        return nullptr;
    p.visual = attributes.visual;
    p.depth = attributes.depth;
    p.completion = XShmGetEventBase(p.display) + ShmCompletion;
    XGCValues values;
    values.graphics_exposures = False;
    p.gc = XCreateGC(p.display, p.window, GCGraphicsExposures, &values);
    // A picture of one pixel tells the server's pixel layout and shows that
    // the server can attach shared memory of this process.
    if (!p.gc || !presenter->EnsureImage(1, 1)) return nullptr;
    return presenter;
}

SharedImagePresenter::SharedImagePresenter(std::unique_ptr<X> x) : mX(std::move(x)) {}

SharedImagePresenter::~SharedImagePresenter() {
    X& p = *mX;
    InstallErrorHandler();
    DropImage();
    if (p.gc) XFreeGC(p.display, p.gc);
    XSync(p.display, False);
    {
        std::lock_guard<std::mutex> lock(gErrorLock);
        std::erase_if(gConnections, [&](const auto& c) { return c.first == p.display; });
    }
    XCloseDisplay(p.display);
}

bool SharedImagePresenter::Accepts(const PixelFormat& format) const {
    return mX->image && mX->format == format;
}

bool SharedImagePresenter::EnsureImage(int32_t width, int32_t height) {
    X& p = *mX;
    if (p.image && p.image->width >= width && p.image->height >= height) return true;
    DropImage();
    XImage* image = XShmCreateImage(p.display, p.visual, unsigned(p.depth), ZPixmap, nullptr, &p.segment,
                                    unsigned(width), unsigned(height));
    if (!image) return false;
    const uint16_t probe = 1;
    const bool hostLsbFirst = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    if (image->bits_per_pixel != 32 || (image->byte_order == LSBFirst) != hostLsbFirst) {
        XDestroyImage(image);
        return false;
    }
    p.segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    if (p.segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    p.segment.shmaddr = image->data = static_cast<char*>(shmat(p.segment.shmid, nullptr, 0));
    p.segment.readOnly = True;
    if (p.segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(p.segment.shmid, IPC_RMID, nullptr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    InstallErrorHandler();
    XShmAttach(p.display, &p.segment);
    XSync(p.display, False);
    // Gone once both sides have let go of it, even if this process ends first.
    shmctl(p.segment.shmid, IPC_RMID, nullptr);
    p.image = image;
    if (p.failed) {
        p.failed = false;
        shmdt(p.segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        p.image = nullptr;
        return false;
    }
    p.format = {32, uint32_t(image->red_mask), uint32_t(image->green_mask), uint32_t(image->blue_mask)};
    return true;
}

void SharedImagePresenter::DropImage() {
    X& p = *mX;
    if (!p.image) return;
    Finish();
    XShmDetach(p.display, &p.segment);
    XSync(p.display, False);
    shmdt(p.segment.shmaddr);
    p.image->data = nullptr;
    XDestroyImage(p.image);
    p.image = nullptr;
    p.failed = false;
}

bool SharedImagePresenter::Finish() {
    X& p = *mX;
    if (p.sent) {
        InstallErrorHandler();
        XEvent event;
        // Usually the note is there already: one read, no round trip.
        if (!XCheckTypedEvent(p.display, p.completion, &event)) {
            XSync(p.display, False);
            XCheckTypedEvent(p.display, p.completion, &event);
        }
        p.sent = false;
    }
    return !std::exchange(p.failed, false);
}

bool SharedImagePresenter::Put(const Surface& frame, const PixelRect& part, int32_t x, int32_t y) {
    X& p = *mX;
    InstallErrorHandler();
    if (!Finish()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(p.sdlWindow, &info) || info.info.x11.window != p.window) return false;
    if (!Accepts(frame.Format()) || part.x < 0 || part.y < 0 || part.width <= 0 || part.height <= 0 ||
        part.x + part.width > frame.Width() || part.y + part.height > frame.Height() ||
        !EnsureImage(frame.Width(), frame.Height()))
        return false;
    const size_t bytes = size_t(part.width) * 4;
    for (int32_t row = part.y; row < part.y + part.height; ++row)
        std::memcpy(p.image->data + size_t(row) * size_t(p.image->bytes_per_line) + size_t(part.x) * 4,
                    frame.Bits() + size_t(row) * size_t(frame.Pitch()) + size_t(part.x) * 4, bytes);
    XShmPutImage(p.display, p.window, p.gc, p.image, part.x, part.y, x, y, unsigned(part.width),
                 unsigned(part.height), True);
    XFlush(p.display);
    p.sent = true;
    return true;
}

}  // namespace Tovi::Platform
