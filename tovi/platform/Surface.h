#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tovi::Platform {

// The result codes that display operations answer with. They keep the
// numbers of the display interface the framework was designed on, so that its
// recovery logic and its table of error names apply unchanged.
namespace DisplayCode {
constexpr int32_t kOk = 0;
constexpr int32_t kGeneric = int32_t(0x80004005);
constexpr int32_t kOutOfMemory = int32_t(0x8007000E);
constexpr int32_t kInvalidParams = int32_t(0x80070057);
constexpr int32_t kInvalidPixelFormat = int32_t(0x88760000u | 145);
constexpr int32_t kCantLockSurface = int32_t(0x88760000u | 435);
constexpr int32_t kSurfaceLost = int32_t(0x88760000u | 450);
constexpr int32_t kNotLocked = int32_t(0x88760000u | 584);
}  // namespace DisplayCode

// Bits per pixel and the three channel masks of a surface.
struct PixelFormat {
    int32_t bits = 32;
    uint32_t redMask = 0xFF0000;
    uint32_t greenMask = 0xFF00;
    uint32_t blueMask = 0xFF;

    bool operator==(const PixelFormat& o) const {
        return bits == o.bits && redMask == o.redMask && greenMask == o.greenMask && blueMask == o.blueMask;
    }
};

struct PixelRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// A picture in the display's pixel format, held in ordinary memory. Surfaces
// never touch SDL, so any thread may make, lock and fill them; only the
// display shows them, on the main thread.
class Surface {
public:
    // The largest side a surface may have.
    static constexpr int32_t kMaxSide = 16384;

    struct LockInfo {
        uint8_t* bits = nullptr;
        int32_t pitch = 0;  // bytes per row
        PixelFormat format;
    };

    // A zero-filled surface; Create gives none for an empty or oversized size
    // or a depth other than 16 or 32 bits. A surface without storage stands
    // for the screen itself: it has a size and a format but can't be locked.
    static std::shared_ptr<Surface> Create(int32_t width, int32_t height, const PixelFormat& format,
                                           bool videoMemory, bool withStorage, int32_t& result);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t Pitch() const { return mPitch; }
    const PixelFormat& Format() const { return mFormat; }
    bool IsVideoMemory() const { return mVideoMemory; }
    bool HasStorage() const { return !mBits.empty(); }
    const uint8_t* Bits() const { return mBits.data(); }

    // The whole surface for reading and writing; kCantLockSurface when it has
    // no storage or locking was refused.
    int32_t Lock(LockInfo& out);
    int32_t Unlock();
    bool IsLocked() const { return mLockCount > 0; }
    // A surface that a drawing device owns refuses to be locked.
    void SetLockable(bool lockable) { mLockable = lockable; }

    // The source colour key: pixels of this value are skipped by a keyed copy.
    void SetColorKey(uint32_t key) {
        mColorKey = key;
        mHasColorKey = true;
        ++mVersion;
    }
    void ClearColorKey() {
        mHasColorKey = false;
        ++mVersion;
    }
    bool HasColorKey() const { return mHasColorKey; }
    uint32_t ColorKey() const { return mColorKey; }

    // Copies srcRect of source into dstRect of this surface, nearest pixel
    // when the sizes differ; with useKey, source pixels equal to the source's
    // key are skipped. Both rectangles are cut to their surfaces. Both
    // surfaces must have the same depth.
    int32_t Blt(const PixelRect& dstRect, const Surface& source, const PixelRect& srcRect, bool useKey);
    // Sets every pixel to 0.
    void Clear();

    // What tells a picture made from this surface earlier from a stale one:
    // the surface's own number, and its version, which changes whenever its
    // pixels may change (a lock, a copy or fill into it, a new colour key).
    uint64_t Id() const { return mId; }
    uint64_t Version() const { return mVersion; }
    // Nothing has changed since Version() gave version, and nothing is open to change it.
    bool UnchangedSince(uint64_t version) const { return mLockCount == 0 && mVersion == version; }

    uint32_t PixelAt(int32_t x, int32_t y) const;
    // One pixel of a row of a locked surface of the given depth.
    static uint32_t ReadPixel(const uint8_t* row, int32_t x, int32_t bits);
    static void WritePixel(uint8_t* row, int32_t x, int32_t bits, uint32_t value);
    void SetPixelAt(int32_t x, int32_t y, uint32_t value);

private:
    Surface() = default;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mPitch = 0;
    PixelFormat mFormat;
    bool mVideoMemory = false;
    bool mLockable = true;
    bool mHasColorKey = false;
    uint32_t mColorKey = 0;
    int32_t mLockCount = 0;
    std::vector<uint8_t> mBits;
    uint64_t mId = 0;
    std::atomic<uint64_t> mVersion{0};
    // The last copy into this surface, which a copy of the same unchanged
    // pixels to the same place need not repeat.
    struct Copy {
        uint64_t sourceId = 0, sourceVersion = 0, version = 0;
        PixelRect dst, src;
        bool keyed = false;
    } mLastCopy;
};

}  // namespace Tovi::Platform
