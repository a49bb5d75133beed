// The snow: Wisp's Spooky Ball, and wheels and groups that turn as one.
//
// What turns stands in the shelter of something still (a globe, a dome, an eave, a bank), so the
// guide's first contact is always true; the Spooky Ball comes back in at the top over where it
// left, so the greens sit low under the pictures, where the ball falls out soon after and drops
// through the picture a second time.
//
// 1 First Frost: a snow globe on its stand, a snowflake turning slowly inside. Alone and gently:
//   one wheel, one shell round it.
// 2 Snowdrifts: three drifts of snow bricks, a snowball rolling in each; flurries blow over them.
// 3 Icicle Lane: a long eave hung with icicles over the lane, where two wheels of lamps turn.
// 4 Frozen Pond: the pond's far bank of ice bricks over skaters weaving figure eights, pines round.
// 5 Blizzard: storm clouds, wind streaks, and small flakes whirling under every cloud.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/DriftingGroup.h"
#include "tools/levels/pieces/Outline.h"
#include "tools/levels/pieces/TurningGroup.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// A snowflake of spokes, tips and a ring of crystals between the spokes, turning about (x, y).
void Snowflake(LevelBuilder& b, float x, float y, float size, int period) {
    TurningGroup flake(b, x, y, period);
    flake.Peg(0, 0);
    for (int arm = 0; arm < 6; ++arm) {
        const float a = 90 + 60 * float(arm);
        flake.Spoke(0.25f * size, 0.74f * size, a, 12);
        flake.Peg(size, a);
        flake.Peg(0.6f * size, a + 30);
    }
}

Oranges FirstFrost(LevelBuilder& b) {
    // The globe: a shell of glass bricks open underneath, on a stand.
    BrickArc(b, kMidX, 300, 128, -40, 220, 9, 4, 16);
    Snowflake(b, kMidX, 300, 96, -3000);
    b.Bar(235, 450, 415, 450, 18);
    b.Bar(255, 478, 395, 478, 14);
    // Snow falling round it.
    for (const auto& p : {Vector2(70, 140), Vector2(130, 200), Vector2(60, 260), Vector2(120, 330), Vector2(70, 400),
                          Vector2(580, 140), Vector2(520, 200), Vector2(590, 260), Vector2(530, 330),
                          Vector2(580, 400), Vector2(190, 140), Vector2(460, 140)})
        b.Peg(p.x, p.y);
    b.PowerPeg(200, 420);
    b.PowerPeg(450, 420);
    return In(18);
}

// A wheel of pegs round a hub, turning about (x, y).
void Snowball(LevelBuilder& b, float x, float y, float r, int n, int period) {
    TurningGroup ball(b, x, y, period);
    ball.Peg(0, 0);
    for (int i = 0; i < n; ++i) ball.Peg(r, 90 + 360 * float(i) / float(n));
}

Oranges Snowdrifts(LevelBuilder& b) {
    // Three drifts, each a dome of snow bricks with a snowball rolling inside.
    const float drifts[3][3] = {{150, 430, 78}, {500, 430, 78}, {325, 330, 70}};
    for (int i = 0; i < 3; ++i) {
        const auto& d = drifts[i];
        BrickArc(b, d[0], d[1], d[2], 0, 180, 6, 4, 16);
        Snowball(b, d[0], d[1] - 26, 30, 5, i == 1 ? -1300 : 1300);
    }
    // Flurries blowing across above them.
    for (int row = 0; row < 3; ++row) {
        const float y = 160 + 52 * float(row);
        for (int i = 0; i < 6; ++i) {
            const float x = 60 + 105 * float(i) + (row % 2 ? 52 : 0) + 14 * std::sin(float(i + row));
            b.Peg(x, y + 10 * std::sin(float(i) * 1.7f));
        }
    }
    // Fence posts in the drifts.
    for (float x : {255.0f, 395.0f}) b.Bar(x, 400, x, 460, 12);
    b.PowerPeg(325, 470);
    b.PowerPeg(40, 470);
    return In(18);
}

Oranges IcicleLane(LevelBuilder& b) {
    // The eave: a long, shallow arch of roof bricks, icicles hanging from it.
    BrickArc(b, kMidX, 900, 700, 64, 116, 12, 0.5f, 18);
    for (int i = 0; i < 11; ++i) {
        const float a = (66.5f + 47 * (float(i) + 0.5f) / 11) * kDeg;
        const float x = kMidX + 700 * std::cos(a), y = 900 - 700 * std::sin(a);
        const float len = 26 + 22 * float((i * 7) % 3);
        b.Bar(x, y + 10, x, y + 10 + len, 10);
    }
    // Lamps turning in the lane below.
    for (float side : {-1.0f, 1.0f}) {
        Snowball(b, kMidX + side * 135, 390, 34, 6, int(side * 1500));
        b.Peg(kMidX + side * 135, 460);
    }
    // Roofs and chimneys above the eave.
    for (float side : {-1.0f, 1.0f}) {
        LinePegs(b, kMidX + side * 60, 150, kMidX + side * 250, 140, 6);
        b.Peg(kMidX + side * 160, 100 + 0 * side);
    }
    b.PowerPeg(kMidX, 440);
    b.PowerPeg(kMidX, 370);
    return In(18);
}

Oranges FrozenPond(LevelBuilder& b) {
    // The pond: its far bank of ice bricks, its near bank of pegs.
    const float cx = kMidX, cy = 330, rx = 210, ry = 110;
    for (int i = 0; i < 9; ++i) {
        const float a0 = (8 + 164 * float(i) / 9) * kDeg, a1 = (8 + 164 * float(i + 1) / 9 - 3.5f) * kDeg;
        b.Bar(cx + rx * std::cos(a0), cy - ry * std::sin(a0), cx + rx * std::cos(a1), cy - ry * std::sin(a1), 14);
    }
    for (int i = 0; i < 9; ++i) {
        const float a = (196 + 148 * float(i) / 8) * kDeg;
        b.Peg(cx + (rx + 8) * std::cos(a), cy - (ry + 8) * std::sin(a));
    }
    // Skaters weaving figure eights, two by two.
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 2; ++k) {
            const Path eight{side < 0 ? 4 : -4, 70, 70, 1400, 0.12f * float(k), 0};
            b.Peg(cx + side * 80, cy - 10, &eight);
        }
    }
    // Pines on the banks.
    for (const auto& t : {Vector2(70, 170), Vector2(580, 170), Vector2(110, 330), Vector2(540, 330)}) {
        b.Peg(t.x, t.y);
        b.Peg(t.x - 17, t.y + 32);
        b.Peg(t.x + 17, t.y + 32);
        b.Peg(t.x - 34, t.y + 64);
        b.Peg(t.x, t.y + 64);
        b.Peg(t.x + 34, t.y + 64);
    }
    b.PowerPeg(cx, 470);
    return In(18);
}

Oranges Blizzard(LevelBuilder& b) {
    // Storm clouds of snow bricks, a small flake whirling under each.
    const float clouds[4][2] = {{150, 220}, {500, 220}, {250, 360}, {400, 360}};
    for (int i = 0; i < 4; ++i) {
        const auto& c = clouds[i];
        BrickArc(b, c[0], c[1], 52, 10, 170, 5, 4, 14);
        TurningGroup flake(b, c[0], c[1], i % 2 ? 900 : -900);
        for (int k = 0; k < 4; ++k) flake.Spoke(8, 34, 45 + 90 * float(k), 10);
    }
    // Wind streaks.
    for (const auto& w : {Vector2(60, 130), Vector2(440, 130), Vector2(280, 250), Vector2(60, 430), Vector2(470, 440)}) {
        b.Bar(w.x, w.y, w.x + 90, w.y + 24, 12);
    }
    GridPegs(b, 60, 300, 3, 2, 40, 40, true);
    GridPegs(b, 520, 300, 3, 2, 40, 40, true);
    b.PowerPeg(kMidX, 470);
    return In(18);
}

}  // namespace

Oranges ComposeSnow(LevelBuilder& b, int level) {
    static constexpr Oranges (*kLevels[])(LevelBuilder&) = {FirstFrost, Snowdrifts, IcicleLane, FrozenPond, Blizzard};
    return kLevels[level](b);
}

}  // namespace Levels
