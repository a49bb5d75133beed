#include "tovi/platform/sdl/SharedImagePresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace Tovi::Platform {

namespace {

// Copies sent between two looks for what the server said about them.
constexpr int kCopiesBetweenChecks = 32;

bool LocalServer(const char* name) {
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// The layout of the window's pixels, when they are 32-bit in this machine's
// byte order; false otherwise.
bool WindowFormat(xcb_connection_t* c, xcb_window_t window, uint8_t& depth, PixelFormat& format) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    bool found = false;
    if (attributes && geometry) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        depth = geometry->depth;
        const uint16_t probe = 1;
        const bool hostLsbFirst = *reinterpret_cast<const uint8_t*>(&probe) == 1;
        bool bits32 = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == depth) bits32 = f.data->bits_per_pixel == 32;
        const bool order = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == hostLsbFirst;
        for (auto s = xcb_setup_roots_iterator(setup); s.rem && !found; xcb_screen_next(&s))
            for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem && !found; xcb_depth_next(&d))
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                    if (v.data->visual_id == attributes->visual) {
                        format = {32, v.data->red_mask, v.data->green_mask, v.data->blue_mask};
                        found = bits32 && order;
                        break;
                    }
    }
    std::free(attributes);
    std::free(geometry);
    return found;
}

}  // namespace

struct SharedImagePresenter::X {
    SDL_Window* sdlWindow = nullptr;
    ::Window sdlWindowId = 0;
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    uint8_t depth = 0;
    PixelFormat format;
    // Two shared pictures taken in turn: a part goes into one while the
    // server may still be reading the other.
    struct Picture {
        uint8_t* data = nullptr;
        xcb_shm_seg_t segment = 0;
        int32_t width = 0, height = 0;
    };
    static constexpr int kPictures = 2;
    Picture pictures[kPictures];
    int count = 0;        // pictures made
    int next = 0;         // the picture the next part goes into
    bool sent = false;    // a copy is sent that no round trip has followed
    int unchecked = 0;    // copies sent since the server's errors were last read
    bool failed = false;  // the server reported an error, or the connection broke

    // Waits for the server's answer to a request that asks nothing: it does a
    // connection's requests in order, so every one sent before is then done.
    void RoundTrip() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    // Reads what the server has sent (one read): an error marks the
    // presenter failed. Nothing else is asked for.
    void ReadErrors() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if (event->response_type == 0) failed = true;
            std::free(event);
        }
        if (xcb_connection_has_error(c)) failed = true;
    }
};

std::unique_ptr<SharedImagePresenter> SharedImagePresenter::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    const char* name = DisplayString(info.info.x11.display);
    if (!LocalServer(name)) return nullptr;
    auto x = std::make_unique<X>();
    x->sdlWindow = window;
    x->sdlWindowId = info.info.x11.window;
    x->window = xcb_window_t(info.info.x11.window);
    x->c = xcb_connect(name, nullptr);
    // From here the destructor closes the connection.
    std::unique_ptr<SharedImagePresenter> presenter(new SharedImagePresenter(std::move(x)));
    X& p = *presenter->mX;
    if (xcb_connection_has_error(p.c)) return nullptr;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(p.c, &xcb_shm_id);
    if (!shm || !shm->present || !WindowFormat(p.c, p.window, p.depth, p.format)) return nullptr;
    p.gc = xcb_generate_id(p.c);
    const uint32_t noExposures = 0;
    if (xcb_generic_error_t* error =
            xcb_request_check(p.c, xcb_create_gc_checked(p.c, p.gc, p.window, XCB_GC_GRAPHICS_EXPOSURES,
                                                         &noExposures))) {
        std::free(error);
        p.gc = 0;
        return nullptr;
    }
    // A picture of one pixel shows that the server can attach shared memory
    // of this process.
    if (!presenter->EnsureImage(1, 1)) return nullptr;
    return presenter;
}

SharedImagePresenter::SharedImagePresenter(std::unique_ptr<X> x) : mX(std::move(x)) {}

SharedImagePresenter::~SharedImagePresenter() {
    X& p = *mX;
    DropImage();
    if (p.gc) xcb_free_gc(p.c, p.gc);
    xcb_disconnect(p.c);
}

bool SharedImagePresenter::Accepts(const PixelFormat& format) const {
    return mX->count > 0 && mX->format == format;
}

bool SharedImagePresenter::EnsureImage(int32_t width, int32_t height) {
    X& p = *mX;
    if (p.count > 0 && p.pictures[0].width >= width && p.pictures[0].height >= height) return true;
    DropImage();
    while (p.count < X::kPictures && MakePicture(p.count, width, height)) ++p.count;
    p.next = 0;
    return p.count > 0;
}

bool SharedImagePresenter::MakePicture(int index, int32_t width, int32_t height) {
    X& p = *mX;
    X::Picture& picture = p.pictures[index];
    const int id = shmget(IPC_PRIVATE, size_t(width) * size_t(height) * 4, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* data = shmat(id, nullptr, 0);
    if (data == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(p.c);
    xcb_generic_error_t* error = xcb_request_check(p.c, xcb_shm_attach_checked(p.c, segment, uint32_t(id), 1));
    // Gone once both sides have let go of it, even if this process ends first.
    shmctl(id, IPC_RMID, nullptr);
    if (error || xcb_connection_has_error(p.c)) {
        std::free(error);
        shmdt(data);
        return false;
    }
    picture = {static_cast<uint8_t*>(data), segment, width, height};
    return true;
}

void SharedImagePresenter::DropImage() {
    X& p = *mX;
    if (p.count == 0) return;
    Finish();
    for (int i = 0; i < p.count; ++i) xcb_shm_detach(p.c, p.pictures[i].segment);
    // The server lets go of the pictures before this process does.
    p.RoundTrip();
    for (int i = 0; i < p.count; ++i) {
        shmdt(p.pictures[i].data);
        p.pictures[i] = X::Picture{};
    }
    p.count = 0;
    p.failed = false;
}

bool SharedImagePresenter::Finish() {
    X& p = *mX;
    if (p.sent) {
        // Every copy sent is done once the server has answered.
        p.RoundTrip();
        p.ReadErrors();
        p.sent = false;
        p.unchecked = 0;
    }
    return !std::exchange(p.failed, false);
}

bool SharedImagePresenter::Put(const Surface& frame, const PixelRect& part, int32_t x, int32_t y) {
    X& p = *mX;
    // Errors of earlier copies are read now and then here, and at Finish.
    if (p.unchecked >= kCopiesBetweenChecks) {
        p.ReadErrors();
        p.unchecked = 0;
    }
    if (p.failed) {
        Finish();
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(p.sdlWindow, &info) || info.info.x11.window != p.sdlWindowId) return false;
    if (!Accepts(frame.Format()) || part.x < 0 || part.y < 0 || part.width <= 0 || part.height <= 0 ||
        part.x + part.width > frame.Width() || part.y + part.height > frame.Height() ||
        !EnsureImage(frame.Width(), frame.Height()))
        return false;
    // No "copy done" note is asked for: reading one costs a read from the
    // server a copy. The server may take a copy late, after later parts were
    // written into the picture: it then shows newer pixels early, and the
    // later copies, done in order after it, show the same again, so what the
    // window ends with is the last frame's. Two pictures taken in turn make
    // even that need the server two copies behind.
    const X::Picture& picture = p.pictures[p.next];
    p.next = (p.next + 1) % p.count;
    const size_t stride = size_t(picture.width) * 4;
    const size_t bytes = size_t(part.width) * 4;
    for (int32_t row = part.y; row < part.y + part.height; ++row)
        std::memcpy(picture.data + size_t(row) * stride + size_t(part.x) * 4,
                    frame.Bits() + size_t(row) * size_t(frame.Pitch()) + size_t(part.x) * 4, bytes);
    xcb_shm_put_image(p.c, p.window, p.gc, uint16_t(picture.width), uint16_t(picture.height), uint16_t(part.x),
                      uint16_t(part.y), uint16_t(part.width), uint16_t(part.height), int16_t(x), int16_t(y),
                      p.depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, picture.segment, 0);
    // Sent at once, without reading anything back.
    if (xcb_flush(p.c) <= 0) p.failed = true;
    p.sent = true;
    ++p.unchecked;
    return true;
}

}  // namespace Tovi::Platform
