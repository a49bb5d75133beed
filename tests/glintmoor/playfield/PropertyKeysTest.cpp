/*
 * Sets values on balls, polygons, bricks and holes through string keys and checks both the field
 * that results and the value read back. The two can differ, because a key may convert units, clamp
 * or wrap its input. A table of cases covers single keys, each on a freshly built object. The
 * later tests follow keys that depend on earlier ones, such as those that create or drop an
 * object's mover or pegInfo. The playfield state is global, so the fixture resets it before each
 * test body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PlayFieldFakes.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/AllocationTracker.h"

using namespace Tovi;

namespace {

class PropertyKeysTest : public ::testing::Test {
protected:
    void SetUp() override { GetPlayFieldState().Reset(); }
    // Built before SetUp runs and destroyed after the test body's own objects, so the fakes
    // outlive every ball or polygon a test makes.
    ZuboTest::FakeServices services;
};

PropertyValue Number(double n) {
    return PropertyValue::PropertyValueFromNumber(n);
}

// Reads a key back as a number. The check is EXPECT_TRUE because ASSERT_TRUE cannot be used in a
// function that returns a value; on a failure the key is printed and the test goes on.
double Get(EditValObj& object, const std::string& key) {
    PropertyValue value;
    EXPECT_TRUE(object.GetProperty(key, value)) << key;
    return value.GetNumber();
}

// Makes a square of 21 x 21 that covers 90 to 110 on both axes, so its centre is (100, 100). Sizes
// count both end pixels: poly_width 41 keeps that centre and spans 80 to 120, which is why the
// table expects an edge to start at x 80.
CountedRef<PhysObj> Square() {
    auto* poly = TOVI_NEW Poly();
    poly->MakeRect(90, 90, 21, 21);
    return CountedRef<PhysObj>(poly);
}

}  // namespace

TEST_F(PropertyKeysTest, SetStoresAndGetShows) {
    struct Case {
        const char* key;
        // A factory rather than an object, so that repeated keys such as mover_phase start from a
        // new object and not from the result of an earlier row.
        std::function<CountedRef<PhysObj>()> make;
        double set;
        std::function<double(PhysObj&)> stored;
        // The value in the field's own unit. Angles are set in degrees and stored in radians, so
        // 90 becomes 1.5707963. Phases are set in percent and stored as fractions: mover_phase
        // wraps, so 150 gives 0.5 and -25 gives 0.75, while mover_postdelayphase is clamped, so
        // 250 gives 1.0.
        double expectedStored;
        // The value read back in the key's unit, after clamping or wrapping. A mover_phase set to
        // 150 therefore reads as 50.
        double shown;
    } cases[] = {
        {"ball_radius", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, 500,
         [](PhysObj& o) { return static_cast<Ball&>(o).x2; }, 200, 200},
        {"physobj_imagerot", [] { return CountedRef<PhysObj>(TOVI_NEW PhysObj()); }, 180,
         [](PhysObj& o) { return o.imageRot; }, 3.1415927, 180},
        {"physobj_sound", [] { return CountedRef<PhysObj>(TOVI_NEW PhysObj()); }, 300,
         [](PhysObj& o) { return o.sound; }, 255, 255},
        {"physobj_flipperflags", [] { return CountedRef<PhysObj>(TOVI_NEW PhysObj()); }, -4,
         [](PhysObj& o) { return o.flipperFlags; }, 0, 0},
        {"physobj_outlinecolor", [] { return CountedRef<PhysObj>(TOVI_NEW PhysObj()); }, 0xFF8000,
         [](PhysObj& o) { return o.outlineColor; }, 0xFF8000, 0xFF8000},
        {"mover_phase", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, 150,
         [](PhysObj& o) { return o.mover->phase; }, 0.5, 50},
        {"mover_phase", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, -25,
         [](PhysObj& o) { return o.mover->phase; }, 0.75, 75},
        {"mover_postdelayphase", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, 250,
         [](PhysObj& o) { return o.mover->postDelayPhase; }, 1.0, 100},
        {"mover_time", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, 5,
         [](PhysObj& o) { return o.mover->period; }, 20, 20},
        {"mover_pause1", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, -5,
         [](PhysObj& o) { return o.mover->pause1; }, 0, 0},
        {"mover_radius", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, 40000,
         [](PhysObj& o) { return o.mover->radius; }, 32767, 32767},
        {"mover_rotation", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, 90,
         [](PhysObj& o) { return o.mover->rotation; }, 1.5707963, 90},
        {"poly_rotation", Square, 90, [](PhysObj& o) { return static_cast<Poly&>(o).rotation; }, 1.5707963,
         90},
        {"poly_width", Square, 41, [](PhysObj& o) { return static_cast<Poly&>(o).edges[1]->startX; }, 80, 41},
        {"poly_normaldir", Square, -7, [](PhysObj& o) { return static_cast<Poly&>(o).normalDir; }, -1, -1},
        {"poly_height", [] { return CountedRef<PhysObj>(TOVI_NEW Hole()); }, 0,
         [](PhysObj& o) { return static_cast<Hole&>(o).height; }, 1, 1},
        {"peg_type", [] { return CountedRef<PhysObj>(TOVI_NEW Ball(1)); }, 1000,
         [](PhysObj& o) { return o.pegInfo->pegType; }, 255, 255},
        {"brick_type", [] { return CountedRef<PhysObj>(TOVI_NEW Brick()); }, 9,
         [](PhysObj& o) { return static_cast<Brick&>(o).brickType; }, 5, 5},
        {"brick_thickness", [] { return CountedRef<PhysObj>(TOVI_NEW Brick()); }, 1,
         [](PhysObj& o) { return static_cast<Brick&>(o).thickness; }, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.set));
        CountedRef<PhysObj> object = c.make();
        // The true flag keeps a mover or pegInfo whose type is 0. Without it, a row that sets only
        // mover_radius would lose the new path again, and the stored lambda would dereference a
        // null mover.
        ASSERT_TRUE(object->SetProperty(c.key, Number(c.set), true));
        EXPECT_NEAR(c.stored(*object), c.expectedStored, 1e-6);
        // The tolerance is wider here because angles and phases have been converted twice, to the
        // stored unit and back.
        EXPECT_NEAR(Get(*object, c.key), c.shown, 1e-3);
    }
}

TEST_F(PropertyKeysTest, PositionAndAlignment) {
    Ball peg(1);
    peg.SetRadius(10);
    peg.MoveTo(100, 100);
    ASSERT_TRUE(peg.SetProperty("physobj_xpos", Number(150)));
    EXPECT_FLOAT_EQ(peg.x, 150);
    // A value that is not a number changes nothing (a file could not keep it).
    ASSERT_TRUE(peg.SetProperty("physobj_xpos", Number(std::nan(""))));
    ASSERT_TRUE(peg.SetProperty("physobj_imagerot", Number(std::nan(""))));
    EXPECT_FLOAT_EQ(peg.x, 150);
    EXPECT_EQ(peg.imageRot, 0);
    // With a radius of 10, code 0x12 centres the ball at x 320 and puts its top at y 0. Code 0x33
    // below puts its right edge at 640 and its bottom at 480.
    ASSERT_TRUE(peg.SetProperty("physobj_align", Number(0x12)));
    EXPECT_FLOAT_EQ(peg.x, 320);
    EXPECT_FLOAT_EQ(peg.y1, 0);
    EXPECT_EQ(Get(peg, "physobj_align"), 0x12);
    ASSERT_TRUE(peg.SetProperty("physobj_align", Number(0x33)));
    EXPECT_FLOAT_EQ(peg.x2, 640);
    EXPECT_FLOAT_EQ(peg.y2, 480);
    EXPECT_EQ(Get(peg, "physobj_align"), 0x33);

    // With a path the anchor is the path's centre.
    ASSERT_TRUE(peg.SetProperty("mover_type", Number(1)));
    ASSERT_TRUE(peg.SetProperty("physobj_ypos", Number(50)));
    EXPECT_FLOAT_EQ(peg.mover->centreY, 50);
}

TEST_F(PropertyKeysTest, ChildrenComeAndGo) {
    Ball peg(1);
    PropertyValue value;
    EXPECT_FALSE(peg.GetProperty("peg_type", value));
    // Setting any peg detail creates the pegInfo, which was absent just before and made
    // GetProperty return false.
    ASSERT_TRUE(peg.SetProperty("peg_crumble", Number(1)));
    ASSERT_TRUE(peg.pegInfo);
    EXPECT_TRUE(peg.pegInfo->crumble);
    // Type 0 normally means no peg. With the keep flag the pegInfo stays and just holds type 0;
    // the same call with false removes it.
    ASSERT_TRUE(peg.SetProperty("peg_type", Number(0), true));
    ASSERT_TRUE(peg.pegInfo);
    EXPECT_EQ(peg.pegInfo->pegType, 0);
    ASSERT_TRUE(peg.SetProperty("peg_type", Number(0), false));
    EXPECT_FALSE(peg.pegInfo);

    // A path key makes a path at the object; type 0 without the keep flag drops it again.
    peg.MoveTo(30, 40);
    EXPECT_FALSE(peg.GetProperty("mover_type", value));
    ASSERT_TRUE(peg.SetProperty("mover_radius", Number(20), true));
    ASSERT_TRUE(peg.mover);
    EXPECT_FLOAT_EQ(peg.mover->centreX, 30);
    ASSERT_TRUE(peg.SetProperty("mover_radius", Number(25), false));
    EXPECT_FALSE(peg.mover);

    Ball launched(0);
    // A Ball built with 0 refuses a path: the call returns false and no mover is left behind.
    EXPECT_FALSE(launched.SetProperty("mover_type", Number(1)));
    EXPECT_FALSE(launched.mover);

    // A polygon hands its turn to a new path.
    CountedRef<PhysObj> square = Square();
    // The turn is set before the path exists, so the new mover has to take over 30 degrees, about
    // 0.5236 radians, from the polygon.
    square->SetProperty("poly_rotation", Number(30));
    ASSERT_TRUE(square->SetProperty("mover_type", Number(1)));
    EXPECT_NEAR(square->mover->rotation, 30 * 0.017453292, 1e-6);

    // Size keys do not reach a free polygon.
    Poly free;
    // A triangle given by bare points, closed by repeating the first one. It was not made by
    // MakeRect, so poly_width is refused with false, just like an unknown key.
    free.points = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
    EXPECT_FALSE(free.SetProperty("poly_width", Number(50)));
    EXPECT_FALSE(free.SetProperty("no_such_key", Number(1)));
}

TEST_F(PropertyKeysTest, BrickKeys) {
    Brick brick;
    brick.BuildShape();
    // The anchor value is a pair of bits, one for each joined end, so 3 joins both.
    ASSERT_TRUE(brick.SetProperty("brick_anchor", Number(3)));
    EXPECT_TRUE(brick.joinedMinus && brick.joinedPlus);
    EXPECT_EQ(Get(brick, "brick_anchor"), 3);
    // A copy, so that the outline can be compared after the radius changes. The radius field takes
    // the new value while the points keep their number and their x positions.
    const std::vector<Vector2> before = brick.points;
    ASSERT_TRUE(brick.SetProperty("brick_radius", Number(80)));
    EXPECT_FLOAT_EQ(brick.radius, 80);
    EXPECT_EQ(brick.points.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(brick.points[i].x, before[i].x);

    // A right angle frees the A- end, and a thickness both.
    ASSERT_TRUE(brick.SetProperty("brick_rightangle", Number(10)));
    EXPECT_FALSE(brick.joinedMinus);
    EXPECT_TRUE(brick.joinedPlus);
    ASSERT_TRUE(brick.SetProperty("brick_thickness", Number(30)));
    EXPECT_FALSE(brick.joinedPlus);
}
