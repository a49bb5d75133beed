// Brick images built from the brick cells of the content folder that the build makes, in both
// looks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BuiltContentFixture.h"
#include "glintmoor/app/PlayFieldImageMaker.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/TriangleRasterizer.h"
#include "support/QuietGameServices.h"

using namespace Tovi;

namespace {

class ManagerServices : public ZuboTest::QuietGameServices {
public:
    ManagerServices(ResourceManager& manager, PlayFieldImages& images) : mManager(manager), mImages(images) {
        SetGameServices(this);
    }
    ~ManagerServices() override { SetGameServices(nullptr); }
    PlayFieldImages* GetPlayFieldImages() override { return &mImages; }
    Image* ResourceImage(std::string_view name) override { return mManager.FindImage(std::string(name)).GetImage(); }

private:
    ResourceManager& mManager;
    PlayFieldImages& mImages;
};

uint32_t PixelAt(MemoryImage& image, int x, int y) {
    return image.GetPixels()[y * image.GetWidth() + x];
}

// The mean colour of the opaque pixels.
uint32_t MeanOpaque(MemoryImage& image) {
    uint64_t sum[3] = {0, 0, 0}, count = 0;
    const uint32_t* p = image.GetPixels();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
        if ((p[i] >> 24) != 0xFF) continue;
        for (int c = 0; c < 3; ++c) sum[c] += (p[i] >> (8 * c)) & 0xFF;
        ++count;
    }
    if (count == 0) return 0;
    return 0xFF000000u | uint32_t(sum[2] / count) << 16 | uint32_t(sum[1] / count) << 8 |
           uint32_t(sum[0] / count);
}

// The sum of the channel differences.
int ColourDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 32; shift += 8)
        sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return sum;
}

class BuiltBrickImagesTest : public ZuboTest::BuiltContentFixture {
protected:
    void SetUp() override {
        BuiltContentFixture::SetUp();
        if (HasFatalFailure()) return;
        LoadGroups({"Game"});
        RegisterDefaultSpanDrawers();
        GetPlayFieldState().Reset();
    }
    void TearDown() override {
        GetPlayFieldState().Reset();
        BuiltContentFixture::TearDown();
    }

    // A brick of the type, lit or not, with its state image built; by default nearly straight, so
    // that the cell is laid on it evenly.
    CountedRef<Brick> PegBrick(int type, bool lit, float radius = 2000, float span = 1) {
        CountedRef<Brick> b(new Brick());
        b->radius = radius;
        b->spanAngle = span;
        b->MoveTo(200, 200);
        b->SetHasPegInfo(true);
        b->pegInfo->pegType = type;
        b->pegInfo->lit = lit;
        b->BuildShape();
        return b;
    }

    PlayFieldImages images;
    PlayFieldImageMaker maker{*app.mResourceManager, images};
    ManagerServices services{*app.mResourceManager, images};
};

}  // namespace

TEST_F(BuiltBrickImagesTest, EveryStateInBothLooksShowsItsCell) {
    maker.CutBrickImages();
    for (bool colourBlind : {false, true}) {
        ASSERT_EQ(maker.SetColourBlindMode(colourBlind), colourBlind);
        for (int type = 1; type <= 4; ++type) {
            for (bool lit : {false, true}) {
                const int slot = type - 1 + (lit ? 4 : 0);
                CountedRef<Brick> b = PegBrick(type, lit);
                MemoryImage* img = b->SlotImage(slot);
                ASSERT_NE(img, nullptr) << type << lit;
                EXPECT_EQ(b->image, img);
                // The band is the cell laid along the outline: the same colours on the whole (a
                // symbol covers the middle of score and power-up bricks in the colour-blind look).
                EXPECT_EQ(PixelAt(*img, int(-b->imageDx + float(img->GetWidth()) / 2),
                                  int(-b->imageDy + float(img->GetHeight()) / 2)) >>
                              24,
                          0xFFu);
                if (!(colourBlind && type >= 3)) {
                    // Of the eight cells, its own is the nearest in colour.
                    const uint32_t mean = MeanOpaque(*img);
                    int nearest = 0;
                    for (int i = 1; i < 8; ++i) {
                        if (ColourDistance(mean, MeanOpaque(*images.mBrickCellImages[i])) <
                            ColourDistance(mean, MeanOpaque(*images.mBrickCellImages[nearest])))
                            nearest = i;
                    }
                    EXPECT_EQ(nearest, slot) << type << " " << lit << " " << colourBlind;
                }
                // The corners of the box lie outside the band.
                EXPECT_EQ(PixelAt(*img, 0, 0) >> 24, 0u);
                EXPECT_EQ(PixelAt(*img, img->GetWidth() - 1, 0) >> 24, 0u);
            }
        }
    }
}

TEST_F(BuiltBrickImagesTest, ColourBlindScoreBrickCarriesItsSymbolInTheMiddle) {
    ASSERT_TRUE(maker.SetColourBlindMode(true));
    CountedRef<Brick> marked = PegBrick(3, true, 35, 30);
    // The same cells without the symbol.
    images.mColourBlindMode = false;
    CountedRef<Brick> plain = PegBrick(3, true, 35, 30);
    MemoryImage* a = marked->SlotImage(6);
    MemoryImage* b = plain->SlotImage(6);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->GetWidth(), b->GetWidth());
    ASSERT_EQ(a->GetHeight(), b->GetHeight());
    Image* icon = services.ResourceImage("IMAGE_SCOREICON");
    ASSERT_NE(icon, nullptr);
    // Every changed pixel lies within the symbol's cell, centred in the image.
    const int half = std::max(icon->GetCellWidth(), icon->GetCellHeight()) / 2 + 1;
    const int cx = a->GetWidth() / 2, cy = a->GetHeight() / 2;
    int changed = 0;
    for (int y = 0; y < a->GetHeight(); ++y) {
        for (int x = 0; x < a->GetWidth(); ++x) {
            if (PixelAt(*a, x, y) == PixelAt(*b, x, y)) continue;
            ++changed;
            EXPECT_LE(std::abs(x - cx), half) << x << "," << y;
            EXPECT_LE(std::abs(y - cy), half) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 0);
}
