// The night garden: the finale, with every friend. Its levels bring back the journey under the
// moon; what moves here moves in the shelter of what stands still, and rests now and then.
//
// 1 Moonrise: a crescent moon of bricks rising over the garden's hedge, stars round it, two of
//   them behind a cloud. Trick: drop into the moon's hollow and let the curve carry the ball
//   round. Power pegs: in the hollow.
// 2 Firefly Dance: two old trees by the walls with fireflies dancing under their crowns, hovering
//   and dancing again, a lantern between them, flowers in the grass. Trick: bank off a wall to
//   catch the fireflies. Power pegs: two fireflies.
// 3 Starlit Path: a winding path of single stars across the sky, three constellations, clouds
//   with stars shining on under them. Trick: long skips from star to star. Power pegs: the brightest
//   stars.
// 4 Midnight Bloom: a great night flower, its upper petals closed, its lower ones apart, its scent
//   rising over it; two rings of pegs inside turn half round and rest, the outer one orange,
//   reached only from the sides and below. Power pegs: in the inner ring.
// 5 Zubo Dreams: the whole journey: the friends' emblems in a ring round a great star, each with
//   its stage's element (the meadow's daisy, the lake's pad, the forest's pine, the canyon's arch,
//   the beach's shell, the snowflake, the volcano's bumper, the sky city's gate, the cave's gem,
//   the ruins' keystone), a glow of sparkles round the star. The hardest level of the night: the
//   sparkles fill the open middle, so the oranges, dealt among the pegs the fewest shots reach,
//   lie mostly in the emblems. Power pegs: the daisy's heart and the star's.
//
// Any friend may play the finale, so the power pegs sit where most powers pay: high over wide
// open fields or in the middle of the densest pegs.
// A power peg (PowerPeg) marks a place where the power pays: it joins the rules' deal first and
// takes whatever colour each start deals it, more often an orange than a green; the rules deal
// the greens among the blue pegs left, high on the field. "Power pegs" below says where they are.
#include <cmath>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/BlockOutlines.h"
#include "tools/levels/pieces/CloseBricks.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// Moonlit cloud, clear on the night sky.
constexpr uint32_t kCloud = 0xB8C6E6;
// Lantern gold.
constexpr uint32_t kLantern = 0xE8C46A;
// Bark and leaves, in the moonlight.
constexpr uint32_t kBark = 0x7A6458;
constexpr uint32_t kLeaf = 0x4E8062;

// A star of five pegs round a middle one.
void Star(LevelBuilder& b, float x, float y, float r, bool middle = true) {
    RingPegs(b, x, y, r, 5, 0, 90);
    if (middle) b.Peg(x, y);
}

Deal Moonrise(LevelBuilder& b) {
    // The crescent: bricks along its outer edge, laid close so that no ball sinks into a gap
    // between two and rocks there, and broken open at its foot, so that a ball carried round the
    // hollow falls out there instead of swinging to and fro in it; pegs along its inner edge,
    // craters between, none so near the edge that a ball sits between it and the bricks.
    const Vector2 moon(280, 320), inner(338, 306);
    CloseBrickArc(b, moon.x, moon.y, 132, 58, 256, 8, 18);
    CloseBrickArc(b, moon.x, moon.y, 132, 282, 302, 1, 18);
    ArcPegs(b, inner.x, inner.y, 112, 112, 248, 6);
    for (const Vector2& p : std::vector<Vector2>{{176, 300}, {190, 362}, {204, 240}, {186, 196}})
        b.Peg(p.x, p.y);
    // Power pegs in the hollow.
    b.PowerPeg(388, 262);
    b.PowerPeg(388, 352);
    // Stars round it, two behind a cloud.
    Star(b, 530, 180, 34);
    b.Block(DomeOutline(112, 34), kCloud, nullptr, 548, 284);
    Star(b, 548, 370, 34);
    for (const Vector2& p : std::vector<Vector2>{
             {460, 130}, {612, 128}, {70, 150}, {50, 260}, {70, 380}, {455, 420}, {455, 250}, {612, 440}})
        b.Peg(p.x, p.y);
    // The hedge along the bottom.
    WavePegs(b, 40, 610, 478, 10, 3, 14);
    return Hidden(52);
}

Deal FireflyDance(LevelBuilder& b) {
    // Two old trees by the walls, their crowns arching over; fireflies dance under them, hover, and
    // dance again.
    for (float side : {-1.0f, 1.0f}) {
        const float x = kMidX + side * 218;
        // The crown: leaves that stay over the middle, twigs of bricks at either end.
        BrickArc(b, x, 262, 84, 12, 60, 2, 3, 16);
        b.Block(BandOutline(84, 16, 62, 118), kLeaf, nullptr, x, 262);
        BrickArc(b, x, 262, 84, 120, 168, 2, 3, 16);
        b.Block(BeamOutline({x - side * 50, 306}, {x - side * 40, 494}, 18), kBark);
        struct Fly {
            float dx, y;
            int type, r, r2, period, rest;
            bool power;
        };
        const Fly flies[] = {{side * 10, 262, 3, 14, 14, 240, 300, true},
                             {side * 60, 300, 4, 22, 18, 300, 260, false},
                             {side * 20, 350, 5, 12, 18, 260, 340, false}};
        for (const Fly& f : flies) {
            Path path{f.type, f.r, f.r2, f.period, 0, 0};
            path.pause1 = f.rest;
            path.phase1 = 0;
            if (f.power)
                b.PowerPeg(x + f.dx, f.y, &path);
            else
                b.Peg(x + f.dx, f.y, &path);
        }
    }
    // The lantern hanging in the middle.
    b.Block(SlabOutline(34, 10), kLantern, nullptr, kMidX, 196);
    RingPegs(b, kMidX, 246, 34, 6, 0, 90);
    b.Peg(kMidX, 246);
    // Flowers in the grass, still fireflies over them.
    for (float side : {-1.0f, 1.0f}) {
        Star(b, kMidX + side * 90, 400, 34);
        b.Peg(kMidX + side * 70, 310);
        b.Peg(kMidX + side * 130, 160);
        b.Peg(kMidX + side * 290, 150);
        b.Peg(kMidX + side * 140, 470);
        b.Peg(kMidX + side * 160, 240);
        b.Peg(kMidX + side * 290, 430);
        // A flower under each tree, by the wall.
        Star(b, kMidX + side * 250, 340, 34);
    }
    b.Peg(kMidX, 480);
    return Hidden(44);
}

Deal StarlitPath(LevelBuilder& b) {
    // Clouds over the sky, hiding stars under them.
    b.Block(DomeOutline(96, 30), kCloud, nullptr, 140, 262);
    // The path: single stars winding from the top left to the bottom right.
    PolylinePegs(b, {{40, 150}, {150, 210}, {200, 300}, {320, 330}, {430, 300}, {520, 380}, {600, 470}}, 47);
    // Three constellations: a ladle, a crown and a kite.
    PolylinePegs(b, {{430, 150}, {480, 170}, {530, 160}, {580, 185}, {575, 235}, {520, 245}, {515, 200}}, 52);
    PolylinePegs(b, {{60, 300}, {90, 350}, {60, 400}, {110, 430}, {150, 390}}, 56);
    PolylinePegs(b, {{250, 410}, {300, 440}, {380, 420}, {420, 470}}, 72);
    Star(b, 300, 230, 34);
    // Stars that shine on under the clouds.
    for (const Vector2& p : std::vector<Vector2>{{130, 306},
                                                 {176, 318},
                                                 {450, 380},
                                                 {496, 390},
                                                 {318, 336},
                                                 {360, 344},
                                                 {540, 462},
                                                 {600, 360},
                                                 {40, 470},
                                                 {250, 480}})
        b.Peg(p.x, p.y);
    b.PowerPeg(250, 175);
    b.PowerPeg(400, 220);
    return Hidden(44);
}

Deal MidnightBloom(LevelBuilder& b) {
    const float cx = kMidX, cy = 290;
    // The bloom: its upper petals close together, its lower ones apart, so that the ball gets in
    // from the sides and below.
    BrickArc(b, cx, cy, 122, 8, 172, 6, 3, 18);
    for (int i = 0; i < 5; ++i)
        if (i != 2) b.Brick(cx, cy, 122, 198 + 36 * float(i), 26, 18);
    // Under it two small petals, apart just enough to let the ball drain.
    b.Brick(cx, cy, 122, 261, 10, 18);
    b.Brick(cx, cy, 122, 279, 10, 18);
    // Two rings inside that turn half round and rest, the other way each.
    for (int ring = 0; ring < 2; ++ring) {
        const float r = ring == 0 ? 44 : 84;
        const int n = ring == 0 ? 6 : 10;
        for (int i = 0; i < n; ++i) {
            Path path{ring == 0 ? 3 : -3, int32_t(r), int32_t(r), 900, float(i) / float(n), 0};
            path.pause1 = 300;
            path.phase1 = 0;
            path.pause2 = 300;
            path.phase2 = 50;
            if (ring == 0 && i % 3 == 0) {
                b.PowerPeg(cx, cy, &path);
            } else {
                // The outer ring is orange on every try: the bloom's idea is a ring of oranges
                // reached only from the sides and below. The inner one is dealt first, and the
                // buds and dew round the bloom give the deal enough pegs beside the ring for a
                // retry to move most of the other oranges.
                const size_t at = Mark(b);
                b.Peg(cx, cy, &path);
                if (ring == 1)
                    KeepOrange(b, at);
                else
                    DealFirst(b, at);
            }
        }
    }
    b.Peg(cx, cy);
    // The stem and its leaves.
    // It leans a little, so that its top is no ledge for a ball dropping out between the petals.
    b.Bar(cx - 7, 444, cx + 7, 492, 10);
    BrickArc(b, cx - 64, 486, 56, 30, 80, 2, 4, 12);
    BrickArc(b, cx + 64, 486, 56, 100, 150, 2, 4, 12);
    // Buds and dew round the bloom.
    for (float side : {-1.0f, 1.0f}) {
        Star(b, cx + side * 250, 180, 34, false);
        b.Peg(cx + side * 250, 320);
        b.Peg(cx + side * 280, 400);
        b.Peg(cx + side * 200, 440);
        b.Peg(cx + side * 180, 140);
        b.Peg(cx + side * 150, 470);
        // A bush by each wall, dew over it.
        b.Block(DomeOutline(80, 30), kLeaf, nullptr, cx + side * 262, 485);
        b.Peg(cx + side * 262, 446);
        // Dew on the leaves of the stem.
        b.Peg(cx + side * 76, 452);
        b.Peg(cx + side * 214, 380);
        b.Peg(cx + side * 206, 240);
        b.Peg(cx + side * 150, 120);
    }
    // Its scent rising over the closed petals.
    ArcPegs(b, cx, cy, 172, 38, 142, 7);
    return Hidden(48);
}

Deal ZuboDreams(LevelBuilder& b) {
    // The friends' emblems in a ring round the dream, in the order of the journey, from the meadow
    // at the upper left round the bottom to the ruins at the upper right.
    const auto at = [](int i) {
        const float a = (118 + 34.8f * float(i)) * kDeg;
        return Vector2(kMidX + 262 * std::cos(a), 312 - 156 * std::sin(a));
    };
    Vector2 p = at(0);
    // Meadow: a daisy, a power peg at its heart.
    RingPegs(b, p.x, p.y, 34, 5, 0, 90);
    b.PowerPeg(p.x, p.y);
    // Lake: a lily pad of bricks, its notch turned down, so that no ball falls into the pad and
    // rattles round inside it.
    p = at(1);
    BrickArc(b, p.x, p.y, 24, 300, 600, 4, 8, 12);
    // Forest: a pine on its trunk.
    p = at(2);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i <= row; ++i)
            b.Peg(p.x + (float(i) - float(row) / 2) * 36, p.y - 34 + 30 * float(row));
    b.Bar(p.x, p.y + 36, p.x, p.y + 52, 10);
    // Canyon: an arch of curved bricks.
    p = at(3);
    BrickArc(b, p.x, p.y + 20, 28, 0, 180, 3, 4, 14);
    // Beach: a shell, its ribs fanning down from its hinge, so that no ball lands in the angle
    // between two of them and sits there.
    p = at(4);
    for (int i = 0; i < 3; ++i) {
        const float a = (240 + 30 * float(i)) * kDeg;
        b.Bar(p.x + 12 * std::cos(a), p.y - 20 - 12 * std::sin(a), p.x + 44 * std::cos(a),
              p.y - 20 - 44 * std::sin(a), 8);
    }
    // Snow: a flake of three spokes and three pegs out between them, far enough from the spokes
    // that a ball drops between, never sitting on a peg against a spoke.
    p = at(5);
    for (int i = 0; i < 3; ++i) {
        const float a = (90 + 120 * float(i)) * kDeg, c = (30 + 120 * float(i)) * kDeg;
        b.Bar(p.x + 12 * std::cos(a), p.y - 12 * std::sin(a), p.x + 36 * std::cos(a), p.y - 36 * std::sin(a),
              8);
        b.Peg(p.x + 48 * std::cos(c), p.y - 48 * std::sin(c));
    }
    // Volcano: a cone, a bumper over its crater.
    p = at(6);
    b.Bar(p.x - 14, p.y - 4, p.x - 40, p.y + 36, 10);
    b.Bar(p.x + 14, p.y - 4, p.x + 40, p.y + 36, 10);
    b.Bumper(p.x, p.y - 30, 13);
    // Sky city: a gate carrying the ball back up to the meadow.
    p = at(7);
    b.Teleport(p.x, p.y, 150, 130, 30, 0x1A1A40, 0xF0A0E0);
    // Crystal cave: a gem with sparkles round it.
    p = at(8);
    b.Block(RegularOutline(6, 24, 90), kCloud, nullptr, p.x, p.y);
    for (int i = 0; i < 3; ++i) {
        const float a = (210 + 60 * float(i)) * kDeg;
        b.Peg(p.x + 46 * std::cos(a), p.y - 46 * std::sin(a));
    }
    // Ruins: an arch of stones, its keystone a brick.
    p = at(9);
    b.Block(BandOutline(26, 14, 0, 72), kCloud, nullptr, p.x, p.y + 22);
    b.Block(BandOutline(26, 14, 108, 180), kCloud, nullptr, p.x, p.y + 22);
    b.Brick(p.x, p.y + 22, 26, 90, 30, 14);
    // The dream in the middle: a great star of pegs, a power peg at its heart.
    std::vector<Vector2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = (90 + 36 * float(i)) * kDeg, r = i % 2 ? 40 : 92;
        star.emplace_back(kMidX + r * std::cos(a), 318 - r * std::sin(a));
    }
    star.push_back(star.front());
    TrailPegs(
        b, [&](float t) { return AlongPolyline(star, t); }, 31.5f, true);
    b.PowerPeg(kMidX, 318);
    // The dream's glow: a ring of sparkles round the star, between its points.
    RingPegs(b, kMidX, 318, 134, 10, 0, 108);
    return Hidden(44);
}

}  // namespace

Deal ComposeNightGarden(LevelBuilder& b, int level) {
    switch (level) {
        case 0:
            return Moonrise(b);
        case 1:
            return FireflyDance(b);
        case 2:
            return StarlitPath(b);
        case 3:
            return MidnightBloom(b);
        default:
            return ZuboDreams(b);
    }
}

}  // namespace Levels
