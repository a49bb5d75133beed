#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tovi/platform/sdl/Device3D.h"

namespace Tovi {

class MemoryImage;
class D3DInterface;

// Texel formats; each a single bit so that a set of them is a bit set.
using TextureFormat = uint32_t;
constexpr TextureFormat TEXFMT_NONE = 0;
constexpr TextureFormat TEXFMT_A8R8G8B8 = 1;
constexpr TextureFormat TEXFMT_A4R4G4B4 = 2;
constexpr TextureFormat TEXFMT_R5G6B5 = 4;
constexpr TextureFormat TEXFMT_PALETTE8 = 8;

// What the device allows textures to be: set by the 3D layer at device set-up.
struct TextureLimits {
    int32_t minWidth = 64;
    int32_t minHeight = 64;
    int32_t maxWidth = 64;
    int32_t maxHeight = 64;
    int32_t maxAspectRatio = 1;
    TextureFormat supportedFormats = TEXFMT_NONE;
};

struct TexturePiece {
    std::shared_ptr<Platform::Texture3D> texture;
    int32_t width = 0;
    int32_t height = 0;
};

// One image held as a grid of textures of allowed sizes: rows from the top,
// left to right within a row. The last column and row may be smaller pieces.
class TextureGrid {
public:
    TextureGrid();
    ~TextureGrid();
    TextureGrid(const TextureGrid&) = delete;
    TextureGrid& operator=(const TextureGrid&) = delete;

    // Builds when the grid is out of date with the image.
    void Update(MemoryImage* image, D3DInterface* d3d);
    // Chooses the format, re-creates the pieces when needed and uploads.
    void Build(MemoryImage* image, D3DInterface* d3d);
    void Layout(MemoryImage* image, const TextureLimits& limits);
    void FillPiece(int32_t y, MemoryImage* image, Platform::Texture3D* texture, int32_t x, int32_t width,
                   int32_t height, TextureFormat format, D3DInterface* d3d);
    void ReleaseTextures();
    // The texture under a point of the image; width and height are clipped to
    // the piece and the texture coordinates of the clipped part given.
    Platform::Texture3D* GetPiece(int32_t x, int32_t y, int32_t& width, int32_t& height, float& left,
                                  float& top, float& right, float& bottom) const;
    // Fills the image's 32-bit pixels from the textures.
    bool ReadBack(uint32_t* pixels, int32_t width, int32_t height, D3DInterface* d3d);

    std::vector<TexturePiece> mPieces;
    bool mPalette = false;  // palettes are never made on this system
    int32_t mImageWidth = 0;
    int32_t mImageHeight = 0;
    int32_t mColumns = 0;
    int32_t mRows = 0;
    int32_t mPieceWidth = 64;
    int32_t mPieceHeight = 64;
    int32_t mBitsChangedCount = 0;
    int32_t mTextureMemory = 0;
    float mWidthInPieces = 0;
    float mHeightInPieces = 0;
    TextureFormat mFormat = TEXFMT_NONE;
    uint32_t mImageFlags = 0;
};

// The texture size for a part of an image of width x height.
void PieceSize(int32_t& width, int32_t& height, bool exact, uint32_t flags, const TextureLimits& limits);
// Entry i of the table of good piece lengths (0 to 1023).
int32_t GoodPieceSize(int32_t length);
Platform::TexelFormat MakeTexturePixelFormat(TextureFormat format);
TextureFormat TextureFormatOf(const Platform::TexelFormat& format);
// A 32-bit ARGB colour as a texel of the format, and back.
uint32_t ColorToTexel(uint32_t color, TextureFormat format);
uint32_t TexelToColor(uint32_t texel, TextureFormat format);
int32_t NextPowerOfTwo(int32_t n);
bool IsPowerOfTwo(int32_t n);

}  // namespace Tovi
