#include "tovi/graphics/ImageLib/Image.h"

#include <new>

namespace Tovi::ImageLib {

Image::~Image() = default;

bool Image::SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::unique_ptr<Image> Image::Create(int width, int height) {
    if (!SizeAllowed(width, height)) return nullptr;
    std::unique_ptr<uint32_t[]> bits(new (std::nothrow) uint32_t[size_t(width) * size_t(height)]());
    if (!bits) return nullptr;
    std::unique_ptr<Image> image(new (std::nothrow) Image());
    if (!image) return nullptr;
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = std::move(bits);
    return image;
}

}  // namespace Tovi::ImageLib
