// The night garden: the finale, with every friend. Its levels bring back the whole journey under
// the moon; what moves here moves and then rests, so that a shot can be aimed at it.
//
// 1 Moonrise: a crescent moon of bricks rising over the garden's hedge, stars round it, a cloud
//   drifting low. Trick: drop into the moon's hollow and let the curve carry the ball round.
//   Greens: in the hollow.
// 2 Firefly Dance: tall grass and flowers, fireflies over them that hover and then dance a loop
//   and hover again, a lantern of bricks. Trick: catch the fireflies while they rest. Greens:
//   two fireflies.
// 3 Starlit Path: a winding path of single stars across the sky and three constellations, a
//   cloud drifting over the path's low end. Trick: long skips from star to star. Greens: the
//   brightest stars.
// 4 Midnight Bloom: a great night flower: petals of curved bricks, two rings of pegs in it that
//   turn half round and rest, a stem with leaves. Trick: shoot into the open petals. Greens: in
//   the inner ring.
// 5 Zubo Dreams: the whole journey, a road of the friends' emblems from the meadow's sun to the
//   ruins' arch, each with its stage's element (a turning flake, a bumper, a gate, a drifting
//   gem), ending at a moon over the bucket. Greens: at either end of the road.
//
// Any friend may play the finale, so the greens sit where most powers pay: high over wide open
// fields or in the middle of the densest pegs.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/BlockOutlines.h"
#include "tools/levels/pieces/DriftingBlock.h"
#include "tools/levels/pieces/PointFigure.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// Moonlit cloud, clear on the night sky.
constexpr uint32_t kCloud = 0xB8C6E6;
// Lantern gold.
constexpr uint32_t kLantern = 0xE8C46A;

// A star of five pegs round a middle one.
void Star(LevelBuilder& b, float x, float y, float r, bool middle = true) {
    RingPegs(b, x, y, r, 5, 0, 90);
    if (middle) b.Peg(x, y);
}

Oranges Moonrise(LevelBuilder& b) {
    // The crescent: bricks along its outer edge, pegs along its inner edge, craters between.
    const Vector2 moon(280, 320), inner(338, 306);
    BrickArc(b, moon.x, moon.y, 132, 58, 302, 10, 3, 18);
    ArcPegs(b, inner.x, inner.y, 112, 80, 280, 8);
    for (const Vector2& p : std::vector<Vector2>{{176, 250}, {168, 330}, {190, 400}, {230, 204}, {246, 450}})
        b.Peg(p.x, p.y);
    // Greens in the hollow.
    b.PowerPeg(400, 276);
    b.PowerPeg(400, 350);
    // Stars round it.
    Star(b, 530, 200, 30);
    Star(b, 575, 330, 26, false);
    b.Peg(470, 150);
    b.Peg(610, 150);
    b.Peg(80, 170);
    b.Peg(60, 290);
    b.Peg(500, 420);
    // The hedge along the bottom, and a cloud drifting low over it.
    WavePegs(b, 40, 610, 478, 10, 3, 14);
    DriftingBlock(b, RidgedSlabOutline(90, 14, 6), kCloud, 510, 440, {60, 260, 420, false});
    return Any(25);
}

Oranges FireflyDance(LevelBuilder& b) {
    // Grass and flowers along the bottom.
    for (int i = 0; i < 7; ++i) {
        const float x = 60 + 88 * float(i), lean = (i % 2 ? 8.0f : -8.0f);
        b.Bar(x, 494, x + lean, 430 - 16 * float(i % 3), 8);
        b.Peg(x + lean * 1.6f, 410 - 16 * float(i % 3));
    }
    // The lantern hanging in the middle.
    b.Block(SlabOutline(30, 8), kLantern, nullptr, kMidX, 200);
    RingPegs(b, kMidX, 248, 34, 6, 0, 90);
    b.Peg(kMidX, 248);
    // The fireflies: each hovers, dances a loop, hovers again.
    struct Fly {
        float x, y;
        int type, r, r2, period, rest;
        bool green;
    };
    const Fly flies[] = {{120, 300, 4, 36, 30, 260, 460, false}, {210, 360, 5, 22, 34, 300, 520, true},
                         {440, 360, 5, 22, 34, 280, 500, true},  {530, 300, 4, 36, 30, 240, 480, false},
                         {325, 370, 3, 30, 20, 320, 540, false}, {80, 200, 3, 24, 24, 280, 500, false},
                         {570, 200, 3, 24, 24, 260, 520, false}};
    for (const Fly& f : flies) {
        Path path{f.type, f.r, f.r2, f.period, 0, 0};
        path.pause1 = f.rest;
        path.phase1 = 0;
        if (f.green)
            b.PowerPeg(f.x, f.y, &path);
        else
            b.Peg(f.x, f.y, &path);
    }
    // Still fireflies, caught in the grass.
    for (const Vector2& p : std::vector<Vector2>{{180, 180}, {470, 180}, {260, 260}, {390, 260}, {40, 360},
                                                 {610, 360}, {170, 440}, {480, 440}, {300, 450}})
        b.Peg(p.x, p.y);
    return Any(25);
}

Oranges StarlitPath(LevelBuilder& b) {
    // The path: single stars winding from the top left to the bottom right.
    PegsAlong(b, {{40, 150}, {150, 210}, {200, 300}, {320, 330}, {430, 300}, {520, 380}, {600, 470}}, 16);
    // Three constellations: a ladle, a crown and a kite.
    PegsAlong(b, {{430, 150}, {480, 170}, {530, 160}, {580, 185}, {575, 235}, {520, 245}, {515, 200}}, 7);
    PegsAlong(b, {{60, 300}, {90, 350}, {60, 400}, {110, 430}, {150, 390}}, 5);
    PegsAlong(b, {{250, 410}, {300, 440}, {380, 420}, {420, 470}}, 4);
    b.PowerPeg(250, 175);
    b.PowerPeg(400, 220);
    // A cloud drifting over the low end of the path.
    DriftingBlock(b, RidgedSlabOutline(80, 14, 6), kCloud, 520, 460, {50, 240, 420, false});
    return Any(25);
}

Oranges MidnightBloom(LevelBuilder& b) {
    const float cx = kMidX, cy = 300;
    // Eight petals of curved bricks, open between.
    for (int i = 0; i < 8; ++i) b.Brick(cx, cy, 122, 22.5f + 45 * float(i), 26, 18);
    // Two rings inside that turn half round and rest, the other way each.
    for (int ring = 0; ring < 2; ++ring) {
        const float r = ring == 0 ? 48 : 88;
        const int n = ring == 0 ? 6 : 10;
        for (int i = 0; i < n; ++i) {
            Path path{ring == 0 ? 3 : -3, int32_t(r), int32_t(r), 900, float(i) / float(n), 0};
            path.pause1 = 600;
            path.phase1 = 0;
            path.pause2 = 600;
            path.phase2 = 50;
            if (ring == 0 && i % 3 == 0)
                b.PowerPeg(cx, cy, &path);
            else
                b.Peg(cx, cy, &path);
        }
    }
    b.Peg(cx, cy);
    // The stem and its leaves.
    b.Bar(cx, 446, cx, 492, 10);
    BrickArc(b, cx - 60, 470, 50, 20, 80, 2, 4, 12);
    BrickArc(b, cx + 60, 470, 50, 100, 160, 2, 4, 12);
    // Buds and dew round the bloom.
    for (float side : {-1.0f, 1.0f}) {
        Star(b, cx + side * 250, 180, 28, false);
        b.Peg(cx + side * 250, 330);
        b.Peg(cx + side * 285, 400);
        b.Peg(cx + side * 210, 420);
        b.Peg(cx + side * 170, 150);
    }
    return Any(25);
}

Oranges ZuboDreams(LevelBuilder& b) {
    // The road, from the meadow's sun at the top left round to the ruins' arch.
    // Meadow: a sun.
    RingPegs(b, 70, 180, 34, 6, 0, 90);
    b.PowerPeg(70, 180);
    // Lake: a lily pad of bricks.
    BrickArc(b, 180, 190, 30, 110, 430, 5, 6, 12);
    // Forest: a pine.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i <= row; ++i) b.Peg(450 + (float(i) - float(row) / 2) * 34, 150 + 30 * float(row));
    // Canyon: an arch.
    BrickArc(b, 575, 220, 34, 0, 180, 3, 3, 14);
    // Beach: a shell gliding along the shore.
    {
        Path glide{2, 30, 0, 500, 0, 0};
        glide.pause1 = 500;
        glide.pause2 = 400;
        glide.phase2 = 50;
        for (int i = 0; i < 4; ++i) {
            const float a = (200 + 60 * float(i)) * kDeg, r = 12 + 8 * float(i);
            b.Peg(560 + r * std::cos(a), 330 - r * std::sin(a), &glide);
        }
    }
    // Snow: a flake that turns and rests.
    for (int i = 0; i < 6; ++i) {
        Path turn{3, 30, 30, 600, float(i) / 6, 0};
        turn.pause1 = 600;
        b.Peg(450, 330, &turn);
    }
    // Volcano: a cone with a bumper in its crater.
    LinePegs(b, 300, 370, 275, 420, 2);
    LinePegs(b, 350, 370, 375, 420, 2);
    b.Bumper(325, 345, 14);
    // Sky city: a gate carrying the ball to the far side.
    b.Teleport(200, 330, 560, 420, 30, 0x1A1A40, 0xF0A0E0);
    // Crystal cave: a gem, a slab drifting under it.
    RingPegs(b, 90, 310, 30, 4, 0, 90);
    DriftingBlock(b, RidgedSlabOutline(60, 12, 6), kCloud, 90, 380, {40, 220, 440, true});
    // Ruins: an arch and its keystone.
    BrickArc(b, 160, 460, 40, 0, 180, 5, 3, 14);
    // The moon over the bucket, the last green on it.
    ArcPegs(b, 420, 470, 40, 90, 270, 4);
    b.PowerPeg(430, 470);
    return Any(25);
}

}  // namespace

Oranges ComposeNightGarden(LevelBuilder& b, int level) {
    switch (level) {
        case 0: return Moonrise(b);
        case 1: return FireflyDance(b);
        case 2: return StarlitPath(b);
        case 3: return MidnightBloom(b);
        default: return ZuboDreams(b);
    }
}

}  // namespace Levels
