// The crystal cave: Chip and his Lucky Spin. The stage brings in drifting blocks, crystal slabs
// that slide along a line, rest at each end and so close the lanes under them for a while. They
// drift only in the shelter of what stands still, out of the launcher's lanes, so that the aim
// guide never lies about them.
//
// 1 Glimmer: five cut gems of pegs scattered in the dark, one slab drifting gently along the
//   floor in their shelter. Trick: wait for the slab to leave the way down to the bucket, or let it
//   close it and throw the ball back up. Power pegs: the hearts of the two high gems.
// 2 Geodes: three geodes broken open, rinds of rock round linings of crystal pegs, their mouths
//   turned up and away; slabs drift under the side ones and shut their cracks. Trick: drop into a
//   mouth and rattle round the lining. Power pegs: in the side geodes' linings.
// 3 Prism Hall: a crystal prism splits a beam of pegs coming in from the left into a fan of rays
//   of crystal and bricks, a faint reflection thrown down the other way, lamps hanging over the
//   fan; a slab drifts across the hall's floor in the prism's shelter. Trick: bank off the prism
//   into the fan and skip along the rays. Power pegs: where the rays leave the prism.
// 4 Echo Chamber: a round chamber, a vault of rock over walls of bricks, a bumper at its heart
//   inside a ring of pegs, echoes of pegs going out on either side; a slab drifts over the bonus
//   hole under its drain. Trick: find the narrow door at the top and let the ball echo round.
//   Power pegs: on the inner ring.
// 5 Heart of Stone: the exam. A great heart of stone, cracked over its lobes, round a heart of
//   crystal pegs, a glow of pegs round it and little hearts in the corners; a slab drifts under its
//   tip. Power pegs: in the crystal heart.
//
// Lucky Spin gives any power, an extra ball or a better score: its power pegs sit high or in the
// middle of the densest pegs, where a Multiball, a Space Blast or a Fireball pays most.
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

// Crystal blocks: a pale lilac for the standing crystals, nearly white for the drifting slabs, so
// both stay clear on the dark cave.
constexpr uint32_t kCrystal = 0xB49CEB;
constexpr uint32_t kSlab = 0xE4DAFF;
// The cave's rock, grey and violet.
constexpr uint32_t kRock = 0x8C82A0;

// A cut gem: its outline of pegs (the table, the crown out to the girdle, the pavilion down to
// its point) and three facets inside, the middle one at its heart (a power peg where the power pays).
void BigGem(LevelBuilder& b, float x, float y, bool powerHeart) {
    for (int i = -1; i <= 1; ++i) b.Peg(x + 40 * float(i), y - 45);
    for (float side : {-1.0f, 1.0f}) {
        b.Peg(x + side * 85, y - 10);
        b.Peg(x + side * 57, y + 22);
        b.Peg(x + side * 28, y + 53);
        b.Peg(x + side * 40, y - 12);
    }
    b.Peg(x, y + 85);
    if (powerHeart)
        b.PowerPeg(x, y + 12);
    else
        b.Peg(x, y + 12);
}

Deal Glimmer(LevelBuilder& b) {
    BigGem(b, 148, 190, true);
    BigGem(b, 502, 190, true);
    BigGem(b, 325, 300, false);
    BigGem(b, 112, 382, false);
    BigGem(b, 538, 382, false);
    // Single glints between the gems.
    for (const Vector2& p :
         std::vector<Vector2>{{325, 168}, {40, 128}, {610, 128}, {325, 432}, {236, 428}, {414, 428}})
        b.Peg(p.x, p.y);
    // Its ridge is steep enough that a ball landing on it rolls off, never riding it to and fro.
    DriftingBlock(b, RidgedSlabOutline(130, 14, 16), kSlab, 325, 476, {70, 260, 420, false});
    return Any(71);
}

// A geode broken open: a rind of bricks round a lining of pegs and a crystal at its core; the
// rind opens at its mouth (facing the given direction) and cracks at its bottom to let the ball
// drain. A power peg in the lining where the power pays.
void Geode(LevelBuilder& b, float x, float y, float mouth, bool power) {
    constexpr float kRind = 78, kMouth = 34, kCrack = 16;
    // The rind of rock, broken open at its mouth and cracked at its bottom.
    b.Block(BandOutline(kRind, 14, mouth + kMouth, 270 - kCrack), kRock, nullptr, x, y);
    b.Block(BandOutline(kRind, 14, 270 + kCrack, mouth + 360 - kMouth), kRock, nullptr, x, y);
    // Inside, a lining of eight crystal pegs round the crystal at its core.
    for (int i = 0; i < 8; ++i) {
        const float a = (mouth + 22.5f + 45 * float(i)) * kDeg;
        const float px = x + 50 * std::cos(a), py = y - 50 * std::sin(a);
        if (power && i == 0)
            b.PowerPeg(px, py);
        else
            b.Peg(px, py);
    }
    b.Block(RegularOutline(6, 16, mouth), kCrystal, nullptr, x, y);
}

// Three pegs in a little triangle, point up: a loose crystal.
void Loose(LevelBuilder& b, float x, float y) {
    b.Peg(x, y - 20);
    b.Peg(x - 18, y + 14);
    b.Peg(x + 18, y + 14);
}

Deal Geodes(LevelBuilder& b) {
    Geode(b, 118, 300, 135, true);
    Geode(b, 325, 340, 90, false);
    Geode(b, 532, 300, 45, true);
    // Under each side geode a slab drifts, in its shelter, shutting its crack now and then so that
    // the ball rattles round the lining again.
    DriftingBlock(b, RidgedSlabOutline(60, 12, 6), kSlab, 118, 446, {24, 200, 420, true});
    DriftingBlock(b, RidgedSlabOutline(60, 12, 6), kSlab, 532, 446, {24, 200, 420, false});
    // Loose crystals over the cave floor and between the geodes, a shard in each lower corner.
    Loose(b, 325, 190);
    for (float side : {-1.0f, 1.0f}) {
        Loose(b, kMidX + side * 170, 170);
        Loose(b, kMidX + side * 104, 450);
        b.Peg(kMidX + side * 268, 150);
        b.Peg(kMidX + side * 110, 236);
        b.Block(ShardOutline(24, 56, 14), kCrystal, nullptr, kMidX + side * 294, 470);
    }
    return Any(43);
}

Deal PrismHall(LevelBuilder& b) {
    // The prism, point up, and the beam of white light coming in from the left.
    const Vector2 prism(232, 238);
    b.Block({{0, -66}, {66, 48}, {-66, 48}}, kCrystal, nullptr, prism.x, prism.y);
    LinePegs(b, 30, 150, 166, 212, 5);
    LinePegs(b, 30, 196, 150, 250, 4);
    // The spectrum: five rays fanning down to the right from the prism's right side, each a
    // brick and a run of pegs; the highest falls steeply enough that a ball on it rolls off
    // briskly, never crawling along it.
    const Vector2 from(266, 252);
    for (int ray = 0; ray < 5; ++ray) {
        const float a = (-9 - 14 * float(ray)) * kDeg;
        const Vector2 d(std::cos(a), -std::sin(a));
        const Vector2 p = from + d * 68, q = from + d * 146;
        // The rays in crystal but for the middle one, of bricks.
        if (ray != 2)
            b.Block(BeamOutline(p, q, 12), kCrystal);
        else
            b.Bar(p.x, p.y, q.x, q.y, 12);
        for (int k = 0; k < 7; ++k) {
            const Vector2 c = from + d * (176 + 36 * float(k) + 12 * float(ray % 2));
            if (c.y > 455) break;
            if (k == 0 && (ray == 1 || ray == 3))
                b.PowerPeg(c.x, c.y);
            else
                b.Peg(c.x, c.y);
        }
    }
    // A faint reflection thrown down to the left from the prism's foot.
    const Vector2 foot(196, 296);
    for (int ray = 0; ray < 3; ++ray) {
        const float a = (-118 - 18 * float(ray)) * kDeg;
        const Vector2 d(std::cos(a), -std::sin(a));
        for (int k = 0; k < 3; ++k) {
            const Vector2 c = foot + d * (40 + 40 * float(k) + 12 * float(ray % 2));
            b.Peg(c.x, c.y);
        }
    }
    // Crystal pillars on the left of the hall, lanes between them.
    b.Block(ShardOutline(34, 120, 22), kCrystal, nullptr, 44, 440);
    b.Block(ShardOutline(30, 84, 20), kCrystal, nullptr, 112, 458);
    for (const Vector2& p : std::vector<Vector2>{{44, 340},
                                                 {112, 378},
                                                 {80, 290},
                                                 {150, 325},
                                                 {36, 240},
                                                 {190, 385},
                                                 {118, 250},
                                                 {160, 420},
                                                 {60, 195}})
        b.Peg(p.x, p.y);
    // Crystal lamps hanging from the ceiling over the fan, a drop of light under each.
    for (int i = 0; i < 3; ++i) {
        const float x = 470 + 64 * float(i), h = 56 - 12 * float(i % 2);
        b.Block(Turned(ShardOutline(22, h, 14), 180), kCrystal, nullptr, x, 100 + h / 2 + 4);
        b.Peg(x, 100 + h + 30);
    }
    // The slab drifting across the floor of the hall under the prism, its left end clear of the
    // crystal pillar, its ridge steep enough that no ball rides it.
    DriftingBlock(b, RidgedSlabOutline(110, 12, 12), kSlab, 282, 470, {60, 240, 400, true});
    return Any(51);
}

Deal EchoChamber(LevelBuilder& b) {
    const float cx = kMidX, cy = 318;
    // The chamber: a vault of rock with a narrow door at its top, walls of bricks below it, a
    // drain at the bottom.
    b.Block(BandOutline(132, 16, 104, 196), kRock, nullptr, cx, cy);
    b.Block(BandOutline(132, 16, -16, 76), kRock, nullptr, cx, cy);
    for (float a = 208; a < 340; a += 21)
        if (std::fabs(a - 270) > 10) b.Brick(cx, cy, 132, a, 17, 16);
    // The echo ring and the bumper at its heart.
    for (int i = 0; i < 12; ++i) {
        const float a = (105 + 30 * float(i)) * kDeg;
        const float x = cx + 86 * std::cos(a), y = cy - 86 * std::sin(a);
        if (i == 2 || i == 9)
            b.PowerPeg(x, y);
        else
            b.Peg(x, y);
    }
    b.Bumper(cx, cy, 18);
    // The echoes: rings going out from the chamber on either side.
    for (float side : {-1.0f, 1.0f}) {
        const float mid = side < 0 ? 180 : 0;
        ArcPegs(b, cx, cy, 188, mid - 22, mid + 22, 4);
        ArcPegs(b, cx, cy, 236, mid - 28, mid + 28, 5);
        ArcPegs(b, cx, cy, 284, mid - 18, mid + 30, 5);
    }
    // Stalactites in the upper corners.
    for (float side : {-1.0f, 1.0f}) {
        b.Block(Turned(ShardOutline(30, 70, 18), 180), kCrystal, nullptr, kMidX + side * 270, 140);
        b.Block(Turned(ShardOutline(22, 46, 14), 180), kCrystal, nullptr, kMidX + side * 225, 128);
    }
    // Under the drain a bonus hole; a slab drifting over it shuts the drain now and then and
    // sends the ball back up to echo again.
    DriftingBlock(b, RidgedSlabOutline(70, 12, 6), kSlab, cx, 468, {120, 220, 380, true});
    b.BonusHole(cx, 490, 40, 20, 10000);
    return Any(55);
}

// A point of the heart curve, size s, its middle at (cx, cy).
Vector2 HeartAt(float t, float s, float cx, float cy) {
    const float a = t * 2 * 3.14159265f;
    const float hx = 16 * std::pow(std::sin(a), 3.0f);
    const float hy = 13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
    return {cx + hx * s, cy - hy * s};
}

// A heart of n pegs, size s.
void PegHeart(LevelBuilder& b, int n, float s, float cx, float cy) {
    for (int i = 0; i < n; ++i) {
        const Vector2 p = HeartAt(float(i) / float(n), s, cx, cy);
        b.Peg(p.x, p.y);
    }
}

Deal HeartOfStone(LevelBuilder& b) {
    const float cx = kMidX, cy = 300, s = 10.4f;
    // Its two halves in stone, open at the cleft (the way in) and at the tip, with gaps between
    // the stones too narrow for a ball to sink into (a wider one held a ball at the lobe's top).
    for (float half : {0.0f, 0.5f}) {
        for (int i = 1; i < 7; ++i) {
            const Vector2 p = HeartAt(half + float(i) / 16, s, cx, cy),
                          q = HeartAt(half + float(i + 1) / 16, s, cx, cy);
            const Vector2 d = (q - p) * (1.0f / (q - p).Length());
            // A crack over each lobe: bricks there, that go once lit.
            if ((half == 0 && i <= 2) || (half > 0 && i >= 6))
                b.Bar(p.x + d.x * 3, p.y + d.y * 3, q.x - d.x * 3, q.y - d.y * 3, 14);
            else
                b.Block(BeamOutline(p + d * 3, q - d * 3, 14), kRock);
        }
    }
    // The crystal heart inside, power pegs on its lobes; its colours are dealt like the rest.
    PegHeart(b, 10, 5.6f, cx, cy + 16);
    b.PowerPeg(cx - 34, cy - 2);
    b.PowerPeg(cx + 34, cy - 2);
    b.Peg(cx, cy + 44);
    // A glow of pegs round the stone, and a second heart of crystal pegs inside.
    for (int i = 0; i < 20; ++i) {
        const float t = 0.05f + 0.9f * float(i) / 19;
        if (std::fabs(t - 0.5f) < 0.06f) continue;
        const Vector2 p = HeartAt(t, s + 2.2f, cx, cy + 4);
        b.Peg(p.x, p.y);
    }
    PegHeart(b, 6, 2.6f, cx, cy + 40);
    // Little hearts in the upper corners.
    PegHeart(b, 7, 3.4f, 78, 196);
    PegHeart(b, 7, 3.4f, 572, 196);
    // The slab under the heart, in its shelter, shutting the way out at its tip now and then.
    DriftingBlock(b, RidgedSlabOutline(80, 12, 6), kSlab, cx, 488, {80, 220, 360, false});
    for (float side : {-1.0f, 1.0f}) {
        b.Block(ShardOutline(26, 54, 16), kCrystal, nullptr, kMidX + side * 286, 472);
        b.Peg(kMidX + side * 150, 480);
        b.Peg(kMidX + side * 255, 340);
        b.Peg(kMidX + side * 290, 380);
    }
    return Any(45);
}

}  // namespace

Deal ComposeCrystals(LevelBuilder& b, int level) {
    switch (level) {
        case 0:
            return Glimmer(b);
        case 1:
            return Geodes(b);
        case 2:
            return PrismHall(b);
        case 3:
            return EchoChamber(b);
        default:
            return HeartOfStone(b);
    }
}

}  // namespace Levels
