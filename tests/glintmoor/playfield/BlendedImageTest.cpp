#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "DrawRecorder.h"
#include "glintmoor/playfield/BlendedImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using namespace Tovi;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class BlendedImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 10 x 9 source whose lower 10 x 8 is the region: opaque red left of x = 4, blue from it.
        std::vector<uint32_t> pixels(10 * 9, 0);
        for (int y = 1; y < 9; ++y)
            for (int x = 0; x < 10; ++x) pixels[y * 10 + x] = x < 4 ? kRed : kBlue;
        source.SetPixels(pixels.data(), 10, 9, true);
        blended.SetSource(&source, Rect(0, 1, 10, 8));
        g.Translate(100, 100);  // negative positions stay on the recorder
    }
    int Copies() const {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) n += blended.GetCopy(i, j) ? 1 : 0;
        return n;
    }
    // The quarter across of the copy that was drawn, or -1.
    int QuarterOf(const Image* copy) const {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (blended.GetCopy(i, j) == copy) return i;
        return -1;
    }

    MemoryImage source{nullptr};
    BlendedImage blended;
    ZuboTest::DrawRecorder screen;
    Graphics g{&screen};
};

}  // namespace

TEST_F(BlendedImageTest, EachQuarterIsBuiltOnceOnFirstUse) {
    const struct {
        float x, y;
        int i, j, copies;
    } draws[] = {
        {10.0f, 5.0f, 0, 0, 1},   // the first draw builds its copy
        {10.2f, 5.0f, 0, 0, 1},   // the same quarter: nothing built
        {10.25f, 5.0f, 1, 0, 2},  // the next quarter across
        {10.99f, 5.5f, 3, 2, 3},  // a quarter across and down
        {11.3f, 6.0f, 1, 0, 3},   // built before
    };
    for (const auto& d : draws) {
        blended.Draw(g, d.x, d.y);
        ASSERT_FALSE(screen.blits.empty());
        EXPECT_EQ(screen.blits.back().image, blended.GetCopy(d.i, d.j)) << d.x << ", " << d.y;
        EXPECT_NE(blended.GetCopy(d.i, d.j), nullptr);
        EXPECT_EQ(Copies(), d.copies) << d.x << ", " << d.y;
    }

    // With the default offset quarter 3 is the region unshifted; quarter 1 is half a pixel left,
    // so the red and blue meet half-way across pixel 3.
    blended.Draw(g, 0.75f, 0.75f);
    MemoryImage* exact = const_cast<MemoryImage*>(blended.GetCopy(3, 3));
    ASSERT_NE(exact, nullptr);
    ASSERT_EQ(exact->GetWidth(), 10);
    ASSERT_EQ(exact->GetHeight(), 8);
    // (The filtered blit rounds a little: channels are compared within a few steps.)
    auto redBlue = [](uint32_t p) { return std::make_pair(int((p >> 16) & 0xFF), int(p & 0xFF)); };
    auto near = [](std::pair<int, int> got, int red, int blue) {
        return std::abs(got.first - red) <= 4 && std::abs(got.second - blue) <= 4;
    };
    const uint32_t* row = exact->GetPixels() + 4 * 10;
    EXPECT_TRUE(near(redBlue(row[3]), 255, 0));
    EXPECT_TRUE(near(redBlue(row[4]), 0, 255));
    row = const_cast<MemoryImage*>(blended.GetCopy(1, 0))->GetPixels() + 4 * 10;
    EXPECT_TRUE(near(redBlue(row[2]), 255, 0));
    EXPECT_TRUE(near(redBlue(row[3]), 128, 128)) << std::hex << row[3];
    EXPECT_TRUE(near(redBlue(row[4]), 0, 255));

    // A new source drops every copy.
    blended.SetSourceImage(&source);
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(blended.GetSourceRect(), Rect(0, 0, 10, 9));
}

TEST_F(BlendedImageTest, DrawnPositionFollowsThePositionAcrossZero) {
    // The picture lands at the whole pixel plus its copy's shift (-0.75 + quarter / 4), which is
    // x - 0.75 everywhere, also where x crosses 0 (whole pixels are floors, not truncations).
    for (float x = -2.0f; x <= 2.0f; x += 0.25f) {
        screen.blits.clear();
        blended.Draw(g, x, -x);
        ASSERT_EQ(screen.blits.size(), 1u) << x;
        const auto& b = screen.blits[0];
        const int i = QuarterOf(b.image);
        ASSERT_GE(i, 0);
        EXPECT_EQ(b.x - 100 - 0.75f + 0.25f * float(i), x - 0.75f) << x;
        int j = -1;
        for (int q = 0; q < 4; ++q)
            if (blended.GetCopy(i, q) == b.image) j = q;
        EXPECT_EQ(b.y - 100 - 0.75f + 0.25f * float(j), -x - 0.75f) << x;
    }
}

TEST_F(BlendedImageTest, NothingIsDrawnWithoutASource) {
    BlendedImage empty;
    empty.Draw(g, 1.5f, 1.5f);
    empty.SetSourceImage(nullptr);
    empty.Draw(g, 1.5f, 1.5f);
    EXPECT_TRUE(screen.blits.empty());
}
