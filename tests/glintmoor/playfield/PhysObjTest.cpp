/*
 * Checks the behaviour play-field objects share: numbering, resets, filter masks, hit boxes, the
 * update step, peg data, image loading and copying. Most tests build bare objects; Line and Poly
 * serve where a start point or edges are needed, and small subclasses supply a type code or record
 * a callback. Numbers come from the global play-field state, so the test of exact numbers resets
 * it first.
 */
#include "glintmoor/playfield/PhysObj.h"

#include <gtest/gtest.h>

#include <map>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/graphics/MemoryImage.h"
#include "support/QuietGameServices.h"

using namespace Tovi;

namespace {

class Brickish : public PhysObj {
public:
    int32_t TypeCode() const override { return 6; }
};

class PegSpy : public PhysObj {
public:
    void OnPegChanged(bool hasPeg) override { calls.push_back(hasPeg); }
    std::vector<bool> calls;
};

class ImageServices : public ZuboTest::QuietGameServices {
public:
    ImageServices()
        : cache([this](const std::string& name, uint32_t color) -> std::unique_ptr<MemoryImage> {
              loads[name] = color;
              return std::make_unique<MemoryImage>(nullptr);
          }) {}
    ImageMgr* GetImageMgr() override { return &cache; }

    // Constructed before loads, which its loader writes to. The loader only captures this, so it
    // must not run until the constructor has finished.
    ImageMgr cache;
    std::map<std::string, uint32_t> loads;
};

}  // namespace

TEST(PhysObjTest, NumbersFollowCreationAndRestartAfterReset) {
    GetPlayFieldState().Reset();
    CountedRef<PhysObj> a(new PhysObj()), b(new Line(0, 0, 1, 1));
    CountedRef<Poly> c(Poly::PolyFromRect(0, 0, 4, 4));
    EXPECT_EQ(a->objectNumber, 1);
    EXPECT_EQ(b->objectNumber, 2);
    // The rectangle's edges are objects too, numbered after it.
    EXPECT_EQ(c->objectNumber, 3);
    EXPECT_EQ(c->edges[0]->objectNumber, 4);
    GetPlayFieldState().Reset();
    // Numbering restarts although a, b and c are still alive, so a number is unique only between
    // two resets.
    EXPECT_EQ(CountedRef<PhysObj>(new PhysObj())->objectNumber, 1);
}

// collidable, baseObj, subId and editorGroup survive; the other fields set here return to their
// defaults, and the mover and peg data are dropped.
TEST(PhysObjTest, ResetToDefaultsKeepsTheConstructorFlags) {
    CountedRef<PhysObj> obj(new PhysObj());
    obj->collidable = false;
    obj->baseObj = true;
    obj->subId = 7;
    obj->editorGroup = 3;
    obj->id = "x";
    obj->logic = "movetoggle";
    obj->outlineColor = 5;
    obj->drawFloat = true;
    obj->hideTicks = 4;
    obj->EnsureMover();
    obj->SetHasPegInfo(true);
    obj->ResetToDefaults();
    EXPECT_FALSE(obj->collidable);
    EXPECT_TRUE(obj->baseObj);
    EXPECT_EQ(obj->subId, 7);
    EXPECT_EQ(obj->editorGroup, 3);
    EXPECT_TRUE(obj->id.empty() && obj->logic.empty());
    EXPECT_EQ(obj->outlineColor, 0xFFFFFF);
    EXPECT_FALSE(obj->drawFloat);
    EXPECT_EQ(obj->hideTicks, 0);
    EXPECT_FALSE(obj->mover);
    EXPECT_FALSE(obj->pegInfo);
}

TEST(PhysObjTest, FilterFlags) {
    CountedRef<PhysObj> plain(new PhysObj()), pegZero(new PhysObj()), goal(new PhysObj()), odd(new PhysObj()),
        circle(new PhysObj()), brick(new Brickish());
    pegZero->SetHasPegInfo(true);
    pegZero->SetPegType(0);
    goal->SetHasPegInfo(true);
    goal->SetPegType(2);
    goal->pegInfo->variable = false;
    goal->pegInfo->crumble = true;
    odd->collidable = false;
    odd->baseObj = true;
    odd->editorTouched = true;
    odd->sound = 5;
    circle->shapeKind = PhysObj::kShapeCircle;
    // A plain object, or one with peg type 0, has 0x3F000. A circle trades 0x2000 for 0x2, and
    // type code 6 trades 0x4000 for 0x4. The goal peg loses 0x1000 and gains 0x61; the odd object
    // loses 0x38000 and gains 0x98, which gives 0x7098.
    const std::pair<PhysObj*, int32_t> rows[] = {
        {plain.Get(), 0x3F000}, {pegZero.Get(), 0x3F000}, {goal.Get(), 0x3E061},
        {odd.Get(), 0x7098},    {circle.Get(), 0x3D002},  {brick.Get(), 0x3B004},
    };
    for (auto [obj, mask] : rows) EXPECT_EQ(obj->FilterFlags(), mask) << std::hex << mask;
    EXPECT_TRUE(odd->HasFilterFlags(0));
    EXPECT_TRUE(goal->HasFilterFlags(0x61));
    // Every requested bit must be set: 0x3E061 lacks 0x2, so 0x63 fails although 0x61 passes.
    EXPECT_FALSE(goal->HasFilterFlags(0x63));
}

TEST(PhysObjTest, BoxHitTestsAreInclusive) {
    CountedRef<PhysObj> obj(new PhysObj());
    obj->x1 = 10, obj->y1 = 20, obj->x2 = 30, obj->y2 = 40;
    EXPECT_TRUE(obj->HitTest(10, 40, false));
    EXPECT_FALSE(obj->HitTest(9.9f, 30, false));
    EXPECT_TRUE(obj->IntersectsRect(Rect(29, 39, 5, 5)));
    // A rectangle that starts at x = 30 only touches the right side and does not intersect, while
    // HitTest does count points on the border.
    EXPECT_FALSE(obj->IntersectsRect(Rect(30, 20, 5, 5)));
    EXPECT_FLOAT_EQ(obj->X(), 20);
    EXPECT_FLOAT_EQ(obj->AnchorY(), 30);
}

TEST(PhysObjTest, UpdateOrder) {
    CountedRef<Line> hidden(new Line(0, 0, 1, 0)), kept(new Line(0, 0, 1, 0));
    hidden->hideTicks = 1;
    hidden->Update();
    kept->Update();
    EXPECT_FALSE(hidden->visible || hidden->collidable);
    EXPECT_TRUE(kept->visible && kept->collidable);

    // The last path step still runs in the update that stops the object.
    CountedRef<Line> runner(new Line(0, 0, 1, 0));
    runner->EnsureMover();
    runner->mover->type = 2;
    runner->mover->radius = 100;
    runner->mover->period = 200;
    // Puts the line on its path before lastX is taken, so that the first vx compared covers a
    // single step.
    runner->SnapToMover();
    runner->stopMovingTicks = 2;
    float lastX = runner->startX;
    for (int i = 0; i < 2; ++i) {
        runner->Update();
        EXPECT_FLOAT_EQ(runner->vx, runner->startX - lastX);
        lastX = runner->startX;
    }
    EXPECT_EQ(runner->moverTick, 2);
    EXPECT_FALSE(runner->moving);
    // The stop count is used up: the path tick stays at 2, and the velocity of the last step must
    // not linger.
    runner->Update();
    EXPECT_EQ(runner->moverTick, 2);
    EXPECT_EQ(runner->vx, 0);
}

TEST(PhysObjTest, PegDataIsMadeAndDroppedOnce) {
    CountedRef<PegSpy> obj(new PegSpy());
    obj->SetPegType(2);
    EXPECT_TRUE(obj->calls.empty());
    obj->SetHasPegInfo(true);
    obj->SetHasPegInfo(true);
    obj->SetPegType(3);
    EXPECT_EQ(obj->pegInfo->pegType, 3);
    obj->SetHasPegInfo(false);
    obj->SetHasPegInfo(false);
    // The first true comes from making the peg data, the second from SetPegType(3). Repeating
    // SetHasPegInfo with the same value reports nothing, nor does SetPegType(2) while there is no
    // peg data.
    EXPECT_EQ(obj->calls, (std::vector<bool>{true, true, false}));
}

TEST(PhysObjTest, LoadImagePaths) {
    ImageServices services;
    SetGameServices(&services);
    // A bare name gets the images/levels/ prefix; one with either kind of slash is used as it
    // stands. Names with "shadow", in upper or lower case, load with colour 0 instead of white.
    // Parent steps, a leading slash or a drive letter are refused before the loader is reached.
    struct Case {
        std::string name;
        std::string path;  // empty: refused
        uint32_t color;
    } cases[] = {
        {"peg.png", "images/levels/peg.png", 0xFFFFFF},
        {"bigSHADOW", "images/levels/bigSHADOW", 0},
        {"images/other/wall.png", "images/other/wall.png", 0xFFFFFF},
        {"images\\other\\floor_shadow.png", "images\\other\\floor_shadow.png", 0},
        {"../secret.png", "", 0},
        {"images/../../secret.png", "", 0},
        {"/dev/zero", "", 0},
        {"\\dev\\zero", "", 0},
        {"C:\\x.png", "", 0},
    };
    for (const Case& c : cases) {
        services.loads.clear();
        CountedRef<PhysObj> obj(new PhysObj());
        obj->imageName = c.name;
        EXPECT_EQ(obj->LoadImage(), !c.path.empty()) << c.name;
        if (c.path.empty()) {
            EXPECT_TRUE(services.loads.empty()) << c.name;
            EXPECT_EQ(obj->image, nullptr);
        } else {
            // Asserted before the lookup below, because operator[] would add a missing path with
            // 0, the very colour a shadow expects.
            ASSERT_EQ(services.loads.count(c.path), 1u) << c.name;
            EXPECT_EQ(services.loads[c.path], c.color) << c.name;
        }
    }
    MemoryImage kept(nullptr);
    CountedRef<PhysObj> unnamed(new PhysObj());
    unnamed->image = &kept;
    EXPECT_FALSE(unnamed->LoadImage());
    EXPECT_EQ(unnamed->image, &kept);
    SetGameServices(nullptr);
}

TEST(PhysObjTest, CopiesAreDeep) {
    GetPlayFieldState().Reset();
    CountedRef<Poly> original(Poly::PolyFromRect(0, 0, 11, 11));
    original->EnsureMover();
    original->mover->type = 3;
    original->mover->radius = 20;
    original->SetHasPegInfo(true);
    original->SetPegType(2);
    CountedRef<Poly> copy(new Poly(*original));
    EXPECT_NE(copy->objectNumber, original->objectNumber);
    ASSERT_TRUE(copy->mover && copy->pegInfo);
    EXPECT_NE(copy->mover.Get(), original->mover.Get());
    EXPECT_NE(copy->pegInfo.Get(), original->pegInfo.Get());
    EXPECT_EQ(copy->pegInfo->pegType, 2);
    ASSERT_EQ(copy->edges.size(), 4u);
    EXPECT_NE(copy->edges[0].Get(), original->edges[0].Get());

    copy->mover->radius = 50;
    copy->pegInfo->pegType = 4;
    copy->MoveTo(100, 100);
    copy->EnsureEdgesCurrent();
    EXPECT_EQ(original->mover->radius, 20);
    EXPECT_EQ(original->pegInfo->pegType, 2);
    EXPECT_FLOAT_EQ(original->edges[0]->startX, 0);
    // A width of 11 spans 0 to 10 with its centre at 5, so moving the centre to 100 puts the left
    // side at 95.
    EXPECT_FLOAT_EQ(copy->edges[0]->startX, 95);
}
