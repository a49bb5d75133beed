#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Tovi::Platform {

// Image formats the framework does not decode itself. JPEG-2000 (a JP2 file
// or a bare J2K code stream) is decoded with OpenJPEG.
class ImageCodecs {
public:
    // Called once the picture's size is known: the buffer for width x height
    // 32-bit pixels, or null to refuse the picture.
    using PixelBuffer = std::function<uint32_t*(int width, int height)>;

    // True when a JPEG-2000 decoder is present.
    static bool HasJpeg2000();

    // Decodes into the buffer from allocate, each pixel 0xAARRGGBB (grey is
    // spread over red, green and blue; alpha is 255 without an alpha
    // component). The file's declared size, tile count and component count
    // are checked against maxSide / maxPixels before the decoder sees the
    // data. False for anything that cannot be read; the buffer's content is
    // then undefined.
    static bool DecodeJpeg2000(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels,
                               const PixelBuffer& allocate);
};

}  // namespace Tovi::Platform
