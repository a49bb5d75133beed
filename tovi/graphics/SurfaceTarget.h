#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/Surface.h"

namespace Tovi {

// Pixel words that may sit in any buffer of bytes (the surfaces hold bytes).
using SurfaceWord16 = uint16_t __attribute__((may_alias));
using SurfaceWord32 = uint32_t __attribute__((may_alias));

// A locked surface seen by the surface blitters: where its rows are, its
// masks, and the display's channel bit counts, shifts and saturation tables.
// Channel 0 is red, 1 green, 2 blue.
class SurfaceTarget {
public:
    // The layouts that have blitters of their own; every other 16- or 32-bit
    // layout goes through the per-channel formulas.
    enum Layout { LAYOUT_OTHER, LAYOUT_565, LAYOUT_555 };

    SurfaceTarget(const Platform::Surface::LockInfo& lock, int32_t width, int32_t height,
                  const DDInterface& display)
        : mBits(lock.bits), mWidth(width), mHeight(height), mDepth(lock.format.bits) {
        mPixelsPerRow = mDepth == 16 ? lock.pitch / 2 : lock.pitch / 4;
        mMask[0] = lock.format.redMask;
        mMask[1] = lock.format.greenMask;
        mMask[2] = lock.format.blueMask;
        mShift[0] = display.mRedShift;
        mShift[1] = display.mGreenShift;
        mShift[2] = display.mBlueShift;
        mChannelBits[0] = display.mRedBits;
        mChannelBits[1] = display.mGreenBits;
        mChannelBits[2] = display.mBlueBits;
        const std::vector<int32_t>* tables[3] = {&display.mRedAddTable, &display.mGreenAddTable,
                                                 &display.mBlueAddTable};
        for (int c = 0; c < 3; ++c) {
            mAdd[c] = tables[c]->data();
            mAddLast[c] = tables[c]->empty() ? 0 : uint32_t(tables[c]->size() - 1);
        }
        mRGBOrder = DDInterface::sRGBOrder;
        if (mDepth == 16 && mMask[1] == 0x07E0) mLayout = LAYOUT_565;
        if (mDepth == 16 && mMask[1] == 0x03E0) mLayout = LAYOUT_555;
    }

    // Only 16- and 32-bit surfaces with the display's tables are drawn into.
    bool Drawable() const {
        if (!mBits || (mDepth != 16 && mDepth != 32)) return false;
        for (int c = 0; c < 3; ++c)
            if (!mAddLast[c] || mChannelBits[c] < 1 || mChannelBits[c] > 8) return false;
        return true;
    }
    bool Is16() const { return mDepth == 16; }
    Layout GetLayout() const { return mLayout; }
    // The two 16-bit layouts spread over 32 bits: green moved to the upper half.
    uint32_t SpreadMask() const { return mLayout == LAYOUT_565 ? 0x07E0F81Fu : 0x03E07C1Fu; }
    bool RGBOrder() const { return mRGBOrder; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

    SurfaceWord16* Row16(int32_t y) const {
        return reinterpret_cast<SurfaceWord16*>(mBits) + size_t(mPixelsPerRow) * size_t(y);
    }
    SurfaceWord32* Row32(int32_t y) const {
        return reinterpret_cast<SurfaceWord32*>(mBits) + size_t(mPixelsPerRow) * size_t(y);
    }
    uint32_t Read(int32_t x, int32_t y) const { return mDepth == 16 ? uint32_t(Row16(y)[x]) : Row32(y)[x]; }
    void Write(int32_t x, int32_t y, uint32_t value) const {
        if (mDepth == 16)
            Row16(y)[x] = uint16_t(value);
        else
            Row32(y)[x] = value;
    }

    uint32_t Mask(int c) const { return mMask[c]; }
    int32_t Shift(int c) const { return mShift[c]; }
    int32_t Bits(int c) const { return mChannelBits[c]; }
    // The saturation table of channel c: min(i, 2^bits - 1). An index past
    // the table (only a colour out of range makes one) saturates too.
    uint32_t Saturated(int c, uint32_t i) const { return uint32_t(mAdd[c][std::min(i, mAddLast[c])]); }
    // The channel's value in bits.
    uint32_t Channel(int c, uint32_t v) const { return (v & mMask[c]) >> mShift[c]; }

    // Per-channel formulas for any layout. s is a premultiplied display value
    // with the source alpha in its top byte, d the destination pixel, k the
    // modulated colour (k' = k A / 255).
    // s over d: s plus each channel of d times 256 - alpha.
    uint32_t WhiteOver(uint32_t s, uint32_t d) const {
        uint32_t e = 256 - (s >> 24);
        return s + ((((d & mMask[0]) * e) >> 8) & mMask[0]) + ((((d & mMask[1]) * e) >> 8) & mMask[1]) +
               ((((d & mMask[2]) * e) >> 8) & mMask[2]);
    }
    // An opaque source under an opaque colour: each channel times k'.
    uint32_t ColourOpaque(uint32_t s, const uint32_t* k) const {
        return ((((s & mMask[0]) * k[0]) >> 8) & mMask[0]) + ((((s & mMask[1]) * k[1]) >> 8) & mMask[1]) +
               ((((s & mMask[2]) * k[2]) >> 8) & mMask[2]);
    }
    // s times k' over d, which keeps 256 - alpha A / 255 of itself.
    uint32_t Colour(uint32_t s, uint32_t d, const uint32_t* k, uint32_t A) const {
        uint32_t e = 256 - (s >> 24) * A / 255;
        return ((((d & mMask[0]) * e + (s & mMask[0]) * k[0]) >> 8) & mMask[0]) +
               ((((d & mMask[1]) * e + (s & mMask[1]) * k[1]) >> 8) & mMask[1]) +
               ((((d & mMask[2]) * e + (s & mMask[2]) * k[2]) >> 8) & mMask[2]);
    }
    // d plus s (times k' / 256 unless k is none), saturating per channel.
    uint32_t Add(uint32_t s, uint32_t d, const uint32_t* k) const {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            uint32_t sum = k ? Channel(c, d) + k[c] * Channel(c, s) / 256
                             : ((d & mMask[c]) + (s & mMask[c])) >> mShift[c];
            out |= Saturated(c, sum) << mShift[c];
        }
        return out;
    }

private:
    uint8_t* mBits = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mDepth = 0;
    int32_t mPixelsPerRow = 0;
    uint32_t mMask[3] = {};
    int32_t mShift[3] = {};
    int32_t mChannelBits[3] = {};
    const int32_t* mAdd[3] = {};
    uint32_t mAddLast[3] = {};
    bool mRGBOrder = false;
    Layout mLayout = LAYOUT_OTHER;
};

}  // namespace Tovi
