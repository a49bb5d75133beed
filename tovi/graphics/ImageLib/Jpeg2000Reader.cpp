// JPEG-2000 files through the platform's codec, which may be absent: until
// LoadJPEG2000Codec has found it, no JPEG-2000 file is read.
#include <atomic>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/ImageCodecs.h"

namespace Tovi::ImageLib {

namespace {

std::atomic<bool> gCodecLoaded{false};

}  // namespace

bool LoadJPEG2000Codec() {
    gCodecLoaded = Platform::ImageCodecs::HasJpeg2000();
    return gCodecLoaded;
}

int UnloadJPEG2000Codec() {
    return gCodecLoaded.exchange(false) ? 1 : 0;
}

bool JPEG2000CodecLoaded() {
    return gCodecLoaded;
}

std::unique_ptr<Image> DecodeJPEG2000Image(const uint8_t* data, size_t size) {
    std::unique_ptr<Image> image;
    auto allocate = [&image](int width, int height) -> uint32_t* {
        image = Image::Create(width, height);
        return image ? image->GetBits() : nullptr;
    };
    if (!Platform::ImageCodecs::DecodeJpeg2000(data, size, Image::kMaxSide, Image::kMaxPixels, allocate))
        return nullptr;
    return image;
}

}  // namespace Tovi::ImageLib
