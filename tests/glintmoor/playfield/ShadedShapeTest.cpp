// A solid outline of one colour is drawn shaded as the pegs are: lighter at its top, darker at its
// bottom and at its rim, on a soft shadow below and to the left, and nowhere beyond its outline and
// that shadow. The picture is painted once and kept while the outline only moves along.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/ShadedShape.h"
#include "tovi/core/CountedRef.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using namespace Tovi;

namespace {

int Luma(uint32_t c) {
    return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
}
int Alpha(uint32_t c) {
    return int(c >> 24);
}

// A slab 40 wide and 20 high from (30, 40), as the level builder makes one, drawn by itself on a
// clear canvas of 100 x 100.
void DrawSlab(MemoryImage& canvas) {
    canvas.SetSize(100, 100);
    canvas.ClearPixels();
    Graphics g(&canvas);
    CountedRef<Poly> slab(Poly::PolyFromRect(30, 40, 40, 20));
    slab->solidColor = 0x806040;
    slab->Draw(g);
}

TEST(ShadedShape, ASolidSlabIsLitFromAboveWithARimAndAShadow) {
    MemoryImage canvas(nullptr);
    DrawSlab(canvas);
    const auto at = [&](int x, int y) { return canvas.GetPixels()[y * 100 + x]; };
    const int colour = Luma(0x806040);

    EXPECT_EQ(Alpha(at(50, 50)), 255);
    EXPECT_GE(Luma(at(50, 42)) - colour, 20) << "lighter at the top";
    EXPECT_GE(colour - Luma(at(50, 57)), 15) << "darker at the bottom";
    EXPECT_LT(Luma(at(30, 50)), Luma(at(33, 50)) - 15) << "a darker rim";
    // Inside its outline it is opaque; outside, only the shadow below and to the left.
    for (int x = 31; x < 69; ++x)
        for (int y = 41; y < 59; ++y) ASSERT_EQ(Alpha(at(x, y)), 255) << x << ", " << y;
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(Alpha(at(x, 37)), 0) << "above, at " << x;
        EXPECT_EQ(Alpha(at(72, 40 + x % 20)), 0) << "right";
    }
    const uint32_t shadow = at(29, 61);
    EXPECT_EQ(shadow & 0xFFFFFF, 0u);
    EXPECT_GT(Alpha(shadow), 40);
    EXPECT_LT(Alpha(shadow), 110);
}

// The pegs' gloss: a white streak set in from the top edge (a darker band of rim and body between
// them) and a bright, almost white spot at its upper left.
TEST(ShadedShape, ASolidSlabHasThePegsGlossyStreakAndSpot) {
    MemoryImage canvas(nullptr);
    DrawSlab(canvas);
    const auto at = [&](int x, int y) { return canvas.GetPixels()[y * 100 + x]; };

    for (int x : {40, 50, 60}) {
        EXPECT_LT(Luma(at(x, 40)), Luma(at(x, 43)) - 30) << "the top edge, at " << x;
        EXPECT_LT(Luma(at(x, 41)), Luma(at(x, 43)) - 30) << "set in from the edge, at " << x;
        EXPECT_GT(Luma(at(x, 43)), Luma(at(x, 49)) + 30) << "fading downwards, at " << x;
    }
    int brightest = 0, bx = 0, by = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 30; x < 70; ++x)
            if (Luma(at(x, y)) > brightest) brightest = Luma(at(x, y)), bx = x, by = y;
    EXPECT_GE(brightest, 235) << "the spot";
    EXPECT_LT(bx, 50) << "the spot on the left";
    EXPECT_LT(by, 50) << "the spot in the upper half";
}

TEST(ShadedShape, ThePictureIsPaintedAgainOnlyWhenTheOutlineTurnsOrTheColourChanges) {
    MemoryImage canvas(nullptr);
    canvas.SetSize(200, 200);
    Graphics g(&canvas);
    ShadedShape shape;
    const std::vector<Vector2> slab = {{40, 40}, {40, 60}, {100, 60}, {100, 40}};
    shape.Draw(g, slab, 70, 50, 0x8C82A0);
    ASSERT_NE(shape.Picture(), nullptr);
    const uint64_t first = shape.Picture()->PixelsId();
    // Moved along by a fraction of a pixel and more: the same picture.
    std::vector<Vector2> moved;
    for (const Vector2& p : slab) moved.emplace_back(p.x + 12.25f, p.y + 30.5f);
    shape.Draw(g, moved, 82.25f, 80.5f, 0x8C82A0);
    EXPECT_EQ(shape.Picture()->PixelsId(), first);
    // Turned: painted again, upright for its new outline.
    const std::vector<Vector2> turned = {{60, 20}, {80, 20}, {80, 80}, {60, 80}};
    shape.Draw(g, turned, 70, 50, 0x8C82A0);
    EXPECT_NE(shape.Picture()->PixelsId(), first);
    const uint64_t upright = shape.Picture()->PixelsId();
    shape.Draw(g, turned, 70, 50, 0x5A4A3A);
    EXPECT_NE(shape.Picture()->PixelsId(), upright);
}

}  // namespace
