/*
 * Keeps pictures in memory as tightly packed rows of 16-bit or 32-bit pixels and copies rectangles
 * between them with clipping, nearest-pixel scaling and an optional colour key. Locks, pixel
 * writes, copies and clears raise a version number. Blt remembers the versions of its last copy,
 * so that it can skip the same copy when neither surface has changed.
 */
#include "tovi/platform/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Tovi::Platform {

std::shared_ptr<Surface> Surface::Create(int32_t width, int32_t height, const PixelFormat& format,
                                         bool videoMemory, bool withStorage, int32_t& result) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        result = DisplayCode::kInvalidParams;
        return nullptr;
    }
    if (format.bits != 16 && format.bits != 32) {
        result = DisplayCode::kInvalidPixelFormat;
        return nullptr;
    }
    static std::atomic<uint64_t> sSurfaces{0};
    std::shared_ptr<Surface> s(new Surface);
    // Numbers start at 1, so the 0 in a fresh mLastCopy matches no source.
    s->mId = ++sSurfaces;
    s->mWidth = width;
    s->mHeight = height;
    // Rows have no padding: 640 pixels of 16 bits give 1280 bytes. The side limit keeps this at
    // 65536 or less.
    s->mPitch = width * (format.bits / 8);
    s->mFormat = format;
    s->mVideoMemory = videoMemory;
    if (withStorage) {
        try {
            s->mBits.assign(size_t(s->mPitch) * size_t(height), 0);
        } catch (const std::bad_alloc&) {
            result = DisplayCode::kOutOfMemory;
            return nullptr;
        }
    }
    result = DisplayCode::kOk;
    return s;
}

// Locks are counted, and each needs its own Unlock. The caller may write through the pointer at
// any time in between, so the version rises at both ends and UnchangedSince stays false while a
// lock is open.
int32_t Surface::Lock(LockInfo& out) {
    if (mBits.empty() || !mLockable) return DisplayCode::kCantLockSurface;
    out.bits = mBits.data();
    out.pitch = mPitch;
    out.format = mFormat;
    ++mLockCount;
    ++mVersion;
    return DisplayCode::kOk;
}

int32_t Surface::Unlock() {
    if (mLockCount == 0) return DisplayCode::kNotLocked;
    --mLockCount;
    ++mVersion;
    return DisplayCode::kOk;
}

// Copying the bytes avoids any demand on the row's alignment.
uint32_t Surface::ReadPixel(const uint8_t* row, int32_t x, int32_t bits) {
    if (bits == 16) {
        uint16_t v;
        std::memcpy(&v, row + size_t(x) * 2, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return v;
}

void Surface::WritePixel(uint8_t* row, int32_t x, int32_t bits, uint32_t value) {
    if (bits == 16) {
        uint16_t v = uint16_t(value);
        std::memcpy(row + size_t(x) * 2, &v, 2);
    } else {
        std::memcpy(row + size_t(x) * 4, &value, 4);
    }
}

// Does no range check: the surface must have storage and the position must lie inside it.
uint32_t Surface::PixelAt(int32_t x, int32_t y) const {
    return ReadPixel(mBits.data() + size_t(y) * size_t(mPitch), x, mFormat.bits);
}

void Surface::SetPixelAt(int32_t x, int32_t y, uint32_t value) {
    ++mVersion;
    WritePixel(mBits.data() + size_t(y) * size_t(mPitch), x, mFormat.bits, value);
}

int32_t Surface::Blt(const PixelRect& dstRect, const Surface& source, const PixelRect& srcRect, bool useKey) {
    if (mBits.empty() || source.mBits.empty()) return DisplayCode::kCantLockSurface;
    // Only the depth is compared. Pixel values are copied as they are, without conversion between
    // channel masks.
    if (source.mFormat.bits != mFormat.bits) return DisplayCode::kInvalidPixelFormat;
    if (dstRect.width <= 0 || dstRect.height <= 0 || srcRect.width <= 0 || srcRect.height <= 0)
        return DisplayCode::kInvalidParams;
    bool keyed = useKey && source.mHasColorKey;
    auto same = [](const PixelRect& a, const PixelRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    const Copy& last = mLastCopy;
    // Surfaces are told apart by number, as a new surface could reuse the address of a destroyed
    // one. The destination must be unchanged too, or the earlier result may have been drawn over.
    if (&source != this && last.sourceId == source.mId && source.UnchangedSince(last.sourceVersion) &&
        UnchangedSince(last.version) && last.keyed == keyed && same(last.dst, dstRect) &&
        same(last.src, srcRect))
        return DisplayCode::kOk;  // these pixels are there already
    bool stretch = dstRect.width != srcRect.width || dstRect.height != srcRect.height;
    int32_t x0 = std::max(dstRect.x, 0), y0 = std::max(dstRect.y, 0);
    int32_t x1 = std::min(dstRect.x + dstRect.width, mWidth),
            y1 = std::min(dstRect.y + dstRect.height, mHeight);
    for (int32_t y = y0; y < y1; ++y) {
        // Counted from the uncut top of the rectangle, so clipping does not shift the picture.
        // Stretching 2 rows to 4 reads source rows 0, 0, 1, 1. Rows outside the source leave the
        // destination as it was.
        int64_t sy = srcRect.y + (stretch ? int64_t(y - dstRect.y) * srcRect.height / dstRect.height
                                          : int64_t(y - dstRect.y));
        if (sy < 0 || sy >= source.mHeight) continue;
        // A copy within one surface goes pixel by pixel, because memcpy must not be given
        // overlapping ranges.
        if (!stretch && !keyed && &source != this) {
            // A straight row copy of the part that lies inside the source.
            int32_t sx0 = srcRect.x + (x0 - dstRect.x);
            // With x0 = 0, x1 = 100, sx0 = -10 and a source 50 wide, lo is 10 and hi is 60: source
            // pixels 0 to 49 land in columns 10 to 59.
            int32_t lo = std::max(x0, x0 - sx0), hi = std::min(x1, x0 + (source.mWidth - sx0));
            if (lo >= hi) continue;
            size_t bpp = size_t(mFormat.bits / 8);
            std::memcpy(mBits.data() + size_t(y) * mPitch + size_t(lo) * bpp,
                        source.mBits.data() + size_t(sy) * source.mPitch + size_t(sx0 + (lo - x0)) * bpp,
                        size_t(hi - lo) * bpp);
            continue;
        }
        for (int32_t x = x0; x < x1; ++x) {
            int64_t sx = srcRect.x + (stretch ? int64_t(x - dstRect.x) * srcRect.width / dstRect.width
                                              : int64_t(x - dstRect.x));
            if (sx < 0 || sx >= source.mWidth) continue;
            uint32_t v = source.PixelAt(int32_t(sx), int32_t(sy));
            if (keyed && v == source.mColorKey) continue;
            SetPixelAt(x, y, v);
        }
    }
    // Row copies bypass SetPixelAt, so the change is counted here, before mLastCopy records the
    // final version.
    ++mVersion;
    if (&source != this) mLastCopy = {source.mId, source.mVersion, mVersion, dstRect, srcRect, keyed};
    return DisplayCode::kOk;
}

void Surface::Clear() {
    ++mVersion;
    std::fill(mBits.begin(), mBits.end(), uint8_t(0));
}

}  // namespace Tovi::Platform
