// TGA files: only the uncompressed 32-bit form with the first row at the top
// (pixel depth 32, image descriptor 0x28) is read; the pixels follow the
// 18-byte header directly.

#include "tovi/graphics/ImageLib/ImageFiles.h"

namespace Tovi::ImageLib {

std::unique_ptr<Image> DecodeTGAImage(const uint8_t* data, size_t size) {
    constexpr size_t kHeaderSize = 18;
    if (size < kHeaderSize) return nullptr;
    int width = data[12] | (data[13] << 8);
    int height = data[14] | (data[15] << 8);
    uint8_t pixelDepth = data[16];
    uint8_t descriptor = data[17];
    if (pixelDepth != 32 || descriptor != 0x28) return nullptr;
    std::unique_ptr<Image> image = Image::Create(width, height);
    if (!image) return nullptr;
    // A short file leaves the rest of the picture at 0.
    size_t available = (size - kHeaderSize) / 4;
    size_t count = available < image->PixelCount() ? available : image->PixelCount();
    uint32_t* bits = image->GetBits();
    const uint8_t* p = data + kHeaderSize;
    for (size_t i = 0; i < count; ++i, p += 4)
        bits[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return image;
}

}  // namespace Tovi::ImageLib
