// The play field's prepared images, made from the content folder that the build makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BuiltContentFixture.h"
#include "glintmoor/app/PlayFieldImageMaker.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "support/TempDir.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceTestSupport.h"

using namespace Tovi;

namespace {

// The pixels of rect in image, row by row.
std::vector<uint32_t> Pixels(MemoryImage& image, const Rect& rect) {
    std::vector<uint32_t> out;
    const uint32_t* p = image.GetPixels();
    for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
        for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x) out.push_back(p[y * image.GetWidth() + x]);
    return out;
}

// A new strip of w x h pixels whose colour changes with every row, declaring rows cells.
MemoryImage* Strip(int w, int h, int rows) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | uint32_t(y);
    auto* strip = new MemoryImage();
    strip->SetPixels(pixels.data(), w, h, true);
    strip->mRows = rows;
    return strip;
}

class PlayFieldImageMakerTest : public ZuboTest::BuiltContentFixture {
protected:
    void SetUp() override {
        BuiltContentFixture::SetUp();
        if (HasFatalFailure()) return;
        LoadGroups({"Game"});
    }

    // The brick cells hold the strip's cells, each in an image of its own.
    void ExpectBrickCellsOf(MemoryImage& strip) {
        const int h = strip.GetHeight() / 8;
        for (int i = 0; i < 8; ++i) {
            MemoryImage* cell = images.mBrickCellImages[i].get();
            ASSERT_NE(cell, nullptr) << i;
            ASSERT_EQ(cell->GetWidth(), strip.GetWidth()) << i;
            ASSERT_EQ(cell->GetHeight(), h) << i;
            EXPECT_EQ(Pixels(*cell, Rect(0, 0, strip.GetWidth(), h)),
                      Pixels(strip, Rect(0, i * h, strip.GetWidth(), h)))
                << i;
        }
    }

    // The peg strip was given a transparent border round each 20 x 20 cell and replaced the
    // resource; the peg copies take its 22 x 22 cells and the shadow.
    void ExpectBorderedPegs(MemoryImage* strip, const std::vector<uint32_t>& oldPixels, int id) {
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(Manager().GetImageThrow(GetResourceIdName(id)).GetMemoryImage(), strip);
        ASSERT_EQ(strip->GetWidth(), 22);
        ASSERT_EQ(strip->GetHeight(), 176);
        EXPECT_EQ(strip->mRows, 8);
        MemoryImage old;
        old.SetPixels(oldPixels.data(), 20, 160, false);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(Pixels(*strip, Rect(1, 1 + 22 * i, 20, 20)), Pixels(old, Rect(0, 20 * i, 20, 20))) << i;
            for (const Rect& edge : {Rect(0, 22 * i, 22, 1), Rect(0, 22 * i + 21, 22, 1),
                                     Rect(0, 22 * i, 1, 22), Rect(21, 22 * i, 1, 22)})
                EXPECT_EQ(Pixels(*strip, edge), std::vector<uint32_t>(edge.mWidth * edge.mHeight, 0)) << i;
            ASSERT_NE(images.mPegBlendedImages[i], nullptr);
            EXPECT_EQ(images.mPegBlendedImages[i]->GetSource(), strip);
            EXPECT_EQ(images.mPegBlendedImages[i]->GetSourceRect(), Rect(0, 22 * i, 22, 22));
        }
        ASSERT_NE(images.mPegBlendedImages[8], nullptr);
        EXPECT_EQ(images.mPegBlendedImages[8]->GetSource(), IMAGE_PEGSHADOW);
        EXPECT_EQ(images.mPegBlendedImages[8]->GetSourceRect(),
                  Rect(0, 0, IMAGE_PEGSHADOW->GetWidth(), IMAGE_PEGSHADOW->GetHeight()));
    }

    PlayFieldImages images;
    PlayFieldImageMaker maker{*app.mResourceManager, images};
};

}  // namespace

TEST_F(PlayFieldImageMakerTest, NormalLookFromTheBuiltContent) {
    const std::vector<uint32_t> pegs = Pixels(*IMAGE_BALLPEG, Rect(0, 0, 20, 160));
    maker.CutBrickImages();
    maker.MakePegImages();
    maker.MakeGlowImages();

    ExpectBrickCellsOf(*IMAGE_BRICK);
    EXPECT_EQ(images.mBrickGlowImage, IMAGE_BRICKGLOW);
    ExpectBorderedPegs(IMAGE_BALLPEG, pegs, IMAGE_BALLPEG_ID);

    // Two rows of star glows in three sizes, drawn from the whole star, marked as translucent.
    const int sizes[3] = {20, 30, 40};
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 3; ++k) {
            MemoryImage* glow = images.mStarGlowImages[row][k].get();
            ASSERT_NE(glow, nullptr);
            EXPECT_EQ(glow->GetWidth(), sizes[k]);
            EXPECT_EQ(glow->GetHeight(), sizes[k]);
            EXPECT_TRUE(glow->mForced && glow->mHasTrans && glow->mHasAlpha);
            const int c = sizes[k] / 2;
            EXPECT_GT(glow->GetPixels()[c * sizes[k] + c] >> 24, 0u) << row << " " << k;
            EXPECT_EQ(glow->GetPixels()[0] >> 24, 0u) << row << " " << k;
        }
    }
}

TEST_F(PlayFieldImageMakerTest, ColourBlindLookIsPreparedOnlyOnAChange) {
    maker.CutBrickImages();
    maker.MakePegImages();
    const MemoryImage* cell = images.mBrickCellImages[0].get();
    const BlendedImage* peg = images.mPegBlendedImages[0].get();
    EXPECT_FALSE(maker.SetColourBlindMode(false));
    EXPECT_EQ(images.mBrickCellImages[0].get(), cell);
    EXPECT_EQ(images.mPegBlendedImages[0].get(), peg);

    // The two looks differ, so the cells show which one was cut.
    ASSERT_NE(Pixels(*IMAGE_BRICK, Rect(0, 0, 64, 176)), Pixels(*IMAGE_BRICKCB, Rect(0, 0, 64, 176)));
    const std::vector<uint32_t> pegs = Pixels(*IMAGE_BALLPEGCB, Rect(0, 0, 20, 160));
    EXPECT_TRUE(maker.SetColourBlindMode(true));
    EXPECT_TRUE(images.mColourBlindMode);
    ExpectBrickCellsOf(*IMAGE_BRICKCB);
    ExpectBorderedPegs(IMAGE_BALLPEGCB, pegs, IMAGE_BALLPEGCB_ID);
    EXPECT_FALSE(maker.SetColourBlindMode(true));
}

TEST_F(PlayFieldImageMakerTest, StripsOfOtherShapes) {
    // A peg strip that is not 20 wide keeps its resource; its cells are an eighth of its height.
    MemoryImage* wide = Strip(24, 160, 8);
    ReplaceImageById(Manager(), IMAGE_BALLPEG_ID, wide);
    maker.MakePegImages();
    EXPECT_EQ(IMAGE_BALLPEG, wide);
    EXPECT_EQ(images.mPegBlendedImages[3]->GetSource(), wide);
    EXPECT_EQ(images.mPegBlendedImages[3]->GetSourceRect(), Rect(0, 60, 24, 20));

    // A brick strip declaring four cells: eight cells of its cell height are cut, and those that
    // lie past its foot stay empty rather than reading past its pixels.
    MemoryImage* four = Strip(64, 88, 4);
    ReplaceImageById(Manager(), IMAGE_BRICK_ID, four);
    maker.CutBrickImages();
    for (int i = 0; i < 8; ++i) {
        MemoryImage* cell = images.mBrickCellImages[i].get();
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->GetHeight(), 22);
        const std::vector<uint32_t> expected =
            i < 4 ? Pixels(*four, Rect(0, 22 * i, 64, 22)) : std::vector<uint32_t>(64 * 22, 0);
        EXPECT_EQ(Pixels(*cell, Rect(0, 0, 64, 22)), expected) << i;
    }
}
