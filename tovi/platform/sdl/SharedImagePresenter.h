#pragma once
#include <cstdint>
#include <memory>

#include "tovi/platform/Surface.h"

struct SDL_Window;

namespace Tovi::Platform {

// Sends parts of a frame to a window on a local X server through a picture
// in shared memory (MIT-SHM) without waiting for the server: SDL's window
// copy waits for a round trip to the server after every copy, however small.
// It talks to the server over a connection of its own (XCB's, so that
// sending a copy reads nothing back), and what the server says of its copies
// does not reach SDL's event queue. A failed copy is noticed at a later one
// (or at Finish), and the caller then shows the whole frame another way.
//
// None is made off X (Wayland, the dummy driver), without MIT-SHM, on a remote
// server (it could not see this machine's memory) or when the window's
// pixels are not 32-bit.
class SharedImagePresenter {
public:
    static std::unique_ptr<SharedImagePresenter> Open(SDL_Window* window);
    ~SharedImagePresenter();
    SharedImagePresenter(const SharedImagePresenter&) = delete;
    SharedImagePresenter& operator=(const SharedImagePresenter&) = delete;

    // The window takes frames of this format as they are.
    bool Accepts(const PixelFormat& format) const;
    // Sends part (frame coordinates) of the frame to (x, y) of the window.
    // False: an earlier copy failed or this one could not be made; what the
    // window shows is then unknown.
    bool Put(const Surface& frame, const PixelRect& part, int32_t x, int32_t y);
    // Returns once the server has done every copy sent; false if one failed
    // (the window may not show it).
    bool Finish();

private:
    struct X;
    explicit SharedImagePresenter(std::unique_ptr<X> x);
    bool EnsureImage(int32_t width, int32_t height);
    bool MakePicture(int index, int32_t width, int32_t height);
    void DropImage();

    std::unique_ptr<X> mX;
};

}  // namespace Tovi::Platform
