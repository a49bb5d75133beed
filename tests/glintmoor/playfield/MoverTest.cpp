/*
 * Checks how a Mover turns a tick into a phase, and a phase into a position and angle, and how an
 * object carried by it follows. The first tests call Compute and PhaseAt directly with hand-worked
 * values. The later ones put a Line on a path and drive it through Update, RunMoverToPhase, a
 * parent object or a draw fraction. The last one draws a path preview and checks that the mover is
 * left as it was.
 */
#include "glintmoor/playfield/Mover.h"

#include <gtest/gtest.h>

#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using namespace Tovi;

namespace {

// One row sets up a mover, the tick to compute and the expected result. The centre is (300, 300)
// throughout, so the expected x and y show the path offset directly.
struct PathCase {
    const char* name;
    int type;
    int radius, radius2, period;
    float maxAngle, pathTurn;
    int tick;
    float x, y, angle;
};

CountedRef<Mover> MakeMover(int type, int radius, int radius2, int period) {
    CountedRef<Mover> m(new Mover());
    m->type = type;
    m->radius = radius;
    m->radius2 = radius2;
    m->period = period;
    m->MoveCentreTo(300, 300);
    return m;
}

// A line starting at the origin, on a path about the origin.
CountedRef<Line> OnPath(int type, int radius, int period) {
    // The mover is set up before it is attached, and the object's own reference keeps it alive
    // after this function returns.
    CountedRef<Line> obj(new Line(0, 0, 10, 0));
    CountedRef<Mover> m(new Mover());
    m->type = type;
    m->radius = radius;
    m->period = period;
    obj->SetMover(m.Get());
    return obj;
}

}  // namespace

TEST(MoverTest, PathPositionsByType) {
    // The y axis points down, so type 3 goes from the right to the top in its first quarter: tick
    // 50 of 200 gives (300, 200). A negative type reverses the motion, and a radius2 of 0 lets the
    // first radius serve for both axes. Type 8 holds maxAngle when it is set and otherwise turns
    // once per period, which makes a quarter turn at tick 50. The wobble adds pathTurn to its
    // swing, 0.5 + 0.1, while for type 2 pathTurn rotates the offset itself.
    const PathCase cases[] = {
        {"circle start", 3, 100, 0, 200, 0, 0, 0, 400, 300, 0},
        {"circle quarter", 3, 100, 0, 200, 0, 0, 50, 300, 200, 0},
        {"circle backwards", -3, 100, 0, 200, 0, 0, 50, 300, 400, 0},
        {"vertical sine", 1, 100, 0, 200, 0, 0, 50, 300, 200, 0},
        {"horizontal cosine", 2, 100, 0, 200, 0, 0, 100, 200, 300, 0},
        {"figure eight across", 4, 100, 0, 200, 0, 0, 25, 370.7107f, 250, 0},
        {"figure eight upright", 5, 100, 0, 200, 0, 0, 25, 400, 229.2893f, 0},
        {"pendulum start", 6, 100, 0, 200, 0, 0, 0, 400, 300, 0},
        {"pendulum far end", 6, 100, 0, 200, 0, 0, 100, 200, 300, 0},
        {"turned pendulum", 7, 100, 0, 200, 0, 0, 100, 300, 400, 0},
        {"spin fixed", 8, 0, 0, 200, 0.5f, 0, 37, 300, 300, 0.5f},
        {"spin fixed backwards", -8, 0, 0, 200, 0.5f, 0, 37, 300, 300, -0.5f},
        {"spin free", 8, 0, 0, 200, 0, 0, 50, 300, 300, 1.5707964f},
        {"wobble", 9, 0, 0, 200, 0.5f, 0.1f, 50, 300, 300, 0.6f},
        {"sawtooth up start", 11, 0, 50, 100, 0, 0, 0, 300, 300, 0},
        {"sawtooth up half", 11, 0, 50, 100, 0, 0, 50, 300, 275, 0},
        {"sawtooth up end", 11, 0, 50, 100, 0, 0, 99, 300, 250.5f, 0},
        {"sawtooth across", 12, 100, 0, 100, 0, 0, 25, 325, 300, 0},
        {"turned along ellipse", 13, 100, 50, 200, 0, 0, 0, 400, 300, 1.5707964f},
        {"turned along circle", 13, 100, 0, 200, 0, 0, 50, 300, 200, 1.5707964f},
        {"path turn", 2, 100, 0, 200, 0, 1.5707964f, 0, 300, 200, 0},
    };
    for (const PathCase& c : cases) {
        CountedRef<Mover> m = MakeMover(c.type, c.radius, c.radius2, c.period);
        m->maxAngle = c.maxAngle;
        m->pathTurn = c.pathTurn;
        m->Compute(c.tick, 0);
        EXPECT_NEAR(m->x, c.x, 1e-3) << c.name;
        EXPECT_NEAR(m->y, c.y, 1e-3) << c.name;
        EXPECT_NEAR(m->angle, c.angle, 1e-4) << c.name;
    }
}

TEST(MoverTest, TypesWithoutMotionKeepTheirPlace) {
    CountedRef<Mover> m = MakeMover(3, 100, 0, 200);
    // This puts the mover at y 200, away from its centre, so that a type which reset the position
    // would show up in the loop.
    m->Compute(50, 0);
    for (int type : {10, 14, -20}) {
        m->type = type;
        m->Compute(10, 0);
        EXPECT_NEAR(m->y, 200, 1e-3) << type;
    }
    m->type = 3;
    // A period of 0 has no phase to compute; the position falls back to the centre instead of
    // staying at the last point.
    m->period = 0;
    m->Compute(50, 0);
    EXPECT_EQ(m->x, 300);
    EXPECT_EQ(m->y, 300);
}

TEST(MoverTest, PausesHoldThePhase) {
    // A stop adds its ticks to the cycle, so the period of 100 becomes 120. The phase rises to 0.5
    // at tick 50, holds through tick 70 and goes on with 0.51 at 71. Tick 120 starts again at 0,
    // and a negative tick gives a negative phase rather than wrapping.
    CountedRef<Mover> m(new Mover());
    m->period = 100;
    m->pause1 = 20;
    m->phase1 = 50;
    m->phase2 = 50;
    const std::pair<int, float> rows[] = {{0, 0},      {49, 0.49f},  {50, 0.5f}, {60, 0.5f},  {70, 0.5f},
                                          {71, 0.51f}, {119, 0.99f}, {120, 0},   {170, 0.5f}, {-10, -0.1f}};
    for (auto [tick, phase] : rows) EXPECT_NEAR(m->PhaseAt(tick), phase, 1e-6) << tick;

    // A second stop without a first one has no effect.
    m->pause1 = 0;
    m->pause2 = 20;
    EXPECT_NEAR(m->PhaseAt(60), 0.6f, 1e-6);
}

// Two stops in one cycle: 10 ticks at a quarter of the path and 20 at three quarters, the cycle
// 130 ticks long; a post-delay phase shifts the whole cycle.
TEST(MoverTest, TwoStopsHoldTheirPhases) {
    CountedRef<Mover> m(new Mover());
    m->period = 100;
    m->pause1 = 10;
    m->phase1 = 25;
    m->pause2 = 20;
    m->phase2 = 75;
    // The first stop holds ticks 25 to 35. The second comes at 75 + 10 = 85 and holds until 105,
    // so tick 106 gives 0.76.
    const std::pair<int, float> rows[] = {{0, 0},        {25, 0.25f},  {30, 0.25f},  {35, 0.25f},
                                          {36, 0.26f},   {85, 0.75f},  {95, 0.75f},  {105, 0.75f},
                                          {106, 0.76f},  {129, 0.99f}, {130, 0},     {131, 0.01f}};
    for (auto [tick, phase] : rows) EXPECT_NEAR(m->PhaseAt(tick), phase, 1e-6) << tick;
    // The shift is a share of the full 130 ticks, here 13. Tick 0 therefore reads as 13, tick 12
    // as 25 in the first stop, and tick 80 as 93 in the second.
    m->postDelayPhase = 0.1f;
    EXPECT_NEAR(m->PhaseAt(0), 0.13f, 1e-6);
    EXPECT_NEAR(m->PhaseAt(12), 0.25f, 1e-6);
    EXPECT_NEAR(m->PhaseAt(80), 0.75f, 1e-6);
}

TEST(MoverTest, RunToPhase) {
    GetPlayFieldState().Reset();
    // The sign of the target matters when the object is already at that phase: a positive target
    // does nothing, a negative one asks for a whole further cycle. Ticks spent in a stop on the
    // way count too, so phase 0.75 takes 75 + 20 = 95 ticks.
    struct Case {
        const char* name;
        int pause1, startTick;
        float target;
        bool runs;
        int ticks;
    } cases[] = {
        {"half from the start", 0, 0, 0.5f, true, 50},
        {"a whole cycle when already there", 0, 50, -0.5f, true, 100},
        {"nothing when already there", 0, 50, 0.5f, false, 0},
        {"before a stop", 20, 0, 0.25f, true, 25},
        {"past a stop", 20, 0, 0.75f, true, 95},
        {"a whole cycle with a stop", 20, 50, -0.5f, true, 120},
    };
    for (const Case& c : cases) {
        CountedRef<Line> obj = OnPath(2, 10, 100);
        obj->mover->pause1 = c.pause1;
        obj->mover->phase1 = 50;
        obj->mover->phase2 = 50;
        obj->SetMoverTick(c.startTick);
        // Cleared first, so that a true value afterwards can only come from the call.
        obj->moving = false;
        obj->RunMoverToPhase(c.target, false);
        EXPECT_EQ(obj->moving, c.runs) << c.name;
        EXPECT_EQ(obj->stopMovingTicks, c.ticks) << c.name;
    }

    CountedRef<Line> obj = OnPath(2, 10, 100);
    // With true the object jumps to the phase at once instead of running there: half a cosine path
    // of radius 10 puts its start at x -10.
    obj->RunMoverToPhase(0.5f, true);
    EXPECT_EQ(obj->moverTick, 50);
    EXPECT_NEAR(obj->startX, -10, 1e-4);
}

TEST(MoverTest, ObjectRunsAlongItsPathAndStops) {
    CountedRef<Line> obj = OnPath(3, 100, 200);
    obj->moving = false;
    obj->RunMoverToPhase(0.25f, false);
    // The run needs 50 updates; the other 10 show that the object stays put once it has stopped.
    for (int i = 0; i < 60; ++i) obj->Update();
    EXPECT_FALSE(obj->moving);
    EXPECT_EQ(obj->moverTick, 50);
    EXPECT_NEAR(obj->startX, 0, 1e-3);
    EXPECT_NEAR(obj->startY, -100, 1e-3);
}

TEST(MoverTest, ChildFollowsItsParent) {
    CountedRef<Line> parent(new Line(300, 300, 310, 300));
    CountedRef<Line> child(new Line(50, 50, 60, 50));
    parent->EnsureMover();
    parent->mover->type = 3;
    parent->mover->radius = 40;
    parent->mover->period = 100;
    parent->SnapToMover();
    ASSERT_TRUE(child->SetParentMover(parent.Get()));
    // The child is not moving by itself, so whatever movement it shows comes from the parent.
    child->moving = false;
    const float offsetX = child->startX - parent->startX, offsetY = child->startY - parent->startY;
    // The parent is updated before the child in each tick, so the child reads the new position.
    // The 130 ticks run past the period of 100 and so cover the wrap.
    for (int tick = 0; tick < 130; ++tick) {
        parent->Update();
        child->Update();
        ASSERT_NEAR(child->startX - parent->startX, offsetX, 1e-3) << tick;
        ASSERT_NEAR(child->startY - parent->startY, offsetY, 1e-3) << tick;
    }
    EXPECT_NEAR(child->vx, parent->vx, 1e-4);
    EXPECT_NEAR(child->vy, parent->vy, 1e-4);
}

TEST(MoverTest, ParentCyclesAreRefused) {
    CountedRef<Line> a(new Line(0, 0, 1, 0)), b(new Line(5, 5, 6, 5)), c(new Line(9, 9, 9, 10));
    EXPECT_FALSE(a->SetParentMover(a.Get()));
    EXPECT_TRUE(b->SetParentMover(a.Get()));
    EXPECT_TRUE(c->SetParentMover(b.Get()));
    // The check must follow the whole chain: c hangs on b and b on a, so a below c would close a
    // loop. A refused call leaves the parent as it was.
    EXPECT_FALSE(a->SetParentMover(c.Get()));
    EXPECT_FALSE(a->SetParentMover(b.Get()));
    EXPECT_FALSE(a->mover->parent);
    EXPECT_TRUE(b->SetParentMover(nullptr));
    EXPECT_FALSE(b->mover->parent);
    c->mover->parent.Reset();
}

TEST(MoverTest, DrawFractionPlacesBetweenTicksAndKeepsThePath) {
    CountedRef<Line> obj = OnPath(12, 100, 100);
    obj->SetMoverTick(10);
    const float pathX = obj->mover->x;
    obj->SetDrawFraction(0.5f);
    // The path moves one pixel per tick. Half a fraction draws the object midway between ticks 9
    // and 10, at 9.5, while the mover itself stays at 10 so that the next Update continues from
    // the true position.
    EXPECT_NEAR(obj->startX, 9.5f, 1e-4);
    EXPECT_EQ(obj->mover->x, pathX);
    obj->Update();
    EXPECT_NEAR(obj->startX, 11, 1e-4);
    EXPECT_NEAR(obj->vx, 1, 1e-4);

    obj->moving = false;
    // An object that is not moving has nothing to interpolate, so the fraction leaves it in place.
    obj->SetDrawFraction(0.5f);
    EXPECT_NEAR(obj->startX, 11, 1e-4);
}

TEST(MoverTest, PathPreviewDrawsTheLoopAndLeavesThePath) {
    MemoryImage canvas(nullptr);
    canvas.SetSize(60, 60);
    canvas.ClearPixels();
    Graphics g(&canvas);
    g.SetColor(Color::ColorRGB(255, 255, 255));
    CountedRef<Mover> m(new Mover());
    m->type = 3;
    m->radius = 20;
    m->period = 100;
    m->pause1 = 30;
    m->MoveCentreTo(30, 30);
    // A tick off the start gives the mover a position that the preview would visibly overwrite if
    // it did not restore it.
    m->Compute(37, 0);
    const float x = m->x, y = m->y;
    m->DrawPath(g);
    EXPECT_EQ(m->x, x);
    EXPECT_EQ(m->y, y);
    EXPECT_EQ(m->pause1, 30);
    const uint32_t* pixels = canvas.GetPixels();
    EXPECT_NE(pixels[30 * 60 + 50], 0u);  // the first point, on the right
    EXPECT_EQ(pixels[30 * 60 + 30], 0u);  // the centre stays clear

    canvas.ClearPixels();
    m->type = -3;
    m->DrawPath(g);
    EXPECT_EQ(pixels[30 * 60 + 50], 0u);
}
