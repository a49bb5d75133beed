#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "tovi/platform/sdl/DisplayScaler.h"

namespace Tovi::Platform {
namespace {

struct Picture {
    int32_t width, height;
    std::vector<uint32_t> pixels;
    Picture(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    uint32_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels.data()); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    int32_t Pitch() const { return width * 4; }
};

void Scribble(Picture& picture, const PixelRect& part, uint32_t& seed) {
    for (int32_t y = part.y; y < part.y + part.height; ++y)
        for (int32_t x = part.x; x < part.x + part.width; ++x) {
            seed = seed * 1103515245u + 12345u;
            picture.at(x, y) = seed;
        }
}

int Differences(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// A picture scaled whole, then changed part after part with only what each change reaches
// scaled again, equals the changed picture scaled whole: smooth at enlargements by whole and
// other factors, a reduction and an odd size, sharp at whole multiples; parts at the edges, of
// one pixel and empty.
TEST(DisplayScaler, PartsScaledAloneGiveWhatTheWholeGives) {
    const struct {
        int32_t sw, sh, dw, dh;
        bool smooth;
    } kSizes[] = {{80, 60, 100, 75, true},  {80, 60, 160, 120, true},  {80, 60, 213, 160, true},
                  {80, 60, 64, 48, true},   {81, 61, 173, 97, true},   {80, 60, 160, 120, false},
                  {81, 61, 243, 183, false}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.sw << "x" << size.sh << " to " << size.dw << "x" << size.dh
                                        << (size.smooth ? " smooth" : " sharp"));
        Picture source(size.sw, size.sh), parts(size.dw, size.dh), whole(size.dw, size.dh);
        uint32_t seed = 99;
        Scribble(source, {0, 0, size.sw, size.sh}, seed);
        DisplayScaler scaler;
        ASSERT_TRUE(scaler.SetSizes(size.sw, size.sh, size.dw, size.dh, size.smooth));
        scaler.Scale(source.Bytes(), source.Pitch(), parts.Bytes(), parts.Pitch(), {0, 0, size.dw, size.dh});
        const PixelRect kChanges[] = {{10, 8, 5, 4},  {0, 0, 1, 1},   {size.sw - 3, size.sh - 2, 3, 2},
                                      {30, 20, 0, 0}, {0, size.sh - 1, size.sw, 1},
                                      {size.sw - 1, 0, 1, size.sh}, {40, 30, 1, 1}};
        for (const PixelRect& change : kChanges) {
            Scribble(source, change, seed);
            scaler.Scale(source.Bytes(), source.Pitch(), parts.Bytes(), parts.Pitch(), scaler.Reach(change));
        }
        scaler.Scale(source.Bytes(), source.Pitch(), whole.Bytes(), whole.Pitch(), {0, 0, size.dw, size.dh});
        EXPECT_EQ(Differences(parts, whole), 0);
        // The reach is no wider than the filter needs: a pixel's change reaches a few pixels.
        const PixelRect one = scaler.Reach({40, 30, 1, 1});
        EXPECT_LE(one.width, 2 + 2 * size.dw / size.sw);
        EXPECT_LE(one.height, 2 + 2 * size.dh / size.sh);
    }
}

// The filter's values: one colour stays that colour; twice the size, an edge between two
// colours is blended a quarter and three quarters on its two sides and the outer pixels are
// held at the picture's edges.
TEST(DisplayScaler, BlendsNeighboursByTheirDistance) {
    Picture source(4, 2), out(8, 4);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x) source.at(x, y) = x < 2 ? 0xFF2040C0u : 0xFFA0C040u;
    DisplayScaler scaler;
    ASSERT_TRUE(scaler.SetSizes(4, 2, 8, 4));
    scaler.Scale(source.Bytes(), source.Pitch(), out.Bytes(), out.Pitch(), {0, 0, 8, 4});
    const auto channel = [&](int32_t x, int shift) { return int(out.at(x, 1) >> shift & 0xFF); };
    for (int shift : {0, 8, 16}) {
        const int a = int(source.at(0, 0) >> shift & 0xFF), b = int(source.at(3, 0) >> shift & 0xFF);
        for (int32_t x : {0, 1, 2}) EXPECT_EQ(channel(x, shift), a);
        EXPECT_NEAR(channel(3, shift), (3 * a + b) / 4, 1);
        EXPECT_NEAR(channel(4, shift), (a + 3 * b) / 4, 1);
        for (int32_t x : {5, 6, 7}) EXPECT_EQ(channel(x, shift), b);
    }
    for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(out.at(0, y), out.at(0, 1));
    EXPECT_FALSE(scaler.SetSizes(1, 2, 8, 4));  // nothing to filter between
}

// Sharp, each source pixel becomes a square of pixels alike, only at whole multiples.
TEST(DisplayScaler, SharpMakesSquaresAtWholeMultiples) {
    Picture source(5, 3), out(15, 9);
    uint32_t seed = 7;
    Scribble(source, {0, 0, 5, 3}, seed);
    DisplayScaler scaler;
    ASSERT_TRUE(scaler.SetSizes(5, 3, 15, 9, false));
    scaler.Scale(source.Bytes(), source.Pitch(), out.Bytes(), out.Pitch(), {0, 0, 15, 9});
    int mismatches = 0;
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 15; ++x) mismatches += out.at(x, y) != source.at(x / 3, y / 3);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(scaler.Reach({1, 2, 2, 1}).x, 3);
    EXPECT_EQ(scaler.Reach({1, 2, 2, 1}).width, 6);
    for (const auto& size : {std::pair{16, 9}, std::pair{15, 6}, std::pair{5, 3}})
        EXPECT_FALSE(scaler.SetSizes(5, 3, size.first, size.second, false)) << size.first << "x" << size.second;
}

}  // namespace
}  // namespace Tovi::Platform
