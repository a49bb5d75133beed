/*
 * Checks how a gun turns, loads and fires a ball, predicts the ball's flight and draws that
 * prediction as a guide. The tests set up a Gun by hand, drive it with calls such as SetAimAngle,
 * LoadBall, Update and Fire, then read its public fields. The drawing tests send the guide to a
 * recording screen and reduce the recorded blits to a string with one letter per image. Phase and
 * step count come from a fake host, so a test can hold the game at a chosen moment. The play-field
 * state is global, so the fixture resets it before each test.
 */
#include "glintmoor/playfield/Gun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "DrawRecorder.h"
#include "PlayFieldFakes.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/Graphics.h"

using namespace Tovi;

namespace {

// 3 * pi / 2. Screen y grows downwards, so an angle's direction is (cos, -sin), which is (0, 1)
// here: straight down.
constexpr float kDown = 4.712389f;

class GunTest : public ::testing::Test {
protected:
    // Without the reset, an open editor or slow motion left by one test would alter what Update
    // does in the next.
    void SetUp() override { GetPlayFieldState().Reset(); }
};

// Rules standing still in one phase.
class FakeRules : public GunHost {
public:
    Phase GunPhase() const override { return phase; }
    int32_t PhaseSteps() const override { return steps; }
    int32_t GuideIntro() const override { return intro; }

    Phase phase = Phase::Other;
    // Does not advance while the gun updates, so a test picks a moment by setting it once, such as
    // 150 or 151 steps into a shot.
    int32_t steps = 0;
    int32_t intro = 0;
};

// The point's distance from the pivot along the aim, and across it.
std::pair<float, float> AlongAndAcross(const Gun& gun, float x, float y) {
    // Along is the dot product with the unit aim vector, across the cross product, so neither
    // depends on where the gun stands. Aimed down, the vector is (0, 1) and an offset of (1, 92)
    // gives 92 along and 1 across.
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
        // With true the aim jumps to the angle at once; with false the gun turns towards it in
        // later updates.
        gun.SetAimAngle(aim, true);
        auto [muzzleAlong, muzzleAcross] = AlongAndAcross(gun, gun.muzzleX, gun.muzzleY);
        EXPECT_NEAR(muzzleAlong, 92, 1e-3);
        EXPECT_NEAR(std::fabs(muzzleAcross), 1, 1e-3);
        // Must stop the test on failure, since edges[0] is read next.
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
        // Updates needed to arrive, which fit a turn of about 0.2 radians each. The first pair is
        // only 0.2 apart across straight up, so the gun goes the long way: 6.083 / 0.2 rounds up
        // to 31. The second crosses angle 0, 0.183 in all, in one update. The third takes 0.2, 0.2
        // and 0.1.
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
        // Asking for the angle the gun already has reports no change.
        EXPECT_FALSE(gun.SetAimAngle(c.from, false));
        EXPECT_TRUE(gun.SetAimAngle(c.to, false));
        int updates = 0;
        bool passedDown = false;
        // The exact comparison needs the last step to land on the target instead of overshooting
        // it. The cap of 100 ends the loop if it never does.
        while (gun.aim != c.to && updates < 100) {
            gun.Update();
            ++updates;
            // An aim that has run past a full turn is brought back below 2 * pi before it is
            // compared.
            const float a = std::fmod(gun.aim, 6.2831855f);
            EXPECT_FALSE(gun.aim != c.to && std::fabs(a - 1.5707964f) < 0.05f)
                << "straight up at " << updates;
            // The window of 0.11 is a little over half a step of 0.2, so a gun turning through
            // straight down cannot jump over it unnoticed.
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
        // Lets the aim settle at straight down, so that it counts as rested before the turn
        // begins.
        for (int i = 0; i < 40; ++i) gun.Update();
        gun.SetAimAngle(kDown + 0.4f, false);
        // Turning by 0.4 takes about two updates, so in both cases the gun already points at the
        // new angle when it fires.
        for (int i = 0; i < after; ++i) gun.Update();
        CountedRef<Ball> ball(TOVI_NEW Ball(0));
        gun.LoadBall(ball.Get());
        CountedRef<Ball> fired = gun.Fire(true);
        ASSERT_EQ(fired.Get(), ball.Get());
        EXPECT_FALSE(gun.HasLoadedBall());
        EXPECT_FALSE(fired->isStatic);
        // Five updates after the turn the shot still takes the old rested aim; after twelve it
        // takes the new one.
        const float shot = after < 10 ? kDown : kDown + 0.4f;
        EXPECT_FLOAT_EQ(gun.shotAim, shot);
        EXPECT_NEAR(fired->vx, 4 * std::cos(shot), 1e-5);
        EXPECT_NEAR(fired->vy, -4 * std::sin(shot), 1e-5);
        // A shot along the old aim does not turn the gun back.
        EXPECT_FLOAT_EQ(gun.aim, kDown + 0.4f);
    }
    Gun empty;
    // Without a loaded ball Fire returns an empty reference.
    EXPECT_FALSE(empty.Fire(false));
}

TEST_F(GunTest, GuideFollowsTheGhostToTheFirstHit) {
    CollisionMgr mgr;
    CountedRef<Line> floor(TOVI_NEW Line(0, 200, 640, 200));
    mgr.AddObject(floor.Get());
    CountedRef<Ball> peg(TOVI_NEW Ball(1));
    // One pixel to the side of the aim line at x = 320, so a falling ball meets the peg well
    // before the floor.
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
        // The path's last entry is the step of the hit: a hit at tick 14 leaves 15 entries.
        // Without the long guide nothing is simulated after it.
        ASSERT_EQ(int(gun.guidePath.size()), gun.firstHitTick + 1);
        // Up to the hit the path is the ball's free flight from the muzzle.
        Ball free(0);
        free.MoveTo(gun.muzzleX, gun.muzzleY);
        free.SetVelocity(std::cos(gun.aim) * 4, -4 * std::sin(gun.aim));
        for (int i = 0; i < gun.firstHitTick; ++i) {
            // Entry i is the position after i + 1 steps, so the ball moves before each comparison.
            // The entry of the hit itself is left out, because the collision may have changed it.
            free.Update();
            free.ApplyVelocity();
            EXPECT_NEAR(gun.guidePath[size_t(i)].first, free.x, 1e-3);
            EXPECT_NEAR(gun.guidePath[size_t(i)].second, free.y, 1e-3);
        }
        // A pass-through ball goes through the peg to the floor.
        if (passThrough) {
            // The hit height tells which object was met: near the floor at 200, or above the peg's
            // centre at 150.
            EXPECT_GT(gun.firstHitY, 180);
        } else {
            EXPECT_LT(gun.firstHitY, 150);
        }
        EXPECT_TRUE(gun.guideClear);
        // The flag lives in the manager that real balls use too, so the simulation has to clear it
        // when it ends.
        EXPECT_FALSE(mgr.passThroughPreview);
    }
    Gun alone;
    // With no collision manager there is nothing to simulate against, and the path stays empty.
    alone.SimulateGuide();
    EXPECT_TRUE(alone.guidePath.empty());
    EXPECT_TRUE(alone.IsHitBeyondGuide());
    alone.SetLongGuide(true);
    EXPECT_FALSE(alone.IsHitBeyondGuide());
}

// The guide stops soon after a first hit on something that moves; what only moves nearby, within
// the prediction's reach but not touched in the step of the hit, does not shorten it.
TEST_F(GunTest, GuideStopsShortOnlyForAMovingObjectOfTheHit) {
    struct Case {
        const char* name;
        float pegX, pegY;  // the moving peg
        bool hitMoving;
    } cases[] = {
        {"a moving peg beside the hit", 380, 185, false},
        {"the moving peg hit", 320, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollisionMgr mgr;
        CountedRef<Line> floor(TOVI_NEW Line(0, 200, 640, 200));
        mgr.AddObject(floor.Get());
        CountedRef<Ball> peg(TOVI_NEW Ball(1));
        peg->MoveTo(c.pegX, c.pegY);
        peg->SetHasPegInfo(true);
        peg->EnsureMover();
        peg->mover->type = 2;
        peg->mover->radius = 1;
        peg->SetMoverTick(0);
        mgr.AddObject(peg.Get());
        Gun gun;
        gun.collisionMgr = &mgr;
        gun.MoveTo(320, 0);
        gun.SetAimAngle(kDown, true);
        // Needed for the path to go on past the hit; otherwise it would end there in both cases
        // and the lengths would not differ.
        gun.SetLongGuide(true);
        gun.SimulateGuide();
        ASSERT_GE(gun.firstHitTick, 0);
        EXPECT_EQ(gun.guideHitMoving, c.hitMoving);
        // Counts the entry of the hit as well, so 5 means four more steps after it.
        const int after = int(gun.guidePath.size()) - gun.firstHitTick;
        if (c.hitMoving) {
            EXPECT_LE(after, 5);
        } else {
            EXPECT_GT(after, 5);
        }
    }
}

TEST_F(GunTest, UpdateFollowsTheRules) {
    CollisionMgr mgr;
    using Phase = GunHost::Phase;
    // The flags give the state expected after 31 updates: whether a path was simulated, whether
    // the shot speed survived, and whether the rest tick kept up with the gun's tick. A simulation
    // needs the aiming phase and a closed editor. The shot speed lasts through step 150 of a ball
    // in play and is cleared at 151.
    struct Case {
        const char* name;
        bool hasHost;
        Phase phase;
        int32_t steps;
        bool editorOpen, slowMotion;
        bool simulates, keepsShot, rests;
    } cases[] = {
        {"no rules", false, Phase::Other, 0, false, false, false, false, true},
        {"aiming", true, Phase::Aiming, 3, false, false, true, false, true},
        {"aiming in the editor", true, Phase::Aiming, 3, true, false, false, false, true},
        {"searching", true, Phase::SearchingShot, 3, false, false, false, false, true},
        {"ball in play", true, Phase::BallInPlay, 150, false, false, false, true, true},
        {"ball in play too long", true, Phase::BallInPlay, 151, false, false, false, false, true},
        {"slow motion", true, Phase::BallInPlay, 0, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so an editor or slow motion from the previous case
        // must be undone here.
        GetPlayFieldState().Reset();
        if (c.editorOpen) GetPlayFieldState().OpenEditor();
        GetPlayFieldState().slowMotion = c.slowMotion;
        FakeRules rules;
        rules.phase = c.phase;
        rules.steps = c.steps;
        Gun gun;
        gun.collisionMgr = &mgr;
        if (c.hasHost) gun.SetHost(&rules);
        gun.SetAimAngle(kDown, true);
        // Set directly, as if a shot had been fired, so that a cleared speed shows.
        gun.shotSpeed = 4;
        for (int i = 0; i < 31; ++i) gun.Update();
        EXPECT_EQ(!gun.guidePath.empty(), c.simulates);
        EXPECT_EQ(gun.shotSpeed != 0, c.keepsShot);
        EXPECT_EQ(gun.restTick == gun.tick, c.rests);
    }
}

namespace {

// The guide images in the resources, and a recording screen to draw the guide on.
class GuideDrawTest : public GunTest {
protected:
    void SetUp() override {
        GunTest::SetUp();
        for (const char* name : {"IMAGE_GUIDEHIT", "IMAGE_GUIDEARROW", "IMAGE_GUIDERECT", "IMAGE_GUIDEPOINT"})
            services.resources[name] = ZuboTest::RowsImage(4, 4, {0xFFFFFFFFu});
        gun.SetHost(&rules);
        gun.MoveTo(320, 0);
        gun.SetAimAngle(kDown, true);
    }
    Image* Resource(const char* name) { return services.resources[name].get(); }
    // The images drawn, by kind: 'h' hit, 'a' arrow, 'r' rect, 'p' point, 'f' filled pixel.
    std::string Kinds() const {
        std::string kinds;
        for (const auto& blit : screen.blits) {
            char kind = 'f';
            // The names share the prefix "IMAGE_GUIDE" of 11 characters, so name[11] is the first
            // letter of the kind: 'H' in IMAGE_GUIDEHIT becomes 'h'. A blit whose image is not in
            // the resources stays 'f'.
            for (auto& [name, image] : services.resources)
                if (blit.image == image.get()) kind = char(std::tolower(name[11]));
            kinds += kind;
        }
        return kinds;
    }
    // A path of n points straight down from (x, 10).
    void StraightPath(float x, int n) {
        gun.guidePath.clear();
        for (int i = 0; i < n; ++i) gun.guidePath.emplace_back(x, 10 + float(i));
    }

    ZuboTest::FakeServices services;
    ZuboTest::DrawRecorder screen;
    // Members are built in the order they are declared, so the screen has to come before the
    // Graphics that points to it.
    Graphics g{&screen};
    // Declared before the gun, which holds a pointer to it, so the rules are destroyed after the
    // gun.
    FakeRules rules;
    Gun gun;
};

// Drops the alpha byte, so the colour checks do not depend on how far a dot has faded.
uint32_t Rgb(const Color& c) {
    return c.ToARGB() & 0xFFFFFFu;
}

}  // namespace

TEST_F(GuideDrawTest, PathDotsEndAtTheHit) {
    // Far from the flight at x = 320, so the check below shows that the hit image is placed at the
    // stored hit and not at a computed position.
    gun.firstHitX = 100;
    gun.firstHitY = 200;
    gun.DrawGuidePath(g, 320, 50, kDown, 4, 12, 40, 2, true);
    // Dots at steps 6 and 10, the hit image at step 14.
    ASSERT_EQ(Kinds(), "rrh");
    const float gravity = GetPlayFieldState().gravity;
    // Free flight after n steps falls n * speed + n * n / 2 * gravity: 24 + 18 * gravity at step
    // 6, 40 + 50 * gravity at step 10.
    EXPECT_NEAR(screen.blits[0].y, 50 + 6 * 4 + 18 * gravity, 1e-3);
    EXPECT_NEAR(screen.blits[1].y, 50 + 10 * 4 + 50 * gravity, 1e-3);
    EXPECT_NEAR(screen.blits[0].x, 320, 1e-3);
    // Straight down on the screen is a turn of -pi/2.
    EXPECT_NEAR(screen.blits[1].angle, -1.5707963, 1e-3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Rgb(screen.blits[size_t(i)].color), 0x009090u);
        EXPECT_EQ(screen.blits[size_t(i)].mode, DRAW_ADDITIVE);
    }
    EXPECT_EQ(Rgb(screen.blits[2].color), 0xFFFF00u);
    EXPECT_FLOAT_EQ(screen.blits[2].x, 100);
    EXPECT_FLOAT_EQ(screen.blits[2].y, 200);
    // Drawing has to put back the mode and tint it changed, or later drawing would inherit them.
    EXPECT_EQ(g.GetDrawMode(), DRAW_NORMAL);
    EXPECT_FALSE(g.GetTintImages());
}

TEST_F(GuideDrawTest, PathTakesSimulatedPointsAndEndsWithAnArrow) {
    // The path lies at x = 7 and the free flight at x = 320, so a dot's x tells which of the two
    // it came from.
    StraightPath(7, 18);
    gun.passThroughShot = true;
    gun.DrawGuidePath(g, 320, 50, kDown, 4, -1, 20, 9, true);
    // Steps 10, 14 and 18 from the path (entries 7, 11 and 15), step 22 from the free flight.
    ASSERT_EQ(Kinds(), "rrra");
    EXPECT_FLOAT_EQ(screen.blits[0].x, 7);
    EXPECT_FLOAT_EQ(screen.blits[0].y, 17);
    EXPECT_FLOAT_EQ(screen.blits[2].y, 25);
    EXPECT_NEAR(screen.blits[3].x, 320, 1e-3);
    // A pass-through shot changes the guide's colour from 0x009090.
    EXPECT_EQ(Rgb(screen.blits[3].color), 0x903010u);
    // Nothing for a guide of two steps or fewer.
    screen.blits.clear();
    gun.DrawGuidePath(g, 320, 50, kDown, 4, -1, 2, 1, true);
    EXPECT_EQ(Kinds(), "");
}

TEST_F(GuideDrawTest, IntroGrowsTheGuide) {
    // Dots come every 4 steps from step 6, and the end mark takes the first such step at or past
    // the length. For 40 steps that is nine dots, 6 to 38, and an arrow at 42; for 20 steps it is
    // five dots, 6 to 22.
    struct Case {
        int32_t intro;
        bool showGuide;
        const char* kinds;
    } cases[] = {
        {0, true, "rrrrrrrrra"},                  // the whole guide of 40 steps
        {0, false, ""},           {5, true, ""},  // the intro's first updates show nothing
        {15, true, "rrrrr"},                      // 20 steps, no arrow
        {29, true, "rrrrrrrrra"},                 // grown to the whole guide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intro);
        rules.intro = c.intro;
        screen.blits.clear();
        gun.DrawGuide(g, c.showGuide);
        EXPECT_EQ(Kinds(), c.kinds);
    }
    // Without rules the guide is drawn as without an intro.
    gun.SetHost(nullptr);
    screen.blits.clear();
    gun.DrawGuide(g, true);
    EXPECT_EQ(Kinds(), "rrrrrrrrra");
}

TEST_F(GuideDrawTest, LongGuideDrawsThePathBeyondTheGuide) {
    using Phase = GunHost::Phase;
    struct Case {
        const char* name;
        Phase phase;
        int32_t steps, intro;
        bool extended;
        int32_t firstHit;
        // Without a hit, drawing starts at entry 81, where the ordinary guide has ended; a hit
        // inside the guide moves the start to the hit. With a ball in play the start follows the
        // step count, 95 - 10 = 85. The pair 1, 0 gives a count of zero.
        int first, last;  // entries drawn; first > last: none
        uint32_t colour;
    } cases[] = {
        {"aiming", Phase::Aiming, 0, 0, false, -1, 81, 99, 0x00FFFF},
        {"searching", Phase::SearchingShot, 0, 0, false, -1, 81, 99, 0x00FFFF},
        {"other", Phase::Other, 0, 0, false, -1, 1, 0, 0},
        {"early intro", Phase::Aiming, 0, 10, false, -1, 1, 0, 0},
        {"late intro", Phase::Aiming, 0, 29, false, -1, 81, 95, 0x00FFFF},
        {"hit in the guide", Phase::Aiming, 0, 0, false, 30, 30, 99, 0x00FFFF},
        {"hit at once", Phase::Aiming, 0, 0, false, 1, 1, 99, 0x00FFFF},
        {"ball in play", Phase::BallInPlay, 95, 0, false, -1, 85, 99, 0x00FFFF},
        {"extended", Phase::BallInPlay, 10, 0, true, -1, 81, 99, 0xFFFFFF},
        {"extended too long", Phase::BallInPlay, 11, 0, true, -1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules.phase = c.phase;
        rules.steps = c.steps;
        rules.intro = c.intro;
        gun.SetLongGuide(true);
        gun.extendedGuide = c.extended;
        gun.firstHitTick = c.firstHit;
        gun.guideClear = true;
        gun.shotSpeed = 4;
        StraightPath(50, 100);
        screen.blits.clear();
        gun.DrawLongGuide(g);
        const int n = std::max(0, c.last - c.first + 1);
        ASSERT_EQ(Kinds(), std::string(size_t(n), 'p'));
        // front() and back() below must not be called on an empty list of blits.
        if (n == 0) continue;
        // Each point's top-left one pixel up and left of its entry.
        EXPECT_FLOAT_EQ(screen.blits.front().x, 49);
        EXPECT_FLOAT_EQ(screen.blits.front().y, 10 + float(c.first) - 1);
        EXPECT_FLOAT_EQ(screen.blits.back().y, 10 + float(c.last) - 1);
        EXPECT_EQ(Rgb(screen.blits.front().color), c.colour);
        EXPECT_EQ(screen.blits.front().mode, DRAW_ADDITIVE);
    }
}

TEST_F(GuideDrawTest, ShotGuideShrinksFromTheMuzzle) {
    gun.SetLongGuide(true);
    gun.guideClear = true;
    CountedRef<Ball> ball(TOVI_NEW Ball(0));
    gun.LoadBall(ball.Get());
    // Firing sets the shot speed that the guide of a ball in play is drawn from.
    gun.Fire(false);
    ASSERT_EQ(gun.shotSpeed, 4);
    rules.phase = GunHost::Phase::BallInPlay;
    struct Case {
        int32_t steps, firstHit;
        const char* kinds;
    } cases[] = {
        {0, -1, "rrrrrrrrrrrrrrrrrrra"},  // steps 6 to 82 of the long guide's 80
        {20, -1, "rrrrrrrrrrrrrrrrra"},   // from step 14 on
        {20, 30, "rrrrr"},                // from step 14 to the hit at 30, with neither arrow nor hit image
        {106, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        rules.steps = c.steps;
        gun.firstHitTick = c.firstHit;
        screen.blits.clear();
        // False turns the aiming guide off, so what is drawn belongs to the shot already fired.
        gun.DrawGuide(g, false);
        EXPECT_EQ(Kinds(), c.kinds);
    }
}
