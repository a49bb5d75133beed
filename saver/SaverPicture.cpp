#include "saver/SaverPicture.h"

#include <SDL.h>

#include <cstddef>

namespace Tovi {

namespace {

void Disc(std::vector<uint32_t>& pixels, int cx, int cy, int radius, uint32_t color) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= SaverPicture::kWidth || y >= SaverPicture::kHeight) continue;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                pixels[size_t(y) * SaverPicture::kWidth + size_t(x)] = color;
        }
}

}  // namespace

std::vector<uint32_t> SaverPicture::Pixels() {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    // A night sky, lighter towards the bottom.
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t blue = 0x40 + uint32_t(y) * 0x60 / kHeight;
        const uint32_t green = 0x10 + uint32_t(y) * 0x30 / kHeight;
        for (int x = 0; x < kWidth; ++x)
            pixels[size_t(y) * kWidth + size_t(x)] = 0xff000000 | green << 8 | blue;
    }
    // Rows of pegs, every third one orange.
    int n = 0;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 8; ++col, ++n) {
            const int x = 12 + col * 18 + (row % 2) * 9;
            const int y = 30 + row * 16;
            Disc(pixels, x, y, 4, n % 3 == 0 ? 0xffff8a1e : 0xff3c8cff);
            Disc(pixels, x - 1, y - 1, 1, 0xffffffff);
        }
    // The launcher at the top and the ball on its way down.
    Disc(pixels, kWidth / 2, 0, 9, 0xffc0c0c8);
    Disc(pixels, kWidth / 2 + 10, 18, 4, 0xffe8e8f0);
    // The bucket at the bottom.
    for (int y = kHeight - 6; y < kHeight; ++y)
        for (int x = 56; x < 96; ++x) pixels[size_t(y) * kWidth + size_t(x)] = 0xff20c040;
    return pixels;
}

SDL_Texture* SaverPicture::MakeTexture(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    const std::vector<uint32_t> pixels = Pixels();
    if (texture) SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    return texture;
}

}  // namespace Tovi
