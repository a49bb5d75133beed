/*
 * Checks how a picture survives moving between the forms MemoryImage can hold it in: plain pixels,
 * a palette with indices, and a display-format copy. The tests load small pixel arrays, force a
 * change of form, then read back through GetPixels, which rebuilds the pixels when they are not
 * held. That read changes the image's state, so checks of HasPixels and HasPalette come before it.
 * The remaining tests cover the alpha flags, the run-length tables derived from alpha,
 * registration with the application, and what a copy takes along.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DisplayFixture.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/NativeDisplay.h"

namespace Tovi {
namespace {

// Takes a non-const image because GetPixels may have to rebuild the pixels, and a palettized image
// loses its palette in doing so. The returned vector is a copy of width x height words and leaves
// out the guard word behind them.
std::vector<uint32_t> PixelsOf(MemoryImage& image) {
    const uint32_t* p = image.GetPixels();
    return std::vector<uint32_t>(p, p + image.GetWidth() * image.GetHeight());
}

TEST(MemoryImageTest, NativeAlphaPerDisplayFormat) {
    // The native word keeps alpha in its top byte and the premultiplied colour, packed for the
    // display, below it. For 0xFF112233 in 5-6-5 that is 0x11 >> 3 = 2, 0x22 >> 2 = 8 and 0x33 >>
    // 3 = 6, so 2 << 11 | 8 << 5 | 6 = 0x1106. The dropped low bits come back as zeros, giving
    // 0x102030.
    struct Case {
        NativeDisplay format;
        uint32_t pixel;
        uint32_t native;
        uint32_t back;  // GetPixels rebuilt from the native copy alone
    } cases[] = {
        {NativeDisplay::Format565(), 0x80FF0000, 0x80008000, 0x80F80000},
        {NativeDisplay::Format565(), 0xFF112233, 0xFF001106, 0xFF102030},
        {NativeDisplay::Format555(), 0xFF112233, 0xFF000886, 0xFF102030},
        {NativeDisplay::Format8888(), 0x80FF0000, 0x80800000, 0x80FE0000},
        {NativeDisplay::Format8888(), 0xFF112233, 0xFF112233, 0xFF112233},
        {NativeDisplay::FormatBGR(), 0xFF112233, 0xFF332211, 0xFF112233},
        {NativeDisplay::Format8888(), 0x00FFFFFF, 0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        ZuboTest::TestRegistry app;
        app.SetNativeDisplay(const_cast<NativeDisplay*>(&c.format));
        MemoryImage image(&app);
        image.SetPixels(&c.pixel, 1, 1, true);
        EXPECT_EQ(image.GetNativeAlpha(&c.format)[0], c.native) << std::hex << c.pixel;
        // The native copy must exist before this call, since it is then the one source GetPixels
        // has left. Premultiplying costs precision even at 8 bits per channel: red 0xFF at alpha
        // 0x80 returns as 0xFE.
        image.ReleasePixels();
        EXPECT_FALSE(image.HasPixels());
        EXPECT_EQ(image.GetPixels()[0], c.back) << std::hex << c.pixel;
    }
}

TEST(MemoryImageTest, AlphaRunLengths) {
    // Each run entry counts the pixels from its own position to the end of a stretch of one alpha
    // class, within the row. The classes are 0, 255 and everything between, so 128 and 7 form one
    // run of 2.
    struct Case {
        int32_t width, height;
        std::vector<uint32_t> alphas;
        std::vector<uint8_t> runs;
    } cases[] = {
        {5, 1, {255, 255, 0, 0, 0}, {2, 1, 3, 2, 1}},
        {2, 1, {0, 128}, {1, 1}},
        {3, 2, {128, 7, 255, 255, 255, 0}, {2, 1, 1, 2, 1, 1}},  // runs never cross rows
        {1, 3, {255, 255, 255}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels;
        // The colour bits are the same non-zero value throughout, so differences in the alpha runs
        // can come from alpha alone.
        for (uint32_t a : c.alphas) pixels.push_back(a << 24 | 0x123456);
        MemoryImage image(nullptr);
        image.SetPixels(pixels.data(), c.width, c.height, false);
        const uint8_t* rl = image.GetRLAlpha();
        EXPECT_EQ(std::vector<uint8_t>(rl, rl + pixels.size()), c.runs);
        // The same picture kept as a palette and indices: the same runs, alpha and additive.
        const uint8_t* additive = image.GetRLAdditive(nullptr);
        const std::vector<uint8_t> additiveRuns(additive, additive + pixels.size());
        MemoryImage palette(nullptr);
        palette.SetPixels(pixels.data(), c.width, c.height, false);
        ASSERT_TRUE(palette.ConvertToPalette());
        const uint8_t* paletteRuns = palette.GetRLAlpha();
        EXPECT_EQ(std::vector<uint8_t>(paletteRuns, paletteRuns + pixels.size()), c.runs);
        const uint8_t* paletteAdditive = palette.GetRLAdditive(nullptr);
        EXPECT_EQ(std::vector<uint8_t>(paletteAdditive, paletteAdditive + pixels.size()), additiveRuns);
    }
    // Runs are stored in bytes and stop at 255. Pixel 45 has exactly 300 - 45 = 255 pixels left,
    // so the entries start to fall at pixel 46 with 254.
    std::vector<uint32_t> row(300, 0xFF000000);
    MemoryImage wide(nullptr);
    wide.SetPixels(row.data(), 300, 1, false);
    const uint8_t* rl = wide.GetRLAlpha();
    for (int i = 0; i < 46; ++i) EXPECT_EQ(rl[i], 255) << i;
    for (int i = 46; i < 300; ++i) EXPECT_EQ(rl[i], 300 - i) << i;
    const uint8_t* additive = wide.GetRLAdditive(nullptr);
    EXPECT_EQ(additive[299], 1);  // black adds nothing, one class all along
}

TEST(MemoryImageTest, AlphaAnalysis) {
    MemoryImage image(nullptr);
    // One wholly transparent and one half-transparent pixel, which together set both flags.
    const uint32_t two[] = {0x00000000, 0x80FFFFFF};
    image.SetPixels(two, 2, 1, true);
    EXPECT_EQ(image.mHasTrans, 1);
    EXPECT_EQ(image.mHasAlpha, 1);

    // Resizing discards the picture: nine zero pixels are read back, and both flags still read as
    // set.
    image.SetSize(3, 3);
    EXPECT_EQ(image.mHasTrans, 1);
    EXPECT_EQ(image.mHasAlpha, 1);
    EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(9, 0));

    // Forced flags win over analysis: the same two pixels set both flags above and must leave them
    // clear here.
    image.ForceAlphaFlags(false, false);
    image.SetPixels(two, 2, 1, true);
    EXPECT_EQ(image.mHasTrans, 0);
    EXPECT_EQ(image.mHasAlpha, 0);

    // A palette entry that no pixel uses still counts.
    MemoryImage palettized(nullptr);
    const uint32_t opaque[] = {0xFF000001, 0xFF000002};
    palettized.SetPixels(opaque, 2, 1, true);
    ASSERT_TRUE(palettized.ConvertToPalette());
    palettized.PixelsChanged();
    palettized.AnalyseAlpha();
    EXPECT_EQ(palettized.mHasAlpha, 0);  // the unused entries are fixed, not left uninitialised
    EXPECT_EQ(palettized.mHasTrans, 0);
    // Two pixels cannot refer to entry 200, so a flag set by it shows that analysis reads the
    // whole palette. The entry is written directly, hence the PixelsChanged call before analysing
    // again.
    palettized.mPalette[200] = 0x80FFFFFF;
    palettized.PixelsChanged();
    palettized.AnalyseAlpha();
    EXPECT_EQ(palettized.mHasAlpha, 1);
}

TEST(MemoryImageTest, PaletteRoundTrip) {
    std::vector<uint32_t> colours(256);
    // The multiplication puts i in every byte, and XOR with a constant keeps the values distinct,
    // so there are exactly 256 colours, the most a palette of byte indices can hold.
    for (uint32_t i = 0; i < 256; ++i) colours[i] = (i * 0x01010101u) ^ 0x00A5005A;
    std::vector<uint32_t> pixels;
    // 7 and 256 share no factor, so the first 256 pixels visit every colour once in scattered
    // order, and the next 256 repeat them.
    for (int i = 0; i < 512; ++i) pixels.push_back(colours[(i * 7) % 256]);
    MemoryImage image(nullptr);
    image.SetPixels(pixels.data(), 32, 16, true);
    ASSERT_TRUE(image.ConvertToPalette());
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.mPalettize, 1);
    EXPECT_TRUE(image.ConvertToPalette());  // already palettized
    // Reading the pixels expands the palette and drops it, which is why the palettized state is
    // checked above and HasPalette below.
    EXPECT_EQ(PixelsOf(image), pixels);
    EXPECT_FALSE(image.HasPalette());

    // The colour overwritten here, number 21, occurs again at pixel 259, so the new value raises
    // the total to 257 instead of replacing one. The failed conversion must leave the image
    // unchanged.
    pixels[3] = 0x12345678;  // the 257th colour
    MemoryImage many(nullptr);
    many.SetPixels(pixels.data(), 32, 16, true);
    EXPECT_FALSE(many.ConvertToPalette());
    EXPECT_TRUE(many.HasPixels());
    EXPECT_FALSE(many.HasPalette());
    EXPECT_EQ(many.mPalettize, 0);
    EXPECT_EQ(PixelsOf(many), pixels);
}

// All three images already have the size 2 x 2 but hold no pixel block when SetPixels is called,
// so an unchanged size must not be taken to mean that a block is there to copy into.
TEST(MemoryImageTest, SetPixelsAfterContentWasDropped) {
    const uint32_t four[] = {1, 2, 3, 4};
    MemoryImage sized(nullptr);
    sized.SetSize(2, 2);
    sized.SetPixels(four, 2, 2, true);
    EXPECT_EQ(PixelsOf(sized), std::vector<uint32_t>(four, four + 4));
    // One word past the 2 x 2 pixels lies the guard, which must be written whenever a block is
    // allocated.
    EXPECT_EQ(sized.GetPixels()[4], PIXEL_GUARD_WORD);

    MemoryImage palettized(nullptr);
    palettized.SetPixels(four, 2, 2, true);
    ASSERT_TRUE(palettized.ConvertToPalette());
    palettized.SetPixels(four, 2, 2, false);
    EXPECT_EQ(PixelsOf(palettized), std::vector<uint32_t>(four, four + 4));

    MemoryImage released(nullptr);
    released.SetPixels(four, 2, 2, true);
    released.ReleasePixels();
    released.SetPixels(four, 2, 2, false);
    EXPECT_EQ(PixelsOf(released), std::vector<uint32_t>(four, four + 4));
}

TEST(MemoryImageTest, RegistrationAndCopies) {
    ZuboTest::TestRegistry app;
    {
        MemoryImage image;  // the application of the run
        EXPECT_TRUE(app.ContainsMemoryImage(&image));
        const uint32_t px[] = {0x80102030, 0xFF405060};
        image.SetPixels(px, 2, 1, true);
        image.GetRLAlpha();
        image.GetNativeAlpha(nullptr);
        image.mFileName = "a.png";
        MemoryImage copy(image);
        EXPECT_TRUE(app.ContainsMemoryImage(&copy));
        EXPECT_EQ(app.GetMemoryImageCount(), 2u);
        EXPECT_TRUE(copy.mFileName.empty());
        EXPECT_TRUE(copy.mRLAlpha && copy.mNativeAlpha);
        EXPECT_EQ(copy.mTextureGrid, nullptr);
        EXPECT_EQ(PixelsOf(copy), PixelsOf(image));

        // A copy of an image held only by its native copy leaves the original as it was.
        image.ReleasePixels();
        MemoryImage second(image);
        EXPECT_FALSE(image.HasPixels());
        // The opaque pixel is the one compared, because premultiplying by full alpha leaves its
        // colour exact.
        EXPECT_EQ(second.GetPixels()[1], 0xFF405060u);
    }
    EXPECT_EQ(app.GetMemoryImageCount(), 0u);
}

// A copy to be changed: the picture's pixels in the block given (or a new one), whatever holds them
// in the original (pixels, a palette, only the display copy), its cells and flags, no palette and
// no drawing tables; the original is left as it was.
TEST(MemoryImageTest, ACopyToChangeHoldsThePixelsAloneInTheBlockGiven) {
    ZuboTest::TestRegistry app;
    std::vector<uint32_t> pixels;
    // The alpha i * 40 wraps to 8 bits in the shift: i = 7 gives 280, kept as 24. There are 48
    // such pixels and one shared zero value, at most 49 colours, so the palette conversion below
    // can succeed.
    for (uint32_t i = 0; i < 15 * 4; ++i) pixels.push_back(i % 5 == 0 ? 0u : ((i * 40) << 24) | (i * 0x030507u));
    enum Held { kPixels, kPalette, kDisplayCopy };
    for (Held held : {kPixels, kPalette, kDisplayCopy}) {
        for (bool block : {true, false}) {
            SCOPED_TRACE(testing::Message() << "held " << held << ", block " << block);
            MemoryImage image;
            image.SetPixels(pixels.data(), 15, 4, true);
            image.mColumns = 3;
            image.GetRLAlpha();
            image.GetNativeAlpha(nullptr);
            if (held == kPalette) {
                ASSERT_TRUE(image.ConvertToPalette());
            } else if (held == kDisplayCopy) {
                image.ReleasePixels();
            }
            const bool hadPixels = image.HasPixels(), hadPalette = image.HasPalette();
            // The extra word is room for the guard behind the 60 pixels.
            auto memory = std::make_unique<uint32_t[]>(15 * 4 + 1);
            // The address is noted before the move empties the pointer, to prove later that the
            // copy adopted this very block.
            uint32_t* given = block ? memory.get() : nullptr;

            MemoryImage copy(image, block ? std::move(memory) : nullptr);
            EXPECT_TRUE(app.ContainsMemoryImage(&copy));
            EXPECT_TRUE(!block || copy.mPixels.get() == given);
            EXPECT_EQ(copy.mColumns, 3);
            EXPECT_EQ(copy.mHasAlpha, image.mHasAlpha);
            EXPECT_FALSE(copy.HasPalette() || copy.mNativeAlpha || copy.mRLAlpha || copy.mRLAdditive);
            // The original's state has to be compared before PixelsOf(image) below, which may
            // itself rebuild pixels or drop the palette.
            EXPECT_EQ(image.HasPixels(), hadPixels);
            EXPECT_EQ(image.HasPalette(), hadPalette);
            EXPECT_EQ(PixelsOf(copy), PixelsOf(image));
            // The display copy keeps the colours premultiplied: what it gives back, not exactly these.
            EXPECT_TRUE(held == kDisplayCopy || PixelsOf(copy) == pixels);
        }
    }
}

}  // namespace
}  // namespace Tovi
