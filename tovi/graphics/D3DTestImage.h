#pragma once

#include <cstdint>
#include <memory>

namespace Tovi {

namespace Platform {
class Device3D;
class Texture3D;
}  // namespace Platform

// A plain picture of 32-bit ARGB pixels that the 3D hardware test draws
// with and reads its results into.
class D3DTestImage {
public:
    D3DTestImage() = default;
    D3DTestImage(int32_t width, int32_t height) { Create(width, height); }
    virtual ~D3DTestImage() = default;

    void Create(int32_t width, int32_t height);
    void FreeImage();
    // Every pixel of the rectangle := colour; the rectangle must lie inside.
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    // Even columns opaque black, odd ones opaque white.
    void FillStripes();
    // Counts the pixels of the width x height block at the top left that are
    // far from the colour; true when the block is uniform.
    bool CompareToColor(uint32_t color, int32_t& count, int32_t width, int32_t height) const;
    int32_t CountStripeErrors(int32_t width, int32_t height, int32_t x, int32_t y) const;
    // Draws the picture at (x, y) in 64 x 64 tiles through the texture.
    void Draw(Platform::Device3D& device, Platform::Texture3D& texture, float x, float y,
              uint32_t color) const;
    void DrawTile(Platform::Device3D& device, Platform::Texture3D& texture, float x, float y, int32_t sx,
                  int32_t sy, int32_t w, int32_t h, uint32_t color) const;
    void CopyToTextureA8R8G8B8(Platform::Texture3D& texture, int32_t sx, int32_t sy, int32_t w,
                               int32_t h) const;
    void CopyToTextureA4R4G4B4(Platform::Texture3D& texture, int32_t sx, int32_t sy, int32_t w,
                               int32_t h) const;

    uint32_t* Bits() { return mBits.get(); }
    uint32_t Pixel(int32_t x, int32_t y) const { return mBits[size_t(y) * size_t(mWidth) + size_t(x)]; }
    void SetPixel(int32_t x, int32_t y, uint32_t color) {
        mBits[size_t(y) * size_t(mWidth) + size_t(x)] = color;
    }

    std::unique_ptr<uint32_t[]> mBits;
    int32_t mWidth = 0;
    int32_t mHeight = 0;

private:
    template <class Convert>
    void CopyToTexture(Platform::Texture3D& texture, int32_t sx, int32_t sy, int32_t w, int32_t h,
                       int32_t bytes, Convert&& convert) const;
};

// The sum of the squared red, green and blue differences (alpha ignored).
int32_t ColorDistanceSquared(uint32_t a, uint32_t b);
// Index of the highest set bit; 0 for 0.
int32_t HighestBit(uint32_t mask);

}  // namespace Tovi
