/*
 * Builds colours from packed or separate channels, packs them again and compares them. Unpacking
 * reads an alpha of 0 as opaque, so a fully transparent colour does not survive a trip through
 * ToARGB and ColorFromARGB.
 */
#include "tovi/graphics/Color.h"

namespace Tovi {

Color Color::ColorFromARGB(uint32_t argb) {
    Color c;
    c.mRed = static_cast<int32_t>((argb >> 16) & 0xFF);
    c.mGreen = static_cast<int32_t>((argb >> 8) & 0xFF);
    c.mBlue = static_cast<int32_t>(argb & 0xFF);
    int32_t alpha = static_cast<int32_t>(argb >> 24);
    // 0x00FF8000 gets alpha 255, while 0x80FF8000 keeps 128.
    c.mAlpha = alpha == 0 ? 255 : alpha;
    return c;
}

Color Color::ColorFromRGBAndAlpha(uint32_t rgb, int32_t alpha) {
    // The mask makes the alpha come out as 255, which the next line overwrites, so an alpha of 0
    // can be had this way.
    Color c = ColorFromARGB(rgb & 0xFFFFFF);
    c.mAlpha = alpha;
    return c;
}

Color Color::ColorRGB(int32_t red, int32_t green, int32_t blue) {
    return ColorRGBA(red, green, blue, 255);
}

Color Color::ColorRGBA(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    Color c;
    c.mRed = red;
    c.mGreen = green;
    c.mBlue = blue;
    c.mAlpha = alpha;
    return c;
}

Color Color::ColorFromTriple(const int32_t rgb[3]) {
    return ColorRGB(rgb[0], rgb[1], rgb[2]);
}

uint32_t Color::ToARGB() const {
    return (static_cast<uint32_t>(mAlpha) << 24) | (static_cast<uint32_t>(mRed) << 16) |
           (static_cast<uint32_t>(mGreen) << 8) | static_cast<uint32_t>(mBlue);
}

bool ColorEquals(const Color& a, const Color& b) {
    return a.mRed == b.mRed && a.mGreen == b.mGreen && a.mBlue == b.mBlue && a.mAlpha == b.mAlpha;
}

bool ColorDiffers(const Color& a, const Color& b) {
    return !ColorEquals(a, b);
}

}  // namespace Tovi
