#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "tovi/platform/Surface.h"
#include "tovi/platform/sdl/DisplayScaler.h"
#include "tovi/platform/sdl/SharedImagePresenter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace Tovi::Platform {

class Window;
class Device3D;

// The screen of the main window. It makes the surfaces in the display format
// and shows a surface in the window: the pixels are uploaded to a streaming
// texture and drawn into the place that the framework computed, the rest of
// the window black. Full screen is the desktop's own mode. In a framed window
// of any size, as in full screen, the display of the size the framework asks
// for is fitted into the window, keeping its shape.
//
// Without a window (tests) the display presents nowhere and counts; so it
// does in a window of a headless driver, unless a capture reads the frames.
//
// It draws with one of two renderers: the accelerated one that a 3D device
// needs (SDL's choice, GL on X11) or the software one, which writes into the
// window's shared memory picture and loads no GL driver at all (Mesa's
// software GL alone holds some 90 MB). SDL_RENDER_DRIVER overrides both.
// With the software renderer on a local X server, a frame changed in part and
// shown one to one goes past the renderer: the part is sent to the window
// through a shared picture of its own (SharedImagePresenter), with no wait
// for the server; anything else (a whole frame, a scaled one, a capture, a 3D
// target) is drawn by the renderer as before, once the server has done the
// parts sent before it. With the software renderer a frame scaled smoothly
// (or sharp at a whole multiple) is scaled by the display itself
// (DisplayScaler) straight into the window's picture, a frame changed in part
// only where the change reaches.
class Display {
public:
    // The display format is a setting of the layer: every surface and every
    // display has it. X8R8G8B8 unless the framework takes its window's format
    // (WindowFormat) or a test chooses another.
    static PixelFormat FormatX8R8G8B8() { return {32, 0xFF0000, 0xFF00, 0xFF}; }
    static PixelFormat FormatR5G6B5() { return {16, 0xF800, 0x07E0, 0x001F}; }
    static PixelFormat FormatX1R5G5B5() { return {16, 0x7C00, 0x03E0, 0x001F}; }
    static PixelFormat FormatX8B8G8R8() { return {32, 0xFF, 0xFF00, 0xFF0000}; }
    static PixelFormat GetFormat();
    static void SetFormat(const PixelFormat& format);
    // The format of the pictures the window shows, where the window system
    // tells it and it is one of the four above; false without a window, in a
    // headless driver's and for any other format (SDL converts those as it
    // presents).
    bool WindowFormat(PixelFormat& format) const;

    // Test hook: while set, every present reports a lost surface.
    static void SetLostForTesting(bool lost);
    // Test hook: the desktop size and refresh rate reported without a
    // window; a refresh of 0 stands for "unknown".
    static void SetDesktopForTesting(int32_t width, int32_t height, int32_t refreshRate);

    explicit Display(Window* window, bool accelerated = true);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The desktop's size.
    void DesktopSize(int32_t& width, int32_t& height) const;
    // The monitor's refresh rate in Hz; 0 when unknown.
    int32_t MonitorFrequency() const;

    // The display of the given size fitted, centred and with its shape kept,
    // into the window (framed or full screen), black bars beside or above and
    // below it where the window's shape differs. In window coordinates;
    // without a window, framed, the display itself.
    PixelRect ViewRect(int32_t displayWidth, int32_t displayHeight) const;
    // Sets the mode the next presents show: framed or full screen, and the
    // size of the (emulated) display mode.
    void SetMode(bool windowed, int32_t displayWidth, int32_t displayHeight);

    // A surface of the display format. The primary is the picture that the
    // window shows, held in memory like every surface: presenting it shows it.
    std::shared_ptr<Surface> CreateSurface(int32_t width, int32_t height, bool videoMemory, int32_t& result);
    std::shared_ptr<Surface> CreatePrimary(int32_t width, int32_t height, int32_t& result);

    // Shows srcRect of the frame in dstRect of the display (display
    // coordinates), scaled with filtering when smooth, everything else black.
    // Main thread only.
    // parts, when given: only these parts (partCount of them, frame
    // coordinates) of the frame differ from the one presented before (the rest
    // is taken as it is).
    int32_t Present(const Surface& frame, const PixelRect& srcRect, const PixelRect& dstRect, bool smooth,
                    const PixelRect* parts = nullptr, size_t partCount = 1);
    // The same with the render target of a 3D device of this display.
    int32_t PresentTarget(const Device3D& device, const PixelRect& srcRect, const PixelRect& dstRect,
                          bool smooth);
    int32_t PresentCount() const { return mPresentCount; }
    // Parts of frames sent to the window past the renderer.
    int32_t PartsSent() const { return mPartsSent; }
    // Frames scaled by the display itself and shown in part (the rest of the
    // window kept as it was).
    int32_t PartsScaled() const { return mPartsScaled; }
    // Whether parts may go past the renderer where they can (they may by
    // default); off, every present goes through the renderer.
    void SetPartsPastRenderer(bool allowed);
    // Returns once the X server has put every part sent into the window (a
    // reader of the window on another connection sees them then).
    void Finish();
    // The window's renderer, made when there is none; none without a window.
    // Main thread only.
    SDL_Renderer* Renderer() { return mWindow && EnsureRenderer() ? mRenderer : nullptr; }
    // Chooses the accelerated or the software renderer; a change drops the
    // renderer and the textures made with it, so no 3D device of this
    // display may be left. Main thread only.
    void SetAccelerated(bool accelerated);
    bool IsAccelerated() const { return mAccelerated; }
    // The window shown; none without one.
    Window* GetWindow() const { return mWindow; }

    // Keeps a copy (0xAARRGGBB, window pixels) of what the next presents put
    // on the screen, read from the renderer before the buffers are swapped.
    void SetCapture(bool capture) { mCapture = capture; }
    const std::vector<uint32_t>& Captured(int32_t& width, int32_t& height) const {
        width = mCapturedWidth;
        height = mCapturedHeight;
        return mCaptured;
    }

private:
    bool EnsureRenderer();
    // The window's driver throws every picture away (dummy, offscreen).
    bool ShowsNothing() const;
    // Draws srcRect of the texture into dstRect of the display and shows it.
    int32_t ShowTexture(SDL_Texture* texture, int32_t width, int32_t height, const PixelRect& srcRect,
                        const PixelRect& dstRect, bool smooth, const PixelRect* parts = nullptr,
                        size_t partCount = 1);
    void DropRenderer();
    // Shows the frame scaled by the display itself (smooth, or sharp at a
    // whole multiple), only what the parts reach when the window shows the
    // frame as it was; false: the renderer must show it.
    bool ShowScaled(const Surface& frame, const PixelRect& srcRect, const PixelRect& dstRect, bool smooth,
                    const PixelRect* parts, size_t partCount, int32_t& result);
    // The texture's pixels replace what they are drawn over.
    static bool Opaque(SDL_Texture* texture);

    Window* mWindow = nullptr;
    bool mAccelerated = true;
    bool mWindowed = true;
    int32_t mDisplayWidth = 0;
    int32_t mDisplayHeight = 0;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    // The surface whose pixels the texture holds, and its version then.
    uint64_t mTextureSource = 0, mTextureVersion = 0;
    // What the last present drew into a renderer that keeps its picture
    // between presents (a software one), so that the same frame shown again
    // is only handed to the window.
    struct Shown {
        SDL_Texture* texture = nullptr;
        uint64_t source = 0, version = 0;
        int x = 0, y = 0, w = 0, h = 0, srcX = 0, srcY = 0, srcW = 0, srcH = 0, outW = 0, outH = 0;
        bool smooth = false;
        // The window shows parts sent past the renderer: its picture is older.
        bool behind = false;
        bool operator==(const Shown&) const = default;
    } mShown;
    // Where srcRect of a texture of the given size lands in the renderer's
    // output for dstRect (display coordinates).
    Shown Place(SDL_Texture* texture, int32_t width, int32_t height, const PixelRect& srcRect,
                const PixelRect& dstRect, bool smooth) const;
    // Sends the changed part of the frame past the renderer when the window
    // shows the frame as it was, one to one; false: the renderer must show it.
    bool SendPart(const Surface& frame, const PixelRect& srcRect, const PixelRect& dstRect, bool smooth,
                  const PixelRect& changed);
    bool mKeepsPicture = false;
    // Frames are only counted: no texture upload, no drawing (a capture
    // still draws).
    bool mShowsNothing = false;
    std::unique_ptr<SharedImagePresenter> mPresenter;
    bool mPartsPastRenderer = true;
    int32_t mTextureWidth = 0;
    int32_t mTextureHeight = 0;
    PixelFormat mTextureFormat;
    int32_t mPresentCount = 0;
    int32_t mPartsSent = 0;
    DisplayScaler mScaler;
    // What the display's own filter last put into the window's picture, and
    // the picture (the window's surface) it went into; none once the renderer
    // drew there.
    Shown mScaled;
    const void* mScaledInto = nullptr;
    int32_t mPartsScaled = 0;
    // The window's rectangles a present sends.
    std::vector<SDL_Rect> mSentRects;
    bool mCapture = false;
    std::vector<uint32_t> mCaptured;
    int32_t mCapturedWidth = 0;
    int32_t mCapturedHeight = 0;
};

}  // namespace Tovi::Platform
