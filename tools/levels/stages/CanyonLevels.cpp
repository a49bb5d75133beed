// The canyon: Zib the star's stage. It brings in curved bricks and ramps: cliffs that throw the
// ball back, slopes that roll it on, arches to shoot through. Zib's power is the Space Blast
// (every peg within 100 pixels of the green one is hit at once), so the greens sit in the middle
// of tight clusters of pegs, where one blast clears a whole rock.
//
//   1 Red Rocks     mesas of brick with rounded tops and flaring ramps for sides, boulders piled
//                   on top, a hoodoo between. Land on a mesa and its ramp throws the ball out.
//   2 Echo Valley   two curved cliffs face each other; a shout in the middle of the valley
//                   sends its echoes out as arcs of pegs. Bank off a cliff and the ball comes back.
//   3 Dusty Trail   a trail switching back down the canyon wall, ramp under ramp, a curved wall
//                   at each bend turning the ball onto the next; cacti beside it.
//   4 Arches        three stone arches of curved bricks on pillars, a pile of rocks under each
//                   with a green in its heart. Shoot through an arch into the pile.
//   5 Sunset Ridge  the exam: a jagged ridge of bricks across the canyon, the sun half set behind
//                   it, a dense disc of pegs round the greens; the valley below hides behind the
//                   ridge, reached through its notches.
#include <cmath>

#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/BrickTrail.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// A mesa: a gently rounded top from x0 to x1 at height top, its two sides quarter turns of brick
// flaring out to the ground, steep at the top and flatter at the foot, so that a ball rolling
// down one is thrown out sideways. Boulders piled on top round a green.
void Mesa(LevelBuilder& b, float x0, float x1, float top, float flare, int boulders) {
    const float half = (x1 - x0) / 2, mid = (x0 + x1) / 2;
    const float r = half * 3;
    b.Brick(mid, top + r, r, 90, 2 * std::asin((half - 4) / r) / kDeg, 16);
    // Each side's circle has its centre level with the top, out beyond the side.
    b.Brick(x0 - flare, top + 8, flare - 16, 315, 74, 16);
    b.Brick(x1 + flare, top + 8, flare - 16, 225, 74, 16);
    b.PowerPeg(mid, top - 44);
    const size_t mark = Mark(b);
    for (int i = 0; i < boulders; ++i) {
        const float x = mid + (i % 2 ? 1.0f : -1.0f) * (20 + 36 * float(i / 2));
        b.Peg(x, top - 26 - (i < 2 ? 26.0f : 0.0f));
    }
    MakeOrange(b, mark, 2);
}

Oranges RedRocks(LevelBuilder& b) {
    Mesa(b, 110, 220, 310, 84, 4);
    Mesa(b, 420, 560, 262, 96, 6);
    // A hoodoo between: a spire of stacked rocks under a cap.
    for (float y = 476; y >= 356; y -= 24) b.Peg(318, y);
    b.Brick(318, 356, 30, 90, 100, 12);
    // Loose rocks in the sky lanes and at the mesas' feet.
    for (const Vector2& rock : {Vector2(110, 190), Vector2(230, 230), Vector2(420, 170), Vector2(570, 160),
                                Vector2(370, 250), Vector2(60, 470), Vector2(200, 470), Vector2(440, 470),
                                Vector2(600, 460)})
        b.Peg(rock.x, rock.y);
    return In(22);
}

Oranges EchoValley(LevelBuilder& b) {
    // The cliffs: tall curves of brick, hollow towards the valley, their feet curling back in.
    BrickArc(b, 330, 300, 300, 140, 216, 5, 3, 18);
    BrickArc(b, 320, 300, 290, -38, 40, 5, 3, 18);
    // The shout, and its echoes running out to both cliffs.
    const float cx = kMidX, cy = 320;
    b.PowerPeg(cx, cy);
    RingPegs(b, cx, cy, 36, 5, 0, 90);
    for (float r : {84.0f, 134.0f, 184.0f}) {
        const int n = int(r / 30);
        ArcPegs(b, cx, cy, r, 180 - 34, 180 + 34, n);
        ArcPegs(b, cx, cy, r, -34, 34, n);
    }
    // Birds over the valley.
    for (const Vector2& p : {Vector2(170, 170), Vector2(480, 180)}) {
        b.Peg(p.x - 33, p.y - 12);
        b.Peg(p.x, p.y);
        b.Peg(p.x + 33, p.y - 12);
    }
    return In(24);
}

// A cactus: a stem of stacked pegs with one arm to a side.
void Cactus(LevelBuilder& b, float x, float ground, int height, float arm) {
    for (int i = 0; i < height; ++i) b.Peg(x, ground - 12 - 25 * float(i));
    b.Peg(x + arm, ground - 12 - 25 * float(height / 2));
    b.Peg(x + arm, ground - 12 - 25 * float(height / 2 + 1));
}

Oranges DustyTrail(LevelBuilder& b) {
    // Three ramps, each tilting the other way, a curved wall at each bend.
    size_t mark = Mark(b);
    BarTrail(b, {{40, 180}, {200, 200}, {360, 222}, {486, 242}}, 14, 5);
    BarTrail(b, {{560, 318}, {420, 334}, {280, 352}, {150, 372}}, 14, 5);
    BarTrail(b, {{96, 440}, {240, 456}, {380, 472}, {470, 482}}, 14, 5);
    MakeOrange(b, mark, 2);
    // The bends: half turns of brick that catch the ball at a ramp's end and drop it on the next.
    BrickArc(b, 520, 282, 58, -100, 60, 3, 3, 14);
    BrickArc(b, 108, 404, 58, 120, 280, 3, 3, 14);
    // Cacti and tumbleweeds beside the trail; a cluster for Zib's blast.
    Cactus(b, 300, 336, 3, 26);
    Cactus(b, 560, 466, 4, -26);
    b.PowerPeg(210, 290);
    RingPegs(b, 210, 290, 38, 6, 0, 90);
    for (const Vector2& p : {Vector2(400, 160), Vector2(560, 190), Vector2(620, 260), Vector2(30, 300),
                             Vector2(400, 410)})
        b.Peg(p.x, p.y);
    return In(24);
}

// A natural arch: a half ring of curved bricks on two pillars, a pile of rocks under it round a
// green.
void Arch(LevelBuilder& b, float cx, float top, float r, int bricks) {
    const float spring = top + r;
    BrickArc(b, cx, spring, r, 0, 180, bricks, 3, 18);
    for (float side : {-1.0f, 1.0f}) b.Bar(cx + side * (r + 9), spring + 4, cx + side * (r + 9), 494, 18);
    const float pile = (spring + 494) / 2 + 10;
    b.PowerPeg(cx, pile);
    const size_t mark = Mark(b);
    RingPegs(b, cx, pile, std::fmin(r - 24, 44.0f), int(std::fmin(r - 24, 44.0f) / 6), 0, 90);
    MakeOrange(b, mark, 2);
}

Oranges Arches(LevelBuilder& b) {
    Arch(b, 122, 250, 78, 5);
    Arch(b, 340, 300, 96, 6);
    Arch(b, 540, 210, 66, 4);
    // Rocks over the arches, and scattered in the sky.
    for (const Vector2& p : {Vector2(122, 200), Vector2(240, 190), Vector2(440, 200), Vector2(540, 160),
                             Vector2(340, 250), Vector2(40, 180), Vector2(610, 160)})
        b.Peg(p.x, p.y);
    return In(24);
}

Oranges SunsetRidge(LevelBuilder& b) {
    const float cx = kMidX, horizon = 352;
    // The sun half set: a disc of pegs round Zib's greens, curved bricks along its rim.
    b.PowerPeg(cx - 36, horizon - 44);
    b.PowerPeg(cx + 36, horizon - 44);
    for (float r : {40.0f, 76.0f, 112.0f}) {
        const int n = int(r * float(M_PI) / 36);
        ArcPegs(b, cx, horizon, r, 8, 172, n);
    }
    BrickArc(b, cx, horizon, 140, 12, 168, 6, 4, 14);
    // The ridge: peaks and notches across the field, the notches open.
    const std::vector<Vector2> ridge = {{20, 392}, {90, 340}, {150, 400}, {190, 376}};
    BarTrail(b, ridge, 14, 4);
    BarTrail(b, {{460, 376}, {500, 400}, {560, 336}, {630, 390}}, 14, 4);
    BarTrail(b, {{214, 386}, {260, 410}}, 14, 4);
    BarTrail(b, {{390, 410}, {436, 386}}, 14, 4);
    // The valley under the ridge.
    size_t mark = Mark(b);
    for (const Vector2& p : {Vector2(80, 450), Vector2(170, 470), Vector2(250, 456), Vector2(325, 470),
                             Vector2(400, 456), Vector2(480, 470), Vector2(570, 450)})
        b.Peg(p.x, p.y);
    MakeOrange(b, mark, 2);
    // Birds going home.
    for (const Vector2& p : {Vector2(100, 190), Vector2(550, 170), Vector2(470, 220)}) {
        b.Peg(p.x - 33, p.y - 12);
        b.Peg(p.x, p.y);
        b.Peg(p.x + 33, p.y - 12);
    }
    return In(25);
}

}  // namespace

Oranges ComposeCanyon(LevelBuilder& b, int level) {
    switch (level) {
        case 0: return RedRocks(b);
        case 1: return EchoValley(b);
        case 2: return DustyTrail(b);
        case 3: return Arches(b);
        default: return SunsetRidge(b);
    }
}

}  // namespace Levels
