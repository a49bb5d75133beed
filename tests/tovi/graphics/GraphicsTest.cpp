#include <gtest/gtest.h>

#include <cmath>

#include "RecordingImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/SpriteTransform.h"

namespace Tovi {
namespace {

TEST(GraphicsTest, FillsRectanglesAndLines) {
    RecordingImage dest(10, 10);
    Graphics g(&dest);
    g.SetColor(Color::ColorRGBA(1, 2, 3, 0));
    g.FillRect(0, 0, 5, 5);
    g.DrawRect(0, 0, 5, 5);
    EXPECT_TRUE(dest.calls.empty());  // alpha 0 draws nothing
    g.SetColor(Color());
    g.FillRect(20, 20, 5, 5);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].rect, Rect());  // outside the clip: an empty rectangle still arrives
    dest.calls.clear();
    g.DrawRect(0, 0, 9, 9);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].op, "rect");
    dest.calls.clear();
    g.NarrowClip(0, 0, 9, 9);
    g.DrawRect(0, 0, 9, 9);
    ASSERT_EQ(dest.calls.size(), 4u);
    EXPECT_EQ(dest.calls[0].rect, Rect(0, 0, 9, 1));
    EXPECT_EQ(dest.calls[1].rect, Rect(0, 9, 9, 0));  // touches the clip: 0 high
    EXPECT_EQ(dest.calls[2].rect, Rect(0, 1, 1, 8));
    dest.calls.clear();

    Graphics l(&dest);
    l.DrawLine(-5, 3, 20, 3);
    l.DrawLine(-5, -5, -1, 20);  // wholly left of the clip
    l.Translate(1, 1);
    l.DrawLine(-11, -1, 9, 9);  // clipped at the left and then the top
    ASSERT_EQ(dest.calls.size(), 2u);
    EXPECT_DOUBLE_EQ(dest.calls[0].line[0], 0);
    EXPECT_DOUBLE_EQ(dest.calls[0].line[2], 9);
    EXPECT_DOUBLE_EQ(dest.calls[0].line[3], 3);
    EXPECT_DOUBLE_EQ(dest.calls[1].line[0], 0);
    EXPECT_DOUBLE_EQ(dest.calls[1].line[1], 5);
    EXPECT_DOUBLE_EQ(dest.calls[1].line[2], 9);
    EXPECT_DOUBLE_EQ(dest.calls[1].line[3], 9.5);
}

TEST(GraphicsTest, PolygonSpans) {
    RecordingImage dest(20, 20);
    Graphics g(&dest);
    const int32_t square[] = {0, 0, 10, 0, 10, 10, 0, 10};
    g.FillPolygon(square, 4, true);
    ASSERT_EQ(dest.calls.size(), 1u);
    const auto& spans = dest.calls[0].spans;
    ASSERT_EQ(spans.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(spans[i].mY, i);
        EXPECT_EQ(spans[i].mX, 0);
        EXPECT_EQ(spans[i].mWidth, 10);
    }
    dest.calls.clear();
    const int32_t triangle[] = {0, 0, 8, 8, 0, 8};
    g.FillPolygon(triangle, 3, false);
    const auto& t = dest.calls[0].spans;
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].mWidth, 1);
    EXPECT_EQ(t[7].mWidth, 8);
}

TEST(GraphicsTest, ImageDrawsAndSourceTests) {
    RecordingImage dest(100, 100);
    RecordingImage image(10, 10);
    Graphics g(&dest);
    g.DrawImageRegion(&image, 0, 0, Rect(1, 0, 10, 10));  // one pixel too wide
    g.DrawImageRegion(&image, 0, 0, Rect(-1, 0, 5, 5));   // negative x
    g.DrawImageRegion(&image, 0, 0, Rect(0, 0, -5, 5));   // negative size
    g.DrawImageRegionStretched(&image, Rect(0, 0, 5, 5), Rect(0, -2, 5, 5));
    g.DrawImageRegionFloat(&image, 0, 0, Rect(6, 6, 5, 5));
    EXPECT_TRUE(dest.calls.empty());

    g.DrawImage(&image, -3, 95);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].rect, Rect(0, 95, 7, 5));
    EXPECT_EQ(dest.calls[0].src, Rect(3, 0, 7, 5));
    dest.calls.clear();

    g.DrawImageRegionFlipped(&image, -3, 0, Rect(0, 0, 10, 4), true);
    EXPECT_EQ(dest.calls[0].rect, Rect(0, 0, 7, 4));
    EXPECT_EQ(dest.calls[0].src, Rect(0, 0, 7, 4));  // the left cut removes the source's right side
    dest.calls.clear();

    Graphics s(&dest);
    s.mScaleX = s.mScaleY = 2;
    s.DrawImage(&image, 3, 4);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].op, "stretch");
    EXPECT_EQ(dest.calls[0].rect, Rect(6, 8, 20, 20));
    dest.calls.clear();

    image.mColumns = 2;
    g.DrawImageCell(&image, 0, 0, 2, 0);
    g.DrawImageCell(&image, 0, 0, 0, 1);
    EXPECT_TRUE(dest.calls.empty());
    g.DrawImageCellIndex(&image, 0, 0, 1);
    EXPECT_EQ(dest.calls[0].src, Rect(5, 0, 5, 10));
}

TEST(GraphicsTest, NinePartTiles) {
    RecordingImage dest(200, 200);
    RecordingImage image(30, 30);
    Graphics g(&dest);
    g.DrawNinePartImage(Rect(0, 0, 95, 40), &image);
    std::vector<Rect> top;
    for (const auto& c : dest.calls)
        if (c.src.mX == 10 && c.src.mY == 0) top.push_back(c.rect);
    ASSERT_EQ(top.size(), 8u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(top[i], Rect(10 + 10 * i, 0, 10, 10));
    EXPECT_EQ(top[7], Rect(80, 0, 5, 10));  // cut at x = 85 by the narrowed clip
    int corners = 0;
    for (const auto& c : dest.calls)
        if (c.rect == Rect(85, 30, 10, 10) && c.src == Rect(20, 20, 10, 10)) ++corners;
    EXPECT_EQ(corners, 1);
}

TEST(GraphicsTest, TransformedDraws) {
    RecordingImage dest(300, 300);
    RecordingImage image(20, 10);
    Graphics g(&dest);
    SpriteTransform rotation;
    rotation.Rotate(0.5f);
    g.DrawImageTransformedFloat(&image, rotation, 100, 100);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].op, "rotated");
    EXPECT_EQ(dest.calls[0].rect, Rect(905, 955, 100, 50));  // drawn at (90.5, 95.5) about (10, 5)
    dest.calls.clear();

    SpriteTransform plain;
    plain.Translate(3, 4);
    g.DrawImageTransformed(&image, plain, 100, 100);
    EXPECT_EQ(dest.calls[0].op, "blit");
    EXPECT_EQ(dest.calls[0].rect.mX, 93);
    EXPECT_EQ(dest.calls[0].rect.mY, 99);
    dest.calls.clear();

    SpriteTransform stretch;
    stretch.Scale(2, 3);
    g.DrawImageTransformed(&image, stretch, 100, 100);
    EXPECT_EQ(dest.calls[0].op, "stretch");
    EXPECT_EQ(dest.calls[0].rect, Rect(80, 85, 40, 30));
}

TEST(GraphicsTest, StateStackAndEmptyContext) {
    RecordingImage dest(50, 50);
    Graphics g(&dest);
    g.RestoreState();  // nothing saved: nothing changes
    g.SaveState();
    g.Translate(5, 5);
    g.NarrowClip(0, 0, 10, 10);
    g.SetColor(Color::ColorRGB(1, 2, 3));
    Graphics copy(g);
    EXPECT_EQ(copy.mClipRect, Rect(5, 5, 10, 10));
    g.RestoreState();
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 50, 50));
    EXPECT_EQ(g.mTransX, 0);
    EXPECT_EQ(g.GetColor().mRed, 0);

    Graphics none;
    none.FillRect(0, 0, 10, 10);
    none.DrawImage(&dest, 0, 0);
    EXPECT_EQ(none.mClipRect, Rect());
}

// A box is reached unless it misses the clip or lies wholly under the occluder, each with the
// two pixels' margin every drawing within the box stays inside; scaled or 3D drawing is never
// ruled out.
TEST(GraphicsTest, ABoxIsReachedUnlessItMissesTheClipOrLiesUnderTheOccluder) {
    RecordingImage dest(100, 100);
    struct Case {
        float x0, y0, x1, y1;
        bool reached;
    } cases[] = {
        // After the move by 3 the clip spans x 10 to 72 and the occluder 33 to 69 both ways.
        {20, 20, 30, 30, true},     // inside the clip
        {-30, 20, 4, 30, false},    // left of it
        {-30, 20, 5, 30, true},     // its margin in it
        {72, 20, 80, 30, false},    // right of it
        {71, 20, 80, 30, true},     // its margin in it
        {32, 32, 64, 64, false},    // wholly under the occluder, margin and all
        {31, 40, 50, 50, true},     // its margin out of it
        {40, 40, 64.5f, 50, true},  // likewise
        {NAN, 40, 50, 50, true},    // nothing known
    };
    for (const Case& c : cases) {
        Graphics g(&dest);
        g.Translate(3, 3);
        g.NarrowClip(7, 0, 63, 100);
        g.SetOccluder(Rect(33, 33, 37, 37));
        EXPECT_EQ(g.Reaches(c.x0, c.y0, c.x1, c.y1), c.reached) << c.x0 << ", " << c.x1;
    }
    Graphics scaled(&dest);
    scaled.mScaleX = 2;
    EXPECT_TRUE(scaled.Reaches(200, 200, 210, 210));
    Graphics device(&dest);
    device.mIs3D = 1;
    EXPECT_TRUE(device.Reaches(200, 200, 210, 210));
}

}  // namespace
}  // namespace Tovi
