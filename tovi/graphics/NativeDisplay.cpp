/*
 * Derives each channel's bit count and shift from its mask, so the stored numbers agree with the
 * masks.
 */
#include "tovi/graphics/NativeDisplay.h"

namespace Tovi {

namespace {

void MaskInfo(uint32_t mask, int32_t& bits, int32_t& shift) {
    // Handled first because the ctz and clz builtins are undefined for zero.
    if (mask == 0) {
        bits = shift = 0;
        return;
    }
    int32_t low = __builtin_ctz(mask);
    int32_t high = 31 - __builtin_clz(mask);
    // 0x07E0 has low 5 and high 10, so 6 bits and shift 5.
    bits = high - low + 1;
    shift = low;
}

}  // namespace

void NativeDisplay::SetPixelFormat(int32_t rgbBits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    mRGBBits = rgbBits;
    mRedMask = redMask;
    mGreenMask = greenMask;
    mBlueMask = blueMask;
    MaskInfo(redMask, mRedBits, mRedShift);
    MaskInfo(greenMask, mGreenBits, mGreenShift);
    MaskInfo(blueMask, mBlueBits, mBlueShift);
}

}  // namespace Tovi
