// The forest: Sahra the cat's stage. It brings in bricks: long pegs that stand as trunks, wall in
// cones and hollows, roof the woods and carry the ball along a path. Sahra's power is the Pyramid
// (a bumper rises on the bucket for five turns and throws balls back up), so the power pegs sit
// high, where an early shot finds them, over a floor the Pyramid can work: mushrooms there hide goals
// under their caps that a ball thrown back up reaches.
// The rules deal a level's two greens anew on each start among the blue pegs high on the field
// (above the lowest rows), wherever those fall; the pegs a recipe gives the power (PowerPeg)
// only join the deal first, and are dealt orange far more often than green.
//
//   1 Tall Timber  three tall trees with trunks of bricks and crowns of pegs, saplings between,
//                  leaning in to their crowns. The bricks alone: hit a trunk, see it light. Open
//                  lanes between the trees and along the walls.
//   2 Pine Cones   four cones of brick hang from two boughs, seeds hidden inside. Drop a ball in
//                  at a cone's top and it rattles down through the seeds. The oranges are dealt
//                  among the boughs, the middle cones and the outer cones' tops, never in the
//                  outer cones' lower halves, roofed by the boughs out by the walls.
//   3 Mossy Path   a path of bricks winds down through the wood, never level, trees over it and
//                  mushrooms under it. Land on the path's head and the ball rolls all the way.
//   4 Owl Hollow   an owl peers out of a hollow in a great trunk: eyes of pegs round hidden
//                  pupils, a beak, ear tufts of brick. Drop into the hollow through its open top.
//   5 Deep Woods   the exam: a canopy of brick boughs in three tiers, pegs hidden under each,
//                  over an open floor with trunks, a mushroom and ferns for the Pyramid.
#include <cmath>

#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/BrickTrail.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/pieces/Shelter.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// A trunk of bricks standing from the ground up to its top at (x, top), in segments; with a lean,
// its foot stands that far out per pixel of height, so that the tree leans in towards its top.
void Trunk(LevelBuilder& b, float x, float top, int segments, float width, float lean = 0) {
    const float step = (496 - top) / float(segments);
    auto at = [&](float y) { return x - lean * (y - top); };
    for (int i = 0; i < segments; ++i) {
        const float y0 = top + step * float(i) + 3, y1 = top + step * float(i + 1) - 3;
        b.Bar(at(y0), y0, at(y1), y1, width);
    }
}

// A crown of leaves: a ring of pegs and a few inside.
void Crown(LevelBuilder& b, float cx, float cy, float r) {
    RingPegs(b, cx, cy, r, int(2 * float(M_PI) * r / 36), 0, 90);
    if (r > 50) {
        b.Peg(cx, cy);
        b.Peg(cx - 34, cy + 12);
        b.Peg(cx + 34, cy + 12);
    }
}

Deal TallTimber(LevelBuilder& b) {
    size_t mark = Mark(b);
    // The trees stand in from the walls, where the far sides of wider crowns held oranges few shots
    // reached. Every trunk leans a little: the end of a segment whose upper neighbour has popped
    // slopes, so that a ball dropping onto it bounces off instead of bouncing up and down on a flat
    // top until the stuck timer takes it.
    Trunk(b, 132, 262, 3, 18, 0.1f);
    Trunk(b, 325, 330, 3, 18, 0.1f);
    Trunk(b, 518, 250, 3, 18, -0.1f);
    Trunk(b, 226, 420, 1, 14, 0.1f);
    Trunk(b, 424, 410, 1, 14, -0.1f);
    DealFirst(b, mark, 2);
    // Sahra's power pegs at the top of the two tallest crowns, where an early shot finds them.
    b.PowerPeg(132, 140);
    b.PowerPeg(518, 128);
    Crown(b, 132, 194, 54);
    Crown(b, 325, 262, 56);
    Crown(b, 518, 182, 54);
    Crown(b, 226, 380, 30);
    Crown(b, 424, 370, 30);
    return Open(44);
}

// A pine cone hanging at (cx, top): its sides two arcs of brick scales meeting below, open at the
// tip, seeds hidden inside in rows.
void PineCone(LevelBuilder& b, float cx, float top, float length, float width) {
    b.Peg(cx, top);
    const float y0 = top + 30, mid = y0 + length / 2;
    const float r = (length * length / 4 + width * width / 4) / width;
    const float reach = std::asin(length / 2 / r) / kDeg;
    for (float side : {-1.0f, 1.0f}) {
        // The arc's centre lies across the cone from its side; the tip end stops short of the tip.
        const float ox = cx - side * (r - width / 2);
        const float a0 = side > 0 ? -reach + 10 : 180 - reach + 4;
        const float a1 = side > 0 ? reach - 4 : 180 + reach - 10;
        BrickArc(b, ox, mid, r, a0, a1, 3, 3, 12);
    }
    const size_t mark = Mark(b);
    for (float y = y0 + 26; y < y0 + length - 40; y += 30) {
        const int row = int((y - y0) / 30);
        if (row % 2 == 0) {
            b.Peg(cx, y);
        } else {
            b.Peg(cx - 18, y);
            b.Peg(cx + 18, y);
        }
    }
    DealFirst(b, mark, 3);
}

Deal PineCones(LevelBuilder& b) {
    // Two boughs reaching in from the sides, needles on them, Sahra's power pegs near the trunks.
    BarTrail(b, {{22, 150}, {140, 168}, {262, 200}}, 14, 6);
    BarTrail(b, {{628, 146}, {510, 166}, {388, 198}}, 14, 6);
    b.PowerPeg(54, 124);
    b.PowerPeg(596, 120);
    for (float x : {96.0f, 160.0f, 224.0f}) b.Peg(x, 134 + (x - 22) * 0.2f);
    for (float x : {426.0f, 490.0f, 554.0f}) b.Peg(x, 128 + (628 - x) * 0.22f);
    PineCone(b, 104, 192, 156, 80);
    PineCone(b, 222, 222, 150, 76);
    PineCone(b, 430, 220, 160, 84);
    PineCone(b, 552, 190, 164, 84);
    // Seeds fallen on the ground in the middle, in sight of the launcher.
    for (const Vector2& seed : {Vector2(290, 470), Vector2(325, 300), Vector2(325, 420), Vector2(360, 470)})
        b.Peg(seed.x, seed.y);
    // The outer cones hang under the boughs' far ends: their lower halves stay blue.
    DealFirstWhere(b, 0, [](float x, float y) { return (x > 150 && x < 500) || y < 270; });
    return Open(42);
}

// A mushroom: a round cap of brick over a stem peg on the ground, orange when it hides a goal.
void Mushroom(LevelBuilder& b, float x, float ground, float size, bool orange = false) {
    ShelteredPeg(b, x, ground - 12, size, orange);
}

Deal MossyPath(LevelBuilder& b) {
    // The path winds down from the top left to the bottom right, never level, so that a ball on it
    // rolls all the way; its bends are shallow, so that no stretch is nearly flat and the ball
    // rolls on briskly rather than creeping.
    std::vector<Vector2> path;
    for (int i = 0; i <= 12; ++i) {
        const float t = float(i) / 12;
        const float x = 30 + 570 * t;
        path.emplace_back(x, 178 + 290 * t + 14 * std::sin(t * 3 * float(M_PI)));
    }
    size_t mark = Mark(b);
    BarTrail(b, path, 14, 5);
    DealFirst(b, mark, 3);
    // Sahra's power pegs high at the path's head and in the tallest tree.
    b.PowerPeg(60, 130);
    b.PowerPeg(470, 160);
    // Moss on the stones' edges above the path, trees over it, mushrooms below it.
    for (int i = 1; i < 12; i += 2) {
        const Vector2 p = path[size_t(i)];
        b.Peg(p.x, p.y - 44);
    }
    Crown(b, 470, 220, 52);
    Crown(b, 330, 200, 40);
    Crown(b, 590, 300, 36);
    Mushroom(b, 90, 330, 22);
    Mushroom(b, 170, 420, 20, true);
    Mushroom(b, 280, 480, 22, true);
    Mushroom(b, 60, 470, 18);
    for (const Vector2& moss : {Vector2(140, 290), Vector2(230, 360), Vector2(110, 390), Vector2(360, 420),
                                Vector2(230, 460)})
        b.Peg(moss.x, moss.y);
    return Open(44);
}

Deal OwlHollow(LevelBuilder& b) {
    const float cx = kMidX, cy = 318;
    // The hollow's rim, open at the top and at the bottom.
    BrickArc(b, cx, cy, 150, 118, 248, 4, 6, 16);
    BrickArc(b, cx, cy, 150, 292, 422, 4, 6, 16);
    // The great trunk's sides.
    BarTrail(b, {{118, 150}, {108, 330}, {118, 496}}, 16, 8);
    BarTrail(b, {{532, 150}, {542, 330}, {532, 496}}, 16, 8);
    // The owl: eyes round hidden pupils, ear tufts, a beak, and a breast of feathers.
    size_t mark = Mark(b);
    for (float side : {-1.0f, 1.0f}) b.Peg(cx + side * 62, cy - 24);
    b.Peg(cx, cy + 24);
    DealFirst(b, mark);
    for (float side : {-1.0f, 1.0f}) RingPegs(b, cx + side * 62, cy - 24, 34, 6, 0, 90);
    b.PowerPeg(cx, 214);
    b.Bar(cx - 96, 248, cx - 106, 230, 12);
    b.Bar(cx + 96, 248, cx + 106, 230, 12);
    ArcPegs(b, cx, cy + 40, 72, 220, 320, 3);
    ArcPegs(b, cx, cy + 40, 112, 240, 300, 2);
    // Leaves outside the trunk, a power peg among them.
    b.PowerPeg(60, 180);
    for (const Vector2& leaf : {Vector2(56, 270), Vector2(62, 380), Vector2(592, 200), Vector2(596, 300),
                                Vector2(590, 390)})
        b.Peg(leaf.x, leaf.y);
    // Mushrooms at the trunk's feet, one hiding a goal.
    Mushroom(b, 56, 488, 18, true);
    Mushroom(b, 596, 488, 18);
    return Any(45);
}

// A bough of the canopy: a cap of brick, leaves on it (the top tier's only: leaves on the lower
// boughs hold the ball bouncing between the tiers) and a peg sheltered under it.
void Bough(LevelBuilder& b, float cx, float cy, float half, int leaves, size_t& hidden) {
    const float r = half * 2.2f, reach = std::asin(half / r) / kDeg;
    b.Brick(cx, cy + r, r, 90, 2 * reach, 14);
    if (leaves > 0) ArcPegs(b, cx, cy + r, r + 36, 90 - reach * 0.9f, 90 + reach * 0.9f, leaves);
    const size_t mark = Mark(b);
    b.Peg(cx, cy + 40);
    hidden += size_t(DealFirst(b, mark));
}

Deal DeepWoods(LevelBuilder& b) {
    b.PowerPeg(150, 134);
    b.PowerPeg(500, 132);
    size_t hidden = 0;
    // Three tiers of narrow boughs, each set between the gaps of the one above, with lanes open
    // between them: a closed canopy kept the ball bouncing from tier to tier for many seconds.
    for (float x : {100.0f, 248.0f, 402.0f, 550.0f}) Bough(b, x, x == 248 || x == 402 ? 196 : 170, 34, 3, hidden);
    for (float x : {172.0f, 325.0f, 478.0f}) Bough(b, x, 290, 38, 0, hidden);
    for (float x : {76.0f, 250.0f, 400.0f, 574.0f}) Bough(b, x, 400, 30, 0, hidden);
    // Trunks down to the open floor, a mushroom and ferns on it.
    Trunk(b, 172, 404, 2, 14);
    Trunk(b, 478, 404, 2, 14);
    Mushroom(b, 325, 482, 18, true);
    for (float x : {130.0f, 226.0f, 424.0f, 520.0f}) {
        b.Peg(x - 16, 462);
        b.Peg(x + 16, 462);
        b.Peg(x, 436);
    }
    return Any(int(hidden) + 37);
}

}  // namespace

Deal ComposeForest(LevelBuilder& b, int level) {
    switch (level) {
        case 0: return TallTimber(b);
        case 1: return PineCones(b);
        case 2: return MossyPath(b);
        case 3: return OwlHollow(b);
        default: return DeepWoods(b);
    }
}

}  // namespace Levels
