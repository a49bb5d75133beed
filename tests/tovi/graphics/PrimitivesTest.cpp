/*
 * Pins down the arithmetic of the small value types that drawing builds on: colour packing,
 * rectangle intersection, matrix composition and sprite transforms. Each test computes a result
 * from literal inputs and compares it with numbers worked out by hand. The transform tests also
 * check when a SpriteTransform gives up its separate fields for a full matrix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/Matrix3x3.h"
#include "tovi/graphics/Rect.h"
#include "tovi/graphics/SpriteTransform.h"

namespace Tovi {
namespace {

void ExpectColor(const Color& c, int r, int g, int b, int a) {
    EXPECT_EQ(c.mRed, r);
    EXPECT_EQ(c.mGreen, g);
    EXPECT_EQ(c.mBlue, b);
    EXPECT_EQ(c.mAlpha, a);
}

TEST(PrimitivesTest, ColorConstructionAndPacking) {
    ExpectColor(Color(), 0, 0, 0, 255);
    // ColorFromARGB reads a zero alpha byte as opaque, so 0xRRGGBB literals work, and 0 means
    // opaque black. Full transparency needs ColorFromRGBAndAlpha, which ignores the top byte of
    // its first argument.
    ExpectColor(Color::ColorFromARGB(0x00FF0000), 255, 0, 0, 255);
    ExpectColor(Color::ColorFromARGB(0x80FF0000), 255, 0, 0, 128);
    ExpectColor(Color::ColorFromARGB(0), 0, 0, 0, 255);
    ExpectColor(Color::ColorFromRGBAndAlpha(0xAAFF0000, 0), 255, 0, 0, 0);
    const int32_t triple[3] = {1, 2, 3};
    ExpectColor(Color::ColorFromTriple(triple), 1, 2, 3, 255);
    EXPECT_EQ(Color::ColorRGBA(1, 2, 3, 4).ToARGB(), 0x04010203u);
    // Out-of-range channels spill into their neighbours.
    EXPECT_EQ(Color::ColorRGBA(256, 0, 0, 0).ToARGB(), 0x01000000u);
    EXPECT_TRUE(ColorEquals(Color::ColorRGB(1, 2, 3), Color::ColorRGBA(1, 2, 3, 255)));
    EXPECT_TRUE(ColorDiffers(Color::ColorRGBA(255, 255, 255, 254), Color::ColorRGB(255, 255, 255)));
}

TEST(PrimitivesTest, RectIntersection) {
    struct Case {
        Rect a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  // touching: a 0-wide rectangle at the edge
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},   // apart
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, -5, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.Intersection(c.b), c.expected);
}

TEST(PrimitivesTest, MatrixOperationsApplyAfterWhatIsThere) {
    Matrix3x3 m;
    // A positive angle takes (1, 0) to (0, -1).
    m.PreRotate(static_cast<float>(M_PI / 2));
    PointF p = m.MapPoint(PointF(1, 0));
    EXPECT_NEAR(p.mX, 0, 1e-6);
    EXPECT_NEAR(p.mY, -1, 1e-6);
    Matrix3x3 t;
    t.PreScale(2, 3);
    t.PreTranslate(5, 7);
    // Scaling comes first, so (1, 1) becomes (2, 3) and then (7, 10). The opposite order would
    // give (12, 24).
    p = t.MapPoint(PointF(1, 1));
    EXPECT_FLOAT_EQ(p.mX, 7);
    EXPECT_FLOAT_EQ(p.mY, 10);
    // With z = 0 the translation drops out and only the scale applies.
    Vector3 v = t.MapVector(Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(v.mX, 2);
    EXPECT_FLOAT_EQ(v.mZ, 0);
}

TEST(PrimitivesTest, SpriteTransformKeepsSimpleCasesInFields) {
    SpriteTransform a;
    // The fields can express one move, a rotation and a second move. The first move brings (16,
    // 16) to the origin, where rotation has no effect, and the second puts it at (100, 50).
    a.Translate(-16, -16);
    a.Rotate(0.5f);
    a.Translate(100, 50);
    EXPECT_FALSE(a.mMatrixMode);
    EXPECT_FLOAT_EQ(a.mRot, 0.5f);
    EXPECT_FLOAT_EQ(a.mTransX1, -16);
    EXPECT_FLOAT_EQ(a.mTransX2, 100);
    PointF p = a.GetMatrix().MapPoint(PointF(16, 16));
    EXPECT_NEAR(p.mX, 100, 1e-4);
    EXPECT_NEAR(p.mY, 50, 1e-4);

    SpriteTransform mirror;
    mirror.Scale(-1, 1);
    EXPECT_FALSE(mirror.mMatrixMode);
    EXPECT_FLOAT_EQ(mirror.mScaleX, -1);
    // The fields hold a single scale, so a second one switches to the matrix, even though the two
    // mirrorings cancel out.
    mirror.Scale(-1, 1);
    EXPECT_TRUE(mirror.mMatrixMode);

    SpriteTransform moved;
    moved.Translate(5, 0);
    // The scale must also act on the earlier move: (0, 0) goes to (5, 0) and then to (10, 0).
    moved.Scale(2, 2);
    EXPECT_TRUE(moved.mMatrixMode);
    p = moved.GetMatrix().MapPoint(PointF(0, 0));
    EXPECT_FLOAT_EQ(p.mX, 10);
    EXPECT_FLOAT_EQ(p.mY, 0);

    SpriteTransform scaled;
    scaled.Scale(2, 2);
    scaled.Rotate(0.1f);
    EXPECT_TRUE(scaled.mMatrixMode);

    scaled.Reset();
    EXPECT_FALSE(scaled.mMatrixMode);
    EXPECT_FALSE(scaled.mScaled);
}

}  // namespace
}  // namespace Tovi
