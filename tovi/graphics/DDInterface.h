#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tovi/core/Fraction.h"
#include "tovi/graphics/DisplayConfig.h"
#include "tovi/graphics/NativeDisplay.h"
#include "tovi/graphics/Rect.h"
#include "tovi/platform/Surface.h"

namespace Tovi {

namespace Platform {
class Device3D;
class Display;
class Window;
}  // namespace Platform

class DisplayHost;
class ImageRegistry;
class DDImage;
class MemoryImage;
class D3DInterface;
class D3DTester;

// The result of DDInterface::Init.
enum DisplayResult : int32_t {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_UNKNOWN = 7,
};

// "RESULT_OK" .. "RESULT_UNKNOWN"; any other code is "RESULT_UNKNOWN".
std::string DisplayResultName(int32_t code);

// What a new surface is for: the caps of the display's surface creation.
struct SurfaceDesc {
    int32_t width = 0;
    int32_t height = 0;
    bool primary = false;
    bool videoMemory = false;
    bool drawDevice = false;  // a surface that a 3D device draws into
};

// The application's display: the screen of the main window (framed or full
// screen), the draw surface that every frame is drawn into with the image
// that wraps it, the pixel format and the tables that software drawing
// converts and saturates colours with, the presentation of each frame, and
// the display lock that the graphics code and the application share.
class DDInterface : public NativeDisplay {
public:
    explicit DDInterface(DisplayHost* host);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    // Builds the display for the window with the configuration given (the
    // host's when none is given); a DisplayResult.
    int32_t Init(Platform::Window* window, bool windowed);
    int32_t Init(Platform::Window* window, bool windowed, const DisplayConfig& config);
    // Shows the current frame; false when not initialised or the present failed.
    virtual bool PresentFrame(const Rect* rect = nullptr);
    // Only this part of the drawing surface has changed since the last
    // present (an empty area: nothing has); the next PresentFrame may show
    // just that part. Taken by that present, whatever it does.
    void SetChangedArea(const Rect& area);
    DDImage* GetBackBufferImage() const { return mScreenImage; }
    void SetVideoMemoryDrawBuffer(bool on);
    // A new surface of the display format; the result code of the layer.
    int32_t CreateSurface(const SurfaceDesc& desc, std::shared_ptr<Platform::Surface>& out);
    void ClearSurface(Platform::Surface* surface);
    void AddImage(DDImage* image);
    void RemoveImage(DDImage* image);
    void DropImageTextures(MemoryImage* image);
    // A failure code keeps "step: name" in mErrorString and gives true.
    bool CheckResult(int32_t code, const char* step);
    void ReleaseDisplay();
    // The 3D decision, made once per display; true when the test ran.
    bool RunHardwareTest(Platform::Window* window);
    // The presentation rectangle in the window's own coordinates (the same
    // as mPresentationRect in a framed window; fitted into the desktop in
    // full screen).
    Rect GetWindowPresentationRect() const;
    // The display layer of the current initialisation; none before.
    Platform::Display* GetLayer() const { return mDD.get(); }
    bool IsInitialized() const { return mInitialized; }
    bool IsWindowed() const { return mIsWindowed; }
    size_t GetImageCount();

    // Blue mask < green mask < red mask in the display format.
    static std::atomic<bool> sRGBOrder;

    // The program-drawn cursor. The cursor thread draws it straight into the
    // primary, which the main loop then shows (PresentDirtyPrimary); each
    // presentation draws it into the frame. "screen": the target takes screen
    // coordinates. The primary is the window's own picture here, so its
    // origin is the window's client origin and both coordinates agree.

    // The cursor's image (none: no program-drawn cursor); false when it is
    // already the one shown. Nothing is drawn here.
    virtual bool ChangeCursorImage(MemoryImage* image);
    // Called by the cursor thread: the cursor is now at (x, y) in window
    // coordinates of the display. While a presentation runs it only records
    // the position, which that presentation draws.
    virtual void MoveSoftCursor(int x, int y);
    // Saves the background at the drawn position and draws the cursor there.
    void DrawSoftCursor(Platform::Surface* target, bool screen);
    // Puts the saved background back.
    void EraseSoftCursor(Platform::Surface* target, bool screen);
    // Moves the drawn cursor to (nx, ny) without it ever vanishing from the
    // part that the old and the new place share.
    void MoveSoftCursorOn(Platform::Surface* target, bool screen, int nx, int ny);
    // Main thread: shows the primary again when the cursor thread drew into
    // it since it was last shown; true when it did.
    bool PresentDirtyPrimary();
    // Main thread: a point of the window in the display's coordinates.
    void WindowToDisplayPoint(int& x, int& y) const;
    // The rectangle saved under a cursor at (x, y), and where its image goes.
    Rect CursorSaveArea(int x, int y) const;
    Rect CursorImageRect(int x, int y) const;

    // The picture is scaled with filtering where it is shown at another size:
    // always in a widescreen full screen, elsewhere as the configuration
    // chose, or else where the window does not show it at a whole multiple.
    bool SmoothScaling() const;

    // Milliseconds per refresh of the screen.
    int FramePeriod() const { return mRefreshRate > 0 ? 1000 / mRefreshRate : 0; }

    DisplayHost* mHost;
    // The host's image registry (none without a host).
    ImageRegistry* mRegistry;
    // The configuration of the latest initialisation.
    DisplayConfig mConfig;
    D3DInterface* mD3DInterface = nullptr;
    D3DTester* mD3DTester = nullptr;
    bool mIs3D = false;
    // The display lock (re-entrant). It is the image registry's lock, which
    // exists before the display and guards the image set from the start (a
    // display without a host has one of its own).
    std::recursive_mutex& mCritSect;
    std::atomic<bool> mInPresent{false};
    std::unique_ptr<Platform::Display> mDD;
    std::shared_ptr<Platform::Surface> mPrimarySurface;
    std::shared_ptr<Platform::Surface> mSecondarySurface;
    std::shared_ptr<Platform::Surface> mDrawSurface;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    Fraction mAspect;
    int32_t mDesktopWidth = 0;
    int32_t mDesktopHeight = 0;
    Fraction mDesktopAspect;
    bool mIsWidescreen = false;
    int32_t mDisplayWidth = 0;
    int32_t mDisplayHeight = 0;
    Fraction mDisplayAspect;
    Rect mPresentationRect;
    int32_t mFullscreenBits = 0;
    int32_t mRefreshRate = 60;
    int32_t mMillisecondsPerFrame = 16;
    std::vector<int32_t> mRedAddTable;
    std::vector<int32_t> mGreenAddTable;
    std::vector<int32_t> mBlueAddTable;
    int32_t mRedConvertTable[256] = {};
    int32_t mGreenConvertTable[256] = {};
    int32_t mBlueConvertTable[256] = {};
    bool mInitialized = false;
    Platform::Window* mHWnd = nullptr;
    bool mIsWindowed = true;
    DDImage* mScreenImage = nullptr;
    std::set<DDImage*> mImageSet;
    bool mVideoMemoryDrawBuffer = false;
    int32_t mInitCount = 0;

    // The program-drawn cursor: its two save areas are made by Init.
    int32_t mCursorWidth = 64;
    int32_t mCursorHeight = 64;
    std::atomic<int32_t> mCursorX{0};
    std::atomic<int32_t> mCursorY{0};
    std::atomic<int32_t> mCursorDrawnX{0};  // the cursor thread reads them
    std::atomic<int32_t> mCursorDrawnY{0};
    MemoryImage* mCursorImage = nullptr;  // not owned; only compared
    // What is drawn: a copy of the cursor image made on the main thread, so
    // that the cursor thread never touches an image that the game draws.
    std::unique_ptr<MemoryImage> mCursorDrawImage;
    bool mHasOldCursorArea = false;
    std::shared_ptr<Platform::Surface> mOldCursorArea;
    std::shared_ptr<Platform::Surface> mNewCursorArea;
    DDImage* mOldCursorAreaImage = nullptr;
    DDImage* mNewCursorAreaImage = nullptr;
    // The cursor thread drew into the primary since it was last shown.
    std::atomic<bool> mPrimaryDirty{false};

    std::string mErrorString;

private:
    int32_t InitLocked(Platform::Window* window, bool windowed);
    void BuildTables();
    DDImage* WrapSurface(const std::shared_ptr<Platform::Surface>& surface);
    bool CanDrawCursor() const;
    void DrawCursorOn(DDImage* image, int x, int y);
    // Shows the primary whole.
    int32_t ShowPrimary(const Platform::PixelRect* parts = nullptr, size_t partCount = 1);
    // The parts of area (frame coordinates) where the frame differs from the
    // picture shown (the same part of it, moved by dx, dy), in the picture's
    // coordinates.
    static void ChangedParts(const Platform::Surface& frame, const Platform::Surface& shown, const Rect& area,
                             int32_t dx, int32_t dy, std::vector<Platform::PixelRect>& parts);
    // The parts of the latest present.
    std::vector<Platform::PixelRect> mShownParts;
    Rect mChangedArea;
    bool mChangedAreaKnown = false;
    // The surfaces of the last windowed present that went through: a part
    // is shown alone only onto the same primary, from the same frame.
    uint64_t mShownPrimaryId = 0, mShownFrameId = 0;
    // The 3D device whose target the screen shows, or none when it shows
    // the primary.
    Platform::Device3D* ShownDevice() const;
};

}  // namespace Tovi
