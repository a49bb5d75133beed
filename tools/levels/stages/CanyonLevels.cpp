// The canyon: Zib the star's stage. It brings in curved bricks and ramps: caps and cliffs that
// throw the ball back, slopes that roll it on, arches and alcoves that shelter what is inside.
// Zib's power is the Space Blast (every peg within 100 pixels of the green one is hit at once), so
// the power pegs sit in the middle of clusters of pegs (boulders, the shout, a tumbleweed, the sun),
// where one blast clears the whole cluster.
// The rules deal a level's two greens anew on each start among the blue pegs high on the field
// (above the lowest rows), wherever those fall; the pegs a recipe gives the power (PowerPeg)
// only join the deal first, and are dealt orange far more often than green.
//
//   1 Red Rocks     two mesas, their rounded caps cracked open over caves, their sides slopes of
//                   brick, boulders piled on the caps round power pegs; a hoodoo between. Land
//                   on a mesa and its slope throws the ball out; drop through a crack for a cave.
//   2 Echo Valley   two curved cliffs face each other; a shout in the middle of the valley sends
//                   its echoes out as arcs of pegs, nests hidden behind the cliffs. Bank off a
//                   cliff and the ball comes back.
//   3 Dusty Trail   a trail switching back down the canyon wall, ramp under ramp, a curved wall
//                   at each bend turning the ball onto the next; cacti and tumbleweeds beside
//                   it, stones on the floor sheltered under the lowest ramp.
//   4 Arches        three stone arches of curved bricks standing on the ground, a crack at each
//                   keystone, a pile of rocks inside and a power peg on top. Drop through a crack.
//   5 Sunset Ridge  the exam: the sun half set behind a jagged ridge of bricks, a disc of pegs
//                   round the power pegs under its rim of bricks, canyon walls rising on both sides;
//                   the valley behind the ridge, reached through its notches, and alcoves
//                   under overhangs along its floor. Its oranges lean to the hidden places.
#include <cmath>

#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/Birds.h"
#include "tools/levels/pieces/BrickTrail.h"
#include "tools/levels/pieces/CloseBricks.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/pieces/Shelter.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// An alcove in the canyon floor: a rock sheltered under an overhang of the given size, a goal when
// orange.
void Alcove(LevelBuilder& b, float x, bool orange, float size = 20) {
    ShelteredPeg(b, x, 482, size, orange, 200);
}

// A mesa: a gently rounded cap of brick from x0 to x1 at height top, cracked open in the middle,
// its two sides straight slopes of brick down to the ground, every brick of them dealt first;
// inside, a cave with stones that only a ball dropping through the crack finds. Boulders piled on
// one end of the cap round a power peg.
void Mesa(LevelBuilder& b, float x0, float x1, float top, float splay, float pileSide) {
    const float half = (x1 - x0) / 2, mid = (x0 + x1) / 2;
    const float r = half * 3;
    const float reach = std::asin((half - 4) / r) / kDeg, crack = 13 / r / kDeg;
    b.Brick(mid, top + r, r, 90 + (reach + crack) / 2, reach - crack, 16);
    b.Brick(mid, top + r, r, 90 - (reach + crack) / 2, reach - crack, 16);
    size_t mark = Mark(b);
    BarTrail(b, {{x0 - 2, top + 18}, {x0 - 2 - splay / 2, 386}, {x0 - 2 - splay, 494}}, 16, 5);
    BarTrail(b, {{x1 + 2, top + 18}, {x1 + 2 + splay / 2, 386}, {x1 + 2 + splay, 494}}, 16, 5);
    DealFirst(b, mark);
    // The cave's stones, one on its floor.
    mark = Mark(b);
    b.Peg(mid - 20, top + 70);
    b.Peg(mid + 22, top + 104);
    b.Peg(mid, 480);
    DealFirst(b, mark);
    // The boulders on the cap's end.
    const float px = mid + pileSide * (half - 30);
    b.PowerPeg(px, top - 34);
    b.Peg(px - 36, top - 30);
    b.Peg(px + 36, top - 30);
    b.Peg(px - pileSide * 18, top - 64);
}

Deal RedRocks(LevelBuilder& b) {
    Mesa(b, 86, 206, 304, 30, -1);
    Mesa(b, 414, 566, 256, 36, 1);
    // A hoodoo between: a spire of stacked rocks under a cap.
    for (float y = 476; y >= 380; y -= 24) b.Peg(312, y);
    b.Brick(312, 382, 28, 90, 110, 14);
    // Scree at the mesas' feet, vultures over them: no rock between a mesa's slope and the wall or
    // the hoodoo, or close under a slope, where a ball came to rest wedged against the slope.
    for (const Vector2& p : {Vector2(270, 480), Vector2(360, 480), Vector2(350, 418), Vector2(40, 300),
                             Vector2(250, 250), Vector2(360, 300), Vector2(610, 250)})
        b.Peg(p.x, p.y);
    BirdPegs(b, {Vector2(150, 170), Vector2(300, 220), Vector2(520, 150)});
    Alcove(b, 590, true);
    return Hidden(42);
}

Deal EchoValley(LevelBuilder& b) {
    // The cliffs: tall curves of brick, hollow towards the valley.
    size_t mark = Mark(b);
    BrickArc(b, 330, 300, 296, 146, 214, 5, 3, 18);
    BrickArc(b, 320, 300, 286, -36, 36, 5, 3, 18);
    DealFirst(b, mark, 2);
    // Nests hidden behind the cliffs' tops and feet.
    mark = Mark(b);
    for (const Vector2& p : {Vector2(36, 160), Vector2(40, 450), Vector2(614, 150), Vector2(612, 460)})
        b.Peg(p.x, p.y);
    DealFirst(b, mark);
    b.Peg(60, 120);
    b.Peg(594, 116);
    // The shout, and its echoes running out to both cliffs.
    const float cx = kMidX, cy = 322;
    b.PowerPeg(cx, cy);
    RingPegs(b, cx, cy, 36, 6, 0, 90);
    for (float r : {80.0f, 120.0f, 160.0f, 200.0f}) {
        const int n = int(r / 27);
        ArcPegs(b, cx, cy, r, 180 - 36, 180 + 36, n);
        ArcPegs(b, cx, cy, r, -36, 36, n);
    }
    // Stones on the valley floor.
    mark = Mark(b);
    b.Peg(170, 482);
    b.Peg(480, 482);
    DealFirst(b, mark);
    // Birds over the valley.
    BirdPegs(b, {Vector2(190, 170), Vector2(460, 176), Vector2(325, 214)});
    return Hidden(46);
}

// A cactus: a stem of stacked pegs with an arm to a side, raised clear of the stem.
void Cactus(LevelBuilder& b, float x, float ground, int height, float arm) {
    for (int i = 0; i < height; ++i) b.Peg(x, ground - 12 - 25 * float(i));
    const float side = arm > 0 ? 1.0f : -1.0f;
    b.Peg(x + side * 36, ground - 12 - 25 * float(height / 2) - 10);
    b.Peg(x + side * 36, ground - 12 - 25 * float(height / 2) - 35);
}

Deal DustyTrail(LevelBuilder& b) {
    // Three ramps, each tilting the other way, a curved wall at each bend; the lowest runs out
    // onto the canyon floor. The ramps fall 10 to 13 degrees and the trail stays in the middle of
    // the canyon: a ball that takes the whole trail runs it briskly (on long ramps of 4 degrees it
    // crept down for ten seconds and more).
    size_t mark = Mark(b);
    BarTrail(b, {{60, 130}, {250, 172}, {440, 214}}, 14, 5);
    BarTrail(b, {{458, 300}, {320, 332}, {182, 364}}, 14, 5);
    BarTrail(b, {{160, 450}, {250, 469}, {340, 488}}, 14, 4);
    DealFirst(b, mark, 2);
    // The bends: half turns of brick that catch the ball at a ramp's end and drop it on the next.
    BrickArc(b, 476, 256, 50, -60, 70, 3, 3, 14);
    BrickArc(b, 146, 398, 50, 120, 270, 3, 3, 14);
    // Cacti beside the trail.
    Cactus(b, 300, 300, 3, 26);
    Cactus(b, 604, 470, 5, -26);
    // Tumbleweeds between the ramps, Zib's power peg in the biggest.
    b.PowerPeg(200, 250);
    RingPegs(b, 200, 250, 38, 6, 0, 90);
    RingPegs(b, 390, 262, 24, 5, 0, 90);
    RingPegs(b, 96, 236, 26, 5, 0, 54);
    // A stone on the canyon floor past the trail's end (not at the ramp's foot, where it threw
    // the ball back up the trail), and one in an alcove.
    mark = Mark(b);
    b.Peg(490, 484);
    Alcove(b, 560, true);
    DealFirst(b, mark, 2);
    // Vultures, and stones by the walls.
    BirdPegs(b, {Vector2(160, 100), Vector2(540, 140)});
    for (const Vector2& p : {Vector2(610, 210), Vector2(30, 260), Vector2(36, 470), Vector2(560, 380),
                             Vector2(60, 380), Vector2(600, 300)})
        b.Peg(p.x, p.y);
    return Hidden(44);
}

// A natural arch: a half ring of curved bricks on two legs down to the ground, a crack open at its
// keystone; rocks piled on its top round a power peg, and a pile of rocks sheltered inside that only a
// ball dropping through the crack (or bounced in from below) finds. The legs and the pile join the
// deal first, beside the power peg: an orange leg stands in the shadow of the next arch.
void Arch(LevelBuilder& b, float cx, float top, float r, int bricks) {
    const float spring = top + r, crack = 14 / r / kDeg;
    BrickArc(b, cx, spring, r, 0, 90 - crack / 2, bricks / 2, 3, 18);
    BrickArc(b, cx, spring, r, 90 + crack / 2, 180, bricks / 2, 3, 18);
    const size_t legs = Mark(b);
    for (float side : {-1.0f, 1.0f}) b.Bar(cx + side * (r + 9), spring + 4, cx + side * (r + 9), 494, 18);
    DealFirst(b, legs);
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 p = Polar(cx, spring, r + 46, 90 + side * 24);
        b.Peg(p.x, p.y);
    }
    const Vector2 g = Polar(cx, spring, r + 46, 90 + 54);
    b.PowerPeg(g.x, g.y);
    const float pile = spring + 30;
    const size_t mark = Mark(b);
    RingPegs(b, cx, pile, 36, 5, 0, 90);
    DealFirst(b, mark);
}

Deal Arches(LevelBuilder& b) {
    Arch(b, 122, 210, 76, 6);
    Arch(b, 338, 262, 88, 6);
    Arch(b, 550, 186, 58, 4);
    // Rocks in the sky, and stones on the ground between the arches.
    for (const Vector2& p : {Vector2(240, 190), Vector2(450, 180), Vector2(40, 150), Vector2(240, 300),
                             Vector2(612, 150), Vector2(612, 470)})
        b.Peg(p.x, p.y);
    BirdPegs(b, {Vector2(120, 136), Vector2(330, 176), Vector2(560, 124)});
    return Hidden(42);
}

// A jagged ridge line of bricks through the points; every other point is a notch, left open the
// ball's width.
void Ridge(LevelBuilder& b, const std::vector<Vector2>& points) {
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector2 a = points[i - 1], z = points[i];
        // Peaks are joined; at a notch (the lower end) the bricks stop short, leaving a gap wider
        // than the ball, so that a ball in the notch's V drops through soon.
        const bool notchAtA = a.y > z.y, notchAtZ = z.y > a.y;
        const Vector2 d = z - a;
        const Vector2 u = d * (1 / d.Length());
        const Vector2 from = a + u * (notchAtA ? 19.0f : 10.0f), to = z - u * (notchAtZ ? 19.0f : 10.0f);
        b.Bar(from.x, from.y, to.x, to.y, 14);
    }
}

Deal SunsetRidge(LevelBuilder& b) {
    const float cx = kMidX, horizon = 352;
    // The sun half set: a disc of pegs round Zib's power pegs, curved bricks laid close along its
    // rim, snug over the disc's outer pegs (a channel between the two held the ball bouncing, and
    // a ball sank into the wider gaps between the rim's bricks and rested).
    b.PowerPeg(cx - 38, horizon - 40);
    b.PowerPeg(cx + 38, horizon - 40);
    for (float r : {76.0f, 112.0f}) {
        const int n = int(r * float(M_PI) / 36);
        ArcPegs(b, cx, horizon, r, 8, 172, n);
    }
    ArcPegs(b, cx, horizon, 36, 20, 160, 3);
    b.Peg(cx, horizon - 30);
    CloseBrickArc(b, cx, horizon, 130, 18, 162, 7, 14);
    size_t mark = 0;
    // The canyon's walls on both sides, rising above the ridge.
    mark = Mark(b);
    BrickArc(b, 330, 250, 300, 156, 192, 3, 3, 16);
    BrickArc(b, 320, 250, 292, -14, 22, 3, 3, 16);
    DealFirst(b, mark, 2);
    // The ridge in front of it, low under the sun, and the valley hidden behind it.
    mark = Mark(b);
    Ridge(b, {{18, 372}, {72, 332}, {124, 392}, {172, 350}, {214, 404}, {270, 384}, {325, 410}, {380, 384},
              {436, 404}, {478, 350}, {526, 392}, {578, 336}, {632, 380}});
    DealFirst(b, mark, 3);
    // Stones in the valley, none by the walls, where a ball bounced between wall and stone, and
    // none right under a notch, where a ball dropping through bounced back up into it.
    mark = Mark(b);
    for (const Vector2& p : {Vector2(142, 440), Vector2(508, 440), Vector2(270, 430), Vector2(380, 430)})
        b.Peg(p.x, p.y);
    DealFirst(b, mark);
    for (const Vector2& alcove : {Vector2(60, 18), Vector2(190, 24), Vector2(325, 16), Vector2(462, 22),
                                  Vector2(592, 18)})
        Alcove(b, alcove.x, true, alcove.y);
    // Birds going home.
    BirdPegs(b, {Vector2(100, 190), Vector2(550, 170), Vector2(490, 200), Vector2(150, 215), Vector2(60, 280),
                 Vector2(600, 270)});
    return Hidden(50);
}

}  // namespace

Deal ComposeCanyon(LevelBuilder& b, int level) {
    switch (level) {
        case 0: return RedRocks(b);
        case 1: return EchoValley(b);
        case 2: return DustyTrail(b);
        case 3: return Arches(b);
        default: return SunsetRidge(b);
    }
}

}  // namespace Levels
