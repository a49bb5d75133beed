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
    b.Bumper(285, 250, kBumperRadius);
    b.Bumper(kMidX, 236, kBumperRadius);
    b.Bumper(365, 250, kBumperRadius);
    for (float side : {-1.0f, 1.0f}) {
        OutlinePegs(b, {{kMidX + side * 90, 215}, {kMidX + side * 230, 120}}, 36);
        b.PowerPeg(kMidX + side * 150, 290);
    }
    return In(18);
}

Oranges LavaFlow(LevelBuilder& b) {
    // The river's course, winding from the crater down the slope.
    auto course = [](float t, float& x, float& y) {
        x = 150 + 330 * t + 95 * std::sin(t * 2 * 3.14159265f);
        y = 150 + 320 * t;
    };
    // The lava: pegs down the middle of the course; the banks: rock bricks either side.
    for (int i = 0; i < 13; ++i) {
        float x, y;
        course(float(i) / 12, x, y);
        b.Peg(x, y);
    }
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 8; ++i) {
            float x0, y0, x1, y1;
            course(float(i) / 8 + 0.012f, x0, y0);
            course(float(i + 1) / 8 - 0.012f, x1, y1);
            const float len = std::hypot(x1 - x0, y1 - y0), nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
            b.Bar(x0 + side * 46 * nx, y0 + side * 46 * ny, x1 + side * 46 * nx, y1 + side * 46 * ny, 14);
        }
    }
    // Boulders by the river, clear of where the banks roll a ball.
    for (const auto& p : {Vector2(90, 300), Vector2(330, 175), Vector2(560, 250), Vector2(420, 470),
                          Vector2(200, 420)})
        b.Bumper(p.x, p.y, kBumperRadius);
    // Cinders on the slopes either side of the river.
    GridPegs(b, 420, 140, 5, 2, 40, 36, true);
    GridPegs(b, 40, 380, 3, 3, 40, 36, true);
    b.PowerPeg(150, 150);
    b.PowerPeg(520, 330);
    return In(18);
}

Oranges EmberSteps(LevelBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 5; ++k) {
            // A step, leaning gently towards the stair's foot, a line of pegs above it.
            const float x0 = 40 + 56 * float(k), y0 = 170 + 56 * float(k);
            b.Bar(kMidX + side * (x0 - kMidX), y0, kMidX + side * (x0 + 66 - kMidX), y0 + 8, 14);
            if (k % 2 == 0) b.Bumper(kMidX + side * (x0 + 8 - kMidX), y0 - 30, 13);
            b.Peg(kMidX + side * (x0 + 44 - kMidX), y0 - 26);
        }
        b.PowerPeg(kMidX + side * 250, 130);
    }
    // The glow at the foot of the stairs.
    for (int row = 0; row < 4; ++row) {
        const int n = 4 - row;
        for (int i = 0; i < n; ++i) b.Peg(kMidX + (float(i) - float(n - 1) / 2) * 38, 330 + 36 * float(row));
    }
    GridPegs(b, 250, 190, 3, 2, 75, 50, false);
    return In(18);
}

Oranges SmokeRings(LevelBuilder& b) {
    // Rings of smoke rising from the vent, each with a hot bumper inside; a coal turns in the middle
    // one.
    const float rings[3][3] = {{300, 410, 40}, {400, 300, 54}, {235, 225, 56}};
    for (int i = 0; i < 3; ++i) {
        const auto& r = rings[i];
        BrickArc(b, r[0], r[1], r[2], 90, 450, 6, 5, 14);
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
    return In(18);
}

Oranges CraterRim(LevelBuilder& b) {
    // The hot core: a shell of bricks, a wheel of embers turning inside.
    BrickArc(b, kMidX, 300, 62, 90, 450, 6, 5, 16);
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
    return In(18);
}

}  // namespace

Oranges ComposeVolcano(LevelBuilder& b, int level) {
    static constexpr Oranges (*kLevels[])(LevelBuilder&) = {WarmWelcome, LavaFlow, EmberSteps, SmokeRings, CraterRim};
    return kLevels[level](b);
}

}  // namespace Levels
