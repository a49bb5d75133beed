// The beach: Pippa's Flippers, and the first objects that move on paths.
//
// Whatever moves lies behind or under something that stands still, so that the guide's first
// contact is always true; the flippers rise from the bottom corners and lift the ball back into
// play, so those corners stay open and the power pegs sit high, where an early hit brings the
// flippers up for the rest of the shot over a wide open floor. The rules deal a level's two greens
// anew on each start among the blue pegs high on the field (above the lowest rows), wherever those
// fall; the pegs a recipe gives the power (PowerPeg) only join the deal first, and are dealt
// orange far more often than green.
//
// 1 Sandcastles: a castle of two towers and a keep, a kite and a gull over it; a crab scuttles on
//   the sand beneath it and the gate's portcullis bobs. Alone and gently: two slow movers under a
//   still castle. Power pegs: the flags on the towers.
// 2 Tide Pools: three pools in the rocks, each with a rim of stone over its water and a starfish
//   drifting in it; a big starfish on the rocks above. Reach into the pools under their rims.
// 3 Seashells: a nautilus of curved bricks winding out from a turning heart, a scallop fanned on
//   its hinge with a pearl bobbing under its frill; the ball rolls round the coils.
// 4 Boardwalk: a long boardwalk of planks rising to the middle, parasols on it, lanterns swinging
//   on their chains beneath it over the posts and the sea. Clear the planks to reach the lanterns.
// 5 High Tide: the exam. A lighthouse and its beams over three rows of waves rising and falling
//   one after the other, gulls between.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/Birds.h"
#include "tools/levels/pieces/CloseBricks.h"
#include "tools/levels/pieces/DriftingGroup.h"
#include "tools/levels/pieces/TurningGroup.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

Deal Sandcastles(LevelBuilder& b) {
    // The towers: walls of sand, a crenellated top, a flag.
    for (float x : {155.0f, 495.0f}) {
        LinePegs(b, x - 32, 296, x - 32, 410, 4);
        LinePegs(b, x + 32, 296, x + 32, 410, 4);
        b.Brick(x, 480, 212, 90, 24, 16);
        b.Peg(x - 36, 236);
        b.Peg(x + 36, 236);
        b.PowerPeg(x, 212);
    }
    // The keep, its round window and its gate.
    LinePegs(b, 262, 246, 262, 366, 5);
    LinePegs(b, 388, 246, 388, 366, 5);
    b.Brick(325, 560, 344, 90, 26, 16);
    for (float m : {-52.0f, 0.0f, 52.0f}) b.Peg(325 + m, 176 + std::fabs(m) * 0.1f);
    RingPegs(b, 325, 288, 30, 5);
    CloseBrickArc(b, 325, 420, 42, 0, 180, 5, 16);
    // The curtain walls.
    LinePegs(b, 225, 340, 225, 410, 3);
    LinePegs(b, 425, 340, 425, 410, 3);
    // The portcullis bobs in the gate, tilted so that a ball rolls off it: on a level bar a ball
    // rode up and down with it until the stuck timer.
    DriftingGroup gate(b, Path{1, 8, 8, 420, 0, 0});
    gate.Bar(307, 400, 343, 412, 12);
    // A kite over the beach, its tail trailing; a gull.
    for (const auto& k : {Vector2(70, 147), Vector2(98, 119), Vector2(98, 175), Vector2(126, 147)}) b.Peg(k.x, k.y);
    for (const auto& t : {Vector2(78, 210), Vector2(58, 242), Vector2(76, 274)}) b.Peg(t.x, t.y);
    BirdPegs(b, {{560, 150}});
    // The crab scuttles along the sand.
    DriftingGroup crab(b, Path{2, 90, 0, 1100, 0, 0});
    for (float dx : {-36.0f, 0.0f, 36.0f}) crab.Peg(325 + dx, 476);
    crab.Peg(325 - 70, 460);
    crab.Peg(325 + 70, 460);
    return Any(44);
}

Deal TidePools(LevelBuilder& b) {
    // Three pools in the rocks, each a rim of stone over its water and a starfish drifting in it.
    const float pools[3][3] = {{160, 265, 58}, {490, 265, 58}, {325, 395, 50}};
    for (const auto& p : pools) {
        CloseBrickArc(b, p[0], p[1], p[2], 15, 165, 5, 16);
        ArcPegs(b, p[0], p[1], p[2] + 8, 205, 335, 5);
        DriftingGroup star(b, Path{3, 10, 10, 640, p[0] < 300 ? 0.0f : 0.5f, 0});
        star.Peg(p[0], p[1] - 16);
        star.Peg(p[0] - 20, p[1] + 14);
        star.Peg(p[0] + 20, p[1] + 14);
    }
    // A big starfish on the rocks above.
    b.Peg(325, 234);
    for (int arm = 0; arm < 5; ++arm) {
        const float a = (90 + 72 * float(arm)) * kDeg;
        for (float r : {36.0f, 70.0f}) b.Peg(325 + r * std::cos(a), 234 - r * std::sin(a));
    }
    // Pebbles round the pools, and power pegs on the rocks where the flippers are won early.
    for (float side : {-1.0f, 1.0f}) {
        ArcPegs(b, 325 + side * 165, 265, 112, side < 0 ? 100 : 20, side < 0 ? 160 : 80, 3);
        ArcPegs(b, 325 + side * 165, 265, 104, side < 0 ? 240 : 260, side < 0 ? 280 : 300, 2);
        b.PowerPeg(325 + side * 118, 176);
    }
    // The oranges lean to the pegs most shots reach: dealt evenly, the pebbles under the pools' rims
    // held the last oranges of most lost games, the stage's hardest level at its second.
    return Open(52);
}

Deal Seashells(LevelBuilder& b) {
    // A nautilus: its wall of short curved bricks winds out from the heart, pegs mark its
    // chambers, and its heart turns inside the coil.
    // The innermost coil stands a ball's width and more clear of the heart's pegs: closer, the
    // heart pressed a ball against it and held it there.
    const float nx = 235, ny = 300, inner = 42;
    for (float a = 0; a <= 630; a += 30) {
        const float r = inner + a / 360 * 50;
        // No brick at the bottom of a coil, where a ball would rock: it drops out there.
        if (int(a) % 360 != 270) b.Brick(nx, ny, r, a, 30 - kCloseBrickGap / r / kDeg, 14);
        if (a >= 300 && int(a) % 60 == 0) {
            const float m = (a - 180) * kDeg, rm = inner + (a - 180) / 360 * 50 + 38;
            b.Peg(nx + rm * std::cos(m), ny - rm * std::sin(m));
        }
    }
    TurningGroup heart(b, nx, ny, 900);
    for (int i = 0; i < 3; ++i) heart.Peg(16, 90 + 120 * float(i));
    // A scallop: ribs fanning from the hinge, a frilled edge, a pearl bobbing inside.
    const float sx = 520, sy = 470;
    for (float a : {40.0f, 65.0f, 115.0f, 140.0f}) {
        const float c = std::cos(a * kDeg), s = std::sin(a * kDeg);
        b.Bar(sx + 54 * c, sy - 54 * s, sx + 96 * c, sy - 96 * s, 14);
    }
    CloseBrickArc(b, sx, sy, 108, 28, 152, 7, 14);
    // Pegs over the frill, the ball's width and more clear of it: closer, a ball rested between
    // a peg and the frill.
    ArcPegs(b, sx, sy, 158, 40, 140, 5);
    DriftingGroup pearl(b, Path{1, 10, 10, 520, 0, 0});
    pearl.Peg(sx, sy - 74);
    // A periwinkle's little spiral, and small cone shells washed up higher on the sand.
    SpiralPegs(b, 500, 210, 22, 64, 1.0f, 6, 200);
    for (const auto& c : {Vector2(80, 140), Vector2(590, 140), Vector2(400, 300)}) {
        b.Peg(c.x, c.y);
        b.Peg(c.x - 17, c.y + 30);
        b.Peg(c.x + 17, c.y + 30);
    }
    b.PowerPeg(250, 152);
    b.PowerPeg(380, 200);
    return Any(44);
}

Deal Boardwalk(LevelBuilder& b) {
    // The boardwalk: a long row of planks laid close, rising to the middle, with parasols standing
    // on it.
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 4; ++k) {
            const float x0 = 330 + 60 * float(k), x1 = x0 + 56;
            b.Bar(kMidX + side * (x0 - kMidX), 250 + (x0 - kMidX) * 0.14f, kMidX + side * (x1 - kMidX),
                  250 + (x1 - kMidX) * 0.14f, 14);
        }
    }
    for (float x : {160.0f, 325.0f, 490.0f}) {
        const float y = 214 + std::fabs(x - kMidX) * 0.14f;
        CloseBrickArc(b, x, y, 40, 15, 165, 5, 14);
    }
    b.PowerPeg(160, 154);
    b.PowerPeg(490, 154);
    // Lanterns swing on their chains under the planks.
    for (float x : {150.0f, 265.0f, 385.0f, 500.0f}) {
        const float swing = 36 * kDeg;
        const Path chain{7, 62, -62, 560, x < 325 ? 0.0f : 0.5f, 2 * swing, 0, -swing};
        b.Peg(x, 258 + std::fabs(x - kMidX) * 0.14f, &chain);
    }
    // The posts it stands on, and the sea below.
    for (float x : {207.0f, 325.0f, 443.0f}) LinePegs(b, x, 366, x, 430, 3);
    WavePegs(b, 160, 490, 462, 8, 2, 10);
    // Gulls above.
    BirdPegs(b, {{70, 150}, {580, 150}, {235, 150}, {415, 150}});
    return Any(49);
}

Deal HighTide(LevelBuilder& b) {
    // The lighthouse: striped tower, its lamp and beams.
    for (int i = 0; i < 4; ++i) {
        const float y = 205 + 40 * float(i), half = 28 + 6 * float(i);
        b.Brick(325, y + 160, 160, 90, 2 * half / 160 / kDeg, 16);
    }
    b.PowerPeg(325, 168);
    LinePegs(b, 280, 160, 130, 118, 5);
    LinePegs(b, 370, 160, 520, 118, 5);
    b.Brick(325, 520, 160, 90, 34, 16);
    // The tide: rows of waves rising and falling, one after the other.
    for (int row = 0; row < 3; ++row) {
        const float y = 388 + 43 * float(row);
        const float x0 = row == 0 ? 40 : 170, x1 = row == 0 ? 610 : 480;
        const int n = row == 0 ? 17 : 9;
        for (int i = 0; i < n; ++i) {
            const float x = x0 + (x1 - x0) * float(i) / float(n - 1);
            const Path wave{1, 10, 10, 700, x / 650 + 0.2f * float(row), 0};
            b.Peg(x, y, &wave);
        }
    }
    // Gulls over the sea.
    BirdPegs(b, {{110, 240}, {540, 250}, {170, 320}, {480, 310}});
    b.PowerPeg(90, 190);
    return Any(53);
}

}  // namespace

Deal ComposeBeach(LevelBuilder& b, int level) {
    static constexpr Deal (*kLevels[])(LevelBuilder&) = {Sandcastles, TidePools, Seashells, Boardwalk, HighTide};
    return kLevels[level](b);
}

}  // namespace Levels
