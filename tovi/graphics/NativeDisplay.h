#pragma once

#include <cstdint>

namespace Tovi {

// The display's pixel format. The display derives from it; on its own it is
// the setting that memory images convert to, so drawing works without a window.
class NativeDisplay {
public:
    NativeDisplay() = default;
    virtual ~NativeDisplay() = default;

    // Sets bits per pixel and the three channel masks; bit counts and shifts follow from the masks.
    void SetPixelFormat(int32_t rgbBits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    // The common formats.
    static NativeDisplay Format8888() { return Make(32, 0xFF0000, 0xFF00, 0xFF); }
    static NativeDisplay Format565() { return Make(16, 0xF800, 0x07E0, 0x001F); }
    static NativeDisplay Format555() { return Make(16, 0x7C00, 0x03E0, 0x001F); }
    static NativeDisplay FormatBGR() { return Make(32, 0xFF, 0xFF00, 0xFF0000); }

    int32_t mRGBBits = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int32_t mRedBits = 0;
    int32_t mGreenBits = 0;
    int32_t mBlueBits = 0;
    int32_t mRedShift = 0;
    int32_t mGreenShift = 0;
    int32_t mBlueShift = 0;

private:
    static NativeDisplay Make(int32_t bits, uint32_t r, uint32_t g, uint32_t b) {
        NativeDisplay d;
        d.SetPixelFormat(bits, r, g, b);
        return d;
    }
};

}  // namespace Tovi
