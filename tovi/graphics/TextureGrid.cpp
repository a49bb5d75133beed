/*
 * Splits an image into a grid of textures, fills them and hands out the piece under a given pixel.
 * Update compares the image with what the last build recorded and calls Build when they differ.
 * Build picks a texel format, has Layout size the pieces when they must be made again, and copies
 * the pixels in through FillPiece. GetPiece then serves lookups from the finished grid, and
 * ReadBack turns the textures back into colours. mPieces runs row by row, and Layout, Build,
 * GetPiece and ReadBack rely on that order.
 */
#include "tovi/graphics/TextureGrid.h"

#include <algorithm>
#include <cstring>

#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

using Platform::TexelFormat;
using Platform::Texture3D;

namespace {

int32_t BytesPerTexel(TextureFormat format) {
    switch (format) {
        case TEXFMT_PALETTE8:
            return 1;
        case TEXFMT_A4R4G4B4:
        case TEXFMT_R5G6B5:
            return 2;
        default:
            return 4;
    }
}

}  // namespace

// Keeps the top bits of each ARGB channel. 0x80FF4020 becomes 0x8F42 in A4R4G4B4 and 0xFA04 in
// R5G6B5, which has no room for the alpha. Other formats pass through unchanged.
uint32_t ColorToTexel(uint32_t c, TextureFormat format) {
    switch (format) {
        case TEXFMT_A4R4G4B4:
            return ((c >> 16) & 0xF000) | ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F);
        case TEXFMT_R5G6B5:
            return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
        default:
            return c;
    }
}

// Bits dropped by ColorToTexel come back as zero: 0xFA04 in R5G6B5 gives 0xFFF84020, with the
// alpha set to full.
uint32_t TexelToColor(uint32_t t, TextureFormat format) {
    switch (format) {
        case TEXFMT_A4R4G4B4:
            return ((t & 0xF000) << 16) | ((t & 0x0F00) << 12) | ((t & 0x00F0) << 8) | ((t & 0x000F) << 4);
        case TEXFMT_R5G6B5:
            return 0xFF000000u | (((t >> 11) & 0x1F) << 19) | (((t >> 5) & 0x3F) << 10) | ((t & 0x1F) << 3);
        default:
            return t;
    }
}

namespace {

uint32_t ReadTexel(const uint8_t* row, int32_t x, int32_t bytes) {
    if (bytes == 4) {
        uint32_t v;
        std::memcpy(&v, row + size_t(x) * 4, 4);
        return v;
    }
    if (bytes == 2) {
        uint16_t v;
        std::memcpy(&v, row + size_t(x) * 2, 2);
        return v;
    }
    return row[x];
}

void WriteTexel(uint8_t* row, int32_t x, int32_t bytes, uint32_t value) {
    if (bytes == 4) {
        std::memcpy(row + size_t(x) * 4, &value, 4);
    } else if (bytes == 2) {
        uint16_t v = uint16_t(value);
        std::memcpy(row + size_t(x) * 2, &v, 2);
    } else {
        row[x] = uint8_t(value);
    }
}

// Piece sizes by image length, built once on first use. A length at most 64 short of a power of
// two is rounded up to it: 200 gives 256. Others take a smaller power that leaves a remainder
// under 64 or a power of two: 300 gives 256 with 44 left, and 400 gives 128 with 16 left, since
// 256 would leave 144.
const int32_t* GoodSizeTable() {
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> t(1024);
        for (int32_t i = 0; i < 1024; ++i) {
            int32_t p = NextPowerOfTwo(i);
            if (p - i <= 64) {
                t[size_t(i)] = p;
                continue;
            }
            // The search ends at 64 at the latest, where a remainder can't exceed 63, so d never
            // reaches zero.
            int32_t d = p / 2;
            while (i % d > 63 && !IsPowerOfTwo(i % d)) d /= 2;
            t[size_t(i)] = d;
        }
        return t;
    }();
    return table.data();
}

}  // namespace

// Gives 1 for zero and negative lengths. The bound at 2^30 stops the shift before it leaves
// int32_t.
int32_t NextPowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

bool IsPowerOfTwo(int32_t n) {
    return n > 0 && (n & (n - 1)) == 0;
}

int32_t GoodPieceSize(int32_t length) {
    return GoodSizeTable()[std::clamp(length, 0, 1023)];
}

// Turns the wanted size in w and h into a texture size. An exact call covers the whole length up
// to the device maximum, so 300 becomes 512, where the table gives 256 and leaves the rest to
// further pieces. Layout uses the table for the main pieces and exact sizes for the leftovers.
void PieceSize(int32_t& w, int32_t& h, bool exact, uint32_t flags, const TextureLimits& limits) {
    if (flags & 2) {
        w = 64;
        h = 64;
        return;
    }
    if (exact || (flags & 1)) {
        w = w < limits.maxWidth ? NextPowerOfTwo(w) : limits.maxWidth;
        h = h < limits.maxHeight ? NextPowerOfTwo(h) : limits.maxHeight;
    } else {
        // The table covers lengths below 1024, the largest maximum there is.
        w = w < limits.maxWidth ? GoodPieceSize(w) : limits.maxWidth;
        h = h < limits.maxHeight ? GoodPieceSize(h) : limits.maxHeight;
    }
    w = std::max(w, limits.minWidth);
    h = std::max(h, limits.minHeight);
    // The shorter side is doubled until the ratio fits: 256 by 16 at a limit of 8 becomes 256 by
    // 32. A limit of zero counts as 1, since a product stuck at zero would never end the loops.
    int64_t a = std::max(limits.maxAspectRatio, 1);
    if (h < w && a * h < w) {
        while (a * h < w) h *= 2;
    } else if (w < h) {
        while (a * w < h) w *= 2;
    }
}

TexelFormat MakeTexturePixelFormat(TextureFormat format) {
    switch (format) {
        case TEXFMT_A8R8G8B8:
            return TexelFormat::A8R8G8B8();
        case TEXFMT_A4R4G4B4:
            return TexelFormat::A4R4G4B4();
        case TEXFMT_R5G6B5:
            return TexelFormat::R5G6B5();
        case TEXFMT_PALETTE8:
            return TexelFormat{8, 0, 0, 0, 0, true};
        default:
            return TexelFormat{};
    }
}

// The inverse of MakeTexturePixelFormat. The palette format is told by its flag and bit count
// alone, so its channel masks don't matter.
TextureFormat TextureFormatOf(const TexelFormat& format) {
    for (TextureFormat code : {TEXFMT_A8R8G8B8, TEXFMT_A4R4G4B4, TEXFMT_R5G6B5}) {
        if (format == MakeTexturePixelFormat(code)) return code;
    }
    if (format.paletteIndexed && format.bits == 8) return TEXFMT_PALETTE8;
    return TEXFMT_NONE;
}

TextureGrid::TextureGrid() = default;

TextureGrid::~TextureGrid() {
    ReleaseTextures();
}

// Emptying mPieces also makes the next Build create textures instead of refilling them.
void TextureGrid::ReleaseTextures() {
    mPieces.clear();
    mTextureMemory = 0;
    mPalette = false;
}

// A 300 by 200 image, under limits that don't interfere, gets 256 by 256 pieces in two columns and
// one row, with the last 44 pixel columns in a piece 64 wide. mImageFlags must be set before the
// call, since it steers PieceSize.
void TextureGrid::Layout(MemoryImage* image, const TextureLimits& limits) {
    int32_t W = image->GetWidth(), H = image->GetHeight();
    if (W <= 0 || H <= 0) {
        mColumns = mRows = 0;
        mPieces.clear();
        mWidthInPieces = mHeightInPieces = 0;
        return;
    }
    mPieceWidth = W;
    mPieceHeight = H;
    PieceSize(mPieceWidth, mPieceHeight, false, mImageFlags, limits);
    int32_t lastColumnWidth = mPieceWidth, lastColumnHeight = mPieceHeight;
    if (W % mPieceWidth != 0) {
        lastColumnWidth = W % mPieceWidth;
        PieceSize(lastColumnWidth, lastColumnHeight, true, mImageFlags, limits);
    }
    int32_t lastRowWidth = mPieceWidth, lastRowHeight = mPieceHeight;
    if (H % mPieceHeight != 0) {
        lastRowHeight = H % mPieceHeight;
        PieceSize(lastRowWidth, lastRowHeight, true, mImageFlags, limits);
    }
    int32_t cornerWidth = lastColumnWidth, cornerHeight = lastRowHeight;
    PieceSize(cornerWidth, cornerHeight, true, mImageFlags, limits);
    mColumns = (W + mPieceWidth - 1) / mPieceWidth;
    mRows = (H + mPieceHeight - 1) / mPieceHeight;
    // Every piece starts at the main size. The last column is set next, then the last row, then
    // the corner; the order matters because the bottom right piece lies in both and needs the
    // corner size.
    mPieces.assign(size_t(mColumns) * size_t(mRows), TexturePiece{nullptr, mPieceWidth, mPieceHeight});
    for (int32_t row = 0; row < mRows; ++row) {
        TexturePiece& p = mPieces[size_t(row) * size_t(mColumns) + size_t(mColumns - 1)];
        p.width = lastColumnWidth;
        p.height = lastColumnHeight;
    }
    for (int32_t column = 0; column < mColumns; ++column) {
        TexturePiece& p = mPieces[size_t(mRows - 1) * size_t(mColumns) + size_t(column)];
        p.width = lastRowWidth;
        p.height = lastRowHeight;
    }
    if (!mPieces.empty()) {
        mPieces.back().width = cornerWidth;
        mPieces.back().height = cornerHeight;
    }
    mWidthInPieces = float(W) / float(mPieceWidth);
    mHeightInPieces = float(H) / float(mPieceHeight);
}

void TextureGrid::Update(MemoryImage* image, D3DInterface* d3d) {
    if (mFormat == TEXFMT_NONE || image->GetWidth() != mImageWidth || image->GetHeight() != mImageHeight ||
        image->mChangeCount != mBitsChangedCount || image->mTextureFlags != mImageFlags)
        Build(image, d3d);
}

void TextureGrid::Build(MemoryImage* image, D3DInterface* d3d) {
    TextureLimits& limits = d3d->mTextureLimits;
    image->DeleteSoftwareCaches();
    image->AnalyseAlpha();
    TextureFormat format = TEXFMT_A8R8G8B8;
    if (!image->mHasAlpha && !image->mHasTrans && (limits.supportedFormats & TEXFMT_R5G6B5) &&
        !(image->mTextureFlags & 8))
        format = TEXFMT_R5G6B5;
    if (image->HasPalette() && (limits.supportedFormats & TEXFMT_PALETTE8)) {
        // The device has no palettes to give: the image is textured as one
        // without a palette, and no grid asks again until the next set-up.
        limits.supportedFormats &= ~TEXFMT_PALETTE8;
    }
    if (format == TEXFMT_A8R8G8B8) {
        bool hasA4 = (limits.supportedFormats & TEXFMT_A4R4G4B4) != 0;
        bool hasA8 = (limits.supportedFormats & TEXFMT_A8R8G8B8) != 0;
        // Flag 4 prefers the 16-bit alpha format when the device has it. Without the flag that
        // format is taken only when the full one is missing.
        if (image->mTextureFlags & 4) {
            if (hasA4 || !hasA8) format = TEXFMT_A4R4G4B4;
        } else if (!hasA8) {
            format = TEXFMT_A4R4G4B4;
        }
    }
    // When only the pixels have changed, the existing textures are kept and refilled.
    bool recreate = image->GetWidth() != mImageWidth || image->GetHeight() != mImageHeight ||
                    format != mFormat || image->mTextureFlags != mImageFlags || mPieces.empty();
    if (recreate) {
        ReleaseTextures();
        mFormat = format;
        mImageFlags = image->mTextureFlags;
        Layout(image, limits);
    }
    int32_t bytes = BytesPerTexel(format);
    size_t index = 0;
    for (int32_t y = 0; y < image->GetHeight(); y += mPieceHeight) {
        for (int32_t x = 0; x < image->GetWidth() && index < mPieces.size(); x += mPieceWidth, ++index) {
            TexturePiece& piece = mPieces[index];
            if (recreate) {
                piece.texture = d3d->CreateTexture(piece.width, piece.height, format);
                if (!piece.texture) {
                    // TEXFMT_NONE makes the next Update try again and ReadBack refuse the
                    // half-built grid.
                    mFormat = TEXFMT_NONE;
                    return;
                }
                mTextureMemory += piece.width * piece.height * bytes;
            }
            FillPiece(y, image, piece.texture.get(), x, piece.width, piece.height, format, d3d);
        }
    }
    mImageWidth = image->GetWidth();
    mImageHeight = image->GetHeight();
    mFormat = format;
    mBitsChangedCount = image->mChangeCount;
}

void TextureGrid::FillPiece(int32_t y, MemoryImage* image, Texture3D* texture, int32_t x, int32_t w,
                            int32_t h, TextureFormat format, D3DInterface* d3d) {
    if (!texture) return;
    Texture3D::LockInfo lock;
    if (d3d->CheckD3DResult(texture->Lock(lock, false), "Lock Texture")) return;
    int32_t cw = std::min(w, image->GetWidth() - x);
    int32_t ch = std::min(h, image->GetHeight() - y);
    // Never past the texture, whatever the piece record says.
    cw = std::min(cw, texture->Width());
    ch = std::min(ch, texture->Height());
    int32_t bytes = BytesPerTexel(format);
    if (cw > 0 && ch > 0) {
        const uint32_t* palette = image->GetPalette();
        const uint8_t* indices = image->GetPaletteIndices();
        const uint32_t* pixels = (palette && indices) ? nullptr : image->GetPixels();
        int32_t iw = image->GetWidth();
        for (int32_t row = 0; row < ch; ++row) {
            uint8_t* out = lock.bits + size_t(row) * size_t(lock.pitch);
            size_t base = size_t(y + row) * size_t(iw) + size_t(x);
            uint32_t texel = 0;
            for (int32_t col = 0; col < cw; ++col) {
                uint32_t c = 0;
                if (format == TEXFMT_PALETTE8)
                    c = indices ? indices[base + size_t(col)] : 0;
                else if (pixels)
                    c = pixels[base + size_t(col)];
                else if (palette && indices)
                    c = palette[indices[base + size_t(col)]];
                texel = format == TEXFMT_PALETTE8 ? c : ColorToTexel(c, format);
                WriteTexel(out, col, bytes, texel);
            }
            // Repeats the last texel one column past the image, so that filtering at the edge
            // blends with the same colour and not with whatever the texture held. With 44 columns
            // in a piece 64 wide, column 44 copies column 43.
            if (cw < w && cw < texture->Width()) WriteTexel(out, cw, bytes, texel);
        }
        // The same for the row below. Copying the whole pitch takes the repeated column along, so
        // the corner is covered too.
        if (ch < h && ch < texture->Height())
            std::memcpy(lock.bits + size_t(ch) * size_t(lock.pitch),
                        lock.bits + size_t(ch - 1) * size_t(lock.pitch), size_t(lock.pitch));
    }
    d3d->CheckD3DResult(texture->Unlock(), "Texture Unlock");
}

// w and h go in as the wanted size and come back cut at the piece's edge, so a caller can step on
// by them. In a grid 300 wide, x 250 with w 20 returns w 6 and left 250 / 256; x 256 with w 14
// then starts the next piece and has right 14 / 64. The coordinates are fractions of the piece's
// own size, not of the main one.
Texture3D* TextureGrid::GetPiece(int32_t x, int32_t y, int32_t& w, int32_t& h, float& left, float& top,
                                 float& right, float& bottom) const {
    if (mPieceWidth <= 0 || mPieceHeight <= 0 || x < 0 || y < 0) return nullptr;
    size_t index = size_t(x / mPieceWidth) + size_t(y / mPieceHeight) * size_t(mColumns);
    // Without the column test an x past the right end would land in the next row.
    if (x / mPieceWidth >= mColumns || index >= mPieces.size()) return nullptr;
    const TexturePiece& piece = mPieces[index];
    int32_t lx = x % mPieceWidth, ly = y % mPieceHeight;
    int32_t x1 = std::min(lx + w, piece.width);
    int32_t y1 = std::min(ly + h, piece.height);
    w = x1 - lx;
    h = y1 - ly;
    left = float(lx) / float(piece.width);
    top = float(ly) / float(piece.height);
    right = float(x1) / float(piece.width);
    bottom = float(y1) / float(piece.height);
    return piece.texture.get();
}

// Needs the size recorded by the last build, and refuses palette indices because they hold no
// colours. A false return can come after some pieces were already written to pixels.
bool TextureGrid::ReadBack(uint32_t* pixels, int32_t width, int32_t height, D3DInterface* d3d) {
    if (mFormat == TEXFMT_NONE || mFormat == TEXFMT_PALETTE8 || width != mImageWidth ||
        height != mImageHeight)
        return false;
    int32_t bytes = BytesPerTexel(mFormat);
    for (int32_t i = 0; i < mRows; ++i) {
        for (int32_t j = 0; j < mColumns; ++j) {
            const TexturePiece& piece = mPieces[size_t(j) + size_t(i) * size_t(mColumns)];
            if (!piece.texture) return false;
            Texture3D::LockInfo lock;
            if (d3d->CheckD3DResult(piece.texture->Lock(lock, true), "Lock Texture")) return false;
            int32_t x = j * mPieceWidth, y = i * mPieceHeight;
            // Stops at the image's edge, which leaves out the repeated border texels.
            int32_t bw = std::min(piece.texture->Width(), width - x);
            int32_t bh = std::min(piece.texture->Height(), height - y);
            for (int32_t row = 0; row < bh; ++row) {
                const uint8_t* in = lock.bits + size_t(row) * size_t(lock.pitch);
                uint32_t* out = pixels + size_t(y + row) * size_t(width) + size_t(x);
                for (int32_t col = 0; col < bw; ++col)
                    out[col] = TexelToColor(ReadTexel(in, col, bytes), mFormat);
            }
            d3d->CheckD3DResult(piece.texture->Unlock(), "Texture Unlock");
        }
    }
    return true;
}

}  // namespace Tovi
