/*
 * Makes the small ARGB pictures of the 3D test, sends them to the device and measures what comes
 * back. Draw cuts a picture into 64 x 64 tiles, and DrawTile uploads each into the one texture it
 * is given, in the texel format that D3DTester's shared flag selects, and draws it as a quad.
 * CompareToColor and CountStripeErrors judge pixels with the same colour tolerance. A device
 * failure leaves as the exception of TestDXResult, so callers draw inside a try block.
 */
#include "tovi/graphics/D3DTestImage.h"

#include <algorithm>
#include <cstring>

#include "tovi/graphics/D3DTester.h"
#include "tovi/graphics/TextureGrid.h"
#include "tovi/platform/sdl/Device3D.h"

namespace Tovi {

using Platform::Texture3D;

// The callers tolerate up to 768, which is 3 x 16 x 16: a pixel with all three channels off by 16
// still passes.
int32_t ColorDistanceSquared(uint32_t a, uint32_t b) {
    int32_t total = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int32_t d = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
        total += d * d;
    }
    return total;
}

int32_t HighestBit(uint32_t mask) {
    int32_t bit = 0;
    for (int32_t i = 0; i < 32; ++i)
        if (mask & (1u << i)) bit = i;
    return bit;
}

void D3DTestImage::FreeImage() {
    mBits.reset();
    mWidth = mHeight = 0;
}

void D3DTestImage::Create(int32_t width, int32_t height) {
    FreeImage();
    if (width <= 0 || height <= 0) return;
    // The pixels start as zero, which is transparent black.
    mBits = std::make_unique<uint32_t[]>(size_t(width) * size_t(height));
    mWidth = width;
    mHeight = height;
}

void D3DTestImage::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
    for (int32_t row = y; row < y + height; ++row)
        for (int32_t col = x; col < x + width; ++col) SetPixel(col, row, color);
}

void D3DTestImage::FillStripes() {
    for (int32_t row = 0; row < mHeight; ++row)
        for (int32_t col = 0; col < mWidth; ++col) SetPixel(col, row, (col & 1) ? 0xFFFFFFFFu : 0xFF000000u);
}

bool D3DTestImage::CompareToColor(uint32_t color, int32_t& count, int32_t width, int32_t height) const {
    count = 0;
    bool uniform = true;
    width = std::min(width, mWidth);
    height = std::min(height, mHeight);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p = Pixel(x, y);
            if (ColorDistanceSquared(p, color) > 768) ++count;
            // This is an exact comparison with the corner pixel, alpha included, so a block can be
            // close to the colour everywhere and still not be uniform. An empty block gives count
            // 0 and true.
            if (p != Pixel(0, 0)) uniform = false;
        }
    }
    return uniform;
}

int32_t D3DTestImage::CountStripeErrors(int32_t width, int32_t height, int32_t x, int32_t y) const {
    int32_t count = 0;
    for (int32_t i = 0; i < height && y + i < mHeight; ++i) {
        for (int32_t j = 0; j < width && x + j < mWidth; ++j) {
            // Parity counts from the block's own left edge, not from column 0 of the picture.
            uint32_t expected = (j & 1) ? 0xFFFFFFFFu : 0xFF000000u;
            if (ColorDistanceSquared(Pixel(x + j, y + i), expected) > 768) ++count;
        }
    }
    return count;
}

void D3DTestImage::Draw(Platform::Device3D& device, Texture3D& texture, float x, float y,
                        uint32_t color) const {
    for (int32_t row = 0; row < mHeight; row += 64)
        for (int32_t column = 0; column < mWidth; column += 64)
            DrawTile(device, texture, x + float(column), y + float(row), column, row, 64, 64, color);
}

void D3DTestImage::DrawTile(Platform::Device3D& device, Texture3D& texture, float x, float y, int32_t sx,
                            int32_t sy, int32_t w, int32_t h, uint32_t color) const {
    if (D3DTester::sTestFormatA8R8G8B8)
        CopyToTextureA8R8G8B8(texture, sx, sy, w, h);
    else
        CopyToTextureA4R4G4B4(texture, sx, sy, w, h);
    Platform::Vertex3D v[4];
    // With half a pixel taken off, a tile at x = 0 spans -0.5 to 63.5, so whole positions fall on
    // texel centres: position 0 gets u = 0.5 / 64. The division by 64 relies on a texture 64
    // texels wide.
    float x0 = x - 0.5f, y0 = y - 0.5f, u1 = float(w) / 64.0f, v1 = float(h) / 64.0f;
    float xs[4] = {x0, x0, x0 + float(w), x0 + float(w)};
    float ys[4] = {y0, y0 + float(h), y0, y0 + float(h)};
    float us[4] = {0, 0, u1, u1};
    float vs[4] = {0, v1, 0, v1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].color = color;
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    TestDXResult(device.SetTexture(&texture), "SetTexture theTexture");
    TestDXResult(device.Draw(Platform::Primitive::TriangleStrip, v, 4), "DrawPrimitive");
    TestDXResult(device.SetTexture(nullptr), "SetTexture NULL");
}

template <class Convert>
void D3DTestImage::CopyToTexture(Texture3D& texture, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                 int32_t bytes, Convert&& convert) const {
    Texture3D::LockInfo lock;
    TestDXResult(texture.Lock(lock, false), "Lock Texture");
    int32_t cw = std::min({w, mWidth - sx, texture.Width()});
    int32_t ch = std::min({h, mHeight - sy, texture.Height()});
    // A tile at the picture's edge fills only part of the texture. Clearing it first keeps texels
    // of the previous tile from being drawn again; in a picture 100 wide, the second tile has only
    // 36 columns of its own.
    if (cw < w || ch < h) std::memset(lock.bits, 0, size_t(texture.Height()) * size_t(lock.pitch));
    for (int32_t row = 0; row < ch; ++row) {
        uint8_t* out = lock.bits + size_t(row) * size_t(lock.pitch);
        for (int32_t col = 0; col < cw; ++col) {
            uint32_t t = convert(Pixel(sx + col, sy + row));
            std::memcpy(out + size_t(col) * size_t(bytes), &t, size_t(bytes));
        }
    }
    TestDXResult(texture.Unlock(), "Texture Unlock");
}

void D3DTestImage::CopyToTextureA8R8G8B8(Texture3D& texture, int32_t sx, int32_t sy, int32_t w,
                                         int32_t h) const {
    CopyToTexture(texture, sx, sy, w, h, 4, [](uint32_t c) { return c; });
}

void D3DTestImage::CopyToTextureA4R4G4B4(Texture3D& texture, int32_t sx, int32_t sy, int32_t w,
                                         int32_t h) const {
    CopyToTexture(texture, sx, sy, w, h, 2, [](uint32_t c) { return ColorToTexel(c, TEXFMT_A4R4G4B4); });
}

}  // namespace Tovi
