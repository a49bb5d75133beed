// The sky city: Chip's Lucky Spin (the character the game gives this stage), and holes: teleports
// that carry the ball from a dark well to a ring elsewhere, and bonus holes that take it for
// points and end the shot.
//
// The Lucky Spin may give any friend's power, most of which pay where the green lies among the
// hard oranges (a blast, a bloom, a second ball). The rules deal the greens to blue pegs high on
// the field, somewhere else on every try; the pegs by what the picture hides (under the arch and
// the bridges, beside the mills, on the spires, inside the rainbow) join the deal first, as any
// colour a try gives them. What moves stays out of the launcher's lanes.
//
// 1 Cloud Gate: two towers of cloud and the arch of a gate between them; a well under the arch
//   carries the ball up beside the left tower. Alone and gently: one teleport.
// 2 Sky Bridges: three towers joined by arched bridges, a balloon drifting under each, a bonus
//   hole waiting far below.
// 3 Wind Mills: two clouds, a windmill turning in the shelter of each; wells on the clouds carry
//   the ball down beside the mills.
// 4 Tower Tops: four spires with bells swinging inside; wells between their feet carry the ball
//   up beside the far outer spire.
// 5 Rainbow Road: the exam. A rainbow of three bands, a sun turning under it, the pot of gold (a
//   bonus hole) at the middle of its foot, wells at its ends carrying the ball in under the arch.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/CloseBricks.h"
#include "tools/levels/pieces/DriftingGroup.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/pieces/TurningGroup.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// The wells' colours: a violet well in a lilac rim, and a teal one in a mint rim.
constexpr uint32_t kVioletWell = 0x2A0E4A, kVioletRim = 0xC58CFF;
constexpr uint32_t kTealWell = 0x0B3A44, kTealRim = 0x5FE3F0;
constexpr int32_t kWellSize = 34;

// A puff of cloud: a ring of pegs.
void Puff(LevelBuilder& b, float x, float y, float r, int n) {
    RingPegs(b, x, y, r, n, 0, 90 + 180.0f / float(n));
}

Deal CloudGate(LevelBuilder& b) {
    // The towers stand wide of the gate's feet: a ball fits between a tower's top puff and the arch,
    // never sitting in the notch between them.
    for (float side : {-1.0f, 1.0f}) {
        const float x = kMidX + side * 205;
        Puff(b, x, 440, 36, 6);
        Puff(b, x + side * 20, 342, 36, 6);
        Puff(b, x, 244, 36, 6);
    }
    // The gate's arch, a cloud on its crown.
    CloseBrickArc(b, kMidX, 340, 150, 18, 162, 7, 16);
    // The well under the arch carries the ball up beside the left tower, to fall past it by the
    // wall. No pegs cup it: they sent balls from the tower back into it, round and round until the
    // stuck timer took them; nor does the ball come out over the tower, whose puffs held it there
    // until the timer took it.
    b.Teleport(kMidX, 450, 60, 110, kWellSize, kVioletWell, kVioletRim);
    GridPegs(b, 265, 240, 3, 2, 60, 50, true);
    b.PowerPeg(kMidX, 370);
    return Open(45);
}

Deal SkyBridges(LevelBuilder& b) {
    // Three towers, the middle one lowest.
    const float towers[3][2] = {{95, 220}, {kMidX, 300}, {555, 220}};
    for (const auto& t : towers) {
        LinePegs(b, t[0] - 20, t[1] + 30, t[0] - 20, 470, int((470 - t[1]) / 36));
        LinePegs(b, t[0] + 20, t[1] + 48, t[0] + 20, 470, int((470 - t[1]) / 36));
        b.Brick(t[0], t[1] + 30, 36, 90, 110, 14);
        b.Peg(t[0], t[1] - 36);
    }
    // The bridges, a balloon drifting under each, a bonus hole far below.
    for (float side : {-1.0f, 1.0f}) {
        const float mx = kMidX + side * 115;
        CloseBrickArc(b, mx, 420, 170, 60, 120, 5, 14);
        DriftingGroup balloon(b, Path{1, 14, 14, 900, side < 0 ? 0.0f : 0.5f, 0});
        // Its pegs wide apart, so that no ball sits in a notch between two of them and rides up.
        balloon.Peg(mx, 310);
        balloon.Peg(mx - 30, 337);
        balloon.Peg(mx + 30, 337);
        balloon.Peg(mx, 364);
        b.BonusHole(mx, 470, 40, 24, 25000);
    }
    GridPegs(b, 220, 160, 4, 1, 70, 40, false);
    b.PowerPeg(kMidX - 115, 414);
    b.PowerPeg(kMidX + 115, 414);
    return Any(61);
}

Deal WindMills(LevelBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        const float x = kMidX + side * 140;
        // A cloud, its mill turning in its shelter, a well on top carrying the ball down beside it.
        CloseBrickArc(b, x, 285, 86, 8, 172, 7, 16);
        // A hub at the middle of the sails, so that no ball is caught between their inner ends and
        // carried round; the sails sweep close enough round it to knock a ball off it.
        TurningGroup sails(b, x, 300, side < 0 ? 700 : -700);
        sails.Peg(0, 0);
        for (int k = 0; k < 4; ++k) sails.Spoke(24, 64, 45 + 90 * float(k), 16);
        b.Bar(x - 30, 480, x - 16, 392, 12);
        b.Bar(x + 30, 480, x + 16, 392, 12);
        b.Teleport(x, 158, kMidX + side * 272, 330, kWellSize, side < 0 ? kVioletWell : kTealWell,
                   side < 0 ? kVioletRim : kTealRim);
        b.Peg(kMidX + side * 272, 372);
        b.PowerPeg(x + side * 60, 440);
    }
    // A tower of the city between the clouds, birds over them.
    LinePegs(b, kMidX, 220, kMidX, 470, 7);
    for (float side : {-1.0f, 1.0f}) {
        LinePegs(b, kMidX + side * 40, 290, kMidX + side * 40, 470, 5);
        b.Peg(kMidX + side * 290, 150);
        b.Peg(kMidX + side * 250, 125);
        b.Peg(kMidX + side * 210, 110);
        b.Peg(kMidX + side * 170, 100);
        b.Peg(kMidX + side * 60, 190);
    }
    b.Peg(kMidX, 180);
    return In(46);
}

Deal TowerTops(LevelBuilder& b) {
    // Four spires, a bell swinging low in each.
    const float spires[4][2] = {{95, 190}, {238, 245}, {412, 245}, {555, 190}};
    for (int i = 0; i < 4; ++i) {
        const float x = spires[i][0], top = spires[i][1];
        if (i == 1 || i == 2)
            b.PowerPeg(x, top);
        else
            b.Peg(x, top);
        for (float side : {-1.0f, 1.0f})
            PolylinePegs(b, {{x + side * 17, top + 31}, {x + side * 54, 446}}, 29);
        const float swing = 18 * kDeg;
        const Path rope{7, 40, -40, 600, 0.25f * float(i), 2 * swing, 0, -swing};
        b.Peg(x, top + 120, &rope);
    }
    // Wells between the spires' feet, each carrying the ball up outside the far outer spire, to
    // fall along the wall past its outer flank: never back down a slope into a well.
    b.Teleport(166, 480, 600, 240, kWellSize, kVioletWell, kVioletRim);
    b.Teleport(484, 480, 50, 240, kWellSize, kTealWell, kTealRim);
    b.Teleport(kMidX, 480, 600, 330, kWellSize, kVioletWell, kVioletRim);
    // Stars between the spires' tops.
    for (const auto& p : {Vector2(166, 160), Vector2(484, 160), Vector2(325, 190), Vector2(166, 260),
                          Vector2(484, 260), Vector2(325, 300), Vector2(325, 380)})
        b.Peg(p.x, p.y);
    return In(61);
}

Deal RainbowRoad(LevelBuilder& b) {
    // The rainbow: three bands of bricks from cloud to cloud.
    for (int band = 0; band < 3; ++band) CloseBrickArc(b, kMidX, 470, 188 + 36 * float(band), 14, 166, 9, 16);
    // The sun turning under it, the pot of gold at its foot.
    // Its rays start far enough out that a ball falls through the middle between them: no hub to
    // rest on while the rays carry the ball round.
    TurningGroup sun(b, kMidX, 360, 1200);
    for (int k = 0; k < 6; ++k) sun.Spoke(30, 62, 90 + 60 * float(k), 12);
    b.BonusHole(kMidX, 470, 44, 26, 50000);
    // Clouds at its feet, a well in each carrying the ball in under the far side of the arch, where
    // it falls by the pot of gold and never rolls down the bands into a well again. The clouds keep
    // a wide lane by the walls, so that a slow ball falls past them rather than rattling there.
    for (float side : {-1.0f, 1.0f}) {
        b.Teleport(kMidX + side * 250, 470, kMidX - side * 100, 400, kWellSize, side < 0 ? kVioletWell : kTealWell,
                   side < 0 ? kVioletRim : kTealRim);
        ArcPegs(b, kMidX + side * 250, 470, 48, 40, 140, 4);
        ArcPegs(b, kMidX + side * 120, 130, 40, 200, 340, 3);
    }
    GridPegs(b, 200, 440, 2, 2, 40, 36, true);
    GridPegs(b, 410, 440, 2, 2, 40, 36, true);
    b.PowerPeg(250, 340);
    b.PowerPeg(400, 340);
    return Hidden(42);
}

}  // namespace

Deal ComposeSkyCity(LevelBuilder& b, int level) {
    static constexpr Deal (*kLevels[])(LevelBuilder&) = {CloudGate, SkyBridges, WindMills, TowerTops, RainbowRoad};
    return kLevels[level](b);
}

}  // namespace Levels
