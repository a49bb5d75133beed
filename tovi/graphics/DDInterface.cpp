/*
 * Creates the surfaces of a display, in a window or full screen, and shows finished frames on
 * them, in software or through a 3D device. Init tears down what an earlier call left, opens the
 * display, settles whether 3D is used, builds surfaces, colour tables and cursor images, and sets
 * mInitialized last; PresentFrame refuses to work without it. Drawing goes to mScreenImage, which
 * wraps the draw surface or the secondary one. PresentFrame copies that frame to the primary and
 * ShowPrimary puts it on the screen, while a 3D device's target is presented directly.
 * SetChangedArea can narrow the next windowed present to what changed.
 */
#include "tovi/graphics/DDInterface.h"

#include <utility>

#include <algorithm>
#include <cstring>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/D3DTester.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DirectXErrorName.h"
#include "tovi/graphics/DisplayHost.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/platform/sdl/Display.h"

namespace Tovi {

using Platform::DisplayCode::kOk;

// One value for all displays, refreshed by every CreateSurface call that reaches the display,
// hence static and atomic.
std::atomic<bool> DDInterface::sRGBOrder{false};

namespace {

// Displays with the same registry share its lock, and displays without one share a single static
// lock. It has to be recursive: Init holds it while ReleaseDisplay and CreateSurface take it
// again.
std::recursive_mutex& LockOf(ImageRegistry* registry) {
    static std::recursive_mutex ownLock;
    return registry ? registry->GetDisplayLock() : ownLock;
}

// Saturating addition by lookup: the index is the sum of two channel values, the entry that sum
// capped at the channel's maximum. With 5 bits top is 31, so the table has 63 entries for sums 0
// to 62, and entry 40 holds 31.
void FillAddTable(std::vector<int32_t>& table, int32_t bits) {
    int32_t top = (1 << bits) - 1;
    table.assign(size_t(2 * top + 1), 0);
    for (int32_t i = 0; i < int32_t(table.size()); ++i) table[size_t(i)] = std::min(i, top);
}

// Scales an 8-bit level straight into the channel's place in a pixel. For mask 0xF800 and level
// 128, 63488 * 128 / 255 is 31868 (0x7C7C), and the final AND drops the bits below the channel,
// leaving 0x7800.
void FillConvertTable(int32_t* table, uint32_t mask) {
    for (uint32_t v = 0; v < 256; ++v) table[v] = int32_t((mask * v / 255) & mask);
}

}  // namespace

// The position in kNames is the numeric code, so the order of the names must follow the RESULT_
// values. A code outside 0 to 7 gets the same text as the last entry.
std::string DisplayResultName(int32_t code) {
    static const char* const kNames[] = {"RESULT_OK",
                                         "RESULT_FAIL",
                                         "RESULT_DD_CREATE_FAIL",
                                         "RESULT_SURFACE_FAIL",
                                         "RESULT_EXCLUSIVE_FAIL",
                                         "RESULT_DISPCHANGE_FAIL",
                                         "RESULT_INVALID_COLORDEPTH",
                                         "RESULT_UNKNOWN"};
    if (code < 0 || code > 7) return "RESULT_UNKNOWN";
    return kNames[code];
}

// mCritSect is bound from mRegistry, so the class must declare mRegistry first. Without a host the
// registry is null and LockOf falls back to its own lock.
DDInterface::DDInterface(DisplayHost* host)
    : mHost(host), mRegistry(host ? host->GetImageRegistry() : nullptr), mCritSect(LockOf(mRegistry)) {
    mD3DInterface = TOVI_NEW D3DInterface(this);
}

DDInterface::~DDInterface() {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    mRedAddTable.clear();
    mGreenAddTable.clear();
    mBlueAddTable.clear();
    // Has to come before the deletion of mD3DInterface, because ReleaseDisplay calls Cleanup on
    // it.
    ReleaseDisplay();
    delete mD3DInterface;
    mD3DInterface = nullptr;
    delete mD3DTester;
    mD3DTester = nullptr;
    // Images that outlive the display (shared images, fonts) are told it is
    // gone; they keep their pixels and draw in memory from now on.
    for (DDImage* image : mImageSet) image->mDDInterface = nullptr;
    mImageSet.clear();
}

// Returns true on failure, so callers can write "if (CheckResult(...)) return ...". Only negative
// codes count as failures; zero and positive ones leave the previous mErrorString in place.
bool DDInterface::CheckResult(int32_t code, const char* step) {
    if (code >= 0) return false;
    mErrorString = FormatString("%s: %s", step, DirectXErrorName(code).c_str());
    return true;
}

// Any surface held in out is dropped first, so a failed call never leaves the old one behind.
// Besides the surface, the call refreshes sRGBOrder from the current display format.
int32_t DDInterface::CreateSurface(const SurfaceDesc& desc, std::shared_ptr<Platform::Surface>& out) {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    out.reset();
    if (!mDD) return int32_t(0x800401F0);  // not initialised
    int32_t result = kOk;
    out = desc.primary ? mDD->CreatePrimary(desc.width, desc.height, result)
                       : mDD->CreateSurface(desc.width, desc.height, desc.videoMemory, result);
    Platform::PixelFormat format = Platform::Display::GetFormat();
    // True when blue has the lowest mask and red the highest, as in 0x001F < 0x07E0 < 0xF800.
    sRGBOrder = format.blueMask < format.greenMask && format.greenMask < format.redMask;
    // Only 2-byte and 4-byte pixels are supported: ChangedParts, for one, compares rows as either
    // uint32_t or uint16_t. The surface is given up even though the display managed to make it.
    if (out && format.bits != 16 && format.bits != 32) {
        out.reset();
        return Platform::DisplayCode::kInvalidPixelFormat;
    }
    return result;
}

void DDInterface::ClearSurface(Platform::Surface* surface) {
    if (surface && surface->HasStorage()) surface->Clear();
}

// The set holds plain pointers and does not own the images. An image has to be removed before it
// is destroyed, because the destructor writes through every pointer still registered. Adding the
// same image twice has no further effect.
void DDInterface::AddImage(DDImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    mImageSet.insert(image);
}

void DDInterface::RemoveImage(DDImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    mImageSet.erase(image);
}

size_t DDInterface::GetImageCount() {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    return mImageSet.size();
}

void DDInterface::DropImageTextures(MemoryImage* image) {
    if (mD3DInterface && image) mD3DInterface->RemoveImageTextures(image);
}

// The caller owns the returned image and must delete it, as ReleaseDisplay does for the cursor and
// screen images.
DDImage* DDInterface::WrapSurface(const std::shared_ptr<Platform::Surface>& surface) {
    auto* image = TOVI_NEW DDImage(this);
    image->AttachSurface(surface);
    image->ForceAlphaFlags(false, false);
    return image;
}

// Can be called repeatedly, also on a display that was never set up or whose Init stopped halfway,
// since each pointer is nulled once released. The order runs from user to used: 3D state, then the
// images wrapping surfaces, then the surfaces, and last the display that made them.
void DDInterface::ReleaseDisplay() {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    mInitialized = false;
    mHasOldCursorArea = false;
    mPrimaryDirty = false;
    if (mD3DInterface) mD3DInterface->Cleanup();
    delete mOldCursorAreaImage;
    mOldCursorAreaImage = nullptr;
    delete mNewCursorAreaImage;
    mNewCursorAreaImage = nullptr;
    mOldCursorArea.reset();
    mNewCursorArea.reset();
    delete mScreenImage;
    mScreenImage = nullptr;
    mDrawSurface.reset();
    mSecondarySurface.reset();
    mPrimarySurface.reset();
    mDD.reset();
}

// Runs at most once per object, because the tester is kept and a second call returns false. That
// also keeps InitLocked from reporting the same test to the host again on later calls.
bool DDInterface::RunHardwareTest(Platform::Window* window) {
    if (mD3DTester || !mHost || (!mConfig.auto3D && !mConfig.run3DTest)) return false;
    mD3DTester = TOVI_NEW D3DTester(mHost->GetDemoSync(), mConfig.settingsKey);
    mD3DTester->SetVidMemoryConstraints(mConfig.minVideoMemory, mConfig.recommendedVideoMemory);
    mD3DTester->TestHardware(window, mDD.get());
    const std::string& failure = mD3DTester->mFailureReason;
    const std::string& warning = mD3DTester->mWarning;
    // A clean result turns 3D on only under auto3D, and a failure turns it off. A warning turns it
    // off only when the results are new; with results that are not new, mIs3D stays as it was, so
    // a choice made since then survives.
    if (mConfig.auto3D && failure.empty() && warning.empty()) mIs3D = true;
    if (!failure.empty()) mIs3D = false;
    if (mD3DTester->mResultsAreNew && (!failure.empty() || !warning.empty())) mIs3D = false;
    return true;
}

int32_t DDInterface::Init(Platform::Window* window, bool windowed) {
    return Init(window, windowed, mHost ? mHost->GetDisplayConfig() : DisplayConfig());
}

// The lock is held for the whole set-up, so no other thread can present or change surfaces on a
// half-built display.
int32_t DDInterface::Init(Platform::Window* window, bool windowed, const DisplayConfig& config) {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    mConfig = config;
    return InitLocked(window, windowed);
}

// Every early return leaves mInitialized false and may leave some surfaces in place; the next Init
// or the destructor releases them.
int32_t DDInterface::InitLocked(Platform::Window* window, bool windowed) {
    mInitialized = false;
    ReleaseDisplay();
    // Without 3D the display draws in software and no GL driver is loaded.
    mDD = std::make_unique<Platform::Display>(window, mIs3D);
    // Every surface is made in the format the window shows (16 bits on a 16-bit screen).
    Platform::PixelFormat shown;
    // Must happen before the first CreateSurface, since surfaces are made and checked against this
    // shared format.
    if (mConfig.formatFromWindow && mDD->WindowFormat(shown)) Platform::Display::SetFormat(shown);
    if (RunHardwareTest(window) && mD3DTester->mResultsAreNew && mHost) mHost->On3DTestFinished();
    // The hardware test may have changed mIs3D after the display was opened with the earlier
    // value.
    mDD->SetAccelerated(mIs3D);

    mHWnd = window;
    mWidth = mConfig.width;
    mHeight = mConfig.height;
    mAspect.SetReduced(mWidth, mHeight);
    mDD->DesktopSize(mDesktopWidth, mDesktopHeight);
    mDesktopAspect.SetReduced(mDesktopWidth, mDesktopHeight);
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mIsWidescreen = false;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    mFullscreenBits = mConfig.fullScreenBits;
    mIsWindowed = windowed;
    mHasOldCursorArea = false;
    DebugTrace("Application requests %4lu x %4lu [%2d:%2d]\n", (unsigned long)mWidth, (unsigned long)mHeight,
               mAspect.numerator, mAspect.denominator);

    SurfaceDesc drawDesc{mWidth, mHeight, false, mIs3D, mIs3D};
    int32_t hr;
    if (windowed) {
        DebugTrace("Window is            %4lu x %4lu [%2d:%2d]\n", (unsigned long)mDisplayWidth,
                   (unsigned long)mDisplayHeight, mDisplayAspect.numerator, mDisplayAspect.denominator);
        mDD->SetMode(true, mDisplayWidth, mDisplayHeight);
        hr = CreateSurface({mDisplayWidth, mDisplayHeight, true, false, mIs3D}, mPrimarySurface);
        // Tested ahead of CheckResult so that a wrong colour depth gets its own result code. This
        // return leaves mErrorString unchanged.
        if (hr == Platform::DisplayCode::kInvalidPixelFormat) return RESULT_INVALID_COLORDEPTH;
        if (CheckResult(hr, "CreateSurface Windowed Primary")) return RESULT_SURFACE_FAIL;
        hr = CreateSurface(drawDesc, mDrawSurface);
        if (CheckResult(hr, "CreateSurface Windowed DrawSurface")) return RESULT_SURFACE_FAIL;
    } else {
        DebugTrace("Desktop is           %4lu x %4lu [%2d:%2d]\n", (unsigned long)mDesktopWidth,
                   (unsigned long)mDesktopHeight, mDesktopAspect.numerator, mDesktopAspect.denominator);
        // A picture narrower than the desktop is scaled to full height and centred. For 800 x 600
        // on 1920 x 1080, w is 800 * 1080 / 600 = 1440 and the left edge (1920 - 1440) / 2 = 240.
        // The height test guards the division, and the 64-bit product avoids overflow.
        if (mIs3D && mAspect.IsNarrowerThan(mDesktopAspect) && mHeight > 0) {
            mIsWidescreen = true;
            mDisplayWidth = mDesktopWidth;
            mDisplayHeight = mDesktopHeight;
            mDisplayAspect = mDesktopAspect;
            int32_t w = int32_t(int64_t(mWidth) * mDesktopHeight / mHeight);
            mPresentationRect = Rect((mDesktopWidth - w) / 2, 0, w, mDesktopHeight);
        }
        DebugTrace("Display is           %4lu x %4lu [%2d:%2d]\n", (unsigned long)mDisplayWidth,
                   (unsigned long)mDisplayHeight, mDisplayAspect.numerator, mDisplayAspect.denominator);
        // The desktop keeps its mode; the layer fits the display into it.
        mDD->SetMode(false, mDisplayWidth, mDisplayHeight);
        hr = CreateSurface({mDisplayWidth, mDisplayHeight, true, false, mIs3D}, mPrimarySurface);
        if (CheckResult(hr, "CreateSurface FullScreen Primary")) return RESULT_SURFACE_FAIL;
        hr = CreateSurface({mDisplayWidth, mDisplayHeight, false, true, mIs3D}, mSecondarySurface);
        if (CheckResult(hr, "GetAttachedSurface")) return RESULT_SURFACE_FAIL;
        // Frames cover only mPresentationRect, so nothing later draws over the strips at its
        // sides. The back buffer needs clearing too, because the flip copies all of it.
        if (mIsWidescreen) {
            ClearSurface(mPrimarySurface.get());
            ClearSurface(mSecondarySurface.get());
        }
        hr = CreateSurface(drawDesc, mDrawSurface);
        if (CheckResult(hr, "CreateSurface FullScreen DrawSurface")) return RESULT_SURFACE_FAIL;
    }
    DebugTrace("Draw buffer is       %4lu x %4lu [%2d:%2d]\n", (unsigned long)mWidth, (unsigned long)mHeight,
               mAspect.numerator, mAspect.denominator);

    int32_t rate = mDD->MonitorFrequency();
    mRefreshRate = rate;
    // Limits the rate to 60 to 100, which also keeps the division below away from zero. A reported
    // 0 becomes 60 and gives 16 ms per frame; 144 becomes 100 and gives 10 ms.
    if (rate < 60 || rate > 100) {
        mRefreshRate = rate < 60 ? 60 : 100;
        if (mHost) mHost->OnVSyncUnreliable();
    }
    mMillisecondsPerFrame = 1000 / mRefreshRate;

    SurfaceDesc cursorDesc{mCursorWidth, mCursorHeight, false, false, false};
    hr = CreateSurface(cursorDesc, mOldCursorArea);
    if (CheckResult(hr, "CreateSurface OldCursorArea")) return RESULT_SURFACE_FAIL;
    hr = CreateSurface(cursorDesc, mNewCursorArea);
    if (CheckResult(hr, "CreateSurface NewCursorArea")) return RESULT_SURFACE_FAIL;
    mOldCursorAreaImage = WrapSurface(mOldCursorArea);
    mNewCursorAreaImage = WrapSurface(mNewCursorArea);

    const Platform::PixelFormat& format = mPrimarySurface->Format();
    if (format.bits != 16 && format.bits != 32) return RESULT_INVALID_COLORDEPTH;
    int32_t redBits = mRedBits, greenBits = mGreenBits, blueBits = mBlueBits;
    int32_t redShift = mRedShift, greenShift = mGreenShift, blueShift = mBlueShift;
    SetPixelFormat(format.bits, format.redMask, format.greenMask, format.blueMask);
    // A mask of 0 leaves its shift and bit count as they were.
    if (format.redMask == 0) mRedBits = redBits, mRedShift = redShift;
    if (format.greenMask == 0) mGreenBits = greenBits, mGreenShift = greenShift;
    if (format.blueMask == 0) mBlueBits = blueBits, mBlueShift = blueShift;
    // Has to wait until the bit counts and masks are final, since they determine the size and
    // contents of the tables.
    BuildTables();

    // Called with the current setting for its side effects: it creates a secondary surface if
    // there is none, as in windowed mode, and makes mScreenImage for the new surfaces.
    SetVideoMemoryDrawBuffer(mVideoMemoryDrawBuffer);

    if (mIs3D && !mD3DInterface->Init(this)) {
        mErrorString = "3D init error: " + mD3DInterface->ErrorText();
        return RESULT_UNKNOWN;
    }
    if (mIs3D) DebugTrace("Frames are drawn through the 3D device\n");
    ++mInitCount;
    mInitialized = true;
    return RESULT_OK;
}

void DDInterface::BuildTables() {
    FillAddTable(mRedAddTable, mRedBits);
    FillAddTable(mGreenAddTable, mGreenBits);
    FillAddTable(mBlueAddTable, mBlueBits);
    FillConvertTable(mRedConvertTable, mRedMask);
    FillConvertTable(mGreenConvertTable, mGreenMask);
    FillConvertTable(mBlueConvertTable, mBlueMask);
}

// Chooses the surface that drawing goes to. If the secondary surface is missing and cannot be
// made, the choice falls back to the draw surface. mScreenImage is deleted and replaced on each
// call, so a pointer to it must not be kept across one; it stays null when there is no target yet.
void DDInterface::SetVideoMemoryDrawBuffer(bool on) {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    mVideoMemoryDrawBuffer = on;
    if (!mSecondarySurface) {
        if (CreateSurface({mWidth, mHeight, false, true, false}, mSecondarySurface) != kOk) {
            mSecondarySurface.reset();
            mVideoMemoryDrawBuffer = false;
        }
    }
    delete mScreenImage;
    mScreenImage = nullptr;
    const std::shared_ptr<Platform::Surface>& target =
        mVideoMemoryDrawBuffer ? mSecondarySurface : mDrawSurface;
    if (!target) return;
    mScreenImage = WrapSurface(target);
    mScreenImage->mNoSoftwareAccess = mVideoMemoryDrawBuffer;
    mScreenImage->mUseVideoMemory = mVideoMemoryDrawBuffer;
}

// Returns false both when the display is not ready and when showing fails. Only a failed copy or
// present sets mErrorString here; after a 3D error the caller can tell by mIs3D having become
// false.
bool DDInterface::PresentFrame(const Rect* rect) {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    if (!mInitialized || !mDD) return false;
    mInPresent = true;
    if (mIs3D) {
        if (!mD3DInterface->ErrorText().empty()) {
            // A 3D call failed while this frame was drawn: the display is
            // rebuilt without 3D.
            mInPresent = false;
            mIs3D = false;
            return false;
        }
        mD3DInterface->Flush();
    }
    const Rect changedArea = mChangedArea;
    // The announced area counts for one present only. If nothing is announced before the next one,
    // that frame is copied whole.
    const bool changedKnown = std::exchange(mChangedAreaKnown, false);
    std::vector<Platform::PixelRect>& parts = mShownParts;
    parts.clear();
    bool partialKnown = false;
    Rect source(0, 0, mWidth, mHeight);
    Rect dest = mPresentationRect;
    // In widescreen the whole picture is always redrawn, because rect is in picture coordinates
    // while the destination is scaled.
    if (rect && !mIsWidescreen) dest = source = *rect;
    Platform::PixelRect src{source.mX, source.mY, source.mWidth, source.mHeight};
    Platform::PixelRect dst{dest.mX, dest.mY, dest.mWidth, dest.mHeight};
    Platform::Surface& primary = *mPrimarySurface;
    int32_t hr;
    const char* step;
    Platform::Device3D* device = ShownDevice();
    if (device) {
        // The frame is the 3D device's target.
        step = mIsWindowed ? "Redraw Windowed" : "Redraw FullScreen Flip";
        hr = mDD->PresentTarget(*device, src, dst, SmoothScaling());
        // The primary is not what the screen shows: no cursor stands on it.
        mHasOldCursorArea = false;
    } else if (mIsWindowed) {
        step = "Redraw Windowed";
        Platform::Surface* frame = mVideoMemoryDrawBuffer ? mSecondarySurface.get() : mDrawSurface.get();
        mCursorDrawnX = mCursorX.load();
        mCursorDrawnY = mCursorY.load();
        DrawSoftCursor(frame, false);
        // A frame changed in part, shown one to one without a drawn cursor:
        // only that part is copied and shown again.
        const Rect area = changedArea.Intersection(source);
        // A partial copy is right only if the primary already holds the previous picture from this
        // same surface. The ids are cleared here and set again only after a successful copy, so a
        // failure forces a full copy next time.
        const bool sameSurfaces = primary.Id() == mShownPrimaryId && frame->Id() == mShownFrameId;
        mShownPrimaryId = mShownFrameId = 0;
        if (changedKnown && sameSurfaces && !rect && !CanDrawCursor() && src.width == dst.width &&
            src.height == dst.height && !mIsWidescreen) {
            hr = kOk;
            if (area.mWidth <= 0 || area.mHeight <= 0) {
                // An empty rectangle says that nothing changed. An empty list would not do,
                // because its data() may be null, and ShowPrimary treats null as the whole
                // picture.
                parts.push_back({dst.x, dst.y, 0, 0});
            } else {
                // Scaled, every pixel shown costs several: only the parts that differ from the
                // picture shown go on.
                const Rect shown = GetWindowPresentationRect();
                // ChangedParts compares the frame with the primary, so it has to run before the
                // copy below makes them equal.
                if (shown.mWidth != src.width || shown.mHeight != src.height)
                    ChangedParts(*frame, primary, area, dst.x - src.x, dst.y - src.y, parts);
                else
                    parts.push_back({dst.x + area.mX - src.x, dst.y + area.mY - src.y, area.mWidth, area.mHeight});
                for (size_t i = 0; i < parts.size() && hr >= 0; ++i) {
                    const Platform::PixelRect& part = parts[i];
                    hr = primary.Blt(part, *frame, {part.x - dst.x + src.x, part.y - dst.y + src.y, part.width, part.height},
                                     false);
                }
                if (parts.empty()) parts.push_back({dst.x, dst.y, 0, 0});
            }
            partialKnown = true;
        } else {
            hr = primary.Blt(dst, *frame, src, false);
        }
        if (hr >= 0) {
            mShownPrimaryId = primary.Id();
            mShownFrameId = frame->Id();
        }
        // The cursor stays on the screen, over the background saved for it,
        // while the frame that the next drawing goes on holds none.
        if (mHasOldCursorArea) {
            EraseSoftCursor(frame, false);
            mHasOldCursorArea = true;
        }
    } else if (mHost && mHost->CanFlipPages()) {
        step = "Redraw FullScreen Flip";
        Platform::Surface& back = *mSecondarySurface;
        hr = kOk;
        // With the video memory draw buffer on, the frame was drawn in the back buffer already and
        // needs no copy.
        if (!mVideoMemoryDrawBuffer) hr = back.Blt(dst, *mDrawSurface, src, false);
        mCursorDrawnX = mCursorX.load();
        mCursorDrawnY = mCursorY.load();
        DrawSoftCursor(&back, true);
        // The flip: the back buffer becomes the picture shown.
        Platform::PixelRect all{0, 0, back.Width(), back.Height()};
        if (hr >= 0) hr = primary.Blt(all, back, all, false);
        if (mVideoMemoryDrawBuffer && mHasOldCursorArea) {
            // Drawing goes on in the back buffer: it keeps no cursor either.
            EraseSoftCursor(&back, true);
            mHasOldCursorArea = true;
        }
    } else {
        step = "Redraw FullScreen Blt";
        hr = primary.Blt(dst, *mDrawSurface, src, false);
        // This picture has no cursor, so no background under one is saved.
        mHasOldCursorArea = false;
    }
    // PresentTarget has already shown a 3D frame, so only the software paths go through the
    // primary. A null list asks for all of it.
    if (hr >= 0 && !device) hr = ShowPrimary(partialKnown ? parts.data() : nullptr, parts.size());
    if (hr < 0) mShownPrimaryId = mShownFrameId = 0;
    mInPresent = false;
    return !CheckResult(hr, step);
}

// Null means that frames are shown from surfaces in memory. That includes 3D mode with the video
// memory draw buffer on, as drawing then goes to the secondary surface.
Platform::Device3D* DDInterface::ShownDevice() const {
    return mIs3D && !mVideoMemoryDrawBuffer && mD3DInterface ? mD3DInterface->GetDevice() : nullptr;
}

void DDInterface::SetChangedArea(const Rect& area) {
    // Both parts, not yet shown.
    mChangedArea = mChangedAreaKnown ? mChangedArea.Union(area) : area;
    mChangedAreaKnown = true;
}

int32_t DDInterface::ShowPrimary(const Platform::PixelRect* parts, size_t partCount) {
    // Drawn on by the cursor thread since the last present: all of it is shown anew.
    if (mPrimaryDirty.exchange(false)) parts = nullptr;
    Platform::PixelRect all{0, 0, mPrimarySurface->Width(), mPrimarySurface->Height()};
    return mDD->Present(*mPrimarySurface, all, all, SmoothScaling(), parts, partCount);
}

namespace {

// The first pixel from `from` on (stepping by `step`, 1 or -1) of n that differs between two rows.
template <class Pixel>
int32_t FirstDifference(const uint8_t* a, const uint8_t* b, int32_t from, int32_t step, int32_t n) {
    const auto* pa = reinterpret_cast<const Pixel*>(a);
    const auto* pb = reinterpret_cast<const Pixel*>(b);
    int32_t i = from;
    for (; i >= 0 && i < n; i += step)
        if (pa[i] != pb[i]) break;
    // If the rows are equal, this is n when stepping right and -1 when stepping left.
    return i;
}

}  // namespace

// Appends the differing parts of area in the coordinates of shown, which are those of frame moved
// by dx and dy. Both surfaces must have the same pixel format, and area must lie inside them.
void DDInterface::ChangedParts(const Platform::Surface& frame, const Platform::Surface& shown, const Rect& area,
                               int32_t dx, int32_t dy, std::vector<Platform::PixelRect>& parts) {
    // Bands of rows, each cut to the columns that differ in it; a band that would add little
    // to the part above it joins it.
    constexpr int32_t kBand = 16;
    const int32_t bytes = frame.Format().bits / 8;
    const auto first = bytes == 4 ? FirstDifference<uint32_t> : FirstDifference<uint16_t>;
    for (int32_t y0 = area.mY; y0 < area.mY + area.mHeight; y0 += kBand) {
        const int32_t y1 = std::min(y0 + kBand, area.mY + area.mHeight);
        // Start values that mean no difference yet: right stays below left unless some row in the
        // band differs.
        int32_t left = area.mWidth, right = -1;
        for (int32_t y = y0; y < y1; ++y) {
            const uint8_t* a = frame.Bits() + size_t(y) * size_t(frame.Pitch()) + size_t(area.mX) * size_t(bytes);
            const uint8_t* b = shown.Bits() + size_t(y + dy) * size_t(shown.Pitch()) + size_t(area.mX + dx) * size_t(bytes);
            // The quick test for equal rows also guarantees that both searches below stop at a
            // real pixel.
            if (std::memcmp(a, b, size_t(area.mWidth) * size_t(bytes)) == 0) continue;
            left = std::min(left, first(a, b, 0, 1, area.mWidth));
            right = std::max(right, first(a, b, area.mWidth - 1, -1, area.mWidth));
        }
        if (right < left) continue;
        const Platform::PixelRect band{area.mX + dx + left, y0 + dy, right - left + 1, y1 - y0};
        if (!parts.empty()) {
            Platform::PixelRect& above = parts.back();
            const int32_t x0 = std::min(above.x, band.x);
            const int32_t x1 = std::max(above.x + above.width, band.x + band.width);
            const int64_t joined = int64_t(x1 - x0) * (above.height + band.height);
            const int64_t apart = int64_t(above.width) * above.height + int64_t(band.width) * band.height;
            // Joins two touching bands if their common rectangle is at most a quarter larger than
            // the two apart. Widths 100 and 110 over 16 rows each, spanning 110, give 3520 against
            // 3360 and join; two 10-wide bands spanning 110 give 3520 against 320 and stay apart.
            // An unchanged band between them leaves a gap, which also prevents joining.
            if (above.y + above.height == band.y && joined * 4 <= apart * 5) {
                above = {x0, above.y, x1 - x0, above.height + band.height};
                continue;
            }
        }
        parts.push_back(band);
    }
}

// Without a configured choice, smoothing is off only when the picture is enlarged by the same
// whole number both ways. 640 x 480 shown at 1280 x 960 is exactly twice and stays sharp; at 1440
// x 1080 times is still 2, but 1280 is not 1440, so it is smoothed. A smaller picture gives times
// 0 and is smoothed too.
bool DDInterface::SmoothScaling() const {
    if (mIsWidescreen) return true;
    if (mConfig.scalingChosen) return mConfig.smoothScaling;
    const Rect shown = GetWindowPresentationRect();
    const Rect& drawn = mPresentationRect;
    if (drawn.mWidth <= 0 || drawn.mHeight <= 0) return false;
    const int32_t times = shown.mWidth / drawn.mWidth;
    return times < 1 || shown.mWidth != times * drawn.mWidth || shown.mHeight != times * drawn.mHeight;
}

// Maps the picture's rectangle from display to window coordinates, or returns it unscaled while
// there is no display or its size is not positive.
Rect DDInterface::GetWindowPresentationRect() const {
    if (!mDD || mDisplayWidth <= 0 || mDisplayHeight <= 0) return mPresentationRect;
    Platform::PixelRect view = mDD->ViewRect(mDisplayWidth, mDisplayHeight);
    auto mapX = [&](int64_t x) { return int32_t(view.x + x * view.width / mDisplayWidth); };
    auto mapY = [&](int64_t y) { return int32_t(view.y + y * view.height / mDisplayHeight); };
    const Rect& p = mPresentationRect;
    int32_t x0 = mapX(p.mX), y0 = mapY(p.mY);
    // Both edges are mapped and then subtracted, so rounding cannot shift the right or bottom
    // edge. With a 1920-wide display in a 1280-wide view at 0, a picture at 240 and 1440 wide gets
    // edges 160 and 1120, a width of 960.
    return Rect(x0, y0, mapX(int64_t(p.mX) + p.mWidth) - x0, mapY(int64_t(p.mY) + p.mHeight) - y0);
}

}  // namespace Tovi
