// The ruins: Shelby and his Zen Shot. Every element met so far comes back, in pieces: pegs
// hidden behind others, bricks, curved bricks, stone that stays put, things that move, bumpers,
// holes that carry the ball, bonus holes, drifting blocks.
//
// 1 Old Steps: a stepped pyramid, stone risers and treads of bricks tilted outwards, its
//   masonry of pegs inside and a few steps fallen away. Trick: land on the top landing and roll
//   down from tread to tread, or break in where the steps are gone. Power pegs: over the landing.
// 2 Broken Columns: stone columns on plinths, one broken, one toppled, a fallen architrave
//   leaning on the broken one and a piece of another still in place over a porch, ivy and
//   garlands of pegs, a fallen capital. Trick: thread the gaps between the columns.
//   Power pegs: low in the garlands.
// 3 Hidden Garden: a walled garden of flowers; the wall keeps shots out, two gates in the upper
//   corners carry the ball inside. Trick: shoot for a gate. Power pegs: beside the gates.
// 4 Lost Library: shelves tilted to let the ball roll, one of stone, books of pegs over them,
//   ladders drifting to and fro under the bottom shelves. Trick: roll along a shelf under the
//   books. Power pegs: over the top shelves.
// 5 Keystone: the exam. A great arch of stone on piers whose keystone is the one brick; it keeps
//   the oranges under it, a ring turning there, until the keystone goes. A broken pediment
//   shelters it, half arches stand at the sides, bumpers over them, a slab drifts over the bonus
//   hole below. Power pegs: high on the arch's shoulders.
//
// Zen Shot lets the computer aim the next shot: it pays where the good shot is hard to see, so
// the power pegs sit where a player reaches them early, and the next shot goes for what is
// hidden.
// A power peg (PowerPeg) marks a place where the power pays: it joins the rules' deal first and
// takes whatever colour each start deals it, more often an orange than a green; the rules deal
// the greens among the blue pegs left, high on the field. "Power pegs" below says where they are.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/BlockOutlines.h"
#include "tools/levels/pieces/DriftingBlock.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// Dark sandstone, clear on the pale ruins.
constexpr uint32_t kStone = 0x6F604C;
// Stone that moves: darker still.
constexpr uint32_t kMovingStone = 0x4A3F32;
// The gates' hole and rim: moss green.
constexpr uint32_t kGateWell = 0x1E3A1A;
constexpr uint32_t kGateRim = 0x9AD27A;

Deal OldSteps(LevelBuilder& b) {
    const float cx = kMidX, top = 204, rise = 46, run = 56, landing = 62;
    // The landing on top, one stone ridged in the middle and sloping off to both flights, so that
    // a ball landing on it rolls on down; its ends reach over the first risers, leaving no ledge
    // there. The power pegs over it, clear of its slopes.
    b.Block(RidgedSlabOutline(2 * landing + 10, 12, 10), kStone, nullptr, cx, top - 2);
    b.PowerPeg(cx - 34, 154);
    b.PowerPeg(cx + 34, 154);
    // Two flights of steps down from it: stone risers and treads of bricks that break, their outer
    // ends a little lower so that the ball rolls on down; a few have fallen away.
    for (float side : {-1.0f, 1.0f}) {
        for (int step = 1; step <= 5; ++step) {
            const float inner = cx + side * (landing + run * float(step - 1));
            const float outer = inner + side * run;
            const float y = top + rise * float(step);
            const bool broken = (step == 3 && side < 0) || (step == 2 && side > 0);
            if (!broken) b.Block(BeamOutline({inner, y - rise + 12}, {inner, y - 12}, 10), kStone);
            if (step == 4 && side < 0) continue;
            if (step == 1)
                b.Block(BeamOutline({inner + side * 11, y}, {outer - side * 4, y + 5}, 12), kStone);
            else
                b.Bar(inner + side * 11, y, outer - side * 4, y + 5, 12);
        }
    }
    // The masonry inside, in courses, each stone off the one under it; under the landing itself the
    // stones are gone, so that nothing hides there on the stage's first level.
    for (int course = 2; course <= 5; ++course) {
        const float y = top + rise * float(course) - 20;
        const float half = landing + run * float(course - 1) - 24;
        const int stones = int(2 * half / 48) + 1;
        const float first = cx - float(stones - 1) * 24;
        for (int i = 0; i < stones; ++i) {
            const float x = first + 48 * float(i);
            if ((i * 5 + course * 3) % 7 != 3 && (course > 2 || std::fabs(x - cx) > landing)) b.Peg(x, y);
        }
    }
    // Loose stones lying over the treads, high enough for a ball to roll on under them.
    for (float side : {-1.0f, 1.0f})
        for (int step = 1; step <= 4; ++step)
            b.Peg(cx + side * (landing + run * (float(step) - 0.5f)), top + rise * float(step) - 34);
    // Stones fallen to the foot of the steps.
    b.Block(Turned(SlabOutline(36, 28), 18), kStone, nullptr, 48, 478);
    b.Block(Turned(SlabOutline(32, 24), -28), kStone, nullptr, 604, 470);
    for (const Vector2& p : std::vector<Vector2>{
             {40, 250}, {610, 250}, {96, 200}, {554, 200}, {60, 330}, {590, 330}, {100, 480}, {550, 486}})
        b.Peg(p.x, p.y);
    return Any(44);
}

// A stone plinth under a shaft at x, its top as wide as the shaft and its sides sloping off
// steeply to the floor: a ball that lands on it rolls off, never bouncing up and down on a flat
// top beside the shaft.
void Plinth(LevelBuilder& b, float x) {
    b.Block({{-12, -9}, {12, -9}, {33, 9}, {-33, 9}}, kStone, nullptr, x, 488);
}

// A column on a plinth at x: a stone shaft of the given height and a stone capital curving over
// its top; broken, a stone tilted off its top in place of the capital.
void Column(LevelBuilder& b, float x, float height, bool broken) {
    Plinth(b, x);
    const float top = 476 - height;
    b.Block(SlabOutline(24, height - 6), kStone, nullptr, x, 476 - height / 2 - 1);
    if (broken)
        b.Block(Turned(SlabOutline(34, 16), -24), kStone, nullptr, x - 4, top - 20);
    else
        b.Block(BandOutline(30, 14, 25, 155), kStone, nullptr, x, top + 24);
}

// A garland of n pegs slung from (x0, y0) to (x1, y1), sagging by sag; the peg numbered power is a
// power peg.
void Garland(LevelBuilder& b, float x0, float y0, float x1, float y1, float sag, int n, int power = -1) {
    for (int i = 0; i < n; ++i) {
        const float f = (float(i) + 0.5f) / float(n);
        const float x = x0 + (x1 - x0) * f, y = y0 + (y1 - y0) * f + 4 * sag * f * (1 - f);
        if (i == power)
            b.PowerPeg(x, y);
        else
            b.Peg(x, y);
    }
}

Deal BrokenColumns(LevelBuilder& b) {
    const float xs[4] = {86, 236, 414, 564};
    const float heights[4] = {250, 160, 240, 220};
    Column(b, xs[0], heights[0], false);
    Column(b, xs[1], heights[1], true);
    // A fallen architrave leans from the first column's side down towards the broken second, the
    // stone on its top tilted the same way, so that a ball rolls on off both.
    b.Block(BeamOutline({136, 252}, {198, 280}, 14), kStone);
    // The third still carries a broken piece of its architrave, tilted enough for a ball to roll
    // off its end, a porch of ivy under it. Its end stops well short of the fourth column's capital,
    // so that a ball rolled off it falls between the two instead of bouncing back up the slope.
    Column(b, xs[3], heights[3], false);
    Plinth(b, xs[2]);
    b.Block(SlabOutline(24, heights[2] - 6), kStone, nullptr, xs[2], 476 - heights[2] / 2 - 1);
    b.Block(BeamOutline({xs[2] - 34, 476 - heights[2] - 22}, {xs[2] + 76, 476 - heights[2] + 3}, 14), kStone);
    Garland(b, xs[2] + 30, 266, xs[3] - 40, 286, 50, 3, 1);
    // The toppled column: one long drum lying across the floor between the plinths, clear of
    // both, its low end towards the wider gap so that a ball rolled off it drops on down, never
    // rocking between it and the slope of a plinth.
    b.Bar(282, 466, 342, 486, 20);
    // Garlands slung from capital to capital, sagging low.
    Garland(b, 86 + 46, 262, 236 - 30, 306, 50, 3);
    Garland(b, 236 + 30, 296, 414 - 30, 250, 110, 4, 1);
    // Ivy climbing the shafts, in tufts on both sides, one side's tufts between the other's; none
    // under the porch, nor low in the narrow lanes between the plinths, where few shots reach.
    for (int i = 0; i < 4; ++i) {
        const float top = 476 - heights[i];
        for (float side : {-1.0f, 1.0f}) {
            if ((i == 2 && side > 0) || (i == 3 && side < 0)) continue;
            for (float y = top + (side < 0 ? 50 : 70); y < 430; y += 40) b.Peg(xs[i] + side * 40, y);
        }
    }
    // A long vine across the top, from the first capital to the last, and a higher one over it.
    Garland(b, 130, 200, 520, 190, 70, 9);
    Garland(b, 60, 150, 600, 140, 40, 11);
    // Loose stones in the air over the gaps, where the roof was.
    for (const Vector2& p : std::vector<Vector2>{{250, 220},
                                                 {161, 340},
                                                 {325, 420},
                                                 {30, 300},
                                                 {620, 320},
                                                 {161, 400},
                                                 {40, 450},
                                                 {610, 450},
                                                 {325, 300},
                                                 {490, 340},
                                                 {400, 196},
                                                 {620, 220}})
        b.Peg(p.x, p.y);
    // A fallen capital, a stone lying aslant between the first two plinths: no bumper in that narrow
    // lane, where it threw the ball up between the shafts again and again.
    b.Block(Turned(SlabOutline(30, 18), 35), kStone, nullptr, 160, 470);
    return Any(47);
}

// A flower of pegs: a ring of six petals round a heart.
void Flower(LevelBuilder& b, float x, float y) {
    RingPegs(b, x, y, 34, 6, 0, 90);
    b.Peg(x, y);
}

Deal HiddenGarden(LevelBuilder& b) {
    // The garden wall: a long top under a pitched coping, and two sides, open low at the corners.
    b.Block(RidgedSlabOutline(340, 16, 16), kStone, nullptr, kMidX, 250);
    for (float side : {-1.0f, 1.0f}) b.Block(SlabOutline(16, 136), kStone, nullptr, kMidX + side * 162, 334);
    // Flowers inside.
    Flower(b, 236, 350);
    Flower(b, 414, 350);
    Flower(b, 325, 420);
    // The gates: wide holes in the upper corners that carry the ball into the garden.
    b.Teleport(60, 194, 282, 288, 46, kGateWell, kGateRim);
    b.Teleport(590, 194, 368, 288, 46, kGateWell, kGateRim);
    b.PowerPeg(112, 150);
    b.PowerPeg(538, 150);
    // Ivy along the top of the wall, bushes and trees outside it.
    WavePegs(b, 180, 470, 196, 6, 2, 8);
    for (float side : {-1.0f, 1.0f}) {
        RingPegs(b, kMidX + side * 250, 340, 34, 6, 0, 0);
        b.Peg(kMidX + side * 250, 340);
        b.Peg(kMidX + side * 215, 440);
        b.Peg(kMidX + side * 270, 465);
        b.Peg(kMidX + side * 195, 180);
        b.Peg(kMidX + side * 250, 250);
    }
    return Any(44);
}

Deal LostLibrary(LevelBuilder& b) {
    // Three shelves a side, the middle one of stone, the others of bricks that break, tilted
    // enough to roll the ball briskly: the top ones towards the walls, the lower ones towards the
    // aisle, so that a ball dropping by a wall lands on a shelf that carries it down to the
    // aisle, never climbing one and rolling back; the books stand in a
    // row over each, clear of it by more than a bounce so that the ball rolls on under them
    // instead of rubbing along their feet.
    for (int shelf = 0; shelf < 3; ++shelf) {
        const float y = 214 + 100 * float(shelf);
        for (float side : {-1.0f, 1.0f}) {
            const bool outward = shelf == 0;
            // The outer end stops short of the wall by more than the ball is wide: a ball rolled
            // off it falls on down, never rocking wedged between the shelf's end and the wall.
            // The aisle between the two sides is wide, so that many shots drop straight through
            // it and a shot over all three shelves stays short.
            const float inner = kMidX + side * 72, outer = kMidX + side * 280;
            // The bottom shelves rise steeper to the wall: a ball rolled up one from the aisle turns
            // back soon, instead of climbing to its end and rolling the whole way down again.
            const float innerY = y + (outward ? 0 : 36), outerY = y + (outward ? 36 : shelf == 2 ? -12 : 0);
            if (shelf == 1 && side < 0)
                b.Block(BeamOutline({inner + side * 64, innerY + (outerY - innerY) * 64 / 208},
                                    {outer, outerY}, 12),
                        kStone);
            else
                b.Bar(inner, innerY, outer, outerY, 12);
            for (int book = 0; book < 5; ++book) {
                const float x = inner + side * (28 + 40 * float(book));
                const float shelfTop = innerY + (outerY - innerY) * (x - inner) / (outer - inner) - 6;
                const float foot = shelfTop - 31;
                b.Peg(x, foot);
                // A second row over the top two shelves; the bottom one, under a shelf tilted the
                // same way, has too little room over its books for a ball to reach a second row.
                if (shelf < 2 && (book + shelf) % 3 != 1) b.Peg(x, foot - 23);
            }
        }
    }
    b.PowerPeg(kMidX - 84, 170);
    b.PowerPeg(kMidX + 84, 170);
    // A ladder drifting to and fro under each bottom shelf.
    for (float side : {-1.0f, 1.0f})
        DriftingBlock(b, SlabOutline(14, 56), kMovingStone, kMidX + side * 150, 462,
                      {70, 260, 400, side < 0});
    return Hidden(44);
}

Deal Keystone(LevelBuilder& b) {
    const float cx = kMidX, cy = 420, kKey = 26;
    // The arch: nine voussoirs of stone but for the keystone at the top, a wide brick that breaks;
    // once it goes, the way in lies open, wide enough for a ball falling past the pediment.
    for (int i = 0; i < 9; ++i) {
        const float a = 10 + 20 * float(i);
        if (i == 4)
            b.Brick(cx, cy, 136, a, kKey, 40);
        else
            b.Block(BandOutline(140, 28, i == 5 ? 92 + kKey / 2 : a - 9, i == 3 ? 88 - kKey / 2 : a + 9), kStone,
                    nullptr, cx, cy);
    }
    // The piers it stands on, and what is left of the pediment over it, a small one high over the
    // keystone: it turns aside the balls that drop straight down, not those that come in aslant.
    // The piers reach up to the arch's feet, no slot between the two that a ball could slip into
    // and creep along until the stuck timer takes it.
    for (float side : {-1.0f, 1.0f})
        b.Block({{-15, -46}, {15, -46}, {15, 30}, {-15, 30}}, kStone, nullptr, cx + side * 154, 468);
    b.Block({{-44, 8}, {0, -14}, {44, 8}}, kStone, nullptr, cx, 205);
    // Under the arch the oranges it keeps: a ring of pegs turning round one, orange on every try
    // (the level is the keystone that holds them), pegs along the arch's underside under the
    // keystone, none tucked into its shoulders; a slab drifting over the bonus hole below.
    const size_t kept = Mark(b);
    RingPegs(b, cx, 372, 48, 6, 1600);
    b.Peg(cx, 372);
    KeepOrange(b, kept);
    ArcPegs(b, cx, cy, 108, 58, 122, 5);
    DriftingBlock(b, RidgedSlabOutline(70, 12, 6), kMovingStone, cx, 470, {70, 220, 380, false});
    b.BonusHole(cx, 490, 40, 18, 25000);
    // The arch's shoulders, power pegs high on them, a bumper over each.
    b.PowerPeg(cx - 120, 236);
    b.PowerPeg(cx + 120, 236);
    for (float side : {-1.0f, 1.0f}) {
        b.Bumper(cx + side * 200, 176, 14);
        ArcPegs(b, cx, cy, 206, side < 0 ? 118 : 12, side < 0 ? 168 : 62, 5);
        // Half an arch of the old arcade on either side, a pier under it, rubble about.
        const float ax = cx + side * 262, ay = 330;
        b.Block(BandOutline(34, 16, side < 0 ? 0 : 90, side < 0 ? 90 : 180), kStone, nullptr, ax, ay);
        b.Block(SlabOutline(22, 110), kStone, nullptr, ax + side * 42, ay + 62);
        LinePegs(b, ax - side * 10, ay + 60, ax - side * 10, ay + 130, 3);
        b.Peg(cx + side * 190, 160);
        b.Peg(cx + side * 290, 240);
        b.Peg(cx + side * 230, 280);
        b.Peg(cx + side * 200, 470);
        b.Peg(cx + side * 110, 170);
        // Rubble heaped by the piers.
        b.Peg(cx + side * 190, 430);
        b.Peg(cx + side * 296, 470);
        b.Peg(cx + side * 296, 150);
    }
    ArcPegs(b, cx, cy, 212, 76, 104, 3);
    // Wider arcs of stones over it all, the old arcade's vault: the deal has enough pegs beside
    // the kept ring for a retry to move most of the oranges.
    ArcPegs(b, cx, cy, 250, 24, 156, 13);
    ArcPegs(b, cx, cy, 288, 40, 140, 11);
    return Any(50);
}

}  // namespace

Deal ComposeRuins(LevelBuilder& b, int level) {
    switch (level) {
        case 0:
            return OldSteps(b);
        case 1:
            return BrokenColumns(b);
        case 2:
            return HiddenGarden(b);
        case 3:
            return LostLibrary(b);
        default:
            return Keystone(b);
    }
}

}  // namespace Levels
