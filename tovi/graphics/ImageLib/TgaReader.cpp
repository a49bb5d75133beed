// TGA files: true-colour pixels of 32 bits with the first row at the top
// (pixel depth 32, image descriptor 0x28), stored uncompressed (image type 2)
// or run-length compressed (type 10). The image ID and a colour map, when the
// header announces them, are skipped by their lengths. Colour-mapped and grey
// images, other depths and other orientations are refused, never read as raw
// pixels. A file whose pixel data ends before the picture does is refused as
// truncated; where the size of the data already shows that, before the
// picture is allocated.

#include <algorithm>

#include "tovi/graphics/ImageLib/ImageFiles.h"

namespace Tovi::ImageLib {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kRunLengthTrueColour = 10;

// Blue, green, red, alpha bytes: the image's own pixel layout.
uint32_t Pixel(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Packets of one count byte (top bit set: a run of one pixel value repeated,
// else that many pixel values) for 1 to 128 pixels each. A packet running past
// the picture's last pixel ends it there.
bool DecodeRuns(const uint8_t* p, size_t left, uint32_t* out, size_t pixels) {
    size_t done = 0;
    while (done < pixels) {
        if (left < 1) return false;
        uint8_t packet = *p++;
        --left;
        size_t count = std::min<size_t>((packet & 0x7F) + 1, pixels - done);
        if (packet & 0x80) {
            if (left < 4) return false;
            uint32_t value = Pixel(p);
            p += 4;
            left -= 4;
            for (size_t i = 0; i < count; ++i) out[done + i] = value;
        } else {
            if (left / 4 < count) return false;
            for (size_t i = 0; i < count; ++i, p += 4) out[done + i] = Pixel(p);
            left -= count * 4;
        }
        done += count;
    }
    return true;
}

}  // namespace

std::unique_ptr<Image> DecodeTGAImage(const uint8_t* data, size_t size) {
    if (size < kHeaderSize) return nullptr;
    const size_t idLength = data[0];
    const uint8_t colourMapType = data[1];
    const uint8_t imageType = data[2];
    const size_t mapLength = size_t(data[5] | (data[6] << 8));
    const size_t mapEntryBytes = (size_t(data[7]) + 7) / 8;
    const int width = data[12] | (data[13] << 8);
    const int height = data[14] | (data[15] << 8);
    const uint8_t pixelDepth = data[16];
    const uint8_t descriptor = data[17];
    if ((imageType != kTrueColour && imageType != kRunLengthTrueColour) || pixelDepth != 32 ||
        descriptor != 0x28)
        return nullptr;
    if (!Image::SizeAllowed(width, height)) return nullptr;
    const size_t offset = kHeaderSize + idLength + (colourMapType == 1 ? mapLength * mapEntryBytes : 0);
    if (offset > size) return nullptr;
    const uint8_t* pixelData = data + offset;
    const size_t left = size - offset;
    const size_t pixels = size_t(width) * size_t(height);
    // The most pixels the data could hold: 4 bytes each raw; 5 bytes for a
    // run of 128 when compressed.
    const size_t most = imageType == kTrueColour ? left / 4 : left / 5 * 128;
    if (most < pixels) return nullptr;
    std::unique_ptr<Image> image = Image::Create(width, height);
    if (!image) return nullptr;
    uint32_t* bits = image->GetBits();
    if (imageType == kTrueColour) {
        for (size_t i = 0; i < pixels; ++i) bits[i] = Pixel(pixelData + i * 4);
    } else if (!DecodeRuns(pixelData, left, bits, pixels)) {
        return nullptr;
    }
    return image;
}

}  // namespace Tovi::ImageLib
