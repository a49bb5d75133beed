/*
 * Exercises textured triangle drawing down to single pixels: sampling, choice of span drawer,
 * clipping and edge coverage. Triangles go through RasterizeTriangles into plain arrays, or
 * through Graphics into a MemoryImage, and the tests then look at which pixels changed and to
 * what. Drawing depends on a shared table of span drawers, which the fixture fills before each
 * test and empties after it. A combination without a drawer leaves the destination untouched.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/TriangleRasterizer.h"

namespace Tovi {
namespace {

class RasterizerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDefaultSpanDrawers(); }
    void TearDown() override { ClearSpanDrawers(); }
};

// Every texel within a row or column differs, so sampling the wrong neighbour shows up. The steps
// of 20 fit a byte for sizes up to 13.
std::vector<uint32_t> Gradient(int32_t w, int32_t h) {
    std::vector<uint32_t> p;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) p.push_back(0xFF000000 | (x * 20) << 16 | (y * 20) << 8 | 0x40);
    return p;
}

TEST_F(RasterizerTest, OneToOneQuadSamplesTexelCentres) {
    const int32_t w = 8, h = 6;
    MemoryImage src(nullptr), dst(nullptr);
    auto pixels = Gradient(w, h);
    src.SetPixels(pixels.data(), w, h, true);
    dst.SetSize(w, h);
    Graphics g(&dst);
    g.SetSmoothFilter(true);
    Matrix3x3 identity;
    // The last two arguments place the picture's centre. Half its size puts its corner at the
    // origin, so each texel falls on the pixel of the same coordinates.
    g.DrawImageMatrix(&src, identity, Rect(0, 0, w, h), w / 2.0f, h / 2.0f);
    const uint32_t* out = dst.GetPixels();
    // The clip's last row and column are outside the rasterised area.
    for (int32_t y = 0; y < h - 1; ++y)
        for (int32_t x = 0; x < w - 1; ++x) {
            uint32_t s = pixels[y * w + x];
            uint32_t expected = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8)
                expected |= ((254 * ((s >> shift) & 0xFF)) >> 8) << shift;
            EXPECT_EQ(out[y * w + x], expected) << x << "," << y;
        }
    EXPECT_EQ(out[(h - 1) * w], 0u);
}

TEST_F(RasterizerTest, OnlyRegisteredCombinationsDraw) {
    MemoryImage src(nullptr);
    auto pixels = Gradient(4, 4);
    src.SetPixels(pixels.data(), 4, 4, true);
    // The half-pixel offset makes whole pixel coordinates hit texel centres: at x = 1, u is 1.5 /
    // 4 = 0.375, the middle of texel 1. The four vertices form a strip of two triangles.
    TexturedVertex quad[4] = {
        {-0.5f, -0.5f, 0, 0, 0}, {3.5f, -0.5f, 1, 0, 0}, {-0.5f, 3.5f, 0, 1, 0}, {3.5f, 3.5f, 1, 1, 0}};
    const Color white = Color::ColorRGBA(255, 255, 255, 255);
    struct Case {
        const char* name;
        Color color;
        int32_t layout;
        bool filtered, vertexColors;
        bool draws;
    } cases[] = {
        {"filtered", white, LAYOUT_8888, true, false, true},
        {"unfiltered", white, LAYOUT_8888, false, false, false},
        {"tinted", Color::ColorRGBA(255, 0, 0, 255), LAYOUT_8888, true, false, false},
        {"vertex colours", white, LAYOUT_8888, true, true, false},
        {"888", white, LAYOUT_888, true, false, true},
        {"565", white, LAYOUT_565, true, false, true},
        {"555", white, LAYOUT_555, true, false, true},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> dest(16, 0x12345678);
        // The pitch is in bytes, 4 pixels of 2 or 4 bytes. The 16-bit layouts therefore touch at
        // most the first half of dest, which is enough to disturb the fill value.
        RasterizeTriangles(quad, 4, &src, c.color, DRAW_NORMAL, Rect(0, 0, 4, 4), dest.data(),
                           c.layout == LAYOUT_565 || c.layout == LAYOUT_555 ? 8 : 16, c.layout, c.filtered,
                           c.vertexColors);
        bool changed = false;
        for (uint32_t p : dest) changed = changed || p != 0x12345678;
        EXPECT_EQ(changed, c.draws) << c.name;
    }
    // Texel (1, 1) of the gradient is (20, 20, 0x40); 254 x c >> 8 per channel, packed 5-6-5.
    std::vector<uint16_t> dest16(16, 0);
    RasterizeTriangles(quad, 4, &src, white, DRAW_NORMAL, Rect(0, 0, 4, 4), dest16.data(), 8, LAYOUT_565,
                       true, false);
    // 2 << 11 | 4 << 5 | 7, which is 0x1087.
    EXPECT_EQ(dest16[1 * 4 + 1], (19 >> 3) << 11 | (19 >> 2) << 5 | (63 >> 3));
}

TEST_F(RasterizerTest, ClippingAndDegenerateTriangles) {
    MemoryImage src(nullptr);
    std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
    src.SetPixels(pixels.data(), 4, 4, true);
    const Color white = Color::ColorRGBA(255, 255, 255, 255);
    std::vector<uint32_t> dest(20 * 20, 0);
    TexturedVertex outside[3] = {{30, 30, 0, 0, 0}, {40, 30, 1, 0, 0}, {30, 40, 0, 1, 0}};
    // All three points have y = 5, so the triangle has no area and must draw nothing.
    TexturedVertex flat[3] = {{1, 5, 0, 0, 0}, {9, 5, 1, 0, 0}, {4, 5, 0, 1, 0}};
    RasterizeTriangles(outside, 3, &src, white, DRAW_NORMAL, Rect(0, 0, 20, 20), dest.data(), 80, LAYOUT_8888,
                       true, false);
    RasterizeTriangles(flat, 3, &src, white, DRAW_NORMAL, Rect(0, 0, 20, 20), dest.data(), 80, LAYOUT_8888,
                       true, false);
    for (uint32_t p : dest) ASSERT_EQ(p, 0u);

    // This triangle encloses the whole clip, so coverage inside is limited by the clip and not by
    // the triangle's edges.
    TexturedVertex big[3] = {{-10, -10, 0, 0, 0}, {25, 2, 1, 0, 0}, {3, 30, 0, 1, 0}};
    const Rect clip(4, 5, 8, 6);
    RasterizeTriangles(big, 3, &src, white, DRAW_NORMAL, clip, dest.data(), 80, LAYOUT_8888, true, false);
    int32_t inside = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            bool in = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
            if (!in) {
                EXPECT_EQ(dest[y * 20 + x], 0u) << x << "," << y;
            }
            inside += in && dest[y * 20 + x] != 0;
        }
    // The clip has 8 x 6 pixels, of which leaving out the last row and column keeps 7 x 5 = 35.
    // The bound is loose on purpose of counting coverage, not exact edges.
    EXPECT_GT(inside, 20);

    TexturedVertex pool[64];
    // The limits are inclusive: x from 4 to 4 + 8 - 1 = 11 and y from 5 to 5 + 6 - 1 = 10. Since
    // the triangle encloses that area, the result is its four corners.
    EXPECT_EQ(ClipTriangle(big, pool, 4, 11, 5, 10), 4);
    EXPECT_EQ(ClipTriangle(outside, pool, 0, 19, 0, 19), 0);
}

TEST_F(RasterizerTest, SharedEdgesHaveNoGapsAndNoOverlap) {
    MemoryImage src(nullptr);
    std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
    src.SetPixels(pixels.data(), 4, 4, true);
    const Color white = Color::ColorRGBA(255, 255, 255, 255);
    // A fan of triangles around an off-grid centre.
    const float cx = 20.37f, cy = 19.81f;
    const float ring[][2] = {{3.2f, 2.7f},   {21.9f, 1.3f},  {38.6f, 6.1f}, {37.3f, 24.4f},
                             {33.1f, 38.2f}, {14.7f, 37.9f}, {1.6f, 25.2f}};
    const int n = 7;
    std::vector<std::vector<uint32_t>> layers;
    for (int i = 0; i < n; ++i) {
        // Each triangle gets its own buffer, because in a shared one a pixel drawn twice would
        // look the same as a pixel drawn once.
        std::vector<uint32_t> dest(40 * 40, 0);
        TexturedVertex tri[3] = {{cx, cy, 0.5f, 0.5f, 0},
                                 {ring[i][0], ring[i][1], 0, 0, 0},
                                 {ring[(i + 1) % n][0], ring[(i + 1) % n][1], 1, 1, 0}};
        RasterizeTriangles(tri, 3, &src, white, DRAW_NORMAL, Rect(0, 0, 40, 40), dest.data(), 160,
                           LAYOUT_8888, true, false);
        layers.push_back(dest);
    }
    for (int y = 0; y < 40; ++y) {
        std::set<int> covered;
        for (int x = 0; x < 40; ++x) {
            int count = 0;
            for (const auto& layer : layers) count += layer[y * 40 + x] != 0;
            EXPECT_LE(count, 1) << x << "," << y;
            if (count) covered.insert(x);
        }
        if (!covered.empty()) {
            // The ring is convex, so the pixels covered in a row must form one unbroken run.
            // Columns 5, 6 and 8 would span 4 but count 3, revealing a gap along a shared edge.
            EXPECT_EQ(*covered.rbegin() - *covered.begin() + 1, static_cast<int>(covered.size()))
                << "row " << y;
        }
    }
}

}  // namespace
}  // namespace Tovi
