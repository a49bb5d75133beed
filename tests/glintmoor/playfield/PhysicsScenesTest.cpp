// Small scenes stepped the way the board steps the play field (every object's update, the
// collision step, the velocity move), each holding one thing a ball must never do: pass through
// what lies behind a bounce, gain speed while wedged, or sink into a polygon it starts inside.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "BallFixtures.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"

using namespace Tovi;
using ZuboTest::MovingBall;
using ZuboTest::Peg;

namespace {

// A rectangle whose top-left pixel is (x, y), for the scene to hold.
Poly* Block(float x, float y, float w, float h) {
    return Poly::PolyFromRect(x, y, w, h);
}

class Scene {
public:
    Scene() { GetPlayFieldState().Reset(); }
    ~Scene() { GetPlayFieldState().Reset(); }
    void Add(PhysObj* object) {
        objects.emplace_back(object);
        mgr.AddObject(object);
    }
    // One board step; the objects the ball touched in it.
    std::set<PhysObj*> Step() {
        for (const auto& object : objects) object->Update();
        mgr.Update(true);
        for (const auto& object : objects) {
            if (object->shapeKind != PhysObj::kShapeBall) continue;
            Ball& ball = static_cast<Ball&>(*object);
            if (!ball.movedThisStep) ball.ApplyVelocity();
        }
        std::set<PhysObj*> touched;
        for (const auto& [ball, other] : mgr.Contacts()) touched.insert(other.Get());
        return touched;
    }

    CollisionMgr mgr;
    std::vector<CountedRef<PhysObj>> objects;
};

// A ball flying left at the speed cap meets a peg or bumper at once and is thrown back to the
// right, further than the path it came along; behind it stands a wall line or a 12 px block.
TEST(PhysicsScenes, NothingBehindABounceIsPassedThrough) {
    struct Case {
        const char* name;
        float bouncy;       // of the round thing the ball bounces off (0: a peg's default)
        float barrierLeft;  // where the wall line or the block's left side stands
        bool line;
    } cases[] = {
        {"a peg, then a wall line", 0, 108, true},
        {"a bumper, then a 12 px block", 1.15f, 107, false},
        {"a bumper throwing the ball past the reach of its speed, then a block", 2.0f, 125, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        GetPlayFieldState().gravity = 0;
        CountedRef<Ball> ball = MovingBall(100, 100, -15, 0);
        CountedRef<Ball> bumper = Peg(100 - 16.5f, 100, 10);
        bumper->bouncy = c.bouncy;
        PhysObj* barrier = c.line ? static_cast<PhysObj*>(new Line(c.barrierLeft, 40, c.barrierLeft, 160))
                                  : Block(c.barrierLeft, 60, 12, 80);
        scene.Add(bumper.Get());
        scene.Add(barrier);
        scene.Add(ball.Get());
        bool barrierTouched = false;
        for (int i = 0; i < 4; ++i) {
            barrierTouched |= scene.Step().count(barrier) != 0;
            EXPECT_LT(ball->x, c.barrierLeft - ball->radius + 0.5f) << "update " << i;
        }
        EXPECT_TRUE(barrierTouched);
    }
}

// Necks a little narrower than the ball: between two pegs, and between a peg and the corner of a
// block. The ball dropped into one sinks in and stays wedged; gravity must not pile up in it as
// speed while it does not move. In the neck between two wide pegs the ball meets one and the
// other over and over within an update: the move stops after 20 contacts and the ball goes on no
// faster than it moved (without that, it sits there at about 1.6 pixels an update).
TEST(PhysicsScenes, AWedgedBallGainsNoSpeed) {
    struct Case {
        const char* name;
        bool block;
        float tilt;    // radians the neck turns down to the right
        float radius;  // of the pegs
        float neck;    // its width where the ball of 12 would pass
    } cases[] = {
        {"two pegs side by side", false, 0, 10, 11.9f},
        {"two pegs on a slope", false, 0.24f, 10, 11.9f},
        {"two wide pegs, a neck just narrower than the ball", false, 0, 15, 11.97f},
        {"a peg and a block's corner", true, 0, 10, 11.9f},
        {"a peg and a block's corner below it", true, 0.28f, 10, 11.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        CountedRef<Ball> peg = Peg(100, 200, c.radius);
        scene.Add(peg.Get());
        const Vector2 along(std::cos(c.tilt), std::sin(c.tilt));
        const Vector2 far = Vector2(100, 200) + along * (c.radius + c.neck + (c.block ? 0 : c.radius));
        CountedRef<PhysObj> other;
        if (c.block) {
            auto* block = new Poly();
            for (auto [px, py] : {std::pair{far.x, far.y}, {far.x + 30, far.y - 30}, {far.x + 30, far.y + 30}})
                block->AddPoint(px, py);
            block->ClosePath();
            block->NormaliseWinding();
            block->CentreOnPoints();
            other = block;
        } else {
            other = Peg(far.x, far.y, c.radius).Get();
        }
        scene.Add(other.Get());
        const Vector2 neck = Vector2(100, 200) + along * (c.radius + c.neck / 2);
        CountedRef<Ball> ball = MovingBall(neck.x, 150, 0, 0);
        scene.Add(ball.Get());
        float fastest = 0;
        Vector2 restedAt;
        for (int i = 0; i < 600; ++i) {
            scene.Step();
            if (i == 200) restedAt = Vector2(ball->x, ball->y);
            if (i > 200) fastest = std::max(fastest, std::sqrt(ball->vx * ball->vx + ball->vy * ball->vy));
        }
        // Wedged: it has not moved since it came to rest...
        EXPECT_LT((Vector2(ball->x, ball->y) - restedAt).Length(), 1.0f);
        EXPECT_LT(ball->y, far.y);
        // ...and its velocity says so.
        EXPECT_LT(fastest, 0.2f);
    }
}

}  // namespace
