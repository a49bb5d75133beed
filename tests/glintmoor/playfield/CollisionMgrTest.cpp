#include "glintmoor/playfield/CollisionMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "BallFixtures.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/MersenneTwister.h"

using namespace Tovi;
using ZuboTest::MovingBall;
using ZuboTest::Peg;

namespace {

class CollisionMgrTest : public ::testing::Test {
protected:
    void SetUp() override { GetPlayFieldState().Reset(); }
    void TearDown() override { GetPlayFieldState().Reset(); }
};

// The board's physics step: every object's update, the collision step, then the velocity move
// of the balls that no swept move handled.
void BoardStep(CollisionMgr& mgr, const std::vector<CountedRef<PhysObj>>& objects) {
    for (const auto& o : objects) o->Update();
    mgr.Update(true);
    for (const auto& o : objects)
        if (o->shapeKind == PhysObj::kShapeBall && !static_cast<Ball&>(*o).movedThisStep)
            static_cast<Ball&>(*o).ApplyVelocity();
}

}  // namespace

TEST_F(CollisionMgrTest, SortedListsFindExactlyTheOverlappingPairs) {
    MersenneTwister random(99);
    auto uniform = [&random](float low, float high) {
        return low + (high - low) * float(random.Next() % 100000) / 100000.0f;
    };
    CollisionMgr mgr;
    std::vector<CountedRef<PhysObj>> objects;
    for (int i = 0; i < 10; ++i) {
        const float x = uniform(0, 400), y = uniform(0, 400);
        CountedRef<Ball> b = MovingBall(x, y, 0, 0);
        b->collidesWithBalls = i % 3 != 0;
        objects.emplace_back(b);
    }
    for (int i = 0; i < 30; ++i) {
        const float x = uniform(0, 400), y = uniform(0, 400), r = uniform(3, 12);
        objects.emplace_back(Peg(x, y, r));
    }
    for (int i = 0; i < 6; ++i) {
        const float x = uniform(0, 400), y = uniform(0, 400);
        const float dx = uniform(-60, 60), dy = uniform(-60, 60);
        objects.emplace_back(new Line(x, y, x + dx, y + dy));
    }
    for (int i = 0; i < 4; ++i) {
        const float x = uniform(0, 380), y = uniform(0, 380);
        objects.emplace_back(Poly::PolyFromRect(x, y, 20, 30));
    }
    for (int i = 0; i < 3; ++i) {
        CountedRef<Hole> h(new Hole());
        const float x = uniform(0, 400), y = uniform(0, 400);
        h->MoveTo(x, y);
        objects.emplace_back(h);
    }
    // Registered in a shuffled order, so that the pair order cannot come from the registration.
    std::vector<PhysObj*> order;
    for (const auto& o : objects) order.push_back(o.Get());
    for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[size_t(random.Next()) % (i + 1)]);
    // A third join later, each while others have moved since the last sort (as a ball fired
    // between a step's moves and its sort, or a level's object added after one put on its path).
    const size_t early = order.size() * 2 / 3;
    std::set<const PhysObj*> registered;
    for (size_t i = 0; i < early; ++i) {
        mgr.AddObject(order[i]);
        registered.insert(order[i]);
    }

    auto overlap = [](const PhysObj* a, const PhysObj* b, bool strict) {
        if (strict) return a->x1 < b->x2 && a->x2 > b->x1 && a->y1 < b->y2 && a->y2 > b->y1;
        return a->x1 <= b->x2 && a->x2 >= b->x1 && a->y1 <= b->y2 && a->y2 >= b->y1;
    };
    for (int step = 0; step < 500; ++step) {
        for (const auto& o : objects) {
            if (o->shapeKind == PhysObj::kShapeBall || random.Next() % 8 == 0) {
                // On whole pixels now and then, so that edges meet exactly too.
                float dx = uniform(-8, 8), dy = uniform(-8, 8);
                if (random.Next() % 4 == 0) dx = float(int(dx)), dy = float(int(dy));
                o->MoveBy(dx, dy);
                if (o->x1 < -50 || o->x2 > 450) o->MoveBy(o->x1 < -50 ? 100.0f : -100.0f, 0);
                if (o->y1 < -50 || o->y2 > 450) o->MoveBy(0, o->y1 < -50 ? 100.0f : -100.0f);
            }
        }
        if (step % 10 == 0 && registered.size() < order.size()) {
            // A jump past many neighbours first, as an object set straight to a place on its path.
            PhysObj* jumper = order[size_t(random.Next()) % registered.size()];
            jumper->MoveBy(jumper->x1 < 200 ? 150.0f : -150.0f, jumper->y1 < 200 ? 120.0f : -120.0f);
            mgr.AddObject(order[registered.size()]);
            registered.insert(order[registered.size()]);
        }
        mgr.SortLists();
        const std::vector<CollisionMgr::Pair> pairs = mgr.Pairs();
        std::set<std::pair<int32_t, int32_t>> found;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto& [first, second] = pairs[i];
            ASSERT_EQ(first->shapeKind, PhysObj::kShapeBall);
            if (second->shapeKind == PhysObj::kShapeBall) {
                ASSERT_LT(first->objectNumber, second->objectNumber);
            }
            if (i > 0) {
                const auto& [pf, ps] = pairs[i - 1];
                const bool ordered =
                    pf->objectNumber < first->objectNumber ||
                    (pf->objectNumber == first->objectNumber &&
                     (ps->shapeKind < second->shapeKind ||
                      (ps->shapeKind == second->shapeKind && ps->objectNumber < second->objectNumber)));
                ASSERT_TRUE(ordered) << "step " << step;
            }
            found.insert({first->objectNumber, second->objectNumber});
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            for (size_t j = 0; j < objects.size(); ++j) {
                PhysObj* a = objects[i].Get();
                PhysObj* b = objects[j].Get();
                if (i == j || !CollisionMgr::Eligible(a, b) || !registered.count(a) || !registered.count(b)) continue;
                const CollisionMgr::Pair p = CollisionMgr::Ordered(a, b);
                if (p.first != a) continue;
                const bool listed = found.count({a->objectNumber, b->objectNumber}) != 0;
                // Boxes that only touch may be listed or not on any one step.
                if (overlap(a, b, true)) {
                    ASSERT_TRUE(listed)
                        << "step " << step << ": " << a->objectNumber << "-" << b->objectNumber;
                } else if (!overlap(a, b, false)) {
                    ASSERT_FALSE(listed)
                        << "step " << step << ": " << a->objectNumber << "-" << b->objectNumber;
                }
            }
        }
    }
}

TEST_F(CollisionMgrTest, ContactsReachTheQueueBallFirst) {
    CollisionMgr mgr;
    GetPlayFieldState().gravity = 0;
    CountedRef<Ball> ball = MovingBall(100, 80, 0, 5);
    CountedRef<Ball> peg = Peg(100, 100, 10);
    CountedRef<Hole> hole(new Hole());
    hole->MoveTo(100, 80);
    std::vector<CountedRef<PhysObj>> objects = {peg, hole, ball};
    for (const auto& o : objects) mgr.AddObject(o.Get());
    BoardStep(mgr, objects);
    ASSERT_EQ(mgr.Contacts().size(), 2u);
    // Holes come first in a ball's pairs.
    EXPECT_EQ(mgr.Contacts()[0].first.Get(), ball.Get());
    EXPECT_EQ(mgr.Contacts()[0].second.Get(), hole.Get());
    EXPECT_EQ(mgr.Contacts()[1].second.Get(), peg.Get());
    EXPECT_EQ(hole->flashCountdown, 100);
    EXPECT_LT(ball->vy, 0);
    EXPECT_EQ(GetPlayFieldState().collisionCallback, nullptr);
    // Without the queue nothing is reported and holes do not flash.
    hole->flashCountdown = 0;
    ball->PlaceAt(100, 80);
    ball->SetVelocity(0, 5);
    mgr.Update(false);
    EXPECT_EQ(hole->flashCountdown, 0);
}

TEST_F(CollisionMgrTest, LoneBallMovesOnlyByVelocity) {
    CollisionMgr mgr;
    CountedRef<Ball> ball = MovingBall(100, 100, 1, 0);
    CountedRef<Ball> farPeg = Peg(400, 400, 10);
    std::vector<CountedRef<PhysObj>> objects = {farPeg, ball};
    for (const auto& o : objects) mgr.AddObject(o.Get());
    ball->Update();
    mgr.Update(true);
    EXPECT_FALSE(ball->movedThisStep);
    EXPECT_EQ(ball->x, 100);
    ball->ApplyVelocity();
    EXPECT_EQ(ball->x, 101);
    EXPECT_EQ(ball->y, 100.05f);
}

namespace {

CollisionMgr* gMgr = nullptr;
std::vector<CountedRef<PhysObj>>* gOwned = nullptr;
std::vector<std::pair<int32_t, int32_t>> gSeen;

// Removes and releases whatever the ball touched, then the ball.
void RemoveOnContact(PhysObj* ball, PhysObj* other) {
    gSeen.emplace_back(ball->objectNumber, other->objectNumber);
    for (PhysObj* gone : {other, ball}) {
        gMgr->RemoveObject(gone);
        for (auto& ref : *gOwned)
            if (ref.Get() == gone) ref.Reset();
    }
}

}  // namespace

TEST_F(CollisionMgrTest, RemovalFromInsideTheCallback) {
    CollisionMgr mgr;
    GetPlayFieldState().gravity = 0;
    // Ball 1 falls onto two pegs at once; ball 4 further away falls onto its own peg.
    std::vector<CountedRef<PhysObj>> owned = {MovingBall(100, 84, 0, 5), Peg(95, 100, 10), Peg(105, 100, 10),
                                              MovingBall(300, 84, 0, 5), Peg(300, 100, 10)};
    for (const auto& o : owned) mgr.AddObject(o.Get());
    Ball* second = static_cast<Ball*>(owned[3].Get());
    CountedRef<Ball> keepSecond(second);
    for (const auto& o : owned) o->Update();
    gMgr = &mgr;
    gOwned = &owned;
    gSeen.clear();
    GetPlayFieldState().collisionCallback = &RemoveOnContact;
    mgr.Update(false);
    gMgr = nullptr;
    gOwned = nullptr;
    // The first ball's contact removed it and the peg; the second ball was still handled.
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[1].first, second->objectNumber);
    EXPECT_TRUE(second->movedThisStep);
    EXPECT_TRUE(mgr.Pairs().empty());
}

TEST_F(CollisionMgrTest, SingleBallStep) {
    CollisionMgr mgr;
    GetPlayFieldState().gravity = 0;
    CountedRef<Ball> other = MovingBall(100, 100, 0, 0);
    CountedRef<Hole> unlinked(new Hole());
    unlinked->MoveTo(100, 100);
    CountedRef<Ball> peg = Peg(100, 130, 10);
    peg->SetHasPegInfo(true);
    std::vector<CountedRef<PhysObj>> objects = {other, unlinked, peg};
    for (const auto& o : objects) mgr.AddObject(o.Get());

    // Not registered: the prediction of a shot.
    CountedRef<Ball> ball = MovingBall(100, 100, 0, 3);
    ball->Update();
    EXPECT_FALSE(mgr.StepBall(*ball, nullptr));
    EXPECT_EQ(ball->y, 103);  // the other ball and the unlinked hole are ignored
    for (int i = 0; i < 10; ++i) {
        ball->Update();
        mgr.StepBall(*ball, nullptr);
    }
    EXPECT_LT(ball->vy, 0);  // bounced off the peg

    mgr.passThroughPreview = true;
    CountedRef<Ball> preview = MovingBall(100, 100, 0, 3);
    mgr.GatherNear(*preview);
    for (PhysObj* near : mgr.NearList()) EXPECT_NE(near, peg.Get());
    mgr.passThroughPreview = false;

    CountedRef<Ball> target = Peg(500, 40, 10);
    CountedRef<Hole> linked(new Hole());
    linked->MoveTo(300, 300);
    linked->linked = target.Get();
    mgr.AddObject(linked.Get());
    CountedRef<Ball> teleported = MovingBall(300, 295, 0, 1);
    teleported->Update();
    Vector2 hit(-1, -1);
    EXPECT_FALSE(mgr.StepBall(*teleported, &hit));  // nothing on the hole or the target moves
    EXPECT_TRUE(mgr.teleported);
    EXPECT_EQ(hit.x, -1);
    EXPECT_EQ(teleported->x, 500);
    EXPECT_EQ(teleported->y, 40 + teleported->vy);

    // A removed object leaves the near list too.
    mgr.GatherNear(*teleported);
    mgr.RemoveObject(target.Get());
    for (PhysObj* near : mgr.NearList()) EXPECT_NE(near, target.Get());
}

// The single-ball step keeps nothing of a removed object: a peg that a prediction hit, removed and
// released, is not met by the next prediction through the same place, which reuses the near list
// (the sanitizer build would see a freed peg read).
TEST_F(CollisionMgrTest, APredictionMeetsNothingThatWasRemoved) {
    CollisionMgr mgr;
    GetPlayFieldState().gravity = 0;
    CountedRef<Ball> peg = Peg(100, 130, 10);
    peg->SetHasPegInfo(true);
    mgr.AddObject(peg.Get());
    auto predict = [&mgr] {
        CountedRef<Ball> ghost = MovingBall(100, 100, 0, 3);
        for (int i = 0; i < 10; ++i) {
            ghost->Update();
            mgr.StepBall(*ghost, nullptr);
        }
        return ghost->y;
    };
    EXPECT_LT(predict(), 115);  // thrown back up off the peg
    EXPECT_FALSE(mgr.StepMetMoving());
    mgr.RemoveObject(peg.Get());
    peg.Reset();
    EXPECT_EQ(predict(), 130);
}

namespace {

// A field of pegs between walls with a bucket-less floor gap; one ball fired from the top.
struct Shot {
    CollisionMgr mgr;
    std::vector<CountedRef<PhysObj>> objects;
    CountedRef<Ball> ball;
    std::vector<int32_t> contacts;

    Shot() {
        GetPlayFieldState().Reset();
        objects.emplace_back(new Line(0, 0, 0, 600));
        objects.emplace_back(new Line(600, 0, 600, 600));
        CountedRef<Poly> ramp(new Poly());
        for (Vector2 p : {Vector2(100, 500), Vector2(250, 540), Vector2(100, 540), Vector2(100, 500)})
            ramp->AddPoint(p.x, p.y);
        ramp->NormaliseWinding();
        ramp->RebuildEdges();
        objects.emplace_back(ramp);
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 12; ++col)
                objects.emplace_back(
                    Peg(30.0f + float(col) * 48 + float(row % 2) * 24, 100.0f + float(row) * 38, 10));
        ball = MovingBall(301, 20, 2.5f, 1);
        objects.emplace_back(ball);
        for (const auto& o : objects) mgr.AddObject(o.Get());
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            BoardStep(mgr, objects);
            for (const auto& [b, o] : mgr.Contacts()) contacts.push_back(o->objectNumber);
        }
    }
    // The bytes of the ball's state and of every contact.
    uint64_t Hash() const {
        std::vector<unsigned char> bytes;
        auto add = [&bytes](const void* p, size_t n) {
            bytes.insert(bytes.end(), static_cast<const unsigned char*>(p),
                         static_cast<const unsigned char*>(p) + n);
        };
        const Ball& b = *ball;
        for (float f : {b.x, b.y, b.vx, b.vy, b.prevX, b.prevY, b.impact, b.lastNormalX, b.lastNormalY})
            add(&f, 4);
        for (int32_t i : {b.stuckTicks, b.ticksSinceRoll}) add(&i, 4);
        add(contacts.data(), contacts.size() * 4);
        uint64_t h = 14695981039346656037ull;
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
        return h;
    }
};

}  // namespace

TEST_F(CollisionMgrTest, SameShotSameBytes) {
    Shot first;
    first.Run(700);
    Shot second;
    second.Run(700);
    EXPECT_GT(first.contacts.size(), 10u);
    EXPECT_EQ(first.contacts, second.contacts);
    EXPECT_EQ(std::memcmp(&first.ball->x, &second.ball->x, sizeof(float)), 0);
    EXPECT_EQ(first.Hash(), second.Hash());
    // The same bytes in every build type (Release, sanitizer, fuzz, either compiler).
    EXPECT_EQ(first.Hash(), 0x866d7c447cf73666ull)
        << std::hex << first.Hash() << " after " << first.contacts.size() << " contacts, ball at "
        << first.ball->x << "," << first.ball->y;
}
