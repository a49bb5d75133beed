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

}  // namespace
}  // namespace Tovi
