/*
 * Checks how an image is cut into power-of-two texture pieces, filled into them and read back. The
 * layout tests need no device and compare piece sizes with hand-worked numbers. The others go
 * through PrepareImageTextures on a test device, then look at the texture bytes, the chosen format
 * or the recorded draws. The grid hangs on the image and is kept between calls, so several tests
 * change the image or the device midway and prepare it again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Device3DFixture.h"

namespace Tovi {
namespace {

using ZuboTest::App3D;
using ZuboTest::SolidImage;

// The entry is not simply the next power of two: 129 and 191 give 128 and leave a rest for further
// pieces, while 192 goes up to 256. For 300 the entry is 256, which leaves 44 over. Length 0 still
// gives 1, so a piece never has size zero here.
TEST(TextureGridTest, GoodSizeTableEntries) {
    std::pair<int32_t, int32_t> entries[] = {
        {0, 1},     {1, 1},     {3, 4},     {5, 8},     {33, 64},    {63, 64},    {65, 128}, {100, 128},
        {129, 128}, {191, 128}, {192, 256}, {300, 256}, {400, 128},  {480, 512},  {600, 64}, {640, 512},
        {700, 128}, {768, 512}, {800, 256}, {900, 128}, {960, 1024}, {1023, 1024}};
    for (auto [length, entry] : entries) EXPECT_EQ(GoodPieceSize(length), entry) << length;
    EXPECT_EQ(NextPowerOfTwo(0), 1);
    EXPECT_EQ(NextPowerOfTwo(65), 128);
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_TRUE(IsPowerOfTwo(64));
}

// For 800x600 the pieces are 256x64: three columns cover 768 and the last 32 pixels get a column
// 32 wide, while nine rows cover 576 and the last 24 get a row 32 high. The sizes in pieces stay
// fractions, 800 / 256 = 3.125 and 600 / 64 = 9.375. With flag 2 the edge pieces keep the full 64,
// and with flag 1 a length of 300 becomes one piece of 512 instead of being divided.
TEST(TextureGridTest, LayoutForAwkwardSizesAndDeviceLimits) {
    struct Case {
        const char* name;
        // The limits hold the smallest sizes, the largest sizes and the greatest aspect ratio.
        // They can enlarge a piece: 1000x10 with a ratio of 2 and a maximum of 256 needs pieces
        // 128 high, since 256 / 2 = 128, and a 3x3 image with a minimum of 32 gets a 32x32 piece.
        TextureLimits limits;
        int32_t w, h;
        uint32_t flags;
        int32_t pieceW, pieceH, columns, rows;
        int32_t lastColumnW, lastRowH, cornerW, cornerH;
        float widthInPieces, heightInPieces;
    } cases[] = {
        {"800x600", {1, 1, 1024, 1024, 8, 0}, 800, 600, 0, 256, 64, 4, 10, 32, 32, 32, 32, 3.125f, 9.375f},
        {"flag 2", {1, 1, 1024, 1024, 8, 0}, 800, 600, 2, 64, 64, 13, 10, 64, 64, 64, 64, 12.5f, 9.375f},
        {"no maximum", {64, 64, 64, 64, 1, 0}, 800, 600, 0, 64, 64, 13, 10, 64, 64, 64, 64, 12.5f, 9.375f},
        {"100x100",
         {1, 1, 1024, 1024, 8, 0},
         100,
         100,
         0,
         128,
         128,
         1,
         1,
         128,
         128,
         128,
         128,
         100 / 128.0f,
         100 / 128.0f},
        {"aspect 2",
         {1, 1, 256, 256, 2, 0},
         1000,
         10,
         0,
         256,
         128,
         4,
         1,
         256,
         128,
         256,
         128,
         1000 / 256.0f,
         10 / 128.0f},
        {"minimum 32",
         {32, 32, 1024, 1024, 8, 0},
         3,
         3,
         0,
         32,
         32,
         1,
         1,
         32,
         32,
         32,
         32,
         3 / 32.0f,
         3 / 32.0f},
        {"minsubdivide",
         {1, 1, 1024, 1024, 8, 0},
         300,
         70,
         1,
         512,
         128,
         1,
         1,
         512,
         128,
         512,
         128,
         300 / 512.0f,
         70 / 128.0f},
    };
    for (const Case& c : cases) {
        ZuboTest::DisplayApp app;
        auto image = SolidImage(&app, c.w, c.h, 0xFFFFFFFF, c.flags);
        TextureGrid grid;
        grid.mImageFlags = c.flags;
        grid.Layout(image.get(), c.limits);
        EXPECT_EQ(grid.mPieceWidth, c.pieceW) << c.name;
        EXPECT_EQ(grid.mPieceHeight, c.pieceH) << c.name;
        // The counts are asserted, not just expected, because the indexing below would run outside
        // the vector if they were wrong.
        ASSERT_EQ(grid.mColumns, c.columns) << c.name;
        ASSERT_EQ(grid.mRows, c.rows) << c.name;
        ASSERT_EQ(grid.mPieces.size(), size_t(c.columns * c.rows)) << c.name;
        // Pieces are stored row by row: columns - 1 is the end of the first row, and (rows - 1) *
        // columns is the start of the last.
        EXPECT_EQ(grid.mPieces[size_t(c.columns - 1)].width, c.lastColumnW) << c.name;
        EXPECT_EQ(grid.mPieces[size_t((c.rows - 1) * c.columns)].height, c.lastRowH) << c.name;
        EXPECT_EQ(grid.mPieces.back().width, c.cornerW) << c.name;
        EXPECT_EQ(grid.mPieces.back().height, c.cornerH) << c.name;
        EXPECT_FLOAT_EQ(grid.mWidthInPieces, c.widthInPieces) << c.name;
        EXPECT_FLOAT_EQ(grid.mHeightInPieces, c.heightInPieces) << c.name;
        // The ratio is checked in both directions, since a piece may be wider than high or higher
        // than wide.
        for (const TexturePiece& p : grid.mPieces) {
            EXPECT_LE(p.width, c.limits.maxWidth) << c.name;
            EXPECT_GE(p.width, c.limits.minWidth) << c.name;
            EXPECT_LE(p.width, c.limits.maxAspectRatio * p.height) << c.name;
            EXPECT_LE(p.height, c.limits.maxAspectRatio * p.width) << c.name;
        }
    }
    // An empty image has no pieces.
    ZuboTest::DisplayApp app;
    MemoryImage empty(&app);
    TextureGrid grid;
    grid.Layout(&empty, TextureLimits());
    EXPECT_TRUE(grid.mPieces.empty());
}

TEST(TextureGridTest, PiecesRepeatTheirLastColumnAndRow) {
    App3D a;
    auto image = std::make_unique<MemoryImage>(&a.app);
    std::vector<uint32_t> pixels(100 * 100);
    // The multiplication scatters the colours so that neighbours differ and a copy from the wrong
    // column or row shows up. Pixel 1, for example, is 0xFF9E3779.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    image->SetPixels(pixels.data(), 100, 100, true);
    // Without this flag an opaque image gets 16-bit texels, and the rounding would spoil the exact
    // comparisons below.
    image->mTextureFlags = TEXTURE_A8R8G8B8;
    ASSERT_TRUE(a.d3d->PrepareImageTextures(image.get()));
    const TextureGrid& grid = *image->mTextureGrid;
    ASSERT_EQ(grid.mPieces.size(), 1u);
    EXPECT_EQ(grid.mFormat, TEXFMT_A8R8G8B8);
    const Platform::Texture3D& t = *grid.mPieces[0].texture;
    ASSERT_EQ(t.Width(), 128);
    auto texel = [&](int x, int y) {
        uint32_t v;
        // Rows are Pitch() bytes apart, which need not equal the width times 4. Copying the bytes
        // avoids reading them through a pointer of another type.
        std::memcpy(&v, t.Bits() + size_t(y) * size_t(t.Pitch()) + size_t(x) * 4, 4);
        return v;
    };
    EXPECT_EQ(texel(37, 41), pixels[41 * 100 + 37]);
    for (int y = 0; y < 100; ++y) EXPECT_EQ(texel(100, y), texel(99, y)) << y;
    // Running to x = 100 takes in the corner, which must repeat pixel (99, 99). The repeated edge
    // gives a filtered sample at the picture's border its own colour to blend with.
    for (int x = 0; x <= 100; ++x) EXPECT_EQ(texel(x, 100), texel(x, 99)) << x;
    // The memory counted is that of the whole 128x128 piece, not of the 100x100 picture inside it.
    EXPECT_EQ(grid.mTextureMemory, 128 * 128 * 4);
}

TEST(TextureGridTest, FormatsUploadAndReadBack) {
    App3D a;
    // Opaque, no flag 8: R5G6B5.
    auto opaque = SolidImage(&a.app, 8, 8, 0xFFFF8010u);
    ASSERT_TRUE(a.d3d->PrepareImageTextures(opaque.get()));
    const TextureGrid& grid = *opaque->mTextureGrid;
    EXPECT_EQ(grid.mFormat, TEXFMT_R5G6B5);
    uint16_t texel;
    std::memcpy(&texel, grid.mPieces[0].texture->Bits(), 2);
    EXPECT_EQ(texel >> 11, 31);
    EXPECT_EQ((texel >> 5) & 0x3F, 32);
    EXPECT_EQ(texel & 0x1F, 2);
    std::vector<uint32_t> back(64);
    ASSERT_TRUE(a.d3d->ReadBackTextures(opaque.get(), back.data()));
    EXPECT_EQ(back[63], 0xFFF88010u);

    // Flag 4 asks for A4R4G4B4.
    auto tinted = SolidImage(&a.app, 4, 4, 0x8AF4422Bu, TEXTURE_A4R4G4B4);
    ASSERT_TRUE(a.d3d->PrepareImageTextures(tinted.get()));
    EXPECT_EQ(tinted->mTextureGrid->mFormat, TEXFMT_A4R4G4B4);
    std::memcpy(&texel, tinted->mTextureGrid->mPieces[0].texture->Bits(), 2);
    EXPECT_EQ(texel, 0x8F42);
    ASSERT_TRUE(a.d3d->ReadBackTextures(tinted.get(), back.data()));
    EXPECT_EQ(back[0], 0x80F04020u);

    // With translucency and no flag: A8R8G8B8.
    auto glass = SolidImage(&a.app, 4, 4, 0x80123456u);
    ASSERT_TRUE(a.d3d->PrepareImageTextures(glass.get()));
    EXPECT_EQ(glass->mTextureGrid->mFormat, TEXFMT_A8R8G8B8);

    // Once the pixels change the textures no longer hold the picture.
    glass->PixelsChanged();
    EXPECT_FALSE(a.d3d->ReadBackTextures(glass.get(), back.data()));
    // The next draw refills the same pieces.
    const Platform::Texture3D* before = glass->mTextureGrid->mPieces[0].texture.get();
    ASSERT_TRUE(a.d3d->PrepareImageTextures(glass.get()));
    // The same texture object must be there after the refill, so changing pixels does not allocate
    // again while the layout stays the same.
    EXPECT_EQ(glass->mTextureGrid->mPieces[0].texture.get(), before);
    EXPECT_TRUE(a.d3d->ReadBackTextures(glass.get(), back.data()));
}

TEST(TextureGridTest, ReleasedPixelsComeBackFromTheTextures) {
    App3D a;
    // Translucent pixels without a format flag go into 32-bit texels, so the value survives the
    // trip to the texture and back exactly.
    auto image = SolidImage(&a.app, 8, 8, 0x80FF0000u);
    image->mReleasePixels = 1;
    ASSERT_TRUE(a.d3d->PrepareImageTextures(image.get()));
    EXPECT_FALSE(image->HasPixels());
    const uint32_t* pixels = image->GetPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[10], 0x80FF0000u);
    // Deleting the image drops its textures from the layer.
    image.reset();
    EXPECT_TRUE(a.d3d->mImageSet.empty());
}

TEST(TextureGridTest, ATextureThatCantBeMadeLeavesTheImageUndrawnUntilItCan) {
    App3D a;
    auto image = SolidImage(&a.app, 8, 8, 0xFFFFFFFFu);
    // Failures are keyed by the name of the device call and last until cleared. Preparing then
    // returns false and Blit draws nothing, but the image does not remember the failure: once the
    // entry is gone, the same image prepares normally.
    a.Device().failures["CreateTexture"] = Platform::Device3DCode::kTextureCreateFailed;
    EXPECT_FALSE(a.d3d->PrepareImageTextures(image.get()));
    a.d3d->Blit(image.get(), 0, 0, Rect(0, 0, 8, 8), Color(), DRAW_NORMAL, false);
    EXPECT_TRUE(a.Device().draws.empty());
    a.Device().failures.clear();
    EXPECT_TRUE(a.d3d->PrepareImageTextures(image.get()));
    // A failed lock while filling leaves the error text for the present.
    image->PixelsChanged();
    // PixelsChanged has to come first, because a grid that is still current would not be filled
    // again and the lock would never be tried.
    image->mTextureGrid->mPieces[0].texture->SetLockFailsForTesting(true);
    a.d3d->PrepareImageTextures(image.get());
    EXPECT_EQ(a.d3d->ErrorText(), "Lock Texture: D3DERR_TEXTURE_LOCK_FAILED");
    // A palettised image is textured as one without a palette.
    a.d3d->mTextureLimits.supportedFormats |= TEXFMT_PALETTE8;
    auto paletted = SolidImage(&a.app, 8, 8, 0xFF00FF00u);
    ASSERT_TRUE(paletted->ConvertToPalette());
    ASSERT_TRUE(a.d3d->PrepareImageTextures(paletted.get()));
    EXPECT_EQ(paletted->mTextureGrid->mFormat, TEXFMT_R5G6B5);
    EXPECT_EQ(a.d3d->mTextureLimits.supportedFormats & TEXFMT_PALETTE8, 0u);
}

}  // namespace
}  // namespace Tovi
