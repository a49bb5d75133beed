/*
 * Keeps a picture in two places, 32-bit ARGB memory and a display surface, and moves it between
 * them as drawing needs. GenerateSurface goes from memory to surface, choosing a colour key for
 * transparent pixels, and GetPixels goes back, caching what it read in mPixels. Each drawing call
 * first tries the 3D device, then memory code or the surface writers, depending on opacity and 3D
 * mode. Code that touches surface bits must sit between LockSurface and UnlockSurface, which fill
 * and guard mLockedDesc. Once a surface has been drawn on, DropMemoryCopies has to follow, or
 * later reads return the old cached picture.
 */
#include "tovi/graphics/DDImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/NativeDisplay.h"

namespace Tovi {

namespace {

// Conversion between 32-bit ARGB pixels and the values of a surface format.
struct Channels {
    NativeDisplay f;
    int32_t bits = 32;

    explicit Channels(const Platform::PixelFormat& format) : bits(format.bits) {
        f.SetPixelFormat(format.bits, format.redMask, format.greenMask, format.blueMask);
    }
    // Keeps the top bits of each channel and drops alpha. On a 5-6-5 layout 0xFF804020 gives red
    // 16, green 16 and blue 4, packed as 0x8204. The right shifts need channels of at most 8 bits.
    uint32_t ToSurface(uint32_t p) const {
        return ((p >> (8 - f.mBlueBits)) << f.mBlueShift & f.mBlueMask) |
               ((p >> (16 - f.mGreenBits)) << f.mGreenShift & f.mGreenMask) |
               ((p >> (24 - f.mRedBits)) << f.mRedShift & f.mRedMask);
    }
    // The mask with 0xFF cuts off neighbouring channels, and the low bits a narrow channel lacks
    // come back as 0, so a 5-bit 31 becomes 248, not 255. Converting the result with ToSurface
    // gives the same channel bits again, which the read, draw and write-back paths rely on. Alpha
    // is 255 whatever the surface held.
    uint32_t FromSurface(uint32_t v) const {
        uint32_t r = ((v >> f.mRedShift) << (8 - f.mRedBits)) & 0xFF;
        uint32_t g = ((v >> f.mGreenShift) << (8 - f.mGreenBits)) & 0xFF;
        uint32_t b = ((v >> f.mBlueShift) << (8 - f.mBlueBits)) & 0xFF;
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
};

uint32_t ReadValue(const uint8_t* row, int32_t x, int32_t bits) {
    return Platform::Surface::ReadPixel(row, x, bits);
}

void WriteValue(uint8_t* row, int32_t x, int32_t bits, uint32_t value) {
    Platform::Surface::WritePixel(row, x, bits, value);
}

DDInterface* AppDisplay() {
    return gImageRegistry ? gImageRegistry->mDisplay : nullptr;
}

// The display's 3D layer when the image is the surface it draws into.
D3DInterface* Active3D(const DDImage* image) {
    // Is3DDrawSurface has to be tested first: it is what proves mDDInterface is not null before it
    // is followed.
    return image->Is3DDrawSurface() && image->mDDInterface->mD3DInterface ? image->mDDInterface->mD3DInterface
                                                                          : nullptr;
}

MemoryImage* AsMemoryImage(Image* image) {
    return dynamic_cast<MemoryImage*>(image);
}

// The lowest value whose bit is clear, scanning whole words from the first;
// the candidate when every value is used.
uint32_t LowestUnused(const std::vector<uint32_t>& used, uint32_t candidate) {
    // Inverting a word turns its free values into set bits, so the trailing zero count finds the
    // lowest one. A first word of 0x7 (values 0 to 2 used) gives 3.
    for (size_t w = 0; w < used.size(); ++w)
        if (used[w] != 0xFFFFFFFFu) return uint32_t(w * 32 + size_t(__builtin_ctz(~used[w])));
    return candidate;
}

}  // namespace

DDImage::DDImage() : DDImage(AppDisplay()) {}

DDImage::DDImage(DDInterface* display)
    : MemoryImage(display ? display->mRegistry : gImageRegistry, NotListed{}), mDDInterface(display) {
    // Runs before JoinRegistry because it sets the surface fields to a known state and enters the
    // image in the display's set.
    ResetSurfaceState();
    // Only a whole image goes into the application's set, which a display
    // rebuild walks on the main thread while this one may be made on another.
    JoinRegistry();
}

DDImage::~DDImage() {
    // Out of the application's and the display's image sets first: the main
    // thread walks them (a display rebuild) while another thread may be
    // deleting its image.
    if (mRegistry) mRegistry->RemoveMemoryImage(this);
    if (mDDInterface) mDDInterface->RemoveImage(this);
    mSurface.reset();
}

void DDImage::ResetSurfaceState() {
    mSurface.reset();
    mSurfaceAttached = false;
    mNoSoftwareAccess = false;
    mUseVideoMemory = false;
    mWantSurface = false;
    mLockCount = 0;
    if (mDDInterface) mDDInterface->AddImage(this);
}

// Adopts a surface made elsewhere and takes its size. From here on the surface is the picture:
// PixelsChanged writes into it instead of dropping it, and ReleasePixels and the cache deletions
// leave it alone.
void DDImage::AttachSurface(const std::shared_ptr<Platform::Surface>& surface) {
    mSurfaceAttached = true;
    mSurface = surface;
    if (surface) {
        mWidth = surface->Width();
        mHeight = surface->Height();
    }
    mNoSoftwareAccess = false;
}

Platform::Surface* DDImage::GetSurface() {
    if (!mSurface) GenerateSurface();
    return mSurface.get();
}

bool DDImage::Is3DDrawSurface() const {
    // The test of mSurface matters: without it an image with no surface would match a display with
    // no draw surface, null against null.
    return mDDInterface && mDDInterface->mIs3D && mSurface && mSurface == mDDInterface->mDrawSurface;
}

// False for keyed pictures as well as translucent ones. While a surface exists the analysis is
// skipped, so the answer then rests on the flags as they stand.
bool DDImage::IsOpaque() {
    AnalyseAlpha();
    return !mHasAlpha && !mHasTrans;
}

// Locks nest: the outermost one locks the surface and fills mLockedDesc, inner ones just raise the
// count. A failed call leaves the count alone, so it must not be paired with UnlockSurface. The 3D
// draw surface is refused because its pixels are read through the device instead.
bool DDImage::LockSurface() {
    if (Is3DDrawSurface()) return false;
    if (mLockCount == 0) {
        mLockedDesc = Platform::Surface::LockInfo();
        // May build the surface, which itself locks and unlocks through this method. That inner
        // pair is balanced before the lock below fills mLockedDesc for the caller.
        if (!GetSurface()) return false;
        if (mSurface->Lock(mLockedDesc) != Platform::DisplayCode::kOk) return false;
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface() {
    if (Is3DDrawSurface() || mLockCount <= 0) return false;
    // After two locks the first unlock only lowers the count to 1; the surface stays locked and
    // mLockedDesc usable until the second.
    if (--mLockCount == 0 && mSurface) mSurface->Unlock();
    return true;
}

bool DDImage::GenerateSurface() {
    if (mSurface) return true;
    if (!mDDInterface) return false;
    // Has to come before mSurface is set, since AnalyseAlpha does nothing once there is a surface.
    // A colour key can only say visible or not, so partial alpha ends the attempt here.
    AnalyseAlpha();
    if (mHasAlpha) return false;
    // Remembered beyond this call: ReleasePixels and Reinitialise use it to decide whether to make
    // the surface again.
    mWantSurface = true;
    // Whatever holds the picture (a palette, the display-format cache)
    // gives the 32-bit pixels; a new surface would otherwise stay blank.
    if (!mPixels) MemoryImage::GetPixels();

    // Holds the display's critical section through creation and filling. The mutex is recursive,
    // so a thread that already holds it can come through here.
    std::lock_guard<std::recursive_mutex> lock(mDDInterface->mCritSect);
    SurfaceDesc desc{mWidth, mHeight, false, mUseVideoMemory, false};
    if (mDDInterface->CreateSurface(desc, mSurface) != Platform::DisplayCode::kOk || !mSurface) {
        mSurface.reset();
        return false;
    }
    if (!LockSurface()) return false;

    Channels ch(mLockedDesc.format);
    const uint32_t* pixels = mPixels.get();
    size_t count = size_t(mWidth) * size_t(mHeight);
    // The key is the surface value that will stand for transparent. The first choice is the colour
    // of the first pixel that is not opaque, provided no opaque pixel converts to the same value.
    uint32_t key = 0;
    if (mHasTrans && pixels) {
        size_t first = 0;
        while (first < count && (pixels[first] >> 24) == 255) ++first;
        if (first < count) key = ch.ToSurface(pixels[first]);
        bool collides = false;
        // Compares converted values, because different colours can merge on the surface. With key
        // 0 on a 5-6-5 layout, opaque 0xFF070307 also becomes 0 and would vanish if the key were
        // kept.
        for (size_t i = 0; i < count && !collides; ++i)
            collides = (pixels[i] >> 24) == 255 && ch.ToSurface(pixels[i]) == key;
        if (collides) {
            // One bit per display value: 2^16 for 16 bits, 2^24 for 32.
            uint32_t valueMask = ch.bits == 16 ? 0xFFFFu : 0xFFFFFFu;
            // 2048 words for 16-bit surfaces and 524288 words for 32-bit ones, allocated only
            // after a collision was found.
            std::vector<uint32_t> used((size_t(valueMask) + 1) / 32, 0);
            for (size_t i = 0; i < count; ++i) {
                // Clear pixels will be written as the key whatever their colour, so their values
                // do not count as used.
                if ((pixels[i] >> 24) == 0) continue;
                uint32_t v = ch.ToSurface(pixels[i]) & valueMask;
                // The word index is the value divided by 32 and the bit its remainder: value 37
                // sets bit 5 of word 1.
                used[v >> 5] |= 1u << (v & 31);
            }
            key = LowestUnused(used, key);
        }
    }
    if (pixels) {
        for (int32_t y = 0; y < mHeight; ++y) {
            // Rows are stepped by the pitch in bytes, which may be larger than the width times the
            // pixel size; the memory side is packed at mWidth.
            uint8_t* row = mLockedDesc.bits + size_t(y) * size_t(mLockedDesc.pitch);
            const uint32_t* src = pixels + size_t(y) * size_t(mWidth);
            for (int32_t x = 0; x < mWidth; ++x) {
                uint32_t p = src[x];
                WriteValue(row, x, ch.bits, (mHasTrans && (p >> 24) != 255) ? key : ch.ToSurface(p));
            }
        }
    }
    // Without the key on the surface, GetPixels and DrawThroughMemory would read the key value
    // back as an ordinary opaque colour.
    if (mHasTrans) mSurface->SetColorKey(key);
    UnlockSurface();
    return true;
}

// Sources are tried in order: the 3D target, the cached pixels, the base class when there is no
// surface, and last the surface itself. The cache is trusted without checking it against the
// surface, which is why drawing on the surface must drop it. Null means the surface may not be
// read or could not be locked.
uint32_t* DDImage::GetPixels() {
    if (Is3DDrawSurface()) return ReadDrawTarget();
    if (mPixels) return mPixels.get();
    if (!mSurface) return MemoryImage::GetPixels();
    if (mNoSoftwareAccess || !LockSurface()) return nullptr;
    size_t count = size_t(mWidth) * size_t(mHeight);
    // One word more than the picture, holding the guard value just past the last pixel. The array
    // starts uninitialised, as the loops below fill every pixel.
    auto pixels = std::make_unique_for_overwrite<uint32_t[]>(count + 1);
    pixels[count] = PIXEL_GUARD_WORD;
    Channels ch(mLockedDesc.format);
    bool keyed = mSurface->HasColorKey();
    uint32_t key = mSurface->ColorKey();
    for (int32_t y = 0; y < mHeight; ++y) {
        const uint8_t* row = mLockedDesc.bits + size_t(y) * size_t(mLockedDesc.pitch);
        uint32_t* out = pixels.get() + size_t(y) * size_t(mWidth);
        for (int32_t x = 0; x < mWidth; ++x) {
            uint32_t v = ReadValue(row, x, ch.bits);
            // Keyed pixels are the transparent ones: they come back so.
            out[x] = keyed && v == key ? 0u : ch.FromSurface(v);
        }
    }
    UnlockSurface();
    mPixels = std::move(pixels);
    return mPixels.get();
}

// Replaces mPixels on each call, so a pointer from an earlier call is dead after the next one,
// even when that one fails and returns null.
uint32_t* DDImage::ReadDrawTarget() {
    // The 3D device draws every frame: a copy from an earlier read is stale.
    mPixels.reset();
    D3DInterface* d3d = mDDInterface->mD3DInterface;
    Platform::Device3D* device = d3d ? d3d->GetDevice() : nullptr;
    Platform::TargetPixels target;
    if (!device || device->ReadTarget(target) != 0) return nullptr;
    // The loops below index by this image's size and know two pixel sizes, so a target of another
    // size or depth is refused rather than converted.
    if (target.width != mWidth || target.height != mHeight ||
        (target.format.bits != 16 && target.format.bits != 32))
        return nullptr;
    // Checks that the buffer covers every row before any is read: a pitch of 1280 and 480 rows
    // need 614400 bytes.
    if (target.pitch <= 0 || target.bits.size() < size_t(target.pitch) * size_t(mHeight)) return nullptr;
    size_t count = size_t(mWidth) * size_t(mHeight);
    auto pixels = std::make_unique_for_overwrite<uint32_t[]>(count + 1);
    pixels[count] = PIXEL_GUARD_WORD;
    Channels ch(target.format);
    for (int32_t y = 0; y < mHeight; ++y) {
        const uint8_t* row = target.bits.data() + size_t(y) * size_t(target.pitch);
        uint32_t* out = pixels.get() + size_t(y) * size_t(mWidth);
        for (int32_t x = 0; x < mWidth; ++x) out[x] = ch.FromSurface(ReadValue(row, x, ch.bits));
    }
    mPixels = std::move(pixels);
    return mPixels.get();
}

void DDImage::ReleaseSurface() {
    if (!mSurface) return;
    // Must happen while the surface still exists, as it may hold the last copy of the picture.
    if (!mPixels && !mPalette && !mTextureGrid) GetPixels();
    while (mLockCount > 0) UnlockSurface();
    mSurface.reset();
}

// Gives the picture a new change count and pixel id, then frees the memory forms made from the old
// contents. Afterwards the surface alone holds the picture, so call it only when the surface is up
// to date.
void DDImage::DropMemoryCopies() {
    // The surface was drawn on: the picture changed.
    ++mChangeCount;
    mPixelsId = NextPixelsId();
    mPixels.reset();
    mNativeAlpha.reset();
    mRLAdditive.reset();
    mRLAlpha.reset();
    mPalette.reset();
    mPaletteIndices.reset();
}

void DDImage::WritePixelsToSurface() {
    if (!mPixels || !mSurface || mNoSoftwareAccess || !LockSurface()) return;
    Channels ch(mLockedDesc.format);
    // Stays within the smaller of image and surface, as their sizes can differ. Source rows still
    // step by the full mWidth.
    int32_t w = std::min(mWidth, mSurface->Width()), h = std::min(mHeight, mSurface->Height());
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = mLockedDesc.bits + size_t(y) * size_t(mLockedDesc.pitch);
        const uint32_t* src = mPixels.get() + size_t(y) * size_t(mWidth);
        for (int32_t x = 0; x < w; ++x) WriteValue(row, x, ch.bits, ch.ToSurface(src[x]));
    }
    UnlockSurface();
}

// The flag is read when a surface is created, so an existing one is read back and released; the
// next GetSurface makes it anew with the new setting.
void DDImage::UseVideoMemory(bool on) {
    if (on == mUseVideoMemory) return;
    mUseVideoMemory = on;
    GetPixels();
    ReleaseSurface();
}

// Reads no key: it just makes sure there is a surface, whose key GenerateSurface sets while
// filling it.
void DDImage::UpdateColorKeyFromSurface() {
    GetSurface();
}

// Negative sizes become 0. The old pixels are dropped before PixelsChanged runs, so an attached
// surface is not overwritten with rows of the old width.
void DDImage::SetSize(int32_t width, int32_t height) {
    mPixels.reset();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    PixelsChanged();
}

void DDImage::PixelsChanged() {
    MemoryImage::PixelsChanged();
    if (mSurfaceAttached) {
        // The display owns this surface: what was drawn in memory goes into
        // it, and the surface stays the picture.
        if (mPixels) {
            // Write first, drop second: the other way round mPixels would be gone and the new
            // drawing lost.
            WritePixelsToSurface();
            DropMemoryCopies();
        }
        return;
    }
    while (mLockCount > 0) UnlockSurface();
    // A surface of the image's own is now out of date; the next GetSurface builds a fresh one from
    // memory.
    mSurface.reset();
}

void DDImage::AnalyseAlpha() {
    // With a surface present the pixels may already have been freed, so the flags found earlier
    // are kept.
    if (!mSurface) MemoryImage::AnalyseAlpha();
}

void DDImage::ReleasePixels() {
    if (mSurfaceAttached) return;
    mReleasePixels = 1;
    AnalyseAlpha();
    if (mRegistry && mRegistry->Is3DAccelerated()) {
        // Under 3D acceleration the picture is brought back to memory first, so that the base
        // class has something to work from once the surface is gone.
        if (mSurface) {
            GetPixels();
            ReleaseSurface();
        }
        MemoryImage::ReleasePixels();
        return;
    }
    // The surface takes over as the one holder of the picture, and only when it really exists are
    // the pixels and palette freed. If it can't be made, the base class decides what to release.
    if (mWantSurface && GenerateSurface()) {
        mPixels.reset();
        mPaletteIndices.reset();
        mPalette.reset();
    } else {
        MemoryImage::ReleasePixels();
    }
}

void DDImage::Reinitialise() {
    MemoryImage::Reinitialise();
    if (mWantSurface) GenerateSurface();
}

void DDImage::DeleteDisplayFormatCaches() {
    // An attached surface is the picture itself, not a cache of it, so nothing is deleted.
    if (mSurfaceAttached) return;
    MemoryImage::DeleteDisplayFormatCaches();
    ReleaseSurface();
}

void DDImage::DeleteAllCaches() {
    if (mSurfaceAttached) return;
    MemoryImage::DeleteAllCaches();
    ReleaseSurface();
}

bool DDImage::ConvertToPalette() {
    // The surface is released only after the conversion worked; a failed one leaves the image as
    // it was.
    if (!MemoryImage::ConvertToPalette()) return false;
    ReleaseSurface();
    return true;
}

// Works on a scratch copy of the area so that the memory drawing code can serve any surface
// layout. Callers' coordinates are in this image, so they must subtract the origin passed to the
// callback. In an image 100 wide, an area at x -5 and 20 wide is cut to x 0 and 15 wide, and the
// callback gets 0 as its x origin.
template <class Draw>
void DDImage::DrawThroughMemory(const Rect& area, Draw&& draw) {
    if (mNoSoftwareAccess) return;
    Rect r = area.Intersection(Rect(0, 0, mWidth, mHeight));
    if (r.mWidth <= 0 || r.mHeight <= 0) return;
    if (!LockSurface()) return;
    Channels ch(mLockedDesc.format);
    bool keyed = mSurface->HasColorKey();
    uint32_t key = mSurface->ColorKey();
    size_t n = size_t(r.mWidth) * size_t(r.mHeight);
    std::vector<uint32_t> before(n);
    for (int32_t y = 0; y < r.mHeight; ++y) {
        const uint8_t* row = mLockedDesc.bits + size_t(r.mY + y) * size_t(mLockedDesc.pitch);
        for (int32_t x = 0; x < r.mWidth; ++x) {
            uint32_t v = ReadValue(row, r.mX + x, ch.bits);
            before[size_t(y) * size_t(r.mWidth) + size_t(x)] = keyed && v == key ? 0u : ch.FromSurface(v);
        }
    }
    {
        MemoryImage scratch(nullptr);
        scratch.SetPixels(before.data(), r.mWidth, r.mHeight, false);
        // Tells the scratch image whether its zero pixels mean transparent; partial alpha can't
        // occur in pixels read from a surface.
        scratch.ForceAlphaFlags(mHasTrans != 0, false);
        draw(scratch, r.mX, r.mY);
        const uint32_t* after = scratch.GetPixels();
        for (int32_t y = 0; y < r.mHeight && after; ++y) {
            uint8_t* row = mLockedDesc.bits + size_t(r.mY + y) * size_t(mLockedDesc.pitch);
            for (int32_t x = 0; x < r.mWidth; ++x) {
                size_t i = size_t(y) * size_t(r.mWidth) + size_t(x);
                // Writing just the changed pixels leaves the others bit for bit as they were. It
                // also protects the key: a keyed pixel reads as 0, and writing that back would
                // store the value of black instead of the key.
                if (after[i] != before[i]) WriteValue(row, r.mX + x, ch.bits, ch.ToSurface(after[i]));
            }
        }
    }
    UnlockSurface();
    // The surface now differs from the cached pixels, so they go once the lock is released.
    DropMemoryCopies();
}

void DDImage::DrawInArea(const Rect& area, const std::function<void(MemoryImage&, int32_t, int32_t)>& draw) {
    DrawThroughMemory(area, draw);
}

// Drawing operations.

bool DDImage::FillConvexPolygon3D(const int32_t* points, int32_t count, const Rect* clip, const Color* color,
                                  DrawMode mode, int32_t tx, int32_t ty, bool) {
    if (D3DInterface* d3d = Active3D(this)) {
        d3d->FillPolygon(points, count, clip, *color, mode, tx, ty);
        return true;
    }
    // Outside the 3D target nothing is drawn, and false says so.
    return false;
}

void DDImage::FillRect(const Rect* rect, const Color* color, DrawMode mode) {
    if (D3DInterface* d3d = Active3D(this)) {
        d3d->FillRect(*rect, *color, mode);
        return;
    }
    // In 3D mode an image that is not the draw target is drawn on in memory, and so is one with
    // transparency. The surface fillers are left to opaque images of a display without 3D.
    if (!IsOpaque() || (mDDInterface && mDDInterface->mIs3D)) {
        MemoryImage::FillRect(rect, color, mode);
        return;
    }
    if (mode == DRAW_NORMAL)
        SurfaceFillRect(*rect, *color);
    else if (mode == DRAW_ADDITIVE)
        SurfaceFillRectAdditive(*rect, *color);
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color* color, DrawMode mode) {
    if (D3DInterface* d3d = Active3D(this)) {
        d3d->DrawLine(x1, y1, x2, y2, *color, mode);
        return;
    }
    if (mHasAlpha || mHasTrans || (mDDInterface && mDDInterface->mIs3D)) {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, mode);
        return;
    }
    // Straight lines become one-pixel-thick rectangles with both ends included: x from 7 to 3
    // gives a start of 3 and a width of 5. Coordinates are cut toward zero.
    if (y1 == y2) {
        int32_t a = int32_t(std::min(x1, x2)), b = int32_t(std::max(x1, x2));
        Rect r(a, int32_t(y1), b - a + 1, 1);
        FillRect(&r, color, mode);
    } else if (x1 == x2) {
        int32_t a = int32_t(std::min(y1, y2)), b = int32_t(std::max(y1, y2));
        Rect r(int32_t(x1), a, 1, b - a + 1);
        FillRect(&r, color, mode);
    } else if (mode == DRAW_NORMAL) {
        SurfaceDrawLine(x1, y1, x2, y2, *color);
    } else if (mode == DRAW_ADDITIVE) {
        SurfaceDrawLineAdditive(x1, y1, x2, y2, *color);
    }
}

void DDImage::BlitImage(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                        DrawMode mode) {
    if (D3DInterface* d3d = Active3D(this)) {
        // The 3D device's target is the frame: everything goes through it.
        source->mDrawn = 1;
        d3d->Blit(AsMemoryImage(source), float(x), float(y), *src, *color, mode, false);
        return;
    }
    bool is3D = mDDInterface && mDDInterface->mIs3D;
    // The display's two cursor area images keep to the surface path even in 3D mode, while other
    // opaque images go through memory there.
    bool cursorArea = mDDInterface && (this == mDDInterface->mOldCursorAreaImage ||
                                       this == mDDInterface->mNewCursorAreaImage);
    if (!IsOpaque() || (is3D && !cursorArea)) {
        MemoryImage::BlitImage(source, x, y, src, color, mode);
        return;
    }
    source->mDrawn = 1;
    if (mode == DRAW_NORMAL)
        SurfaceBlit(source, x, y, *src, *color);
    else if (mode == DRAW_ADDITIVE)
        SurfaceBlitAdditive(source, x, y, *src, *color);
}

void DDImage::BlitImageFloat(Image* source, float x, float y, const Rect* src, const Rect* clip,
                             const Color* color, DrawMode mode) {
    if (D3DInterface* d3d = Active3D(this)) {
        source->mDrawn = 1;
        double x0 = std::max(double(x), double(clip->mX)), y0 = std::max(double(y), double(clip->mY));
        double x1 = std::min(double(x) + src->mWidth, double(clip->mX) + clip->mWidth);
        double y1 = std::min(double(y) + src->mHeight, double(clip->mY) + clip->mHeight);
        // Nothing of the picture lies within the clip, so the device is not called.
        if (x1 <= x0 || y1 <= y0) return;
        // When the clip cuts nothing off, null is passed in its place. A 20 wide picture at x 10
        // under a clip from 0 to 100 counts as whole; at x 90 it would end at 110, so the clip
        // goes along.
        bool whole = x0 == double(x) && y0 == double(y) && x1 == double(x) + src->mWidth &&
                     y1 == double(y) + src->mHeight;
        d3d->BlitFloat(AsMemoryImage(source), x, y, *src, whole ? nullptr : clip, *color, mode);
        return;
    }
    // Without the 3D device a fractional position is handled as a rotation by an angle of 0.
    BlitImageRotated(source, x, y, src, clip, color, mode, 0.0, 0.0f, 0.0f);
}

void DDImage::BlitImageMatrix(Image* source, float x, float y, const Matrix3x3* matrix, const Rect* clip,
                              const Color* color, DrawMode mode, const Rect* src, bool smooth) {
    if (D3DInterface* d3d = Active3D(this)) {
        source->mDrawn = 1;
        d3d->BlitTransformed(AsMemoryImage(source), clip, *color, mode, *src, *matrix, smooth, x, y, true);
        return;
    }
    if (!GetSurface()) return;
    DrawThroughMemory(*clip, [&](MemoryImage& m, int32_t ox, int32_t oy) {
        // The scratch image starts at (ox, oy) of this one, so clip and position move by the same
        // amount; shifting one without the other would misplace the picture.
        Rect c(clip->mX - ox, clip->mY - oy, clip->mWidth, clip->mHeight);
        m.BlitImageMatrix(source, x - float(ox), y - float(oy), matrix, &c, color, mode, src, smooth);
    });
}

void DDImage::StretchThroughMemory(MemoryImage* image, const Rect& dest, const Rect& src,
                                   const Rect& clipped) {
    Rect r = clipped.Intersection(Rect(0, 0, mWidth, mHeight));
    // The row path needs the whole clipped area inside the image, because it does not cut rows
    // itself, and no key, because it converts each value as a plain colour. Anything else takes
    // the general path below.
    if (!mNoSoftwareAccess && r.mWidth == clipped.mWidth && r.mHeight == clipped.mHeight && r.mWidth > 0 &&
        r.mHeight > 0 && mSurface && mSurface->Format().bits == 16 && !mSurface->HasColorKey()) {
        // A 16-bit surface without a key: each row goes to ARGB and back as
        // the stretch reaches it. Every value comes back as it was unless
        // drawn over, as through a whole memory picture.
        if (!LockSurface()) return;
        // Lends the stretch one converted row at a time, so the cost in memory is two rows rather
        // than a copy of the area. Begin and End for a row must come in pairs, as the buffers are
        // reused.
        class SurfaceRows final : public StretchRows {
        public:
            SurfaceRows(const Platform::PixelFormat& format, uint8_t* bits, size_t pitch, const Rect& area)
                : mChannels(format),
                  mBits(bits),
                  mPitch(pitch),
                  mArea(area),
                  mRow(size_t(area.mWidth)),
                  mBefore(size_t(area.mWidth)) {}
            uint32_t* Begin(int32_t row) override {
                const uint16_t* in = Row(row);
                for (int32_t x = 0; x < mArea.mWidth; ++x)
                    mRow[size_t(x)] = mBefore[size_t(x)] = mChannels.FromSurface(in[x]);
                return mRow.data();
            }
            void End(int32_t row) override {
                uint16_t* out = Row(row);
                for (int32_t x = 0; x < mArea.mWidth; ++x)
                    if (mRow[size_t(x)] != mBefore[size_t(x)])
                        out[x] = uint16_t(mChannels.ToSurface(mRow[size_t(x)]));
            }

        private:
            uint16_t* Row(int32_t row) const {
                // The row offset is in bytes and is added before the cast; mX is in pixels and is
                // added after it. Row 0 is the top of the clipped area, not of the surface.
                return reinterpret_cast<uint16_t*>(mBits + size_t(mArea.mY + row) * mPitch) + mArea.mX;
            }
            Channels mChannels;
            uint8_t* mBits;
            size_t mPitch;
            Rect mArea;
            std::vector<uint32_t> mRow, mBefore;
        } rows(mLockedDesc.format, mLockedDesc.bits, size_t(mLockedDesc.pitch), clipped);
        const bool drew = StretchSmoothRows(image, dest, src, clipped, rows, true);
        UnlockSurface();
        // If the stretch declined to draw, the surface is unchanged and the cached pixels are
        // still right.
        if (drew) DropMemoryCopies();
        return;
    }
    DrawThroughMemory(clipped, [&](MemoryImage& m, int32_t ox, int32_t oy) {
        // Destination and clip are both moved into the scratch image's coordinates, while the
        // source rectangle stays as it is.
        Rect shifted(dest.mX - ox, dest.mY - oy, dest.mWidth, dest.mHeight);
        Rect within(clipped.mX - ox, clipped.mY - oy, clipped.mWidth, clipped.mHeight);
        const Color white = Color::ColorRGBA(255, 255, 255, 255);
        m.BlitImageStretched(image, &shifted, &src, &within, &white, DRAW_NORMAL, false);
    });
}

void DDImage::BlitTexturedTriangles(Image* source, const TexturedVertex (*triangles)[3], int32_t count,
                                    const Rect* clip, const Color* color, DrawMode mode, float tx, float ty,
                                    bool smooth) {
    if (D3DInterface* d3d = Active3D(this)) {
        source->mDrawn = 1;
        d3d->BlitTriangles(triangles, count, *color, mode, AsMemoryImage(source), tx, ty, smooth);
        return;
    }
    if (!GetSurface()) return;
    DrawThroughMemory(*clip, [&](MemoryImage& m, int32_t ox, int32_t oy) {
        Rect c(clip->mX - ox, clip->mY - oy, clip->mWidth, clip->mHeight);
        // The triangles are passed on untouched; the translation tx, ty absorbs the area's origin
        // instead.
        m.BlitTexturedTriangles(source, triangles, count, &c, color, mode, tx - float(ox), ty - float(oy),
                                smooth);
    });
}

void DDImage::BlitImageFlipped(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                               DrawMode mode) {
    if (D3DInterface* d3d = Active3D(this)) {
        source->mDrawn = 1;
        d3d->BlitMirrored(AsMemoryImage(source), float(x), float(y), *src, *color, mode, false);
        return;
    }
    AnalyseAlpha();
    source->mDrawn = 1;
    // No memory path here, unlike BlitImage: both modes use the surface run blitters, which draw
    // nothing if the surface can't be locked.
    if (mode == DRAW_NORMAL)
        SurfaceBlitFlipped(source, x, y, *src, *color);
    else if (mode == DRAW_ADDITIVE)
        SurfaceBlitFlippedAdditive(source, x, y, *src, *color);
}

}  // namespace Tovi
