#include "tovi/graphics/DrawFingerprint.h"

#include <gtest/gtest.h>

#include <vector>

#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {
namespace {

using Items = std::vector<DrawFingerprint::Item>;

// Two sprites drawn on a 200 x 100 fingerprint, the second one where given.
Items Painted(MemoryImage& a, MemoryImage& b, int bx, bool bFirst = false, bool rotated = false) {
    DrawFingerprint screen(200, 100);
    Graphics g(&screen);
    if (bFirst) g.DrawImage(&b, bx, 10);
    g.DrawImage(&a, 20, 20);
    if (!bFirst) g.DrawImage(&b, bx, 10);
    if (rotated) g.DrawImageRotated(&a, 100, 40, 0.5, 5, 5);
    return screen.TakeItems();
}

// The same drawings made deeper down the stack.
Items PaintedDeeper(MemoryImage& a, MemoryImage& b, int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth == 0) return Painted(a, b, 50, false, true);
    Items items = PaintedDeeper(a, b, depth - 1);
    (void)frame[1];
    return items;
}

TEST(DrawFingerprintTest, TheDifferenceCoversWhatMovedOrChangedAndNothingElse) {
    MemoryImage a, b;
    std::vector<uint32_t> pixels(10 * 10, 0xFF00FF00u);
    a.SetPixels(pixels.data(), 10, 10, true);
    b.SetPixels(pixels.data(), 10, 10, true);
    const Items before = Painted(a, b, 50);
    Rect area;
    // Drawn alike: nothing differs.
    ASSERT_TRUE(DrawFingerprint::Difference(before, Painted(a, b, 50), area));
    EXPECT_EQ(area, Rect());
    // Moved: where it was and where it is.
    ASSERT_TRUE(DrawFingerprint::Difference(before, Painted(a, b, 70), area));
    EXPECT_EQ(area, Rect(50, 10, 30, 10));
    // Its pixels changed in place.
    b.SetPixels(pixels.data(), 10, 10, true);
    ASSERT_TRUE(DrawFingerprint::Difference(before, Painted(a, b, 50), area));
    EXPECT_EQ(area, Rect(50, 10, 10, 10));
    // Drawn alike from elsewhere in the program: still nothing differs.
    ASSERT_TRUE(DrawFingerprint::Difference(Painted(a, b, 50, false, true), PaintedDeeper(a, b, 3), area));
    EXPECT_EQ(area, Rect());
    // Two of three changed with the one between them drawn alike: the two only.
    const auto three = [&a, &b](int ax, int bx) {
        DrawFingerprint screen(200, 100);
        Graphics g(&screen);
        g.DrawImage(&a, ax, 0);
        g.DrawImage(&b, 100, 50);
        g.DrawImage(&b, bx, 80);
        return screen.TakeItems();
    };
    ASSERT_TRUE(DrawFingerprint::Difference(three(0, 150), three(5, 160), area));
    EXPECT_EQ(area, Rect(0, 0, 170, 90));
    ASSERT_TRUE(DrawFingerprint::Difference(three(0, 150), three(0, 20), area));
    EXPECT_EQ(area, Rect(20, 80, 140, 10));
    // The same drawings in another order: anything may differ.
    EXPECT_FALSE(DrawFingerprint::Difference(Painted(a, b, 15), Painted(a, b, 15, true), area));
}

TEST(DrawFingerprintTest, AClipSensitiveDrawingIsTakenInWholeOrNotAtAll) {
    MemoryImage a, b;
    std::vector<uint32_t> pixels(10 * 10, 0xFF00FF00u);
    a.SetPixels(pixels.data(), 10, 10, true);
    b.SetPixels(pixels.data(), 10, 10, true);
    const Items items = Painted(a, b, 50, false, true);
    Rect rotated;
    for (const auto& item : items)
        if (item.clipSensitive) rotated = item.area;
    ASSERT_GT(rotated.mWidth, 0);
    struct Case {
        Rect area, grown;
    } cases[] = {
        {Rect(0, 0, 5, 5), Rect(0, 0, 5, 5)},  // apart: as it was
        {Rect(rotated.mX - 3, rotated.mY - 3, 6, 6), Rect(rotated.mX - 3, rotated.mY - 3, rotated.mWidth + 3,
                                                          rotated.mHeight + 3)},  // meets it: the whole
    };
    for (const Case& c : cases) {
        Rect area = c.area;
        DrawFingerprint::CoverClipSensitive(area, items);
        EXPECT_EQ(area, c.grown);
    }
}

// What is drawn wholly under the occluder gives no item, in a group too; what reaches out of it
// is noted whole.
TEST(DrawFingerprintTest, WhatLiesWhollyUnderTheOccluderGivesNoItem) {
    MemoryImage sprite;
    std::vector<uint32_t> pixels(10 * 10, 0xFF00FF00u);
    sprite.SetPixels(pixels.data(), 10, 10, true);
    const int32_t square[] = {0, 0, 10, 0, 10, 10, 0, 10};
    DrawFingerprint screen(200, 100);
    screen.SetOccluder(Rect(50, 20, 100, 60));
    Graphics g(&screen);
    g.DrawImage(&sprite, 60, 30);   // under it
    g.DrawImage(&sprite, 145, 30);  // reaching out of it
    g.mTransX = 100;
    g.mTransY = 40;
    g.FillPolygon(square, 4, false);  // under it
    g.mTransX = g.mTransY = 0;
    screen.OpenGroup();
    g.DrawImage(&sprite, 70, 50);
    g.DrawImage(&sprite, 90, 50);
    screen.CloseGroup();  // all of it under it: no item
    screen.OpenGroup();
    g.DrawImage(&sprite, 70, 10);
    g.DrawImage(&sprite, 70, 50);
    screen.CloseGroup();  // its part outside only
    const Items items = screen.TakeItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].area, Rect(145, 30, 10, 10));
    EXPECT_EQ(items[1].area, Rect(70, 10, 10, 10));
}

// A polygon is noted whole, its corners and where they are drawn, not rasterized: its area holds
// every pixel the fill gives, whatever the translation and clip, and a move of one pixel differs.
TEST(DrawFingerprintTest, APolygonsAreaHoldsEveryPixelItFills) {
    const int32_t triangle[] = {10, 5, 60, 30, 3, 44};
    const int32_t concave[] = {0, 0, 40, 0, 40, 40, 20, 15, 0, 40};
    struct Case {
        const int32_t* points;
        int32_t count;
        bool convex;
        double tx, ty;
        Rect clip;
    } cases[] = {
        {triangle, 3, true, 0, 0, Rect(0, 0, 100, 80)},
        {triangle, 3, true, 20.6, 7.4, Rect(0, 0, 100, 80)},
        {concave, 5, false, 30.5, 10.5, Rect(35, 12, 40, 20)},
        {concave, 5, false, -10, -3, Rect(0, 0, 100, 80)},
    };
    for (const Case& c : cases) {
        MemoryImage picture;
        std::vector<uint32_t> black(100 * 80, 0xFF000000u);
        picture.SetPixels(black.data(), 100, 80, true);
        const auto fill = [&c](Image* target, double dx) {
            Graphics g(target);
            g.NarrowClipFromRect(c.clip);
            g.SetColor(Color::ColorRGB(255, 255, 255));
            g.mTransX = float(c.tx + dx);
            g.mTransY = float(c.ty);
            g.FillPolygon(c.points, c.count, c.convex);
        };
        DrawFingerprint record(100, 80), again(100, 80);
        fill(&picture, 0);
        fill(&record, 0);
        fill(&again, 1);
        const Items moved = again.TakeItems();
        ASSERT_EQ(record.Items().size(), 1u);
        const Rect area = record.Items()[0].area;
        int filled = 0;
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 100; ++x)
                if (picture.GetPixels()[y * 100 + x] != 0xFF000000u) {
                    ++filled;
                    EXPECT_TRUE(x >= area.mX && x < area.mX + area.mWidth && y >= area.mY && y < area.mY + area.mHeight) << x << "," << y << " outside the polygon's area";
                }
        EXPECT_GT(filled, 0);
        Rect difference;
        ASSERT_TRUE(DrawFingerprint::Difference(record.Items(), moved, difference));
        EXPECT_GT(difference.mWidth, 0);
    }
}

}  // namespace
}  // namespace Tovi
