// The meadow: Pim the owl's stage, the player's first. It teaches pegs, open lanes and the bucket,
// one thing at a time, with wide gaps everywhere and few oranges in plain sight. Pim's power is
// the Super Guide (the long aim guide for the next turns). The rules deal a level's two greens on
// each start among the blue pegs high on the field, wherever they fall (none before the player has
// reached the third level); the pegs a recipe gives the power (PowerPeg) only join the deal first,
// high and easy, and are dealt orange far more often than green.
//
//   1 First Steps    a smiling sun, its rays wide apart, two birds. Straight shots at the face:
//                    its eyes and the V of its smile are orange on every try, the other oranges
//                    dealt over the rim, the rays and the birds. No greens on a first visit.
//   2 Daisy Chain    three daisies strung on a sagging chain, its ends dangling, leaves of orange
//                    brick (the level whose goal first speaks of bricks). A ball skips down a
//                    chain from daisy to daisy. No greens on a first visit yet.
//   3 Hill and Dale  a rolling far ridge over a line of three hills, flowers down in the two dales.
//                    Bank off a hill's flank into a dale; the powers are first met here, the
//                    greens dealt among the higher pegs.
//   4 Clover Patch   two four-leaf clovers and a few small shamrocks. Thread the lane between two
//                    leaves down into a clover's heart; open floor for the bucket.
//   5 Sunny Side     the exam: a sunflower and a young one turned to the sun in the corner,
//                    oranges dealt first among the big one's seeds inside its ring of petals. The
//                    top petals join the deal first too: a green there lets the long guide pick
//                    the seeds out between the petals.
#include <cmath>

#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/Birds.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/pieces/SeedHead.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// A sun with a face, its rays wide apart, and two birds. The face is the level's figure: its two
// eyes and the V of its smile stay orange on every try, so that the first thing a new player sees
// is a smiling sun of oranges. The other 18 oranges are dealt among every other peg, the sun's rim,
// its rays long and short and the birds, enough of them that a retry moves most of the 18.
Deal FirstSteps(LevelBuilder& b) {
    const float cx = kMidX, cy = 300;
    const size_t face = Mark(b);
    b.Peg(cx - 34, cy - 24);
    b.Peg(cx + 34, cy - 24);
    ArcPegs(b, cx, cy - 12, 62, 200, 340, 5);
    KeepOrange(b, face);
    RingPegs(b, cx, cy, 100, 14, 0, 75);
    // Rays: every 45 degrees but the one at the launcher, the sideways and downward ones longest,
    // and a short one between each two.
    for (float a : {0.0f, 45.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f}) {
        const bool longRay = a == 0 || a == 180;
        for (int i = 0; i < (longRay ? 3 : 2); ++i) {
            const Vector2 p = Polar(cx, cy, 140 + 36 * float(i), a);
            b.Peg(p.x, p.y);
        }
    }
    for (float a = 22.5f; a < 360; a += 45) {
        const Vector2 p = Polar(cx, cy, 150, a);
        b.Peg(p.x, p.y);
    }
    BirdPegs(b, {Vector2(105, 165), Vector2(548, 150)});
    return Any(44);
}

// A daisy: a heart peg and six petals.
void Daisy(LevelBuilder& b, const Vector2& at, float turn) {
    b.Peg(at.x, at.y);
    RingPegs(b, at.x, at.y, 34, 6, 0, turn);
}

// A link of the chain from one flower towards the next, sagging by depth, from clear of the first
// flower's petals to clear of the second's.
void ChainLink(LevelBuilder& b, const Vector2& from, const Vector2& to, float depth) {
    const Vector2 d = to - from;
    const Vector2 u = d * (1 / d.Length());
    const Vector2 a = from + u * 62, z = to - u * 62;
    TrailPegs(b, [=](float t) {
        const Vector2 p = a + (z - a) * t;
        return Vector2(p.x, p.y + depth * 4 * t * (1 - t));
    }, 34);
}

// A leaf on the chain: one short curved brick.
void Leaf(LevelBuilder& b, const Vector2& at, float angle) {
    b.Brick(at.x, at.y, 24, angle, 70, 13);
}

Deal DaisyChain(LevelBuilder& b) {
    const Vector2 d1(100, 186), d2(325, 342), d3(552, 200);
    Daisy(b, d1, 90);
    Daisy(b, d2, 60);
    Daisy(b, d3, 90);
    ChainLink(b, d1, d2, 46);
    ChainLink(b, d2, d3, 52);
    // The chain's two ends dangle to the ground.
    ChainLink(b, d1, {40, 500}, -14);
    ChainLink(b, d3, {612, 500}, 14);
    ChainLink(b, d2, {300, 520}, 10);
    // The leaves are orange on every try: the level's goal is the first to speak of orange
    // bricks. The two under the chain's sags lean off it, so that neither is a cup a ball rocks in.
    const size_t leaves = Mark(b);
    Leaf(b, {200, 300}, 215);
    Leaf(b, {440, 320}, 325);
    Leaf(b, {95, 340}, 0);
    Leaf(b, {560, 360}, 180);
    Leaf(b, {345, 440}, 200);
    KeepOrange(b, leaves);
    return Any(44);
}

Deal HillAndDale(LevelBuilder& b) {
    // The far ridge, rolling across the whole field; two of its crests join the deal first.
    b.PowerPeg(150, 198);
    b.PowerPeg(500, 186);
    TrailPegs(b, [](float t) { return Vector2(28 + 594 * t, 212 - 24 * std::sin(t * 3.4f * 3.14159f)); }, 40);
    // The near hills: one rolling line with three tops and two dales, a flower in each dale.
    TrailPegs(b, [](float t) {
        const float x = 24 + 602 * t;
        return Vector2(x, 378 - 58 * std::cos((x - 110) / 220 * 2 * 3.14159f));
    }, 36);
    size_t mark = Mark(b);
    for (float x : {220.0f, 440.0f}) {
        b.Peg(x, 384);
        b.Peg(x, 360);
        b.Peg(x - 26, 338);
        b.Peg(x + 26, 338);
    }
    DealFirst(b, mark);
    // A low row of bushes under the hills, open between.
    for (float x : {110.0f, 330.0f, 550.0f}) {
        b.Peg(x - 30, 470);
        b.Peg(x + 30, 470);
    }
    return Any(45);
}

// A four-leaf clover: four round leaves on the diagonals round a heart peg, lanes open between
// them straight down into the heart, and a curling stem.
void FourLeafClover(LevelBuilder& b, float cx, float cy, float leafRadius, int leafPegs, float spread,
                    float stemBend) {
    b.PowerPeg(cx, cy);
    for (int leaf = 0; leaf < 4; ++leaf) {
        const float out = 45 + 90 * float(leaf);
        const Vector2 c = Polar(cx, cy, spread, out);
        RingPegs(b, c.x, c.y, leafRadius, leafPegs, 0, out);
    }
    const float top = cy + spread * 0.7f + leafRadius + 26;
    TrailPegs(b, [=](float t) { return Vector2(cx + stemBend * t * t, top + (500 - top - 8) * t); }, 26);
}

// A small three-leaf clover: three pegs and a short stem.
void Shamrock(LevelBuilder& b, float cx, float cy) {
    for (float a : {90.0f, 210.0f, 330.0f}) {
        const Vector2 p = Polar(cx, cy, 20, a);
        b.Peg(p.x, p.y);
    }
    b.Peg(cx, cy + 44);
}

Deal CloverPatch(LevelBuilder& b) {
    FourLeafClover(b, 196, 252, 38, 7, 80, -30);
    FourLeafClover(b, 470, 318, 30, 5, 70, 30);
    for (const Vector2& s : {Vector2(560, 160), Vector2(80, 430), Vector2(330, 440), Vector2(600, 440)})
        Shamrock(b, s.x, s.y);
    return In(46);
}

// A leaf: two arcs bulging apart between its two ends.
void Lens(LevelBuilder& b, const Vector2& from, const Vector2& to, float bulge) {
    const Vector2 d = to - from;
    const Vector2 n = Vector2(-d.y, d.x) * (1 / d.Length());
    for (float side : {1.0f, -1.0f}) {
        TrailPegs(b, [=](float t) { return from + d * t + n * (side * bulge * 4 * t * (1 - t)); }, 34);
    }
}

Deal SunnySide(LevelBuilder& b) {
    const float cx = 240, cy = 236;
    // The sun in the top right corner, and its rays.
    ArcPegs(b, 634, 100, 56, 192, 258, 3);
    for (float a : {192.0f, 225.0f, 258.0f}) {
        const Vector2 p = Polar(634, 100, 100, a);
        b.Peg(p.x, p.y);
    }
    // The head turned to the sun: the top petals and the seeds join the deal first.
    for (float a : {45.0f, 135.0f}) {
        const Vector2 p = Polar(cx, cy, 100, a);
        b.PowerPeg(p.x, p.y);
    }
    size_t mark = Mark(b);
    SeedHeadPegs(b, cx, cy, 9, 21);
    DealFirst(b, mark, 2);
    RingPegs(b, cx, cy, 100, 14, 0, 45);
    // The stem down to the ground, its two leaves.
    TrailPegs(b, [=](float t) { return Vector2(cx + 4 + 24 * t * t, cy + 126 + (490 - cy - 126) * t); }, 25);
    mark = Mark(b);
    Lens(b, {cx - 30, 446}, {cx - 146, 404}, 24);
    Lens(b, {cx + 44, 414}, {cx + 160, 372}, 24);
    DealFirst(b, mark, 3);
    // A young sunflower beside it, turned the same way.
    const float yx = 488, yy = 262;
    SeedHeadPegs(b, yx, yy, 3, 20);
    RingPegs(b, yx, yy, 62, 9, 0, 45);
    TrailPegs(b, [=](float t) { return Vector2(yx + 4 - 20 * t * t, yy + 88 + (490 - yy - 88) * t); }, 25);
    return In(47);
}

}  // namespace

Deal ComposeMeadow(LevelBuilder& b, int level) {
    switch (level) {
        case 0: return FirstSteps(b);
        case 1: return DaisyChain(b);
        case 2: return HillAndDale(b);
        case 3: return CloverPatch(b);
        default: return SunnySide(b);
    }
}

}  // namespace Levels
