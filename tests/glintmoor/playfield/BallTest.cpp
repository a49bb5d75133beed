#include "glintmoor/playfield/Ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "BallFixtures.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/MersenneTwister.h"

using namespace Tovi;
using ZuboTest::MovingBall;
using ZuboTest::Peg;

namespace {

std::vector<std::pair<PhysObj*, PhysObj*>> gContacts;

void RecordContact(PhysObj* ball, PhysObj* other) {
    gContacts.emplace_back(ball, other);
}

class BallTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        GetPlayFieldState().collisionCallback = &RecordContact;
        gContacts.clear();
    }
    void TearDown() override { GetPlayFieldState().Reset(); }
};

bool Move(Ball& ball, std::vector<PhysObj*> candidates) {
    return ball.SweptMove(candidates, nullptr);
}

// The distance from p to the segment a-b, computed independently of the play-field code.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    float t = (p - a).Dot(ab) / ab.Dot(ab);
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return (p - (a + ab * t)).Length();
}

}  // namespace

TEST_F(BallTest, GravityAndSpeedCap) {
    CountedRef<Ball> b = MovingBall(100, 100, 0, 0);
    b->Update();
    EXPECT_EQ(b->vy, 0.05f);
    b->Update();
    EXPECT_EQ(b->vy, 0.1f);
    EXPECT_FALSE(b->movedThisStep);

    GetPlayFieldState().gravity = 0;
    struct Row {
        float vx, vy, ex, ey;
    };
    const float d = 15.0f / std::sqrt(2.0f);
    for (const Row& row : {Row{12, 12, d, d}, Row{10, 11, 10, 11}, Row{-30, 0, -15, 0}}) {
        b->SetVelocity(row.vx, row.vy);
        b->Update();
        EXPECT_NEAR(b->vx, row.ex, 1e-4f) << row.vx << "," << row.vy;
        EXPECT_NEAR(b->vy, row.ey, 1e-4f) << row.vx << "," << row.vy;
    }
    // The box covers everything the ball can reach in the update, whichever way it bounces.
    b->SetVelocity(-4, 3);
    b->Update();
    EXPECT_EQ(b->x1, b->x - 6 - 5);
    EXPECT_EQ(b->x2, b->x + 6 + 5);
    EXPECT_EQ(b->y1, b->y - 6 - 5);
    EXPECT_EQ(b->y2, b->y + 6 + 5);
}

TEST_F(BallTest, StuckDetection) {
    GetPlayFieldState().gravity = 0;
    CountedRef<Ball> b = MovingBall(100, 100, 0, 0);
    for (int i = 0; i < 80; ++i) b->Update();
    EXPECT_EQ(b->stuckTicks, 80);  // past the sixth sample, which is never stored

    // A 3-pixel move between samples starts the count again at the next multiple of ten.
    CountedRef<Ball> m = MovingBall(100, 100, 0, 0);
    for (int i = 0; i < 25; ++i) m->Update();
    m->MoveBy(3, 0);
    for (int i = 0; i < 5; ++i) m->Update();
    EXPECT_EQ(m->stuckTicks, 0);

    // Creeping 0.3 pixels between samples sets the count back by 5 every other sample.
    CountedRef<Ball> c = MovingBall(100, 100, 0, 0);
    std::vector<int> atSamples;
    for (int i = 1; i <= 60; ++i) {
        if (i % 10 == 5) c->MoveBy(0.3f, 0);
        c->Update();
        if (i % 10 == 0) atSamples.push_back(c->stuckTicks);
    }
    // Samples at counts 10, 20 (set back to 15), 20 (none right after a set-back), 30 (to 25),
    // 30 (none), 40 (to 35): the count lags a still ball's.
    EXPECT_EQ(atSamples, (std::vector<int>{10, 15, 25, 30, 35, 45}));
}

TEST_F(BallTest, Warp) {
    GetPlayFieldState().gravity = 0;
    CountedRef<Ball> target = Peg(300, 200, 10);
    CountedRef<Ball> b = MovingBall(10, 10, 0, 0);
    b->WarpTo(target.Get(), 0);
    EXPECT_EQ(b->x, 300);
    EXPECT_EQ(b->y, 200);
    EXPECT_TRUE(b->visible);

    CountedRef<Ball> w = MovingBall(10, 10, 0, 0);
    w->WarpTo(target.Get(), 3);
    for (int i = 0; i < 2; ++i) {
        w->Update();
        EXPECT_FALSE(w->visible);
        EXPECT_FALSE(w->collidable);
        EXPECT_TRUE(w->movedThisStep);
        EXPECT_EQ(w->x, 10);
    }
    w->Update();
    EXPECT_TRUE(w->visible);
    EXPECT_TRUE(w->collidable);
    EXPECT_EQ(w->x, 300);
    EXPECT_EQ(w->prevY, 200);
    EXPECT_FALSE(w->warpTarget);
}

TEST_F(BallTest, PassThroughRadiusAndFollowerWithoutBoard) {
    CountedRef<Ball> b = MovingBall(10, 10, 0, 0);
    b->SetPassThrough(true);
    EXPECT_EQ(b->radius, 10);
    b->SetPassThrough(false);
    EXPECT_EQ(b->radius, 6);
    // Without a board there is nowhere to put a follower: the hat alone.
    b->SetFollower(true, true);
    EXPECT_TRUE(b->hatOn);
    EXPECT_FALSE(b->follower);
}

TEST_F(BallTest, CanCollideWith) {
    CountedRef<Ball> peg = Peg(0, 0, 10), other = Peg(5, 0, 10), ball = MovingBall(0, 0, 0, 0);
    CountedRef<Ball> follower = MovingBall(0, 0, 0, 0);
    follower->isFollower = true;
    CountedRef<Ball> litPeg = Peg(0, 0, 10), unlitPeg = Peg(0, 0, 10);
    litPeg->SetHasPegInfo(true);
    litPeg->pegInfo->lit = true;
    unlitPeg->SetHasPegInfo(true);
    CountedRef<Ball> off = Peg(0, 0, 10);
    off->collidable = false;

    EXPECT_FALSE(peg->CanCollideWith(other.Get()));
    EXPECT_TRUE(peg->CanCollideWith(ball.Get()));
    EXPECT_TRUE(ball->CanCollideWith(peg.Get()));
    EXPECT_FALSE(ball->CanCollideWith(off.Get()));
    follower->moverTick = 10;
    EXPECT_FALSE(follower->CanCollideWith(unlitPeg.Get()));
    follower->moverTick = 11;
    EXPECT_TRUE(follower->CanCollideWith(unlitPeg.Get()));
    EXPECT_FALSE(follower->CanCollideWith(litPeg.Get()));
    EXPECT_FALSE(follower->CanCollideWith(peg.Get()));  // no peg data
    ball->collidable = false;
    EXPECT_FALSE(ball->CanCollideWith(peg.Get()));
}

TEST_F(BallTest, BounceAndRollTable) {
    struct Row {
        const char* name;
        Vector2 start, velocity;
        Vector2 a, b;  // the line
        float maxBounceVel;
        Vector2 expected;
        bool rolled;
    };
    const Row rows[] = {
        {"floor at 3 bounces", {100, 92}, {0, 3}, {0, 100}, {200, 100}, 0, {0, -3 * 0.82f}, false},
        {"floor at 1 rolls", {100, 93.5f}, {0, 1}, {0, 100}, {200, 100}, 0, {0, 0}, true},
        {"floor at 0.5 rolls", {100, 93.7f}, {0, 0.5f}, {0, 100}, {200, 100}, 0, {0, 0}, true},
        {"wall at 0.5 bounces", {193.7f, 100}, {0.5f, 0}, {200, 0}, {200, 200}, 0, {-0.5f * 0.82f, 0}, false},
        {"tangent kept on a roll", {100, 93.5f}, {2, 1}, {0, 100}, {200, 100}, 0, {2, 0}, true},
    };
    for (const Row& row : rows) {
        CountedRef<Ball> b = MovingBall(row.start.x, row.start.y, row.velocity.x, row.velocity.y);
        CountedRef<Line> line(new Line(row.a.x, row.a.y, row.b.x, row.b.y));
        line->maxBounceVel = row.maxBounceVel;
        gContacts.clear();
        EXPECT_TRUE(Move(*b, {line.Get()})) << row.name;
        EXPECT_NEAR(b->vx, row.expected.x, 1e-5f) << row.name;
        EXPECT_NEAR(b->vy, row.expected.y, 1e-5f) << row.name;
        EXPECT_EQ(b->ticksSinceRoll == 0, row.rolled) << row.name;
        ASSERT_EQ(gContacts.size(), 1u) << row.name;
        EXPECT_EQ(gContacts[0].second, line.Get());
        EXPECT_TRUE(b->touched);
    }

    // A surface that caps its bounce never sends the ball away faster.
    CountedRef<Ball> fast = MovingBall(100, 85, 3, 14);
    CountedRef<Line> capped(new Line(0, 100, 200, 100));
    capped->maxBounceVel = 5;
    Move(*fast, {capped.Get()});
    EXPECT_NEAR(Vector2(fast->vx, fast->vy).Length(), 5, 1e-4f);

    // A peg at the default bounciness turns the normal speed into -0.8 of itself.
    CountedRef<Ball> onPeg = MovingBall(100, 82, 0, 3);
    CountedRef<Ball> peg = Peg(100, 100, 10);
    Move(*onPeg, {peg.Get()});
    EXPECT_NEAR(onPeg->vy, -0.8f * 3, 1e-5f);
    EXPECT_NEAR(onPeg->lastNormalY, -1, 1e-6f);
    EXPECT_GE(Vector2(onPeg->x - 100, onPeg->y - 100).Length(), 16 - 0.02f);
}

TEST_F(BallTest, StartsInsidePegOrPolygonIsPushedOut) {
    CountedRef<Ball> b = MovingBall(100, 95, 0, 0);
    CountedRef<Ball> peg = Peg(100, 100, 10);
    Move(*b, {peg.Get()});
    EXPECT_NEAR(Vector2(b->x - 100, b->y - 100).Length(), 16, 1e-3f);

    CountedRef<Poly> box(Poly::PolyFromRect(0, 0, 100, 40));
    box->NormaliseWinding();
    box->RebuildEdges();
    CountedRef<Ball> inside = MovingBall(50, 35, 0, 0);
    Move(*inside, {box.Get()});
    // Out through the nearest edge (the bottom), touching it.
    EXPECT_NEAR(inside->x, 50, 1e-4f);
    EXPECT_GE(inside->y, box->y2 + 6 - 0.02f);
    EXPECT_FALSE(box->ContainsPoint(inside->x, inside->y));
}

// A centre deep inside a closed outline, further than the radius from every edge: the ball is
// pushed out through the nearest edge and ends touching it, for a convex box and for an L whose
// inside is found by the crossings of a ray.
TEST_F(BallTest, DeepInsideAPolygonIsPushedOutThroughTheNearestEdge) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        Vector2 start;
        Vector2 end;  // where the centre ends: the radius out from the nearest edge
    } cases[] = {
        {"box, nearest the bottom", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {50, 45}, {50, 66}},
        {"box, nearest the left", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {12, 30}, {-6, 30}},
        {"L, nearest its inner side", {{0, 0}, {40, 0}, {40, 60}, {100, 60}, {100, 100}, {0, 100}}, {28, 50}, {46, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedRef<Poly> poly(new Poly());
        for (const Vector2& p : c.outline) poly->AddPoint(p.x, p.y);
        poly->ClosePath();
        poly->NormaliseWinding();
        ASSERT_TRUE(poly->ContainsPoint(c.start.x, c.start.y));
        CountedRef<Ball> b = MovingBall(c.start.x, c.start.y, 0, 0);
        Move(*b, {poly.Get()});
        EXPECT_NEAR(b->x, c.end.x, 0.02f);
        EXPECT_NEAR(b->y, c.end.y, 0.02f);
        ASSERT_FALSE(gContacts.empty());
        EXPECT_EQ(gContacts.back().second, poly.Get());
        gContacts.clear();
    }
}

// A bumper (bounciness 1.15) throws a ball back harder than it came, fast or slow; one that
// meets it too slowly to bounce rolls off it, its speed into the bumper turned a little outwards.
TEST_F(BallTest, ABumperThrowsTheBallBackHarderThanItCame) {
    GetPlayFieldState().gravity = 0;
    struct Case {
        float speed, out;
    } cases[] = {{3, 3 * (2 * 1.15f - 1)}, {1.5f, 1.5f * (2 * 1.15f - 1)}, {0.5f, 0.5f * (1.15f - 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        CountedRef<Ball> bumper = Peg(100, 100, 14);
        bumper->bouncy = 1.15f;
        CountedRef<Ball> b = MovingBall(100, 100 - 20 - c.speed / 2, 0, c.speed);
        Move(*b, {bumper.Get()});
        EXPECT_NEAR(b->vy, -c.out, 1e-4f);
        EXPECT_EQ(b->ticksSinceRoll == 0, c.speed * 1.15f <= 1);
    }
}

TEST_F(BallTest, PassThroughReportsPegsAndBouncesOffWalls) {
    CountedRef<Ball> b = MovingBall(100, 30, 0, 15);
    b->SetPassThrough(true);
    CountedRef<Ball> p1 = Peg(100, 45, 3), p2 = Peg(100, 52, 3);
    p1->SetHasPegInfo(true);
    p2->SetHasPegInfo(true);
    CountedRef<Line> floor(new Line(0, 54, 200, 54));
    std::vector<PhysObj*> candidates = {p1.Get(), p2.Get(), floor.Get()};
    EXPECT_TRUE(b->SweptMove(candidates, nullptr));
    ASSERT_EQ(gContacts.size(), 3u);
    EXPECT_EQ(gContacts[0].second, p1.Get());
    EXPECT_EQ(gContacts[1].second, p2.Get());
    EXPECT_EQ(gContacts[2].second, floor.Get());
    EXPECT_LT(b->vy, 0);
    EXPECT_EQ(candidates.size(), 1u);
}

TEST_F(BallTest, BallToBall) {
    CountedRef<Ball> a = MovingBall(0, 0, 2, 0.5f), b = MovingBall(11.99f, 0, -1, 0);
    CountedRef<Ball> far = MovingBall(12, 0, -1, 0);
    EXPECT_FALSE(Ball::CollideBalls(*a, *far));
    EXPECT_TRUE(Ball::CollideBalls(*a, *b));
    EXPECT_NEAR(b->vx - a->vx, 0.9f * 3, 1e-5f);
    EXPECT_NEAR(a->vx + b->vx, 1, 1e-5f);
    EXPECT_EQ(a->vy, 0.5f);
    EXPECT_NEAR(a->impact, 2 * 0.95f * 3, 1e-5f);
    // The overlap is split evenly.
    EXPECT_NEAR(b->x - a->x, 12, 1e-5f);
    ASSERT_EQ(gContacts.size(), 1u);
    EXPECT_EQ(gContacts[0].first, a.Get());
}

TEST_F(BallTest, WedgedBallStopsAfterTwentyContacts) {
    // A V narrower than the ball: pushed out of one side, it is pushed into the other.
    CountedRef<Line> left(new Line(40, 0, 50, 100)), right(new Line(50, 100, 60, 0));
    CountedRef<Ball> b = MovingBall(50, 70, 0, 15);
    EXPECT_TRUE(Move(*b, {left.Get(), right.Get()}));
    // Contacts met while moving away are not reported, so fewer than 20 may be; never more.
    EXPECT_LE(gContacts.size(), 20u);
    EXPECT_GE(gContacts.size(), 15u);
    EXPECT_TRUE(b->hitThisStep);
    EXPECT_LT(b->y, 70);
}

TEST_F(BallTest, NeverTunnels) {
    // Thin obstacles met at every speed up to the cap from random places: after each update the
    // ball is still on its side and not inside, by an independent distance measure.
    MersenneTwister random(1234);
    auto uniform = [&random](float low, float high) {
        return low + (high - low) * float(random.Next() % 100000) / 100000.0f;
    };
    CountedRef<Line> line(new Line(-1000, 0, 1000, 0));
    CountedRef<Poly> edge(new Poly());
    edge->AddPoint(-1000, 0);
    edge->AddPoint(1000, 0);
    edge->SetNormalDir(1);
    edge->RebuildEdges();
    CountedRef<Poly> box(Poly::PolyFromRect(-20, -20, 40, 40));
    box->NormaliseWinding();
    box->RebuildEdges();
    CountedRef<Ball> peg = Peg(0, 0, 2);
    // The one-sided edge faces its normal; the ball comes from that side.
    const float edgeSide = edge->edges[0]->normalY > 0 ? 1.0f : -1.0f;

    for (int trial = 0; trial < 4000; ++trial) {
        const int kind = trial % 4;
        const float side = kind == 1 ? edgeSide : (random.Next() % 2 ? 1.0f : -1.0f);
        const float angle = uniform(0, 6.2831853f), distance = uniform(7, 60);
        Vector2 start(uniform(-40, 40), side * distance);
        if (kind >= 2) start = Vector2(std::cos(angle), std::sin(angle)) * uniform(kind == 2 ? 35 : 9, 60);
        const float speed = uniform(0.1f, 15);
        // Aimed at the obstacle, give or take.
        const float aimX = uniform(-30, 30), aimY = uniform(-30, 30);
        const Vector2 aim = Vector2::Normalised(Vector2(aimX, aimY) - start);
        CountedRef<Ball> b = MovingBall(start.x, start.y, aim.x * speed, aim.y * speed);
        PhysObj* obstacle = kind == 0   ? static_cast<PhysObj*>(line.Get())
                            : kind == 1 ? static_cast<PhysObj*>(edge.Get())
                            : kind == 2 ? static_cast<PhysObj*>(box.Get())
                                        : static_cast<PhysObj*>(peg.Get());
        for (int step = 0; step < 12; ++step) {
            b->Update();
            Move(*b, {obstacle});
            const Vector2 p(b->x, b->y);
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " step " << step);
            if (kind <= 1) {
                ASSERT_GT(p.y * side, 0);
                ASSERT_GE(std::fabs(p.y), 6 - 0.02f);
            } else if (kind == 2) {
                float nearest = 1e9f;
                for (const auto& e : box->edges)
                    nearest =
                        std::fmin(nearest, SegmentDistance(p, {e->startX, e->startY}, {e->endX, e->endY}));
                ASSERT_FALSE(std::fabs(p.x) < 20 && std::fabs(p.y) < 20);
                ASSERT_GE(nearest, 6 - 0.02f);
            } else {
                ASSERT_GE(p.Length(), 8 - 0.02f);
            }
        }
    }
}
