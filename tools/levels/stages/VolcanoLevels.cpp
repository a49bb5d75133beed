// The volcano: Ember's Fireball, and bumpers, pegs that never light but throw the ball back hard.
//
// The Fireball burns through pegs from the next shot on, so the greens sit where they are easy to
// hit, with long lines of pegs to burn through after them; bumpers stand clear of the feet of
// slopes, and what moves stays sheltered from the launcher's lanes.
//
// 1 Warm Welcome: the mountain's cone in pegs, a crater of three bumpers at its top, sparks
//   flying. Alone and gently: three bumpers, where every shot can reach them.
// 2 Lava Flow: a river of pegs winding down between banks of rock bricks, boulders of bumpers
//   along it, bubbles bobbing in the pool under the last rock.
// 3 Ember Steps: two stairs of stone steps, lines of pegs on each step to burn through, a bumper
//   at the back of every landing.
// 4 Smoke Rings: rings of smoke bricks rising from the crater, a hot bumper in each, a coal
//   turning in the last.
// 5 Crater Rim: a rim of bumpers round the hot core: a shell of bricks with a wheel of embers
//   turning inside, lava pegs spattered round.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/CloseBricks.h"
#include "tools/levels/pieces/DriftingGroup.h"
#include "tools/levels/pieces/Outline.h"
#include "tools/levels/pieces/TurningGroup.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

constexpr float kBumperRadius = 15;

Oranges WarmWelcome(LevelBuilder& b) {
    // The cone: its flanks, and rows of pegs across it.
    OutlinePegs(b, {{250, 284}, {100, 468}}, 34);
    OutlinePegs(b, {{400, 284}, {550, 468}}, 34);
    for (int row = 0; row < 4; ++row) {
        const float y = 318 + 46 * float(row), half = 82 + 37 * float(row);
        const int n = 3 + row;
        for (int i = 0; i < n; ++i) b.Peg(kMidX - half + 2 * half * (float(i) + 0.5f) / float(n), y);
    }
    // The crater's bumpers, and sparks flying up out of it.
    b.Bumper(258, 252, kBumperRadius);
    b.Bumper(kMidX, 205, kBumperRadius);
    b.Bumper(392, 252, kBumperRadius);
    for (float side : {-1.0f, 1.0f}) {
        OutlinePegs(b, {{kMidX + side * 90, 215}, {kMidX + side * 230, 120}}, 36);
        b.PowerPeg(kMidX + side * 150, 290);
    }
    return In(20);
}

Oranges LavaFlow(LevelBuilder& b) {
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
    // Rock banks on the outside of each bend, boulders of bumpers inside them.
    CloseBrickArc(b, 470, 215, 52, -70, 70, 3, 16);
    CloseBrickArc(b, 180, 330, 52, 110, 250, 3, 16);
    for (const auto& p : {Vector2(560, 330), Vector2(90, 250), Vector2(250, 430), Vector2(430, 300)})
        b.Bumper(p.x, p.y, kBumperRadius);
    // Cinders on the slopes.
    for (const auto& c : {Vector2(280, 140), Vector2(560, 140), Vector2(70, 420), Vector2(330, 470), Vector2(600, 430)}) {
        b.Peg(c.x, c.y);
        b.Peg(c.x + 36, c.y + 8);
    }
    b.PowerPeg(75, 160);
    b.PowerPeg(555, 455);
    return Any(26);
}

Oranges EmberSteps(LevelBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        auto at = [&](float x) { return kMidX + side * (x - kMidX); };
        for (int k = 0; k < 4; ++k) {
            // A step, leaning gently towards the stair's foot: a line of embers on it, one glowing
            // under it.
            const float x0 = 36 + 58 * float(k), y0 = 170 + 64 * float(k);
            b.Bar(at(x0), y0, at(x0 + 68), y0 + 8, 14);
            for (float e : {10.0f, 46.0f}) b.Peg(at(x0 + e), y0 - 32 + e * 0.12f);
            b.Peg(at(x0 + 30), y0 + 34);
        }
        // Bumpers at the stair's foot throw the ball back across the fire.
        b.Bumper(at(282), 432, 14);
        b.PowerPeg(kMidX + side * 270, 120);
    }
    // The fire between the stairs: flames of embers rising from a bed of coals.
    for (int row = 0; row < 5; ++row) {
        const int n = row % 2 ? 1 : 2;
        for (int i = 0; i < n; ++i) b.Peg(kMidX + (float(i) - float(n - 1) / 2) * 40, 236 + 36 * float(row));
    }
    for (const auto& p : {Vector2(kMidX, 170), Vector2(285, 198), Vector2(365, 198)}) b.Peg(p.x, p.y);
    ArcPegs(b, kMidX, 360, 130, 215, 325, 6);
    return Any(30);
}

Oranges SmokeRings(LevelBuilder& b) {
    // Rings of smoke rising from the vent, each with a hot bumper inside; a coal turns in the middle
    // one.
    const float rings[3][3] = {{300, 410, 40}, {400, 300, 54}, {235, 225, 56}};
    for (int i = 0; i < 3; ++i) {
        const auto& r = rings[i];
        CloseBrickArc(b, r[0], r[1], r[2], 90 - 180.0f / 7, 450 - 180.0f / 7, 7, 14);
        b.Bumper(r[0], r[1], 14);
        if (i == 1) {
            TurningGroup coal(b, r[0], r[1], 1100);
            for (int k = 0; k < 3; ++k) coal.Peg(32, 90 + 120 * float(k));
        }
    }
    // Wisps of smoke and ash round the rings.
    WavePegs(b, 60, 200, 330, 14, 1, 4);
    WavePegs(b, 470, 600, 420, 14, 1, 4);
    WavePegs(b, 380, 600, 170, 12, 1.5f, 6);
    GridPegs(b, 60, 420, 3, 2, 42, 36, true);
    b.PowerPeg(120, 250);
    b.PowerPeg(520, 390);
    return Any(36);
}

Oranges CraterRim(LevelBuilder& b) {
    // The hot core: a shell of bricks, a wheel of embers turning inside.
    CloseBrickArc(b, kMidX, 300, 62, 90 - 180.0f / 7, 450 - 180.0f / 7, 7, 16);
    TurningGroup embers(b, kMidX, 300, -1000);
    embers.Peg(0, 0);
    for (int k = 0; k < 5; ++k) embers.Peg(36, 90 + 72 * float(k));
    // The rim of bumpers round it, and lava spattered beyond.
    for (int i = 0; i < 7; ++i) {
        const float a = (195 + 150 * float(i) / 6) * kDeg;
        b.Bumper(kMidX + 150 * std::cos(a), 300 - 150 * std::sin(a), 14);
    }
    ArcPegs(b, kMidX, 300, 110, 20, 160, 6);
    ArcPegs(b, kMidX, 300, 200, 15, 55, 3);
    ArcPegs(b, kMidX, 300, 200, 125, 165, 3);
    ArcPegs(b, kMidX, 300, 110, 200, 340, 5);
    GridPegs(b, 40, 380, 3, 3, 40, 36, true);
    GridPegs(b, 530, 380, 3, 3, 40, 36, true);
    b.PowerPeg(kMidX, 175);
    return Any(36);
}

}  // namespace

Oranges ComposeVolcano(LevelBuilder& b, int level) {
    static constexpr Oranges (*kLevels[])(LevelBuilder&) = {WarmWelcome, LavaFlow, EmberSteps, SmokeRings, CraterRim};
    return kLevels[level](b);
}

}  // namespace Levels
