// The hidden levels: four odd, playful layouts of their own, harder than the finale.
//
// Each deals its oranges among at least 42 pegs, so that a retry lays out a new board: two deals
// share at most 60 % of their oranges. The greens are the rules' own: they go to blue pegs high on
// the field, apart from each other, on every try somewhere else; the pegs below marked for the
// power only join the deal first, and each try makes them orange, purple, green or blue.
//
// quandor: a maze. Walls of stone round the edge, inner walls of bricks that break, a peg in
//   every cell; the ball finds its way down through the passages, and the maze opens up as its
//   walls go. The two cells where the way in starts join the deal first.
// gramble: a pinball table. Two pop bumpers at the top, rollover lanes over them, the orbit's
//   curved rails down the sides, drop targets, slingshots over the outlanes and a kick-out hole in
//   the middle. The pegs between the pop bumpers join the deal first.
// tufek: a spiral galaxy. Two arms of stars and dust wind out from a core of bricks round a black
//   hole that throws the ball out to the galaxy's rim. The roots of the arms join the deal first.
// horvicmallet: a peg portrait of Horvic Mallet himself: top hat, ears, monocle, a great
//   moustache of curved bricks, a collar and a bow tie. His eyes join the deal first.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/BlockOutlines.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

// Colours clear on the game's own deep blue.
constexpr uint32_t kMazeStone = 0x8A94B8;
constexpr uint32_t kChrome = 0xC8CCD8;
constexpr uint32_t kHat = 0x2A2A36;
constexpr uint32_t kTie = 0xC03048;
constexpr uint32_t kMoustache = 0xA08468;
constexpr uint32_t kVoid = 0x10061E;
constexpr uint32_t kRim = 0xB890FF;
constexpr uint32_t kDust = 0x5A4A7A;

// A peg at each place and at its mirror image across the middle of the field (x from the middle).
void MirroredPegs(LevelBuilder& b, std::initializer_list<Vector2> places) {
    for (float side : {-1.0f, 1.0f}) {
        for (const Vector2& p : places) b.Peg(kMidX + side * p.x, p.y);
    }
}

Deal Quandor(LevelBuilder& b) {
    // A maze of 7 by 4 cells, carved from a fixed seed: each cell joined to its neighbours by a
    // depth-first walk, so that there is a way from any cell to any other.
    constexpr int kCols = 7, kRows = 4;
    constexpr float kLeft = 45, kTop = 170, kCell = 80;
    std::vector<bool> seen(kCols * kRows, false);
    // Open walls: right[c][r] between (c, r) and (c+1, r), down[c][r] between (c, r) and (c, r+1).
    std::vector<bool> right(kCols * kRows, false), down(kCols * kRows, false);
    std::vector<int> stack{3};
    seen[3] = true;
    while (!stack.empty()) {
        const int cell = stack.back(), c = cell % kCols, r = cell / kCols;
        int options[4], n = 0;
        if (c > 0 && !seen[cell - 1]) options[n++] = cell - 1;
        if (c + 1 < kCols && !seen[cell + 1]) options[n++] = cell + 1;
        if (r > 0 && !seen[cell - kCols]) options[n++] = cell - kCols;
        if (r + 1 < kRows && !seen[cell + kCols]) options[n++] = cell + kCols;
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int next = options[b.Pick(n)];
        if (next == cell + 1) right[cell] = true;
        if (next == cell - 1) right[next] = true;
        if (next == cell + kCols) down[cell] = true;
        if (next == cell - kCols) down[next] = true;
        seen[next] = true;
        stack.push_back(next);
    }
    // More openings, so that the maze has loops and more than one way down, and a ball finds its
    // way out well before the rules would take it for stuck.
    for (int k = 0; k < 12; ++k) right[size_t(b.Pick(kCols * kRows))] = true;
    // The walls: horizontal ones tilted a little, so that nothing rests on them. The outer ones
    // are stone; the way in is the top of the middle cell, the ways out the bottom of the middle
    // cell and of the two cells in each corner, so that a ball lost in the maze's lower rows finds
    // one before the rules' shot timer runs out.
    // The roof's tilt turns from one wall to the next, so that a ball on it falls in at a joint;
    // every floor under it leans one way across its row (the bottom's towards the nearest way
    // out) and stops short at its lower end by over twice the ball's width, so that a ball rolls
    // off and falls through, never rocking in a dip or a corner where two walls meet.
    auto wall = [&](Vector2 p, Vector2 q, bool stone, float lowGap = 0) {
        const Vector2 d = (q - p) * (1.0f / (q - p).Length());
        p = p + d * (7 + (p.y > q.y ? lowGap : 0));
        q = q - d * (7 + (q.y > p.y ? lowGap : 0));
        if (stone)
            b.Block(BeamOutline(p, q, 10), kMazeStone);
        else
            b.Bar(p.x, p.y, q.x, q.y, 10);
    };
    constexpr float kFloorGap = 30;
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int cell = r * kCols + c;
            const bool outer = r == 0 || r == kRows;
            if (r == 0 && c == 3) continue;
            if (r == kRows && (c == 0 || c == 1 || c == 3 || c == kCols - 2 || c == kCols - 1)) continue;
            if (!outer && down[size_t(cell - kCols)]) continue;
            // Positive: the right end lies lower.
            float tilt = r % 2 ? -8.0f : 8.0f;
            if (r == 0) tilt = c % 2 ? 5.0f : -5.0f;
            if (r == kRows) tilt = c < kCols / 2 ? -8.0f : 8.0f;
            const float y = kTop + kCell * float(r);
            wall({kLeft + kCell * float(c), y - tilt}, {kLeft + kCell * float(c + 1), y + tilt}, outer,
                 r == 0 ? 0 : kFloorGap);
        }
    }
    // An inner wall leans a little, its top away from the floor above that ends close by (the
    // higher end) towards the gap the floor leaves at its lower end: a ball dropping straight onto
    // the top slides off it instead of bouncing up and down on a flat top until the stuck timer
    // takes it.
    constexpr float kLean = 8;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c <= kCols; ++c) {
            const bool outer = c == 0 || c == kCols;
            if (!outer && right[size_t(r * kCols + c - 1)]) continue;
            const float x = kLeft + kCell * float(c), lean = outer ? 0.0f : r % 2 ? kLean : -kLean;
            wall({x + lean, kTop + kCell * float(r)}, {x, kTop + kCell * float(r + 1)}, outer);
        }
    }
    // A peg in every cell, the two beside the way in dealt first; pegs along the top over the maze.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const float x = kLeft + kCell * (float(c) + 0.5f),
                        y = kTop + kCell * (float(r) + 0.5f) + (c % 2 ? 8.0f : -8.0f);
            if (r == 0 && (c == 2 || c == 4))
                b.PowerPeg(x, y);
            else
                b.Peg(x, y);
        }
    }
    for (int c = 0; c < kCols; ++c) {
        if (c == 3) continue;
        b.Peg(kLeft + kCell * (float(c) + 0.5f), kTop - 36);
    }
    return Any(51);
}

Deal Gramble(LevelBuilder& b) {
    const float cx = kMidX;
    // Two pop bumpers, pegs dealt first between them. None stands over the kick-out hole: a third
    // one there threw the balls falling to the hole back up among the others, and late in a game,
    // with few pegs left to hit, juggled a ball until the stuck timer took it.
    b.Bumper(cx - 70, 246, 18);
    b.Bumper(cx + 70, 246, 18);
    // Wide of the bumpers, so that no ball is juggled in a gap between a bumper and a peg.
    b.PowerPeg(cx - 50, 300);
    b.PowerPeg(cx + 50, 300);
    b.Peg(cx, 250);
    // Rollover lanes over them: posts with pegs between.
    for (int i = 0; i < 4; ++i) {
        const float x = cx - 150 + 100 * float(i);
        if (i == 1 || i == 2) continue;
        b.Bar(x, 170, x, 210, 8);
    }
    for (float x : {-120.0f, -36.0f, 36.0f, 120.0f}) b.Peg(cx + x, 186);
    // The orbit: chrome rails round the upper corners, and the lanes behind them, open at the foot
    // wider than the ball; the lanes' pegs stand well clear of the rails, where a ball rested
    // wedged between a rail and a peg.
    b.Block(BandOutline(100, 12, 98, 160), kChrome, nullptr, 130, 290);
    b.Block(BandOutline(100, 12, 20, 82), kChrome, nullptr, 520, 290);
    for (float side : {-1.0f, 1.0f}) {
        b.Peg(kMidX + side * 287, 176);
        b.Peg(kMidX + side * 236, 156);
        // A second bank of targets inside the first.
        LinePegs(b, kMidX + side * 240, 300, kMidX + side * 240, 368, 3);
    }
    // Targets over the kick-out hole.
    ArcPegs(b, cx, 392, 62, 30, 150, 5);
    // Drop targets: a row along each side, a lane wide enough between them and the wall that a
    // ball falls down it freely.
    for (int i = 0; i < 4; ++i) {
        b.Peg(50, 300 + 34 * float(i));
        b.Peg(600, 300 + 34 * float(i));
    }
    // The kick-out hole in the middle, the slingshots over the outlanes, rubber posts. The posts
    // lean out a little: a ball dropping straight onto a post's end slides off its slope instead of
    // bouncing up and down on a flat top until the stuck timer takes it.
    b.BonusHole(cx, 392, 40, 24, 10000);
    for (float side : {-1.0f, 1.0f}) {
        b.Block(BeamOutline({cx + side * 170, 400}, {cx + side * 120, 456}, 14), kChrome);
        b.Bar(cx + side * 204, 396, cx + side * 196, 448, 10);
    }
    MirroredPegs(b, {{236, 420}, {150, 360}, {110, 400}, {60, 450}, {210, 210}, {150, 170}, {272, 470},
                     {210, 476}});
    // The inlane guides beside the slingshots.
    MirroredPegs(b, {{272, 256}, {180, 240}, {120, 300}});
    return Hidden(46);
}

Deal Tufek(LevelBuilder& b) {
    const float cx = kMidX, cy = 318, squash = 0.66f;
    // The core: a ring of bricks round the black hole, which throws the ball out to the rim; the
    // ring opens at its foot.
    BrickArc(b, cx, cy, 40, -60, 240, 5, 8, 12);
    b.Teleport(cx, cy, 600, 470, 30, kVoid, kRim);
    // Two arms winding out from the core, a star every so far along each, a dust lane inside.
    for (int arm = 0; arm < 2; ++arm) {
        const float start = 90 + 180 * float(arm);
        auto point = [&](float f, float inset) {
            const float a = (start + f * 250) * kDeg, r = 70 + f * 230 - inset;
            return Vector2(cx + r * std::cos(a), cy - r * std::sin(a) * squash);
        };
        Vector2 last = point(0, 0);
        b.PowerPeg(last.x, last.y);
        int stars = 0;
        for (float f = 0; f <= 1; f += 0.002f) {
            const Vector2 p = point(f, 0);
            if ((p - last).Length() < 40) continue;
            b.Peg(p.x, p.y);
            if (++stars % 2 == 0) {
                const Vector2 d = point(f - 0.03f, 30);
                b.Peg(d.x, d.y);
            }
            last = p;
        }
    }
    // Dark clouds of dust in the arms, and stars far out in the dark.
    b.Block(DomeOutline(90, 26), kDust, nullptr, 190, 236);
    b.Block(DomeOutline(90, 26), kDust, nullptr, 460, 410);
    for (const Vector2& p :
         std::vector<Vector2>{{40, 140}, {610, 140}, {40, 480}, {560, 160}, {90, 240}, {590, 300}})
        b.Peg(p.x, p.y);
    return Any(55);
}

Deal Horvicmallet(LevelBuilder& b) {
    const float cx = kMidX, cy = 340;
    // His top hat, its crown rounded a little so that no ball rests on it.
    b.Block({{-56, 0}, {56, 0}, {46, -64}, {0, -74}, {-46, -64}}, kHat, nullptr, cx, 222);
    b.Block(SlabOutline(150, 10), kHat, nullptr, cx, 232);
    // His face: an oval of pegs, the hat's brim over its top.
    for (int i = 0; i < 19; ++i) {
        const float a = (130 + 280 * float(i) / 18) * kDeg;
        b.Peg(cx + 144 * std::cos(a), cy - 108 * std::sin(a));
    }
    // His eyes, dealt first, under bushy brows; a monocle of bricks round the right one, its chain hanging.
    for (float side : {-1.0f, 1.0f}) {
        b.PowerPeg(cx + side * 56, cy - 34);
        b.Bar(cx + side * 34, cy - 62, cx + side * 80, cy - 68, 10);
    }
    BrickArc(b, cx + 56, cy - 34, 26, 106, 244, 2, 10, 10);
    BrickArc(b, cx + 56, cy - 34, 26, -64, 74, 2, 10, 10);
    LinePegs(b, cx + 100, cy - 10, cx + 118, cy + 60, 3);
    // His nose.
    b.Block({{0, -26}, {14, 12}, {-14, 12}}, kChrome, nullptr, cx, cy + 4);
    // The great moustache: a wing each way under the nose, waxed stiff, curling up at the tips in
    // bricks. Each wing is a short bowl whose lowest point is its outer end: a ball in it rolls off
    // there, never rocking in the bowl.
    for (float side : {-1.0f, 1.0f}) {
        const float a = 270 - side * 40;
        b.Block(BandOutline(44, 12, side < 0 ? a - 28 : a - 18, side < 0 ? a + 18 : a + 28), kMoustache, nullptr,
                cx + side * 56, cy + 2);
        b.Brick(cx + side * 63, cy + 40, 12, side < 0 ? 195 : -15, 150, 8);
    }
    // His mouth, and the bow tie under his chin.
    ArcPegs(b, cx, cy + 36, 44, 240, 300, 3);
    // The tie's wings spread from a tall knot, so that its top falls away to both sides: no
    // notch in the middle where a ball could rock.
    b.Block({{0, -16}, {0, 16}, {-36, 4}, {-36, -4}}, kTie, nullptr, cx - 3, 482);
    b.Block({{0, -16}, {36, -4}, {36, 4}, {0, 16}}, kTie, nullptr, cx + 3, 482);
    // His ears, and the wings of his collar either side of the tie.
    for (float side : {-1.0f, 1.0f}) {
        ArcPegs(b, cx + side * 166, cy - 4, 30, side < 0 ? 100 : -80, side < 0 ? 260 : 80, 3);
        LinePegs(b, cx + side * 136, 430, cx + side * 64, 504, 3);
    }
    // Sideburns, and pegs about the portrait's frame.
    MirroredPegs(b, {{110, cy - 6}, {260, 160}, {270, 300}, {260, 440}, {190, 160}, {295, 230}, {295, 370},
                     {215, 505}, {120, 115}, {200, 90}});
    return Hidden(46);
}

}  // namespace

Deal ComposeHidden(LevelBuilder& b, const std::string& name) {
    if (name == "quandor") return Quandor(b);
    if (name == "gramble") return Gramble(b);
    if (name == "tufek") return Tufek(b);
    if (name == "horvicmallet") return Horvicmallet(b);
    throw std::runtime_error("no level is made for the name \"" + name + "\"");
}

}  // namespace Levels
