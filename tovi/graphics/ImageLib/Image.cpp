/*
 * Both creators share one size check and one non-throwing allocation, so a caller gets a complete
 * picture or null; Create adds only the zero fill.
 */
#include "tovi/graphics/ImageLib/Image.h"

#include <algorithm>
#include <new>

namespace Tovi::ImageLib {

Image::~Image() = default;

bool Image::SizeAllowed(int64_t width, int64_t height) {
    // The sides are tested first, so the 64-bit product cannot overflow: 16384 x 4096 just passes,
    // 16384 x 4097 does not.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::unique_ptr<Image> Image::Create(int width, int height) {
    std::unique_ptr<Image> image = CreateToOverwrite(width, height);
    if (image) std::fill_n(image->mBits.get(), image->PixelCount(), 0u);
    return image;
}

std::unique_ptr<Image> Image::CreateToOverwrite(int width, int height) {
    if (!SizeAllowed(width, height)) return nullptr;
    std::unique_ptr<uint32_t[]> bits(new (std::nothrow) uint32_t[size_t(width) * size_t(height) + 1]);
    if (!bits) return nullptr;
    std::unique_ptr<Image> image(new (std::nothrow) Image());
    if (!image) return nullptr;
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = std::move(bits);
    return image;
}

std::unique_ptr<uint32_t[]> Image::TakeBits() {
    mWidth = mHeight = 0;
    return std::move(mBits);
}

}  // namespace Tovi::ImageLib
