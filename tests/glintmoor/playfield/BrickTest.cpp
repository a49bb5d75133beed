#include "glintmoor/playfield/Brick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrawRecorder.h"
#include "PlayFieldFakes.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/Graphics.h"

using namespace Tovi;

namespace {

constexpr double kRad = 3.14159265358979 / 180;

CountedRef<Brick> MakeBrick(int type = 0, int subdiv = 2, float x = 0, float y = 0) {
    CountedRef<Brick> b(new Brick());
    b->brickType = type;
    b->subdivisions = subdiv;
    b->MoveTo(x, y);
    b->BuildShape();
    return b;
}

double Dist(const Vector2& a, const Vector2& b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// The angle in degrees of p seen from c, y up.
double AngleFrom(const Vector2& c, const Vector2& p) {
    return std::atan2(-(double(p.y) - c.y), double(p.x) - c.x) / kRad;
}

}  // namespace

class BrickTest : public ::testing::Test {
protected:
    void SetUp() override { GetPlayFieldState().Reset(); }
    void TearDown() override { GetPlayFieldState().Reset(); }
};

TEST_F(BrickTest, DefaultBrickOutline) {
    CountedRef<Brick> b = MakeBrick(0, 2, 300, 200);
    ASSERT_EQ(b->points.size(), 9u);
    EXPECT_EQ(b->edges.size(), 8u);
    // The virtual centre lies straight up from the pivot, by the mean of the arc middles'
    // distances: 35 cos 5 and 55 cos 5 degrees.
    const double mid = 45 * std::cos(5 * kRad);
    const Vector2 centre(0, float(-mid));
    const double inner[] = {-75, -85, -95, -105}, outer[] = {-105, -95, -85, -75};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Dist(b->points[size_t(i)], centre), 35, 1e-3) << i;
        EXPECT_NEAR(AngleFrom(centre, b->points[size_t(i)]), inner[i], 1e-3) << i;
        EXPECT_NEAR(Dist(b->points[size_t(i + 4)], centre), 55, 1e-3) << i;
        EXPECT_NEAR(AngleFrom(centre, b->points[size_t(i + 4)]), outer[i], 1e-3) << i;
    }
    EXPECT_TRUE(PointsEqual(b->points[8], b->points[0]));
    // Hand-computed: inner corner at A+ = (35 cos 75, 35 sin 75 - 45 cos 5).
    EXPECT_NEAR(b->points[0].x, 9.0587, 1e-3);
    EXPECT_NEAR(b->points[0].y, 33.8074 - 44.8288, 1e-3);
    // Corners in the field: 0 inner A-, 1 outer A-, 2 inner A+, 3 outer A+.
    Vector2 c[4];
    ASSERT_TRUE(b->GetCorners(c));
    const int index[] = {3, 4, 0, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(c[i].x, b->points[size_t(index[i])].x + 300) << i;
        EXPECT_FLOAT_EQ(c[i].y, b->points[size_t(index[i])].y + 200) << i;
    }
    // The centre offset moves the outline the other way.
    b->centreOffsetX = 4;
    b->centreOffsetY = -2;
    const Vector2 before = b->points[0];
    b->BuildShape();
    EXPECT_NEAR(b->points[0].x, before.x - 4, 1e-4);
    EXPECT_NEAR(b->points[0].y, before.y + 2, 1e-4);
}

TEST_F(BrickTest, PointCountsByTypeAndSubdivisions) {
    // 5 points and n more for each curved side: types 0 both, 1..4 one, 5 none.
    const int curvedSides[] = {2, 1, 1, 1, 1, 0, 2};
    for (int type = 0; type <= 6; ++type) {
        for (int n : {0, 2, 5, -3}) {
            CountedRef<Brick> b = MakeBrick(type, n);
            const int inner = n < 0 ? 0 : n;
            EXPECT_EQ(b->points.size(), size_t(5 + curvedSides[type] * inner)) << type << " " << n;
            EXPECT_TRUE(b->closed) << type << " " << n;
        }
    }
    // Subdivisions are kept within a byte however large the value.
    CountedRef<Brick> many = MakeBrick(0, 1000000);
    EXPECT_EQ(many->points.size(), size_t(5 + 2 * Brick::kMaxSubdivisions));
}

TEST_F(BrickTest, StraightSidesAndBars) {
    // Type 1 pointing down: the inner chord is exactly level.
    CountedRef<Brick> chord = MakeBrick(1, 2);
    EXPECT_EQ(chord->points[0].y, chord->points[1].y);
    // Type 2: the inner side is the outer arc's ends moved T toward the centre, here level too.
    CountedRef<Brick> moved = MakeBrick(2, 2);
    EXPECT_NEAR(moved->points[0].x - moved->points[1].x, 2 * 55 * std::sin(15 * kRad), 1e-3);
    EXPECT_NEAR(Dist(moved->points[1], moved->points[2]), 20, 1e-3);

    // A bar is at most 600 long; its outer side is its inner side moved out by T.
    CountedRef<Brick> bar(new Brick());
    bar->brickType = 5;
    bar->radius = 800;
    bar->BuildShape();
    EXPECT_FLOAT_EQ(bar->radius, 600);
    ASSERT_EQ(bar->points.size(), 5u);
    EXPECT_NEAR(Dist(bar->points[0], bar->points[1]), 600, 1e-3);
    EXPECT_EQ(bar->points[0].y, bar->points[1].y);
    EXPECT_NEAR(bar->points[2].y - bar->points[1].y, 20, 1e-3);
    EXPECT_NEAR(bar->points[2].x, bar->points[1].x, 1e-3);
    // A slanted end: the left angle turns the A- end's outer corner about the inner one.
    bar->leftAngle = 90;
    bar->BuildShape();
    EXPECT_NEAR(bar->points[2].x - bar->points[1].x, 20, 1e-3);
    EXPECT_NEAR(bar->points[2].y, bar->points[1].y, 1e-3);
}

TEST_F(BrickTest, AlignJoinAndKeepTheJoinedEnd) {
    CountedRef<Brick> a = MakeBrick(0, 2, 200, 150);
    Vector2 ca[4];
    ASSERT_TRUE(a->GetCorners(ca));

    for (bool flip : {false, true}) {
        CountedRef<Brick> b = MakeBrick();
        a->joinedPlus = a->joinedMinus = false;
        b->radius = 60;
        b->spanAngle = 20;
        // Near a's A+ end.
        b->AlignToCorner(*a, ca[2].x + 1, ca[2].y, flip);
        EXPECT_TRUE(a->joinedPlus) << flip;
        EXPECT_EQ(b->joinedMinus, !flip);
        EXPECT_EQ(b->joinedPlus, flip);
        EXPECT_EQ(b->texFlip, flip);
        Vector2 cb[4];
        ASSERT_TRUE(b->GetCorners(cb));
        // Unflipped the inner end lands on a's inner corner; flipped the outer end does.
        EXPECT_LT(Dist(cb[flip ? 3 : 0], ca[2]), 0.01) << flip;
        EXPECT_LT(Dist(cb[flip ? 2 : 1], ca[3]), 0.01) << flip;
        EXPECT_EQ(b->SharedEnd(*a), flip ? 2 : 1);
        EXPECT_EQ(a->SharedEnd(*b), 2);
        EXPECT_FLOAT_EQ(b->thickness, 20);

        // A later change of the span keeps the joined corners in place.
        b->SetSpanAngle(45);
        ASSERT_TRUE(b->GetCorners(cb));
        EXPECT_LT(Dist(cb[flip ? 3 : 0], ca[2]), 0.01) << flip;
        EXPECT_LT(Dist(cb[flip ? 2 : 1], ca[3]), 0.01) << flip;
        EXPECT_FLOAT_EQ(b->spanAngle, 45);
        // One end joined: the editor drags the free end, which changes the span and keeps the
        // joined end.
        b->BeginHandleDrag(b->pivotX, b->pivotY);
        EXPECT_EQ(b->dragHandle, -2);
        const Vector2 freeEnd = flip ? (cb[0] + cb[1]) * 0.5f : (cb[2] + cb[3]) * 0.5f;
        b->DragHandleTo(freeEnd.x + 5, freeEnd.y + 5);
        EXPECT_NE(b->spanAngle, 45);
        ASSERT_TRUE(b->GetCorners(cb));
        EXPECT_LT(Dist(cb[flip ? 3 : 0], ca[2]), 0.01) << flip;

        // The thickness releases both joins; both joined refuses to rebuild.
        b->SetThickness(25);
        EXPECT_FALSE(b->joinedMinus || b->joinedPlus);
        b->joinedMinus = b->joinedPlus = true;
        EXPECT_FALSE(b->RebuildJoined());
    }

    // Near a's A- end the new brick joins with its A+ end.
    CountedRef<Brick> c = MakeBrick();
    c->AlignToCorner(*a, ca[1].x, ca[1].y + 1, false);
    EXPECT_TRUE(a->joinedMinus);
    EXPECT_TRUE(c->joinedPlus);
    EXPECT_EQ(c->SharedEnd(*a), 2);
    // JoinWith marks the shared end on both; a brick apart shares nothing.
    c->joinedPlus = a->joinedMinus = false;
    EXPECT_EQ(c->JoinWith(*a), 2);
    EXPECT_TRUE(c->joinedPlus && a->joinedMinus);
    CountedRef<Brick> apart = MakeBrick(0, 2, 600, 600);
    EXPECT_EQ(apart->JoinWith(*a), 0);
    EXPECT_FALSE(apart->joinedMinus || apart->joinedPlus);
}

TEST_F(BrickTest, SnapOffsetFindsTheShortestJoiningMove) {
    CountedRef<Brick> a = MakeBrick(0, 2, 200, 150);
    CountedRef<Brick> b = MakeBrick();
    Vector2 ca[4];
    ASSERT_TRUE(a->GetCorners(ca));
    b->AlignToCorner(*a, ca[2].x, ca[2].y, false);
    b->OffsetWithMover(3, -4);
    Vector2 offset;
    float best = 1000;
    ASSERT_TRUE(b->FindSnapOffset(*a, offset, best));
    EXPECT_NEAR(offset.x, -3, 1e-3);
    EXPECT_NEAR(offset.y, 4, 1e-3);
    EXPECT_NEAR(best, 25, 1e-2);
    // Nothing shorter than the bound.
    float tight = 20;
    EXPECT_FALSE(b->FindSnapOffset(*a, offset, tight));
    EXPECT_EQ(tight, 20);
    // An unbuilt brick has no corners.
    CountedRef<Brick> unbuilt(new Brick());
    Vector2 corners[4];
    EXPECT_FALSE(unbuilt->GetCorners(corners));
    EXPECT_EQ(unbuilt->SharedEnd(*a), 0);
}

TEST_F(BrickTest, MirrorAndPivotHandle) {
    CountedRef<Brick> b = MakeBrick(0, 2, 100, 100);
    b->brickRotation = -60;
    b->BuildShape();
    b->Mirror(150, 0, true, true);
    EXPECT_FLOAT_EQ(b->pivotX, 200);
    EXPECT_FLOAT_EQ(b->brickRotation, 240);
    b->Mirror(0, 150, false, true);
    EXPECT_FLOAT_EQ(b->pivotY, 200);
    EXPECT_FLOAT_EQ(b->brickRotation, 120);

    // The pivot handle moves the pivot; the outline stays where it is through a rebuild.
    Vector2 before[4], after[4];
    ASSERT_TRUE(b->GetCorners(before));
    b->BeginHandleDrag(b->pivotX + 3, b->pivotY);
    EXPECT_EQ(b->dragHandle, -1);
    b->DragHandleTo(b->pivotX + 7, b->pivotY - 2);
    b->BuildShape();
    ASSERT_TRUE(b->GetCorners(after));
    for (int i = 0; i < 4; ++i) EXPECT_LT(Dist(before[i], after[i]), 1e-3) << i;
    b->BeginHandleDrag(b->pivotX + 30, b->pivotY);
    EXPECT_EQ(b->dragHandle, 0);
}

class BrickImageTest : public BrickTest {
protected:
    void SetUp() override {
        BrickTest::SetUp();
        ZuboTest::AddBrickImages(services);
        // Icons of two 8 x 8 cells: unlit and lit.
        auto icon = std::make_unique<MemoryImage>();
        std::vector<uint32_t> pixels(16 * 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) pixels[size_t(y * 16 + x)] = x < 8 ? 0xFFAA0000u : 0xFF00AA00u;
        icon->SetPixels(pixels.data(), 16, 8, true);
        icon->mColumns = 2;
        services.resources["IMAGE_SCOREICON"] = std::move(icon);
    }

    CountedRef<Brick> PegBrick(int type, bool lit, float x = 100, float y = 100) {
        CountedRef<Brick> b = MakeBrick(0, 2, x, y);
        b->SetHasPegInfo(true);
        b->pegInfo->pegType = type;
        b->pegInfo->lit = lit;
        b->RefreshImage();
        return b;
    }

    ZuboTest::FakeServices services;
};

TEST_F(BrickImageTest, StateImagesFollowTheOutline) {
    CountedRef<Brick> b = PegBrick(2, false);
    MemoryImage* img = b->SlotImage(1);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(b->image, img);
    // The box of the outline plus 3.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const Vector2& p : b->points) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    EXPECT_EQ(img->GetWidth(), int(right - left + 3));
    EXPECT_EQ(img->GetHeight(), int(bottom - top + 3));
    EXPECT_FLOAT_EQ(b->imageDx, (left + right) / 2);
    EXPECT_FLOAT_EQ(b->imageDy, (top + bottom) / 2);
    // The band's middle shows the orange cell; the corners of the box are empty.
    const uint32_t* px = img->GetPixels();
    const int w = img->GetWidth(), h = img->GetHeight();
    const int mx = int(-left + 1), my = int(-top + 1);
    EXPECT_PRED2(ZuboTest::ColourNear, px[my * w + mx], ZuboTest::BrickCellColour(1));
    EXPECT_EQ(px[0] >> 24, 0u);
    EXPECT_EQ(px[(h - 1) * w + w - 1] >> 24, 0u);

    // Lighting the peg and refreshing picks the lit slot; the unlit one is kept.
    b->pegInfo->SetLit(true);
    b->OnPegChanged(true);
    ASSERT_NE(b->SlotImage(5), nullptr);
    EXPECT_EQ(b->image, b->SlotImage(5));
    EXPECT_EQ(b->SlotImage(1), img);
    EXPECT_PRED2(ZuboTest::ColourNear, b->SlotImage(5)->GetPixels()[my * w + mx],
                 ZuboTest::BrickCellColour(5));
    // The glow is built twice the size.
    b->BuildImage(Brick::kGlowSlot);
    ASSERT_NE(b->SlotImage(Brick::kGlowSlot), nullptr);
    EXPECT_EQ(b->SlotImage(Brick::kGlowSlot)->GetWidth(), int(2 * (right - left) + 3));
    // A new shape drops every image; the release does too.
    b->BuildShape();
    EXPECT_EQ(b->SlotImage(1), nullptr);
    EXPECT_NE(b->SlotImage(5), nullptr);
    b->ReleaseImage();
    EXPECT_EQ(b->SlotImage(5), nullptr);
    EXPECT_EQ(b->image, nullptr);

    // The top of the cell runs along the inner side, its bottom along the outer; the texture flip
    // swaps them.
    services.images.mBrickCellImages[0] = ZuboTest::RowsImage(40, 10, {0xFFFF0000u, 0xFF00FF00u});
    for (bool flip : {false, true}) {
        CountedRef<Brick> striped = MakeBrick();
        striped->texFlip = flip;
        striped->SetHasPegInfo(true);
        MemoryImage* s = striped->SlotImage(0);
        ASSERT_NE(s, nullptr);
        const uint32_t* sp = s->GetPixels();
        // 8 pixels inside the inner and the outer arc's middles (which lie 9.96 from the pivot).
        const int sx = int(-left + 1), innerY = int(-top + 1 - 8), outerY = int(-top + 1 + 8);
        EXPECT_PRED2(ZuboTest::ColourNear, sp[innerY * s->GetWidth() + sx], flip ? 0xFF00FF00u : 0xFFFF0000u);
        EXPECT_PRED2(ZuboTest::ColourNear, sp[outerY * s->GetWidth() + sx], flip ? 0xFFFF0000u : 0xFF00FF00u);
    }

    // Without peg data the brick shows its named image, and without one, none.
    CountedRef<Brick> bare = MakeBrick();
    bare->BuildImage(0);
    EXPECT_EQ(bare->SlotImage(0), nullptr);
    CountedRef<Brick> unpegged = PegBrick(2, false);
    ASSERT_NE(unpegged->image, nullptr);
    unpegged->SetHasPegInfo(false);
    EXPECT_EQ(unpegged->image, nullptr);
    EXPECT_EQ(unpegged->SlotImage(1), nullptr);
}

TEST_F(BrickImageTest, HugeBricksDrawTheirOutlineInstead) {
    CountedRef<Brick> b = PegBrick(1, false);
    b->SetRadius(1e9f);
    EXPECT_FLOAT_EQ(b->radius, 10000);
    b->SetThickness(10000);
    EXPECT_EQ(b->SlotImage(0), nullptr);
    ZuboTest::DrawRecorder out;
    Graphics g(&out);
    b->Draw(g);
    b->DrawShadow(g);
    EXPECT_TRUE(out.blits.empty());
    EXPECT_EQ(b->SlotImage(0), nullptr);
    EXPECT_EQ(b->SlotImage(Brick::kGlowSlot), nullptr);
    // Values that are not numbers are ignored.
    b->SetRadius(std::nanf(""));
    b->SetThickness(INFINITY);
    EXPECT_FLOAT_EQ(b->radius, 10000);
    EXPECT_FLOAT_EQ(b->thickness, 10000);
    // Back to a reasonable size, the image is made again.
    b->SetRadius(35);
    b->SetThickness(20);
    EXPECT_NE(b->SlotImage(0), nullptr);
}

TEST_F(BrickImageTest, ColourBlindSymbolUpright) {
    services.images.mColourBlindMode = true;
    CountedRef<Brick> lit = PegBrick(3, true);
    MemoryImage* img = lit->SlotImage(6);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(lit->image, img);
    const int w = img->GetWidth(), h = img->GetHeight();
    const uint32_t* px = img->GetPixels();
    // The lit symbol's cell, in the middle of the image.
    EXPECT_PRED2(ZuboTest::ColourNear, px[(h / 2) * w + w / 2], 0xFF00AA00u);
    CountedRef<Brick> unlit = PegBrick(3, false);
    MemoryImage* u = unlit->SlotImage(2);
    ASSERT_NE(u, nullptr);
    EXPECT_PRED2(ZuboTest::ColourNear, u->GetPixels()[(h / 2) * w + w / 2], 0xFFAA0000u);
    // Blue bricks carry no symbol, nor does the normal look.
    CountedRef<Brick> blue = PegBrick(1, true);
    EXPECT_PRED2(ZuboTest::ColourNear, blue->SlotImage(4)->GetPixels()[(h / 2) * w + w / 2],
                 ZuboTest::BrickCellColour(4));
    services.images.mColourBlindMode = false;
    CountedRef<Brick> normal = PegBrick(3, true);
    EXPECT_PRED2(ZuboTest::ColourNear, normal->SlotImage(6)->GetPixels()[(h / 2) * w + w / 2],
                 ZuboTest::BrickCellColour(6));
}

TEST_F(BrickImageTest, DrawingStatesShadowAndGlow) {
    ZuboTest::DrawRecorder out;
    Graphics g(&out);
    CountedRef<Brick> b = PegBrick(4, false, 100.25f, 80.5f);
    b->Draw(g);
    ASSERT_EQ(out.blits.size(), 1u);
    // Software, unturned: the shifted copy of the slot at whole pixels.
    MemoryImage* img = b->SlotImage(3);
    const float x = 100.25f + b->imageDx - float(img->GetWidth()) / 2;
    const float y = 80.5f + b->imageDy - float(img->GetHeight()) / 2;
    EXPECT_EQ(out.blits[0].x, std::floor(x));
    EXPECT_EQ(out.blits[0].y, std::floor(y));
    EXPECT_EQ(out.blits[0].image->GetWidth(), img->GetWidth());

    // In 3D the slot itself at float positions; the shadow tinted black 3 left and 3 down.
    out.blits.clear();
    g.mIs3D = 1;
    b->Draw(g);
    b->DrawShadow(g);
    ASSERT_EQ(out.blits.size(), 2u);
    EXPECT_EQ(out.blits[0].op, "float");
    EXPECT_EQ(out.blits[0].image, img);
    EXPECT_FLOAT_EQ(out.blits[0].x, x);
    EXPECT_FLOAT_EQ(out.blits[1].x, x - 3);
    EXPECT_FLOAT_EQ(out.blits[1].y, y + 3);
    EXPECT_EQ(out.blits[1].color.ToARGB(), 0x90000000u);

    // Lit: the shadow is followed by the glow in the peg's colour, the glow image centred where
    // the state image is.
    out.blits.clear();
    b->pegInfo->SetLit(true);
    b->RefreshImage();
    b->DrawShadow(g);
    ASSERT_EQ(out.blits.size(), 2u);
    MemoryImage* glow = b->SlotImage(Brick::kGlowSlot);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(out.blits[1].image, glow);
    EXPECT_EQ(out.blits[1].mode, DRAW_ADDITIVE);
    EXPECT_EQ(out.blits[1].color.ToARGB(), 0xFF00FF00u);
    const MemoryImage* state = b->SlotImage(7);
    const float factor = float(glow->GetWidth() - 3) / float(state->GetWidth() - 3);
    EXPECT_FLOAT_EQ(out.blits[1].x, 100.25f + b->imageDx * factor - float(glow->GetWidth()) / 2);
    EXPECT_EQ(g.GetDrawMode(), DRAW_NORMAL);
    EXPECT_FALSE(g.GetTintImages());

    // The flash over an unlit brick draws its lit state additively.
    out.blits.clear();
    b->pegInfo->SetLit(false);
    b->pegInfo->StartFlash(1);
    b->pegInfo->animTimer = 20;
    b->Draw(g);
    ASSERT_EQ(out.blits.size(), 2u);
    EXPECT_EQ(out.blits[1].image, b->SlotImage(7));
    EXPECT_EQ(out.blits[1].mode, DRAW_ADDITIVE);

    // Shapes only: no image and no shadow.
    out.blits.clear();
    GetPlayFieldState().shapeViewMode = 2;
    b->Draw(g);
    b->DrawShadow(g);
    EXPECT_TRUE(out.blits.empty());
}

TEST_F(BrickImageTest, NoImagesWhileSimulatingOrLoading) {
    GetPlayFieldState().simulating = true;
    CountedRef<Brick> b = MakeBrick();
    b->SetHasPegInfo(true);
    b->BuildShape();
    EXPECT_EQ(b->SlotImage(0), nullptr);
    GetPlayFieldState().simulating = false;
    GetPlayFieldState().autoRefreshBrickImages = false;
    b->BuildShape();
    EXPECT_EQ(b->SlotImage(0), nullptr);
    GetPlayFieldState().autoRefreshBrickImages = true;
    b->BuildShape();
    EXPECT_NE(b->SlotImage(0), nullptr);
}
