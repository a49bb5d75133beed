#pragma once
#include <cstdint>
#include <memory>

namespace Tovi::ImageLib {

// A plain picture as the image readers deliver it: width x height pixels, row
// by row from the top, each pixel 0xAARRGGBB (bytes blue, green, red, alpha in
// memory).
class Image {
public:
    // The largest picture any reader accepts: each side at most kMaxSide and
    // at most kMaxPixels pixels (256 MiB of pixels). Image files are outside
    // input, so a declared size is checked against these before anything is
    // allocated.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

    Image() = default;
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A new picture of the given size with every pixel 0, or null when the
    // size is empty, beyond the limits above, or the memory is not there.
    static std::unique_ptr<Image> Create(int width, int height);
    // The same with pixels not yet set, for a reader that writes every one
    // of them before the picture is used (clearing large pictures first
    // costs as much as decoding them).
    static std::unique_ptr<Image> CreateToOverwrite(int width, int height);
    // True for a size Create accepts.
    static bool SizeAllowed(int64_t width, int64_t height);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    uint32_t* GetBits() { return mBits.get(); }
    const uint32_t* GetBits() const { return mBits.get(); }
    // Hands the pixels over, the picture left empty. The block holds one
    // word more than the pixels (MemoryImage::AdoptPixels keeps a guard word
    // there).
    std::unique_ptr<uint32_t[]> TakeBits();
    size_t PixelCount() const { return size_t(mWidth) * size_t(mHeight); }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<uint32_t[]> mBits;
};

}  // namespace Tovi::ImageLib
