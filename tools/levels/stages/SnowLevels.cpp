// The snow: Wisp's Spooky Ball, and wheels and groups that turn as one.
//
// What turns stands in the shelter of something still (a globe, a dome, an eave, a bank, a cloud),
// so the guide's first contact is always true; the Spooky Ball comes back in at the top over where
// it left and drops through the picture a second time. The rules deal the greens to blue pegs high
// on the field, somewhere else on every try; the low pegs under the pictures, where the ball falls
// out soon after, join the deal first, as any colour a try gives them.
//
// 1 First Frost: a snow globe on its stand, a snowflake of spokes and crystals turning slowly
//   inside, snow falling on two young firs. Alone and gently: one wheel in one shell.
// 2 Snowdrifts: three drifts of snow bricks, a snowball rolling inside each, flurries over them and
//   a snowman between.
// 3 Icicle Lane: a long eave hung with icicles over the lane, where two wheels of lamps turn; the
//   roofs' ridges above it.
// 4 Frozen Pond: a lens of ice, its far bank of bricks, skaters weaving figure eights two by two,
//   pines and a snowman on the banks.
// 5 Blizzard: the exam. Five storm clouds with a flake whirling under each, the other way from its
//   neighbour, gusts driving the snow across between them.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/CloseBricks.h"
#include "tools/levels/pieces/DriftingGroup.h"
#include "tools/levels/pieces/TurningGroup.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// A snowflake of spokes, tips and a ring of crystals between the spokes, turning about (x, y).
void Snowflake(LevelBuilder& b, float x, float y, float size, int period) {
    TurningGroup flake(b, x, y, period);
    if (size < 60) {
        // Six arms from a wide open middle, so that a ball falls through between the arms' inner
        // ends, never carried round on them.
        for (int arm = 0; arm < 6; ++arm) flake.Spoke(22, size + 10, 90 + 60 * float(arm), 8);
        return;
    }
    // The middle is open too, the arms' inner ends wide apart: a ball that falls in drops through,
    // never lodged in a corner between two arms (or between the arms and a middle peg) and carried
    // round with them. The crystals between the arms stand far enough out that a ball passes freely
    // between a crystal and an arm: nearer in, the gap was a ball's width and held one there,
    // carried round until the stuck timer took it.
    for (int arm = 0; arm < 6; ++arm) {
        const float a = 90 + 60 * float(arm);
        flake.Spoke(0.35f * size, 0.74f * size, a, 12);
        flake.Peg(size, a);
        flake.Peg(0.7f * size, a + 30);
    }
}

Deal FirstFrost(LevelBuilder& b) {
    // The globe: a shell of glass bricks open underneath, on a stand.
    CloseBrickArc(b, kMidX, 300, 128, -40, 220, 9, 16);
    Snowflake(b, kMidX, 300, 96, -3000);
    // The stand's two layers lie close, with no slot between them for a ball to run into. Both
    // part at the crest, where a rounded top is flattest, the lower the wider: a ball slowed there
    // drops through (also once the upper layer is cleared), where on a whole top it crept over the
    // crest until the stuck timer took it.
    for (float side : {-1.0f, 1.0f}) {
        b.Brick(kMidX, 640, 180, 90 + side * 13, 14, 22);
        b.Brick(kMidX, 640, 160, 90 + side * 13.5f, 9, 14);
    }
    // Snow falling round it, and two young firs beside the stand.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 9; ++i) {
            const float x = kMidX + side * (200 + 36 * float(i % 3) + 18 * float(i / 3 % 2)), y = 130 + 44 * float(i / 3);
            b.Peg(x, y);
        }
        const float t = kMidX + side * 225;
        b.Peg(t, 350);
        b.Peg(t - 18, 384);
        b.Peg(t + 18, 384);
        b.Peg(t - 36, 418);
        b.Peg(t, 418);
        b.Peg(t + 36, 418);
    }
    // Clear of the stand's ends, so that no ball rocks in a pocket between a peg and the stand.
    b.PowerPeg(kMidX - 185, 465);
    b.PowerPeg(kMidX + 185, 465);
    return Any(45);
}

// A wheel of pegs turning about (x, y), with no hub: a ball that falls in drops through between
// its pegs, never riding on a still peg at the middle while the wheel creeps it round.
void Snowball(LevelBuilder& b, float x, float y, float r, int n, int period) {
    TurningGroup ball(b, x, y, period);
    for (int i = 0; i < n; ++i) ball.Peg(r, 90 + 360 * float(i) / float(n));
}

Deal Snowdrifts(LevelBuilder& b) {
    // Three drifts, each a dome of snow bricks with a snowball rolling inside.
    const float drifts[3][3] = {{150, 430, 78}, {500, 430, 78}, {325, 330, 70}};
    for (int i = 0; i < 3; ++i) {
        const auto& d = drifts[i];
        CloseBrickArc(b, d[0], d[1], d[2], 0, 180, 7, 16);
        Snowball(b, d[0], d[1] - 30, 32, 4, i == 1 ? -1300 : 1300);
    }
    // Flurries blowing across above them.
    for (int row = 0; row < 3; ++row) {
        const float y = 160 + 52 * float(row);
        for (int i = 0; i < 6; ++i) {
            const float x = 60 + 105 * float(i) + (row % 2 ? 52 : 0) + 14 * std::sin(float(i + row));
            b.Peg(x, y + 10 * std::sin(float(i) * 1.7f));
        }
    }
    // A snowman between the drifts.
    b.Peg(kMidX, 470);
    b.Peg(kMidX, 438);
    b.PowerPeg(kMidX, 395);
    b.PowerPeg(40, 470);
    return Any(49);
}

Deal IcicleLane(LevelBuilder& b) {
    // The eave: an arch of roof bricks, icicles hanging from it. It is steep enough that a ball
    // slowed on it (the Spooky Ball coming back in at the top) rolls off soon, and parts at its
    // ridge, where it is flattest, to let a ball there drop into the lane; its ends stop short of
    // the walls, so that a ball rolling down it falls off them.
    constexpr float kEaveY = 680, kEaveR = 480;
    CloseBrickArc(b, kMidX, kEaveY, kEaveR, 56, 84, 5, 18);
    CloseBrickArc(b, kMidX, kEaveY, kEaveR, 96, 124, 5, 18);
    for (int i = 0; i < 11; ++i) {
        const float a = (58 + 64 * (float(i) + 0.5f) / 11) * kDeg;
        const float x = kMidX + kEaveR * std::cos(a), y = kEaveY - kEaveR * std::sin(a);
        const float len = 26 + 22 * float((i * 7) % 3);
        b.Bar(x, y + 10, x, y + 10 + len, 10);
    }
    // Lamps turning in the lane below.
    for (float side : {-1.0f, 1.0f}) {
        Snowball(b, kMidX + side * 135, 390, 36, 5, int(side * 1500));
        b.Peg(kMidX + side * 135, 460);
    }
    // Roofs and chimneys above the eave.
    for (float side : {-1.0f, 1.0f}) {
        LinePegs(b, kMidX + side * 60, 150, kMidX + side * 250, 140, 6);
        b.Peg(kMidX + side * 160, 100 + 0 * side);
    }
    b.PowerPeg(kMidX, 440);
    b.PowerPeg(kMidX, 370);
    return Any(45);
}

Deal FrozenPond(LevelBuilder& b) {
    // The pond: its far bank a long bow of ice bricks, its near bank of pegs. The bow parts at its
    // crest, where it is flattest, so that a ball slowed there (the Spooky Ball coming back in at
    // the top) drops into the pond rather than creeping down the ice.
    const float cx = kMidX;
    CloseBrickArc(b, cx, 560, 314, 51, 86, 5, 16);
    CloseBrickArc(b, cx, 560, 314, 94, 129, 5, 16);
    ArcPegs(b, cx, 120, 300, 223, 317, 11);
    // Skaters weaving figure eights, two by two.
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 2; ++k) {
            const Path eight{side < 0 ? 4 : -4, 62, 40, 1400, 0.25f * float(k), 0};
            b.Peg(cx + side * 80, 345, &eight);
        }
    }
    // Pines on the banks, a snowman on the far one; the pines stand far enough from the walls that
    // a ball coming down a wall passes them, never held between a wall and a bough.
    for (const auto& t : {Vector2(84, 170), Vector2(566, 170), Vector2(95, 350), Vector2(555, 350)}) {
        b.Peg(t.x, t.y);
        b.Peg(t.x - 17, t.y + 32);
        b.Peg(t.x + 17, t.y + 32);
        b.Peg(t.x - 34, t.y + 64);
        b.Peg(t.x, t.y + 64);
        b.Peg(t.x + 34, t.y + 64);
    }
    b.Peg(cx, 208);
    b.Peg(cx, 176);
    b.PowerPeg(cx, 470);
    return Any(51);
}

Deal Blizzard(LevelBuilder& b) {
    // Storm clouds of snow bricks, a flake whirling under each, each the other way.
    const float clouds[5][3] = {{120, 230, 56}, {kMidX, 250, 62}, {530, 230, 56}, {215, 410, 50}, {435, 410, 50}};
    for (int i = 0; i < 5; ++i) {
        const auto& c = clouds[i];
        CloseBrickArc(b, c[0], c[1], c[2], 12, 168, 5, 14);
        Snowflake(b, c[0], c[1] + 4, c[2] - 26, i % 2 ? 800 : -800);
    }
    // Gusts driving the snow across between the clouds.
    WavePegs(b, 40, 610, 318, 12, 2.5f, 17, 0.25f);
    for (float side : {-1.0f, 1.0f}) {
        LinePegs(b, kMidX + side * 90, 150, kMidX + side * 190, 140, 3);
        LinePegs(b, kMidX + side * 150, 480, kMidX + side * 300, 450, 4);
    }
    b.PowerPeg(kMidX, 460);
    b.PowerPeg(kMidX, 400);
    return In(46);
}

}  // namespace

Deal ComposeSnow(LevelBuilder& b, int level) {
    static constexpr Deal (*kLevels[])(LevelBuilder&) = {FirstFrost, Snowdrifts, IcicleLane, FrozenPond, Blizzard};
    return kLevels[level](b);
}

}  // namespace Levels
