// The volcano: Blossom's Flower Power (the character the game gives this stage), and bumpers,
// round stones that never light but throw the ball back harder than it came.
//
// Flower Power lights the fifth of the orange pegs nearest the green. The rules deal the greens to
// blue pegs high on the field, somewhere else on every try; the pegs a picture hides (under the
// steps, behind the banks, in the rings, in the core) join the deal first, as any colour a try
// gives them, so the oranges there must be earned. Bumpers stand clear of the feet of slopes, and
// what moves stays sheltered from the launcher's lanes.
//
// 1 Warm Welcome: the mountain's cone in pegs, two bumpers on the lips of its crater, sparks
//   flying up out of it. Alone and gently: two bumpers, where every shot can reach them.
// 2 Lava Flow: a river of lava pegs winding down in three reaches, banks of rock bricks on the
//   bends, boulders of bumpers beside it; the pegs behind the banks dealt first.
// 3 Cinder Steps: two stairs of stone steps down to a fire, embers on every step and one glowing
//   under it (dealt first); two bumpers, sparks over the fire, throw the ball out onto the stairs.
// 4 Smoke Rings: rings of smoke bricks, open at their foot, rising from the vent, each with a hot
//   bumper inside and coals (dealt first) whirling round it; wisps of ash drifting off.
// 5 Crater Rim: the exam. The hot core, a shell of bricks with a wheel of embers turning inside,
//   under a rim of three bumpers standing well out that throws back what comes at it; lava
//   spattered round.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/CloseBricks.h"
#include "tools/levels/pieces/DriftingGroup.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/pieces/TurningGroup.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

constexpr float kBumperRadius = 15;

Deal WarmWelcome(LevelBuilder& b) {
    // The cone: its flanks, and rows of pegs across it.
    PolylinePegs(b, {{250, 284}, {100, 468}}, 34);
    PolylinePegs(b, {{400, 284}, {550, 468}}, 34);
    for (int row = 0; row < 4; ++row) {
        const float y = 318 + 46 * float(row), half = 82 + 37 * float(row);
        const int n = 3 + row;
        for (int i = 0; i < n; ++i) b.Peg(kMidX - half + 2 * half * (float(i) + 0.5f) / float(n), y);
    }
    // The crater's bumpers on its lips, where the ball comes at them from the side and flies off
    // over the flanks, and sparks flying up out of it. None stands in the crater's mouth under the
    // sparks: one there threw the ball up into them and caught it again as it fell.
    b.Bumper(232, 262, kBumperRadius);
    b.Bumper(418, 262, kBumperRadius);
    for (float side : {-1.0f, 1.0f}) {
        PolylinePegs(b, {{kMidX + side * 90, 215}, {kMidX + side * 230, 120}}, 36);
        PolylinePegs(b, {{kMidX + side * 50, 160}, {kMidX + side * 150, 90}}, 36);
        b.PowerPeg(kMidX + side * 150, 290);
    }
    return In(46);
}

Deal LavaFlow(LevelBuilder& b) {
    // The river: a stream of lava pegs two wide, winding down in three reaches from the crater.
    const std::vector<Vector2> course = {{120, 150}, {470, 215}, {180, 330}, {500, 450}};
    for (size_t i = 0; i + 1 < course.size(); ++i) {
        const Vector2 p = course[i], q = course[i + 1];
        const float len = std::hypot(q.x - p.x, q.y - p.y), nx = -(q.y - p.y) / len, ny = (q.x - p.x) / len;
        const int n = int(len / 38);
        for (int k = 0; k <= n; ++k) {
            const float f = (float(k) + 0.5f * float(i % 2)) / float(n);
            if (f > 1) continue;
            const float x = p.x + (q.x - p.x) * f, y = p.y + (q.y - p.y) * f;
            b.Peg(x + 17 * nx, y + 17 * ny);
            b.Peg(x - 17 * nx, y - 17 * ny);
        }
    }
    // Rock banks on the outside of each bend; boulders of bumpers beside the river, none in a bend,
    // where one threw the ball up into the bank over it again and again, nor under the last reach,
    // where one threw it up into the river's pegs and caught it again as it fell.
    CloseBrickArc(b, 470, 215, 52, -70, 70, 3, 16);
    CloseBrickArc(b, 180, 330, 52, 110, 250, 3, 16);
    for (const auto& p : {Vector2(560, 330), Vector2(90, 250)})
        b.Bumper(p.x, p.y, kBumperRadius);
    // Cinders on the slopes.
    for (const auto& c : {Vector2(280, 140), Vector2(560, 140), Vector2(70, 420), Vector2(330, 470), Vector2(600, 430)}) {
        b.Peg(c.x, c.y);
        b.Peg(c.x + 36, c.y + 8);
    }
    b.PowerPeg(556, 215);
    b.PowerPeg(94, 330);
    return Any(42);
}

Deal CinderSteps(LevelBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        auto at = [&](float x) { return kMidX + side * (x - kMidX); };
        for (int k = 0; k < 4; ++k) {
            // A step, leaning towards the stair's foot steeply enough that a ball rolls briskly off
            // it (a gentler one let a ball crawl down the stairs until the stuck timer took it),
            // embers over it high enough that no ball is held between an ember and the step; one
            // ember glowing under it, clear of the step.
            const float x0 = 36 + 58 * float(k), y0 = 170 + 64 * float(k);
            b.Bar(at(x0), y0, at(x0 + 60), y0 + 30, 14);
            for (float e : {26.0f, 50.0f}) b.Peg(at(x0 + e), y0 - 40 + e * 0.5f);
            const size_t under = Mark(b);
            b.Peg(at(x0 + 30), y0 + 48);
            DealFirst(b, under);
        }
        b.PowerPeg(at(30), 222);
    }
    // The fire between the stairs: flames of embers, one alone at the foot, wide of the stairs' last
    // steps, so that no ball is held between a step's end and a flame; sparks over it and embers
    // fallen to the floor. No bed of coals under the fire, nor bumpers at the stairs' feet: between
    // the two a ball was thrown up and down until the stuck timer took it.
    for (int row = 0; row < 5; ++row) {
        const int n = row % 2 || row == 4 ? 1 : 2;
        for (int i = 0; i < n; ++i) b.Peg(kMidX + (float(i) - float(n - 1) / 2) * 40, 236 + 36 * float(row));
    }
    for (const auto& p : {Vector2(kMidX, 170), Vector2(285, 198), Vector2(365, 198), Vector2(180, 120),
                          Vector2(470, 120), Vector2(110, 470), Vector2(540, 470), Vector2(200, 480),
                          Vector2(450, 480)})
        b.Peg(p.x, p.y);
    // Two bumpers, the hottest sparks, high beside the fire with open air above them: what
    // they throw lands on the stairs and rolls down.
    for (float side : {-1.0f, 1.0f}) b.Bumper(kMidX + side * 85, 150, 14);
    return Any(50);
}

Deal SmokeRings(LevelBuilder& b) {
    // Rings of smoke rising from the vent, each with a hot bumper inside and coals whirling round
    // it.
    const float rings[3][3] = {{290, 405, 50}, {420, 295, 54}, {230, 215, 56}};
    for (int i = 0; i < 3; ++i) {
        const auto& r = rings[i];
        // The ring opens at its foot: a ball let in by the bricks it broke falls out there, never
        // rocking in the ring's bowl with the coals turning over it. A ball on the bumper or the
        // ring's inside is pushed along by a coal rising behind it: the coals go round in 3 s, so
        // that one carries the ball over the top within a second or so, never for seconds on end.
        CloseBrickArc(b, r[0], r[1], r[2], -50, 230, 6, 14);
        b.Bumper(r[0], r[1], 14);
        const size_t hot = Mark(b);
        TurningGroup coal(b, r[0], r[1], i % 2 ? 300 : -300);
        for (int k = 0; k < 2; ++k) coal.Peg(r[2] - 22, 90 + 180 * float(k));
        DealFirst(b, hot);
    }
    // The vent, and wisps of smoke and ash drifting off the rings.
    ArcPegs(b, kMidX, 430, 70, 220, 320, 4);
    WavePegs(b, 50, 170, 330, 14, 1, 4);
    WavePegs(b, 480, 610, 430, 14, 1, 4);
    WavePegs(b, 360, 610, 160, 12, 1.5f, 7);
    WavePegs(b, 40, 150, 140, 10, 1, 3);
    GridPegs(b, 60, 420, 3, 2, 42, 36, true);
    LinePegs(b, 520, 230, 600, 330, 3);
    b.PowerPeg(160, 260);
    b.PowerPeg(520, 370);
    return Any(51);
}

Deal CraterRim(LevelBuilder& b) {
    // The hot core: a shell of bricks, a wheel of embers turning inside it, all dealt first.
    // The shell opens at its foot: a ball let in by the bricks it broke falls out there, never
    // rocking on the shell's floor under the turning embers.
    const float cy = 330;
    CloseBrickArc(b, kMidX, cy, 62, -60, 240, 6, 16);
    const size_t core = Mark(b);
    TurningGroup embers(b, kMidX, cy, -1000);
    for (int k = 0; k < 5; ++k) embers.Peg(36, 90 + 72 * float(k));
    DealFirst(b, core);
    b.PowerPeg(kMidX, cy);
    // The crater's rim: bumpers standing over the core, throwing back what comes at it.
    // Three of them, at the rim's ends and over its top: with two more between them the ball was
    // thrown from one to the next over the top of the board until the stuck timer took it. They
    // stand well out from the shell, a wide lane below each: a ball that falls between a bumper
    // and the shell drops through, instead of being thrown between the two for seconds on end.
    for (int i = 0; i < 3; ++i) {
        const float a = (28 + 62 * float(i)) * kDeg;
        b.Bumper(kMidX + 160 * std::cos(a), cy - 160 * std::sin(a), 14);
    }
    // Lava spattered round the rim, and pools of it on the slopes below.
    ArcPegs(b, kMidX, cy, 100, 200, 340, 5);
    ArcPegs(b, kMidX, cy, 190, 5, 50, 3);
    ArcPegs(b, kMidX, cy, 190, 130, 175, 3);
    ArcPegs(b, kMidX, cy, 150, 205, 335, 7);
    for (float side : {-1.0f, 1.0f}) {
        GridPegs(b, kMidX + side * 240 - 40, 150, 3, 2, 40, 36, true);
        GridPegs(b, kMidX + side * 250 - 40, 400, 3, 2, 40, 36, true);
    }
    return Any(46);
}

}  // namespace

Deal ComposeVolcano(LevelBuilder& b, int level) {
    static constexpr Deal (*kLevels[])(LevelBuilder&) = {WarmWelcome, LavaFlow, CinderSteps, SmokeRings, CraterRim};
    return kLevels[level](b);
}

}  // namespace Levels
