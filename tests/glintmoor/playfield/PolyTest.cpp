/*
 * Exercises a polygon's outline, motion, visibility, editor handles, hit effects and drawing
 * through its public fields and calls. Points are held relative to the pivot, while containment
 * queries use world coordinates; edges are derived from the points and brought up to date lazily,
 * so tests that read edges after a change first call EnsureEdgesCurrent or RebuildEdges. Motion
 * and visibility tests advance state one Update at a time and check exact tick counts. Drawing is
 * checked either on real pixels or through a recorder that lists the blits, and sounds and shards
 * go to a fake set of game services.
 */
#include "glintmoor/playfield/Poly.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrawRecorder.h"
#include "PlayFieldFakes.h"
#include "glintmoor/playfield/GameServices.h"

#include "glintmoor/playfield/Mover.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "support/QuietGameServices.h"

using namespace Tovi;

namespace {

// Leaves the path exactly as given: a caller wanting a closed outline repeats the first point at
// the end. The pivot stays at 0,0, so the listed coordinates are world coordinates too.
// RebuildEdges comes last because the edges are made from the finished point list.
CountedRef<Poly> Outline(std::initializer_list<Vector2> pts) {
    CountedRef<Poly> p(new Poly());
    for (const Vector2& v : pts) p->AddPoint(v.x, v.y);
    p->RebuildEdges();
    return p;
}

}  // namespace

TEST(PolyTest, RectangleAndContainment) {
    CountedRef<Poly> rect(Poly::PolyFromRect(10, 20, 5, 3));
    // The far side is the last covered pixel, not x + width: 5 wide from 10 spans 10 to 14, so the
    // pivot is 12 and the corners lie 2 either side. Likewise, 3 high from 20 gives 21 and 1.
    EXPECT_FLOAT_EQ(rect->pivotX, 12);
    EXPECT_FLOAT_EQ(rect->pivotY, 21);
    const Vector2 expected[] = {{-2, -1}, {-2, 1}, {2, 1}, {2, -1}, {-2, -1}};
    ASSERT_EQ(rect->points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(PointsEqual(rect->points[i], expected[i])) << i;
    EXPECT_EQ(rect->edges.size(), 4u);
    EXPECT_TRUE(rect->convex && rect->closed);
    // Containment is half open: points on the left and top sides (10 and 20) count as inside,
    // points on the right and bottom sides (14 and 22) do not.
    const std::pair<Vector2, bool> rows[] = {{{12, 21}, true},  {{15, 21}, false}, {{12, 20}, true},
                                             {{12, 22}, false}, {{10, 21}, true},  {{14, 21}, false}};
    for (auto [p, in] : rows) EXPECT_EQ(rect->ContainsPoint(p.x, p.y), in) << p.x << "," << p.y;
    Rect r;
    ASSERT_TRUE(rect->GetAxisRect(r));
    EXPECT_EQ(r.mX, 10);
    EXPECT_EQ(r.mY, 20);
}

TEST(PolyTest, ConcaveContainment) {
    // An "L": the notch at the top right is outside.
    CountedRef<Poly> l = Outline({{0, 0}, {0, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}, {0, 0}});
    EXPECT_FALSE(l->convex);
    // The half-open rule holds for the concave shape as well: 0,5 on the left side is inside,
    // while 10,5 on the right side of the narrow upper part is outside.
    const std::pair<Vector2, bool> rows[] = {{{5, 5}, true},   {{15, 5}, false}, {{15, 15}, true},
                                             {{5, 15}, true},  {{25, 5}, false}, {{0, 5}, true},
                                             {{10, 5}, false}, {{5, -1}, false}};
    for (auto [p, in] : rows) EXPECT_EQ(l->ContainsPoint(p.x, p.y), in) << p.x << "," << p.y;
    // A lone point has no edges, so it contains nothing, not even its own position.
    EXPECT_FALSE(Outline({{3, 3}})->ContainsPoint(3, 3));
}

TEST(PolyTest, ClosePathAndShapeFlags) {
    // The last point is near the first but not equal to it. Closing then moves the first point
    // onto the last instead of adding one, so four points still give three edges.
    CountedRef<Poly> snap = Outline({{0, 0}, {10, 0}, {10, 10}, {1, 1}});
    snap->ClosePath();
    EXPECT_TRUE(PointsEqual(snap->points.front(), Vector2(1, 1)));
    EXPECT_EQ(snap->edges.size(), 3u);
    EXPECT_TRUE(snap->closed);

    // Here the ends are far apart, so closing appends a copy of the first point and the count goes
    // from 3 to 4. Convexity is reported only once the path is closed.
    CountedRef<Poly> append = Outline({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_FALSE(append->closed);
    EXPECT_FALSE(append->convex);
    append->ClosePath();
    EXPECT_EQ(append->points.size(), 4u);
    EXPECT_TRUE(append->closed && append->convex);

    CountedRef<Poly> other = Outline({{0, 0}, {10, 10}, {10, 0}, {0, 0}});
    EXPECT_TRUE(other->convex);
    other->NormaliseWinding();
    // The shoelace sum is twice the signed area. For this order of points the terms are 0, -100
    // and 0, and a normalised outline must not have a positive sum.
    float area = 0;
    for (size_t i = 0; i + 1 < other->points.size(); ++i)
        area += other->points[i].x * other->points[i + 1].y - other->points[i].y * other->points[i + 1].x;
    EXPECT_LE(area, 0);
}

TEST(PolyTest, RotationAndScale) {
    CountedRef<Poly> p(Poly::PolyFromRect(0, 0, 21, 11));
    p->SetRotation(7.0f);
    // Angles are wrapped by a full turn: 7 becomes about 0.717.
    EXPECT_FLOAT_EQ(p->rotation, 7.0f - 6.2831855f);
    // A turned rectangle has no axis-aligned form, so the call reports failure; the temporary only
    // gives it somewhere to write.
    EXPECT_FALSE(p->GetAxisRect(*std::make_unique<Rect>()));
    const float x1 = p->edges[0]->startX;
    // Setting the angle already held must not disturb the edges, hence the exact comparison. A NaN
    // angle is ignored and the previous one stays.
    p->SetRotation(p->rotation);
    EXPECT_EQ(p->edges[0]->startX, x1);
    p->SetRotation(std::nanf(""));
    EXPECT_FLOAT_EQ(p->rotation, 7.0f - 6.2831855f);
    // Scales of zero or less are ignored, so the corner stays at -10 (21 wide gives a half extent
    // of 10) until the scale of 2 takes it to -20.
    p->SetScale(0);
    p->SetScale(-1);
    EXPECT_FLOAT_EQ(p->points[0].x, -10);
    p->SetScale(2);
    EXPECT_FLOAT_EQ(p->points[0].x, -20);
    p->CentreOnPoints();
    EXPECT_NEAR(p->pivotX, 10, 1e-5);

    // One point is too few to centre on: both the pivot and the point stay where they were.
    CountedRef<Poly> lone = Outline({{4, 4}});
    lone->CentreOnPoints();
    EXPECT_EQ(lone->pivotX, 0);
    EXPECT_TRUE(PointsEqual(lone->points[0], Vector2(4, 4)));
}

// Mixes moves, offsets, partial drawing and queries in a repeatable random order, so edge updates
// pile up in many combinations. At intervals the lazily updated edges must agree with edges
// rebuilt from the same points.
TEST(PolyTest, LazyEdgesMatchAFreshRebuild) {
    CountedRef<Poly> p = Outline({{-20, -10}, {-5, 15}, {25, 10}, {30, -15}, {-20, -10}});
    p->EnsureMover();
    p->mover->type = 13;
    p->mover->radius = 60;
    p->mover->radius2 = 30;
    p->mover->period = 90;
    p->mover->MoveCentreTo(200, 200);
    MersenneTwister random;
    random.Seed(1234);
    for (int step = 0; step < 300; ++step) {
        switch (random.Next() % 4) {
            case 0:
                p->Update();
                break;
            case 1:
                p->SetDrawFraction(float(random.Next() % 100) / 100.0f);
                break;
            case 2: {
                const float dx = float(random.Next() % 11) - 5, dy = float(random.Next() % 11) - 5;
                p->OffsetWithMover(dx, dy);
                break;
            }
            default:
                if (random.Next() % 5 == 0) p->ContainsPoint(200, 200);
                break;
        }
        // Comparing on every step would flush the pending edge work each time and leave nothing to
        // accumulate. Checks fall on steps 0, 37, 74 and so on up to 296.
        if (step % 37 != 0) continue;
        // The copy is taken before p is brought up to date, so it starts from the same state and
        // reaches its edges by the other route, the full rebuild.
        CountedRef<Poly> fresh(new Poly(*p));
        p->EnsureEdgesCurrent();
        fresh->RebuildEdges();
        for (size_t i = 0; i < p->edges.size(); ++i) {
            ASSERT_NEAR(p->edges[i]->startX, fresh->edges[i]->startX, 1e-3) << step;
            ASSERT_NEAR(p->edges[i]->startY, fresh->edges[i]->startY, 1e-3) << step;
            ASSERT_NEAR(p->edges[i]->endX, fresh->edges[i]->endX, 1e-3) << step;
            ASSERT_NEAR(p->edges[i]->endY, fresh->edges[i]->endY, 1e-3) << step;
        }
        // The bounds kept during movement are saved first, because BoundsFromEdges overwrites them
        // with the values they are compared to.
        const float bx1 = p->x1, by2 = p->y2;
        p->BoundsFromEdges();
        ASSERT_NEAR(bx1, p->x1, 1e-3) << step;
        ASSERT_NEAR(by2, p->y2, 1e-3) << step;
    }
}

// A velocity set reaches every edge before anything reads the edges, in copies too; a polygon
// still to take a velocity other than none does not rest.
TEST(PolyTest, EdgesCarryTheVelocityLastSet) {
    CountedRef<Poly> p = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    p->SetVelocity(1.5f, -2.0f);
    EXPECT_FALSE(p->RestsAt(p->pivotX, p->pivotY, p->rotation));
    // Copied while 1.5, -2 has not yet been handed to the edges: the copy must carry that pending
    // velocity, and the later change to p must not reach it.
    CountedRef<Poly> copy(new Poly(*p));
    p->SetVelocity(0.5f, 0.25f);
    p->EnsureEdgesCurrent();
    copy->EnsureEdgesCurrent();
    ASSERT_EQ(p->edges.size(), 3u);
    for (size_t i = 0; i < p->edges.size(); ++i) {
        EXPECT_EQ(p->edges[i]->vx, 0.5f);
        EXPECT_EQ(p->edges[i]->vy, 0.25f);
        EXPECT_EQ(copy->edges[i]->vx, 1.5f);
        EXPECT_EQ(copy->edges[i]->vy, -2.0f);
    }
    p->SetVelocity(0, 0);
    EXPECT_TRUE(p->RestsAt(p->pivotX, p->pivotY, p->rotation));
}

TEST(PolyTest, HugeAnglesDoNotHang) {
    // A float near 1e9 has a spacing of 64, so subtracting one turn of about 6.28 leaves it
    // unchanged; a loop that wrapped the angle that way would never end. Infinity and NaN must
    // also end as a finite rotation, and the step must stay within half a turn.
    for (float angle : {1e9f, -3e38f, INFINITY, NAN}) {
        CountedRef<Poly> p(Poly::PolyFromRect(0, 0, 10, 10));
        p->EnsureMover();
        p->mover->type = 8;
        p->mover->maxAngle = angle;
        p->Update();
        EXPECT_LE(std::fabs(p->rotationStep), 3.1415927f) << angle;
        EXPECT_TRUE(std::isfinite(p->rotation)) << angle;
    }
}

TEST(PolyTest, MoveToggleRunsToTheOtherEnd) {
    CountedRef<Poly> p(Poly::PolyFromRect(0, 0, 10, 10));
    p->logic = "movetoggle";
    p->imageDx = 3;
    p->EnsureMover();
    p->mover->type = 2;
    p->mover->radius = 50;
    p->mover->period = 100;
    p->SetMoverTick(5);
    p->moving = false;
    // The run ends at half the period: from tick 5 to tick 50 leaves 45 ticks. A second hit during
    // the run neither restarts nor lengthens it.
    p->OnCollision(nullptr);
    EXPECT_TRUE(p->moving);
    EXPECT_EQ(p->stopMovingTicks, 45);
    p->OnCollision(nullptr);
    EXPECT_EQ(p->stopMovingTicks, 45);
    // The image flips on the fifth update of the run, not at the hit, and its horizontal offset
    // changes sign with it so that it stays matched to the mirrored picture.
    for (int i = 0; i < 4; ++i) p->Update();
    EXPECT_FALSE(p->imageMirror);
    p->Update();
    EXPECT_TRUE(p->imageMirror);
    EXPECT_EQ(p->imageDx, -3);
    // 5 + 40 updates use up the 45 ticks, leaving the mover at tick 50 of 100, which is phase 0.5.
    for (int i = 0; i < 40; ++i) p->Update();
    EXPECT_FALSE(p->moving);
    EXPECT_EQ(p->moverTick, 50);
    EXPECT_NEAR(p->mover->PhaseAt(p->moverTick), 0.5f, 1e-6);
}

TEST(PolyTest, SetActiveShrinksThenHides) {
    CountedRef<Poly> p(Poly::PolyFromRect(0, 0, 10, 10));
    p->SetActive(false);
    // Collision ends at once, but the polygon stays visible while it shrinks: through 19 updates,
    // then hidden on the twentieth.
    EXPECT_FALSE(p->collidable);
    for (int i = 0; i < 19; ++i) {
        p->Update();
        ASSERT_TRUE(p->visible) << i;
    }
    p->Update();
    EXPECT_FALSE(p->visible);
    // Coming back is the other way round: visible and solid immediately, with growth still running
    // for 20 updates. With this grow type, the end of growth starts the flash.
    p->growType = Poly::kGrowFlash;
    p->SetActive(true);
    EXPECT_TRUE(p->visible && p->collidable);
    EXPECT_EQ(p->growCountdown, 20);
    for (int i = 0; i < 20; ++i) p->Update();
    EXPECT_EQ(p->flashCountdown, 99);
}

TEST(PolyTest, EditorHandles) {
    CountedRef<Poly> rect(Poly::PolyFromRect(10, 10, 11, 11));
    rect->BeginHandleDrag(21, 21);
    EXPECT_EQ(rect->dragHandle, 8);
    // The dragged corner sets the exclusive right and bottom limits: 30 - 10 gives a width of 20
    // and 25 - 10 a height of 15.
    rect->DragHandleTo(30, 25);
    Rect r;
    ASSERT_TRUE(rect->GetAxisRect(r));
    EXPECT_EQ(r.mWidth, 20);
    EXPECT_EQ(r.mHeight, 15);
    rect->BeginHandleDrag(16, 10);
    EXPECT_EQ(rect->dragHandle, 2);

    CountedRef<Poly> tri = Outline({{0, 0}, {40, 0}, {0, 40}, {0, 0}});
    // Outside the rectangle case, handles are the points numbered from 1, so 39,1 near 40,0 picks
    // handle 2, which is points[1]. Handle 0 means that nothing was close enough.
    tri->BeginHandleDrag(39, 1);
    EXPECT_EQ(tri->dragHandle, 2);
    tri->DragHandleTo(50, 0);
    EXPECT_TRUE(PointsEqual(tri->points[1], Vector2(50, 0)));
    tri->BeginHandleDrag(100, 100);
    EXPECT_EQ(tri->dragHandle, 0);
    EXPECT_TRUE(tri->HitTest(10, 10, false));
    EXPECT_FALSE(tri->HitTest(40, 40, false));
    // With these arguments x is flipped about 0 and y is kept: 10,10, inside before, is found
    // again at -10,10.
    tri->Mirror(0, 0, true, true);
    EXPECT_TRUE(tri->ContainsPoint(-10, 10));
    EXPECT_TRUE(tri->closed);
}

namespace {

class EffectServices : public ZuboTest::QuietGameServices {
public:
    // The result only says that a board exists. It points at this fake, so nothing may read a
    // Board through it.
    Board* GetBoard() override { return hasBoard ? reinterpret_cast<Board*>(this) : nullptr; }
    int SoundId(std::string_view name) override { return name == "SOUND_BUBBLES" ? 7 : 8; }
    void PlayBoardSound(int sound, int pitch, float pan, int delay, int gap, float volume) override {
        sounds.push_back(sound);
        EXPECT_EQ(pitch, 0);
        EXPECT_EQ(pan, 0);
        EXPECT_EQ(delay, 0);
        EXPECT_EQ(gap, 30);
        EXPECT_EQ(volume, -1.0f);
    }
    // Calls startAge at once and keeps its result, so the test can check the ages later.
    void AddBoardShard(float x, float y, const std::function<int()>& startAge) override {
        shards.push_back({x, y, startAge()});
    }

    bool hasBoard = true;
    std::vector<int> sounds;
    struct Shard {
        float x, y;
        int age;
    };
    std::vector<Shard> shards;
};

}  // namespace

TEST(PolyTest, HitsMakeSoundAndDebrisOnlyWithABoard) {
    EffectServices services;
    SetGameServices(&services);
    // A fixed seed makes the number of shards and their places repeatable.
    SeedRandom(99);
    CountedRef<Poly> p(ZuboTest::NewMoveToggle(100, 50, 21, 11));
    p->OnCollision(nullptr);
    EXPECT_EQ(services.sounds, std::vector<int>{7});
    ASSERT_GE(services.shards.size(), 2u);
    ASSERT_LE(services.shards.size(), 4u);
    for (const auto& s : services.shards) {
        EXPECT_LE(std::fabs(s.x - 100), 10);
        EXPECT_LE(std::fabs(s.y - 55), 10);
        EXPECT_TRUE(s.age <= 0 && s.age > -20);
    }

    services.sounds.clear();
    services.shards.clear();
    // Each condition is tried alone: first silent with a board present, then audible without a
    // board. Either one is enough to suppress the effects.
    p->silent = true;
    p->EmitShards(3);
    p->silent = false;
    services.hasBoard = false;
    p->EmitShards(3);
    EXPECT_TRUE(services.sounds.empty() && services.shards.empty());
    // The services object is local, so the global pointer to it is cleared before it goes out of
    // scope.
    SetGameServices(nullptr);
}

TEST(PolyTest, ShapeDrawingFillsTheOutline) {
    MemoryImage canvas(nullptr);
    canvas.SetSize(40, 40);
    canvas.ClearPixels();
    Graphics g(&canvas);
    CountedRef<Poly> l = Outline({{0, 0}, {0, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}, {0, 0}});
    l->MoveTo(5, 5);
    // The plain fill of the editor's views and the bricks; the game's view shades it.
    l->DrawShape(g, 0xFF00FF00u, 0);
    const uint32_t* pixels = canvas.GetPixels();
    // Pixels are indexed as row * 40 + column. After the move by 5, row 10, column 20 is the notch
    // at 15,5 of the outline and must keep the cleared value.
    EXPECT_EQ(pixels[10 * 40 + 10], 0xFF00FF00u);
    EXPECT_EQ(pixels[20 * 40 + 20], 0xFF00FF00u);
    EXPECT_EQ(pixels[10 * 40 + 20], 0u);
    EXPECT_EQ(pixels[30 * 40 + 30], 0u);
}

TEST(PolyTest, ImageDrawingPlacesAndRevealsTheImage) {
    MemoryImage picture(nullptr);
    picture.SetSize(10, 6);
    ZuboTest::DrawRecorder recorder;
    Graphics g(&recorder);
    // The pivot is 50,40. A 10 by 6 image centred there and shifted by imageDx 2 starts at 50 - 5
    // + 2 = 47 and 40 - 3 = 37, the place of the plain case.
    CountedRef<Poly> p(Poly::PolyFromRect(45, 37, 11, 7));
    p->image = &picture;
    p->imageDx = 2;
    struct Case {
        const char* name;
        int growType, growCountdown, flashCountdown;
        bool drawFloat;
        std::vector<std::string> ops;
        float x, y;
        Rect source;
    } cases[] = {
        {"plain", 0, 0, 0, false, {"blit"}, 47, 37, Rect(0, 0, 10, 6)},
        {"float", 0, 0, 0, true, {"float"}, 47, 37, Rect(0, 0, 10, 6)},
        {"grow from the right", 2, 10, 0, false, {"blit"}, 52, 37, Rect(5, 0, 5, 6)},
        {"grow from the middle", 5, 10, 0, false, {"blit"}, 49, 37, Rect(2, 0, 5, 6)},
        {"grow from the bottom", 6, 10, 0, false, {"blit"}, 47, 40, Rect(0, 3, 10, 3)},
        {"flash", 0, 0, 1, false, {"blit", "blit"}, 47, 37, Rect(0, 0, 10, 6)},
        {"flash off phase", 0, 0, 20, false, {"blit"}, 47, 37, Rect(0, 0, 10, 6)},
    };
    // Half of the 20 growth ticks remain, so half the image shows. Growing from the right takes
    // source column 5 and draws at 47 + 5 = 52; from the middle, column 2 at 49, the margin of 2.5
    // rounded down. The rows from the bottom work alike: source row 3 at 37 + 3 = 40.
    for (const Case& c : cases) {
        recorder.blits.clear();
        p->growType = c.growType;
        p->growCountdown = c.growCountdown;
        p->flashCountdown = c.flashCountdown;
        p->drawFloat = c.drawFloat;
        p->Draw(g);
        ASSERT_EQ(recorder.blits.size(), c.ops.size()) << c.name;
        for (size_t i = 0; i < c.ops.size(); ++i) EXPECT_EQ(recorder.blits[i].op, c.ops[i]) << c.name;
        EXPECT_EQ(recorder.blits[0].x, c.x) << c.name;
        EXPECT_EQ(recorder.blits[0].y, c.y) << c.name;
        EXPECT_EQ(recorder.blits[0].source.mX, c.source.mX) << c.name;
        EXPECT_EQ(recorder.blits[0].source.mWidth, c.source.mWidth) << c.name;
        EXPECT_EQ(recorder.blits[0].source.mY, c.source.mY) << c.name;
        EXPECT_EQ(recorder.blits[0].source.mHeight, c.source.mHeight) << c.name;
    }
    recorder.blits.clear();
    // The last case left the countdown at 20, where no flash is drawn, so it is set back to a
    // value that adds the second, half-bright blit.
    p->flashCountdown = 1;
    p->Draw(g);
    ASSERT_EQ(recorder.blits.size(), 2u);
    EXPECT_EQ(recorder.blits[1].color.mRed, 0x80);
    EXPECT_EQ(recorder.blits[1].color.mBlue, 0x80);
}
