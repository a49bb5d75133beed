#pragma once

#include <cstdint>

namespace Tovi {

// A colour of four channels, each meant to hold 0 to 255; nothing clamps them.
struct Color {
    int32_t mRed = 0;
    int32_t mGreen = 0;
    int32_t mBlue = 0;
    int32_t mAlpha = 255;

    Color() = default;

    // 0xAARRGGBB; a top byte of 0 means opaque.
    static Color ColorFromARGB(uint32_t argb);
    // 0xRRGGBB (top byte ignored) and an alpha taken as it is.
    static Color ColorFromRGBAndAlpha(uint32_t rgb, int32_t alpha);
    static Color ColorRGB(int32_t red, int32_t green, int32_t blue);
    static Color ColorRGBA(int32_t red, int32_t green, int32_t blue, int32_t alpha);
    static Color ColorFromTriple(const int32_t rgb[3]);

    int32_t GetRed() const { return mRed; }
    int32_t GetGreen() const { return mGreen; }
    int32_t GetBlue() const { return mBlue; }

    // Shifts and ors the whole ints: a channel out of range spills into its neighbours.
    uint32_t ToARGB() const;
};

bool ColorEquals(const Color& a, const Color& b);
bool ColorDiffers(const Color& a, const Color& b);

}  // namespace Tovi
