#pragma once
#include <cstdint>
#include <string_view>

#include "tovi/graphics/ImageLib/Image.h"

namespace Tovi::Meter {

// A tiny three-by-five pixel font for the labels of the measuring sheets:
// letters (either case draws the same), digits and a little punctuation.
class PixelFont {
public:
    static constexpr int kWidth = 4;  // advance per character, in font pixels
    static constexpr int kHeight = 5;

    // Draws text at (x, y), each font pixel scale by scale screen pixels,
    // clipped to the image. Characters it does not know are spaces.
    static void Draw(ImageLib::Image& image, int x, int y, std::string_view text, uint32_t argb, int scale);
};

}  // namespace Tovi::Meter
