/*
 * Draws on very small pictures and compares single pixels with values worked out by hand, for
 * fills, lines, blits, rotated blits and stretches. A test builds its pictures, makes the call
 * under test and reads the result back; one test goes through a Graphics context to check
 * translation, clip and scale. The expected values pin the exact rounding: blends divide by 256,
 * so opaque white often comes out as 0xFE and not 0xFF. A change of formula that looks harmless to
 * the eye therefore fails here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {
namespace {

// An image of the given pixels; analysed so that its alpha flags are set.
struct Pic {
    MemoryImage image{nullptr};
    Pic(int32_t w, int32_t h, std::vector<uint32_t> pixels) { image.SetPixels(pixels.data(), w, h, true); }
    Pic(int32_t w, int32_t h, uint32_t fill) : Pic(w, h, std::vector<uint32_t>(w * h, fill)) {}
    // Does not check its arguments; x and y must lie inside the picture.
    uint32_t At(int32_t x, int32_t y) { return image.GetPixels()[y * image.GetWidth() + x]; }
};

const Color kWhite = Color::ColorRGBA(255, 255, 255, 255);

TEST(BlitterTest, FillAndLinePixels) {
    // The last case, worked through: alpha 0x80 under 64 gives 128 + 127 * 64 / 255 = 159 = 0x9F,
    // the weight is 255 * 64 / 159 = 102, and red is (100 * 102 + 32 * 154) >> 8 = 59 = 0x3B.
    struct Case {
        uint32_t dest;
        Color color;
        uint32_t expected;
    } fills[] = {
        {0xFF000000, Color::ColorRGBA(255, 0, 0, 128), 0xFF7F0000},
        {0x00000000, Color::ColorRGBA(255, 0, 0, 128), 0x80FE0000},
        {0x12345678, Color::ColorRGBA(1, 2, 3, 255), 0xFF010203},
        {0x80204060, Color::ColorRGBA(100, 100, 100, 64), 0x9F3B4E61},
    };
    for (const Case& c : fills) {
        Pic d(1, 1, c.dest);
        Rect r(0, 0, 1, 1);
        d.image.FillRect(&r, &c.color, DRAW_ADDITIVE);  // the mode is not consulted
        EXPECT_EQ(d.At(0, 0), c.expected) << std::hex << c.dest;
    }
    // Normal diagonal line of opaque white, and of half-transparent red.
    Pic d(3, 3, 0xFF646464);
    d.image.DrawLine(0, 0, 2, 2, &kWhite, DRAW_NORMAL);
    // Opaque white leaves 254, as 255 * 255 >> 8 = 254 and the 100 beneath adds nothing.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.At(i, i), 0xFFFEFEFEu);
    EXPECT_EQ(d.At(1, 0), 0xFF646464u);
    Color red = Color::ColorRGBA(255, 0, 0, 128);
    // Runs the other way and crosses the white line at the centre, so the pixel checked is an end
    // that still held the grey.
    d.image.DrawLine(2, 0, 0, 2, &red, DRAW_NORMAL);
    // p = 128, q = 127; channel = q + (d 128 + 127) >> 8
    EXPECT_EQ(d.At(2, 0), 0xFFB13232u);
    // Additive diagonal: q = k A / 255 saturating, alpha 255.
    Pic a(2, 2, 0x10C80000);
    Color add = Color::ColorRGBA(100, 10, 0, 255);
    // Red is 200 + 100, held at 255; green is 0 + 10. The alpha of 0x10 becomes 0xFF, whereas an
    // additive blit keeps it.
    a.image.DrawLine(0, 0, 1, 1, &add, DRAW_ADDITIVE);
    EXPECT_EQ(a.At(0, 0), 0xFFFF0A00u);
    // A horizontal additive line is a normal fill.
    Pic h(3, 1, 0xFF000000);
    Color half = Color::ColorRGBA(255, 0, 0, 128);
    // The value tells the two apart: the fill gives 255 * 128 >> 8 = 127, where the additive
    // formula would give 255 * 128 / 255 = 128.
    h.image.DrawLine(0, 0, 2, 0, &half, DRAW_ADDITIVE);
    EXPECT_EQ(h.At(2, 0), 0xFF7F0000u);
}

TEST(BlitterTest, LineWalk) {
    Pic d(8, 4, 0xFF000000);
    d.image.DrawLine(0, 0, 7, 3, &kWhite, DRAW_NORMAL);
    // The row is 3x / 7 rounded to the nearest: x = 2 gives 0.86 and so row 1, x = 4 gives 1.71
    // and so row 2. Both end points are drawn.
    const char* expected[] = {"XX......", "..XX....", "....XX..", "......XX"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(d.At(x, y) != 0xFF000000, expected[y][x] == 'X') << x << "," << y;
}

TEST(BlitterTest, BlitCasesPerPixel) {
    // In the grey case 0x80 is tinted to 128 * 128 / 256 = 64 and then weighed to 64 * 255 >> 8 =
    // 63 = 0x3F. In the clear coloured case the joined alpha, 128 * 1 / 255, is 0, so the pixel
    // stays.
    struct Case {
        const char* name;
        uint32_t dest, src;
        Color color;
        DrawMode mode;
        uint32_t expected;
    } cases[] = {
        // Opaque destination and white: the run-length case.
        {"run partial", 0xFF0000FF, 0x80FF0000, kWhite, DRAW_NORMAL, 0xFF7F007F},
        {"run opaque", 0xFF0000FF, 0xFF112233, kWhite, DRAW_NORMAL, 0xFF112233},
        {"run clear", 0xFF0000FF, 0x00FFFFFF, kWhite, DRAW_NORMAL, 0xFF0000FF},
        // Destination with alpha: compositing.
        {"white", 0x80000000, 0xFF112233, kWhite, DRAW_NORMAL, 0xFF102132},
        {"white half", 0x00000000, 0x80FF0000, kWhite, DRAW_NORMAL, 0x80FE0000},
        {"grey", 0xFF000000, 0xFF8040C0, Color::ColorRGBA(128, 128, 128, 255), DRAW_NORMAL, 0xFF3F1F5F},
        {"coloured", 0xFF000000, 0xFFFFFFFF, Color::ColorRGBA(255, 0, 128, 128), DRAW_NORMAL, 0xFF7F003F},
        {"coloured clear", 0xFF000000, 0x01FFFFFF, Color::ColorRGBA(255, 0, 128, 128), DRAW_NORMAL,
         0xFF000000},
        // Additive: saturating, destination alpha kept.
        {"add white", 0x80C8C8C8, 0xFF646464, kWhite, DRAW_ADDITIVE, 0x80FFFFFF},
        {"add white alpha", 0xFF0A0A0A, 0x80C80000, kWhite, DRAW_ADDITIVE, 0xFF6E0A0A},
        {"add coloured", 0xFF000000, 0xFF640000, Color::ColorRGBA(255, 255, 255, 128), DRAW_ADDITIVE,
         0xFF320000},
        {"add coloured alpha", 0xFF000000, 0x80C8C8C8, Color::ColorRGBA(128, 255, 0, 255), DRAW_ADDITIVE,
         0xFF326300},
        {"other mode", 0xFF000000, 0xFFFFFFFF, kWhite, 7, 0xFF000000},
    };
    for (const Case& c : cases) {
        Pic d(1, 1, c.dest);
        Pic s(1, 1, c.src);
        Rect r(0, 0, 1, 1);
        d.image.BlitImage(&s.image, 0, 0, &r, &c.color, c.mode);
        EXPECT_EQ(d.At(0, 0), c.expected) << c.name;
        // The source counts as drawn once in every case, even when its pixel is clear or the mode
        // is one that draws nothing.
        EXPECT_EQ(s.image.mDrawn, 1) << c.name;
    }
}

TEST(BlitterTest, LongRowsMatchPixelByPixel) {
    // Rows long enough for the vector paths, checked against the formulas.
    std::vector<uint32_t> src, dst;
    for (uint32_t i = 0; i < 37; ++i) {
        // The product reaches the top byte as well and is ORed into the alpha: for i = 1 the alpha
        // is 40 | 7 = 47. The loop below reads the alpha back from src for that reason.
        src.push_back(((i * 40) % 256) << 24 | (i * 0x0705030B));
        // The OR keeps the alpha at 0xFF whatever the product holds, so the normal blit meets an
        // opaque destination.
        dst.push_back(0xFF000000 | (i * 0x00130D07));
    }
    // 37 is no multiple of 4, 8 or 16, so pixels are left over after whole groups of any of these
    // widths.
    Pic s(37, 1, src);
    Pic normal(37, 1, dst);
    Pic additive(37, 1, dst);
    Rect r(0, 0, 37, 1);
    normal.image.BlitImage(&s.image, 0, 0, &r, &kWhite, DRAW_NORMAL);
    additive.image.BlitImage(&s.image, 0, 0, &r, &kWhite, DRAW_ADDITIVE);
    for (int i = 0; i < 37; ++i) {
        uint32_t sp = src[i], dp = dst[i], sA = sp >> 24;
        uint32_t n = 0xFF000000, a = dp & 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
            uint32_t blended = sA == 255 ? sc : (sA == 0 ? dc : (sc * sA + dc * (256 - sA)) >> 8);
            n |= blended << shift;
            a |= std::min<uint32_t>(dc + sc * sA / 256, 255) << shift;
        }
        EXPECT_EQ(normal.At(i, 0), n) << i;
        EXPECT_EQ(additive.At(i, 0), a) << i;
    }
}

TEST(BlitterTest, ClippedTranslatedAndScaledThroughTheContext) {
    Pic s(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    Pic d(4, 4, 0xFF000000);
    Graphics g(&d.image);
    g.Translate(2, 2);
    // Lands at 2 - 1 = 1 in both directions, so the source covers columns and rows 1 and 2.
    g.DrawImage(&s.image, -1, -1);
    EXPECT_EQ(d.At(1, 1), 0xFF000001u);
    EXPECT_EQ(d.At(2, 2), 0xFF000004u);
    EXPECT_EQ(d.At(0, 0), 0xFF000000u);

    Pic clipped(4, 4, 0xFF000000);
    Graphics c(&clipped.image);
    c.Translate(2, 2);
    // The clip is given in translated coordinates: it leaves just pixel (2, 2), where the last of
    // the four source pixels falls.
    c.NarrowClip(0, 0, 1, 1);
    c.DrawImage(&s.image, -1, -1);
    EXPECT_EQ(clipped.At(2, 2), 0xFF000004u);
    EXPECT_EQ(clipped.At(1, 1), 0xFF000000u);
    EXPECT_EQ(clipped.At(2, 1), 0xFF000000u);

    Pic w(1, 1, 0xFFFFFFFF);
    Pic scaled(5, 5, 0xFF000000);
    Graphics k(&scaled.image);
    // The scale applies to the position as well as the size: one pixel at (1, 1) fills columns and
    // rows 2 and 3.
    k.mScaleX = k.mScaleY = 2;
    k.SetQuickStretch(true);
    k.DrawImage(&w.image, 1, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(scaled.At(x, y), (x >= 2 && x < 4 && y >= 2 && y < 4) ? 0xFFFEFEFEu : 0xFF000000u);
}

TEST(BlitterTest, RotatedBlitAtAngleZeroKeepsItsMargins) {
    Pic s(4, 4, 0xFFFFFFFF);
    Pic d(4, 4, 0xFF000000);
    Rect src(0, 0, 4, 4), clip(0, 0, 4, 4);
    // Even at a whole position an opaque source does not fill the picture: columns 0 and 3 and row
    // 3 keep the black.
    d.image.BlitImageFloat(&s.image, 0, 0, &src, &clip, &kWhite, DRAW_NORMAL);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(d.At(x, y), (x >= 1 && x <= 2 && y <= 2) ? 0xFFFDFDFDu : 0xFF000000u) << x << "," << y;
    // A source outside its image draws nothing.
    Rect outside(-1, 0, 4, 4);
    // The rectangle starts one column before the source, and the call is expected to draw nothing
    // rather than clip it as BlitImage does.
    Pic e(4, 4, 0xFF000000);
    e.image.BlitImageRotated(&s.image, 0, 0, &outside, &clip, &kWhite, DRAW_NORMAL, 0.3, 2, 2);
    EXPECT_EQ(e.At(2, 2), 0xFF000000u);
}

TEST(BlitterTest, RotatedBlitLeavesPixelsUnderClearSamples) {
    // A filtered alpha of 0 draws nothing: the destination keeps its colour and its alpha.
    Pic clear(4, 4, 0x00FFFFFF);
    Pic d(4, 4, 0xFF808080);
    Rect src(0, 0, 4, 4), clip(0, 0, 4, 4);
    d.image.BlitImageFloat(&clear.image, 0, 0, &src, &clip, &kWhite, DRAW_NORMAL);
    d.image.BlitImageRotated(&clear.image, 0.5f, 0.25f, &src, &clip, &kWhite, DRAW_NORMAL, 0.4, 2, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(d.At(x, y), 0xFF808080u) << x << "," << y;
}

TEST(BlitterTest, Stretches) {
    Pic s(2, 2, 0xFFFFFFFF);
    Rect src(0, 0, 2, 2), dest(0, 0, 2, 2), clip(0, 0, 2, 2);
    Color tint = Color::ColorRGBA(255, 0, 0, 255);
    Pic quick(2, 2, 0xFF000000);
    // At equal size the quick stretch is expected to leave the last pixel undrawn, while the
    // smooth one below fills all four.
    quick.image.BlitImageStretched(&s.image, &dest, &src, &clip, &tint, DRAW_NORMAL, true);
    EXPECT_EQ(quick.At(1, 1), 0xFF000000u);
    Pic smooth(2, 2, 0xFF000000);
    smooth.image.BlitImageStretched(&s.image, &dest, &src, &clip, &tint, DRAW_NORMAL, false);
    // White and not red: the smooth stretch takes no notice of the tint.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(smooth.At(i % 2, i / 2), 0xFFFEFEFEu);

    // Growing, clipped to one pixel whose source width is below 1.
    Pic red(2, 2, 0xFFFF0000);
    Pic one(10, 10, 0xFF000000);
    Rect big(0, 0, 10, 10), tiny(0, 0, 1, 1);
    // The clip leaves a source width of 2 - 9 * 2 / 10 = 0.2. Red is 255 * 255 >> 8 = 254, and the
    // neighbour shows that the clip holds.
    one.image.BlitImageStretched(&red.image, &big, &src, &tiny, &kWhite, DRAW_NORMAL, false);
    EXPECT_EQ(one.At(0, 0), 0xFFFE0000u);
    EXPECT_EQ(one.At(1, 0), 0xFF000000u);

    // Shrinking 4 -> 2 averages pairs.
    Pic stripes(4, 1, {0xFFC80000, 0xFF640000, 0xFF000000, 0xFF000000});
    Pic half(2, 1, 0x00000000);
    Rect s4(0, 0, 4, 1), d2(0, 0, 2, 1), c2(0, 0, 2, 1);
    half.image.BlitImageStretched(&stripes.image, &d2, &s4, &c2, &kWhite, DRAW_NORMAL, false);
    // Two columns of weight 128 each: (200 + 100) 128 256 / 65536 = 150; alpha 255 (over transparent black).
    EXPECT_EQ(half.At(0, 0), 0xFF950000u);
}

}  // namespace
}  // namespace Tovi
