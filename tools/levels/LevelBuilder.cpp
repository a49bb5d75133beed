/*
 * Makes the objects of one level and admits them one at a time. The adding methods finish an
 * object's size, position and any path before handing it to Place, which measures its footprint
 * and refuses it when it breaks a rule against the field, the launcher or an object already in.
 * Whoever comes first keeps the spot, so the order of calls shapes the level. The vectors objects
 * and prints run in step, entry i of one belonging to entry i of the other, so code that shortens
 * one must shorten the other.
 */
#include "tools/levels/LevelBuilder.h"

#include <cmath>

#include "glintmoor/playfield/Ball.h"
#include "tovi/core/AllocationTracker.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "tools/levels/BonusWell.h"
#include "tools/levels/FieldLimits.h"

namespace Levels {

using Tovi::CountedRef;
using Tovi::PhysObj;

// PutOnPath has to come last, once the path's fields and centre are in: it sets the object where
// the path has it at tick 0, and that, not the spot the object was first moved to, is where the
// level starts it.
void AttachPath(PhysObj& object, const Path& path, float cx, float cy) {
    object.EnsureMover();
    Tovi::Mover& m = *object.mover;
    m.type = path.type;
    m.radius = path.radius;
    m.radius2 = path.radius2;
    m.period = path.period;
    m.phase = path.phase;
    m.maxAngle = path.maxAngle;
    m.pause1 = path.pause1;
    m.phase1 = path.phase1;
    m.pause2 = path.pause2;
    m.phase2 = path.phase2;
    m.rotation = path.rotation;
    m.pathTurn = path.turn;
    m.MoveCentreTo(cx, cy);
    Footprint::PutOnPath(object, 0);
}

LevelBuilder::LevelBuilder(uint32_t seed) : rng(seed) {}

// With n of 1 or less the generator is not drawn from, so such a call leaves the sequence
// untouched and an n of 0 never reaches the modulo.
int LevelBuilder::Pick(int n) {
    return n <= 1 ? 0 : rng.Next() % n;
}

// The reference taken first holds the object through every return, so a refused one is released
// unless the caller keeps a reference of its own.
bool LevelBuilder::Place(PhysObj* raw) {
    CountedRef<PhysObj> object(raw);
    Footprint print = Footprint::Of(*object);
    if (!print.Inside(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom)) return false;
    if (print.Clearance(kLauncherX, kLauncherY) < kLauncherRoom) return false;
    for (const Footprint& other : prints) {
        if (print.Touches(other, kGap)) return false;
        if (print.HoldsABallWith(other)) return false;
        // Rolling has a direction, from slope to bumper, so both orders are asked: the new object
        // may be either of the two.
        if (print.RollsABallInto(other) || other.RollsABallInto(print)) return false;
    }
    objects.push_back(object);
    prints.push_back(std::move(print));
    return true;
}

bool LevelBuilder::Peg(float x, float y, const Path* path) {
    auto* ball = TOVI_NEW Tovi::Ball(1);
    ball->SetRadius(kPegRadius);
    ball->MoveTo(x, y);
    ball->SetHasPegInfo(true);
    if (path) AttachPath(*ball, *path, x, y);
    return Place(ball);
}

bool LevelBuilder::PowerPeg(float x, float y, const Path* path) {
    if (!Peg(x, y, path)) return false;
    // Place appends on success, so back() is the peg just added.
    objects.back()->pegInfo->variable = true;
    objects.back()->SetPegType(Tovi::PegInfo::kPowerUp);
    return true;
}

Tovi::Brick* MakeBrick(float cx, float cy, float radius, float angle, float span, float thickness) {
    auto* brick = TOVI_NEW Tovi::Brick();
    brick->radius = radius;
    brick->spanAngle = span;
    brick->thickness = thickness;
    brick->brickRotation = angle;
    // One piece per 6 degrees of span, but at least 2: a span of 45 gives 7, a span of 10 gives 1
    // and is raised to 2.
    brick->subdivisions = std::max(2, int(span / 6));
    const float mid = radius + thickness / 2;
    const float a = angle * float(M_PI) / 180;
    // The field's y grows downward, hence the minus: radius 100, thickness 18 and angle 90 about
    // (300, 200) put the middle of the band at (300, 91).
    brick->MoveTo(cx + mid * std::cos(a), cy - mid * std::sin(a));
    brick->BuildShape();
    brick->SetHasPegInfo(true);
    return brick;
}

// The bar's length is kept in radius. A level bar from (100, 200) to (200, 200) gets length 100,
// rotation -90 and its middle at (150, 200).
Tovi::Brick* MakeBar(float x0, float y0, float x1, float y1, float thickness) {
    auto* brick = TOVI_NEW Tovi::Brick();
    brick->brickType = 5;
    const float len = std::hypot(x1 - x0, y1 - y0);
    brick->radius = len;
    brick->thickness = thickness;
    // A bar lies across its direction: the rotation points from its virtual centre through it.
    brick->brickRotation = std::atan2(-(y1 - y0), x1 - x0) * 180 / float(M_PI) - 90;
    brick->MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
    brick->BuildShape();
    brick->SetHasPegInfo(true);
    return brick;
}

bool LevelBuilder::Brick(float cx, float cy, float radius, float angle, float span, float thickness) {
    return Place(MakeBrick(cx, cy, radius, angle, span, thickness));
}

bool LevelBuilder::Bar(float x0, float y0, float x1, float y1, float thickness) {
    return Place(MakeBar(x0, y0, x1, y1, thickness));
}

Tovi::Poly* MakeOutline(const std::vector<Tovi::Vector2>& points, uint32_t colour, float cx, float cy) {
    auto* poly = TOVI_NEW Tovi::Poly();
    for (const Tovi::Vector2& p : points) poly->AddPoint(p.x + cx, p.y + cy);
    poly->ClosePath();
    poly->NormaliseWinding();
    poly->CentreOnPoints();
    poly->solidColor = int32_t(colour);
    poly->RebuildEdges();
    return poly;
}

bool LevelBuilder::Block(const std::vector<Tovi::Vector2>& points, uint32_t colour, const Path* path,
                         float cx, float cy) {
    Tovi::Poly* poly = MakeOutline(points, colour, cx, cy);
    // The path is centred on the pivot set by MakeOutline, so the shape's own middle follows it.
    if (path) AttachPath(*poly, *path, poly->pivotX, poly->pivotY);
    return Place(poly);
}

bool LevelBuilder::Bumper(float x, float y, float radius) {
    auto* ball = TOVI_NEW Tovi::Ball(1);
    ball->SetRadius(radius);
    ball->MoveTo(x, y);
    ball->bouncy = 1.15f;
    ball->imageName = "bumper";
    return Place(ball);
}

bool LevelBuilder::BonusHole(float x, float y, int32_t w, int32_t h, int32_t score) {
    auto* hole = TOVI_NEW Tovi::Hole();
    hole->SetSize(w, h);
    hole->MoveTo(x, y);
    hole->circular = true;
    hole->score = score;
    // Drawn as the fever holes are, its label lifted as the outer ones' over its well.
    hole->id = Tovi::Hole::kLevelBonusId;
    hole->subId = 1;
    hole->imageName = BonusWellImage(w, h);
    return Place(hole);
}

bool LevelBuilder::Teleport(float x, float y, float outX, float outY, int32_t size, uint32_t fill,
                            uint32_t rim) {
    // Returns a counted reference, so both rings outlive a refusal by Place until the method ends.
    auto ring = [&](float cx, float cy, uint32_t inside, uint32_t edge) {
        auto* hole = TOVI_NEW Tovi::Hole();
        hole->SetSize(size, size);
        hole->MoveTo(cx, cy);
        hole->circular = true;
        hole->solidColor = int32_t(inside);
        hole->outlineColor = int32_t(edge);
        return CountedRef<PhysObj>(hole);
    };
    const CountedRef<PhysObj> way = ring(outX, outY, rim, fill), entry = ring(x, y, fill, rim);
    // The way out only shows where the ball comes out: a ball never falls into it.
    way->collidable = false;
    static_cast<Tovi::Hole&>(*entry).linked = way;
    // A moment out of sight while it travels.
    static_cast<Tovi::Hole&>(*entry).outDelay = 20;
    const size_t placed = objects.size();
    if (!Place(way.Get())) return false;
    // The way out is already in, so the entry is tested against it too: two ends closer than kGap
    // are refused.
    if (Place(entry.Get())) return true;
    // The way out sits at index placed; cutting both vectors back to that length takes it out and
    // keeps them in step.
    objects.erase(objects.begin() + long(placed), objects.end());
    prints.erase(prints.begin() + long(placed), prints.end());
    return false;
}

}  // namespace Levels
