#include "glintmoor/playfield/Gun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"

using namespace Tovi;

namespace {

constexpr float kDown = 4.712389f;

class GunTest : public ::testing::Test {
protected:
    void SetUp() override { GetPlayFieldState().Reset(); }
};

// The point's distance from the pivot along the aim, and across it.
std::pair<float, float> AlongAndAcross(const Gun& gun, float x, float y) {
    const float dx = x - gun.pivotX, dy = y - gun.pivotY;
    const float ux = std::cos(gun.aim), uy = -std::sin(gun.aim);
    return {dx * ux + dy * uy, dx * uy - dy * ux};
}

}  // namespace

TEST_F(GunTest, ShapeFollowsTheAim) {
    for (float aim : {kDown, kDown - 1, kDown + 1}) {
        SCOPED_TRACE(aim);
        Gun gun;
        gun.MoveTo(320, 40);
        gun.SetAimAngle(aim, true);
        auto [muzzleAlong, muzzleAcross] = AlongAndAcross(gun, gun.muzzleX, gun.muzzleY);
        EXPECT_NEAR(muzzleAlong, 92, 1e-3);
        EXPECT_NEAR(std::fabs(muzzleAcross), 1, 1e-3);
        ASSERT_EQ(gun.edges.size(), 3u);
        auto [tipAlong, tipAcross] = AlongAndAcross(gun, gun.edges[0]->startX, gun.edges[0]->startY);
        EXPECT_NEAR(tipAlong, 90, 1e-3);
        EXPECT_NEAR(tipAcross, 0, 1e-3);
        for (auto& edge : gun.edges) EXPECT_TRUE(edge->oneSided);
    }
    // A loaded ball sits at the muzzle, its radius further out.
    Gun gun;
    gun.SetAimAngle(kDown, true);
    CountedRef<Ball> ball(TOVI_NEW Ball(0));
    ball->SetRadius(10);
    gun.LoadBall(ball.Get());
    EXPECT_TRUE(ball->isStatic);
    EXPECT_NEAR(AlongAndAcross(gun, ball->x, ball->y).first, 96, 1e-3);
}

TEST_F(GunTest, TurningNeverPassesStraightUp) {
    struct Case {
        float from, to;
        int updates;
    } cases[] = {
        {1.5707964f - 0.1f, 1.5707964f + 0.1f, 31},
        {0.1f, 6.2f, 1},
        {kDown, kDown + 0.5f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Gun gun;
        gun.SetAimAngle(c.from, true);
        EXPECT_FALSE(gun.SetAimAngle(c.from, false));
        EXPECT_TRUE(gun.SetAimAngle(c.to, false));
        int updates = 0;
        bool passedDown = false;
        while (gun.aim != c.to && updates < 100) {
            gun.Update();
            ++updates;
            const float a = std::fmod(gun.aim, 6.2831855f);
            EXPECT_FALSE(gun.aim != c.to && std::fabs(a - 1.5707964f) < 0.05f)
                << "straight up at " << updates;
            passedDown = passedDown || std::fabs(a - kDown) < 0.11f;
        }
        EXPECT_EQ(updates, c.updates);
        if (c.updates == 31) {
            EXPECT_TRUE(passedDown);
        }
    }
}

TEST_F(GunTest, FireUsesTheRestedAimForAWhile) {
    for (int after : {5, 12}) {
        SCOPED_TRACE(after);
        Gun gun;
        gun.SetAimAngle(kDown, true);
        for (int i = 0; i < 40; ++i) gun.Update();
        gun.SetAimAngle(kDown + 0.4f, false);
        for (int i = 0; i < after; ++i) gun.Update();
        CountedRef<Ball> ball(TOVI_NEW Ball(0));
        gun.LoadBall(ball.Get());
        CountedRef<Ball> fired = gun.Fire(true);
        ASSERT_EQ(fired.Get(), ball.Get());
        EXPECT_FALSE(gun.HasLoadedBall());
        EXPECT_FALSE(fired->isStatic);
        const float shot = after < 10 ? kDown : kDown + 0.4f;
        EXPECT_FLOAT_EQ(gun.shotAim, shot);
        EXPECT_NEAR(fired->vx, 4 * std::cos(shot), 1e-5);
        EXPECT_NEAR(fired->vy, -4 * std::sin(shot), 1e-5);
        EXPECT_FLOAT_EQ(gun.aim, kDown + 0.4f);
    }
    Gun empty;
    EXPECT_FALSE(empty.Fire(false));
}

TEST_F(GunTest, GuideFollowsTheGhostToTheFirstHit) {
    CollisionMgr mgr;
    CountedRef<Line> floor(TOVI_NEW Line(0, 200, 640, 200));
    mgr.AddObject(floor.Get());
    CountedRef<Ball> peg(TOVI_NEW Ball(1));
    peg->MoveTo(321, 150);
    peg->SetHasPegInfo(true);
    mgr.AddObject(peg.Get());

    for (bool passThrough : {false, true}) {
        SCOPED_TRACE(passThrough);
        Gun gun;
        gun.collisionMgr = &mgr;
        gun.MoveTo(320, 0);
        gun.SetAimAngle(kDown, true);
        CountedRef<Ball> loaded(TOVI_NEW Ball(0));
        gun.LoadBall(loaded.Get());
        gun.SetPassThroughShot(passThrough);
        gun.SimulateGuide();
        ASSERT_GE(gun.firstHitTick, 0);
        ASSERT_EQ(int(gun.guidePath.size()), gun.firstHitTick + 1);
        // Up to the hit the path is the ball's free flight from the muzzle.
        Ball free(0);
        free.MoveTo(gun.muzzleX, gun.muzzleY);
        free.SetVelocity(std::cos(gun.aim) * 4, -4 * std::sin(gun.aim));
        for (int i = 0; i < gun.firstHitTick; ++i) {
            free.Update();
            free.ApplyVelocity();
            EXPECT_NEAR(gun.guidePath[size_t(i)].first, free.x, 1e-3);
            EXPECT_NEAR(gun.guidePath[size_t(i)].second, free.y, 1e-3);
        }
        // A pass-through ball goes through the peg to the floor.
        if (passThrough) {
            EXPECT_GT(gun.firstHitY, 180);
        } else {
            EXPECT_LT(gun.firstHitY, 150);
        }
        EXPECT_TRUE(gun.guideClear);
        EXPECT_FALSE(mgr.passThroughPreview);
    }
    Gun alone;
    alone.SimulateGuide();
    EXPECT_TRUE(alone.guidePath.empty());
    EXPECT_TRUE(alone.IsHitBeyondGuide());
    alone.SetLongGuide(true);
    EXPECT_FALSE(alone.IsHitBeyondGuide());
}
