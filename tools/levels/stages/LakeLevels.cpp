// The lake: Bobble the frog's stage. It brings in pegs hidden behind others: rings, pads and
// reeds that stand between the launcher and what lies within, reached through their gaps or from
// below. Bobble's power is the Multiball (a second ball springs up from the green peg), so the
// greens sit high over a wide field of pegs for the new ball to fall through, or deep inside
// what hides the others.
//
//   1 Ripples          a splash and the rings it spreads on the water, broken where the splash
//                      rises. The inner rings hide behind the outer ones: drop through the breaks.
//                      Greens on the splash's crown, over the rings.
//   2 Lily Pads        round pads with a notch each and a bud hidden inside, Bobble's face in the
//                      middle with green eyes. Aim into a pad through its notch.
//   3 Reed Maze        bending reeds stand in the water, gaps in their stems; fish hide low in the
//                      lanes between. Thread a lane, or slip through a gap into the next.
//   4 Skipping Stones  two stones' paths hop across the lake, each hop lower than the last, a
//                      splash hidden under each landing. A long shot skips along the hops.
//   5 Still Water      the exam: a round tree and a pine on the shore, their rippled reflections
//                      hidden under the water line. Greens on the tree tops: the new ball falls
//                      through the tree into its reflection.
#include <cmath>

#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

Oranges Ripples(LevelBuilder& b) {
    const float cx = kMidX, cy = 384;
    // The splash: a jet rising from the middle, its crown falling away to both sides.
    b.PowerPeg(cx - 40, 236);
    b.PowerPeg(cx + 40, 236);
    for (float y = 340; y >= 250; y -= 30) b.Peg(cx, y);
    b.Peg(cx - 72, 262);
    b.Peg(cx + 72, 262);
    // The rings, each broken where the jet rises and once more on each side; the innermost hides
    // the oranges.
    size_t mark = Mark(b);
    EllipsePegs(b, cx, cy, 66, 24, 110, 430, 36);
    MakeOrange(b, mark, 2);
    EllipsePegs(b, cx, cy, 152, 60, 104, 200, 37);
    EllipsePegs(b, cx, cy, 152, 60, 220, 320, 37);
    EllipsePegs(b, cx, cy, 152, 60, 340, 436, 37);
    EllipsePegs(b, cx, cy, 250, 98, 100, 166, 38);
    EllipsePegs(b, cx, cy, 250, 98, 180, 260, 38);
    EllipsePegs(b, cx, cy, 250, 98, 280, 360, 38);
    EllipsePegs(b, cx, cy, 250, 98, 374, 440, 38);
    return In(18);
}

// A lily pad: a ring of pegs with a notch towards the angle, a bud hidden inside.
void LilyPad(LevelBuilder& b, float cx, float cy, float r, int pegs, float notch) {
    const float step = 360.0f / float(pegs);
    for (int i = 1; i < pegs; ++i) {
        const Vector2 p = Polar(cx, cy, r, notch + step * float(i));
        b.Peg(p.x, p.y);
    }
    const size_t mark = Mark(b);
    b.Peg(cx, cy);
    MakeOrange(b, mark);
}

Oranges LilyPads(LevelBuilder& b) {
    LilyPad(b, 112, 214, 46, 8, 70);
    LilyPad(b, 540, 200, 46, 8, 110);
    LilyPad(b, 98, 420, 46, 8, 20);
    LilyPad(b, 552, 410, 46, 8, 160);
    LilyPad(b, 325, 430, 50, 9, 90);
    // Bobble's face: green eyes under their lids, and a wide smile.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = kMidX + side * 42, ey = 250;
        b.PowerPeg(ex, ey);
        ArcPegs(b, ex, ey, 34, 30, 150, 3);
    }
    ArcPegs(b, kMidX, 262, 84, 205, 335, 5);
    ArcPegs(b, kMidX, 262, 112, 190, 212, 2);
    ArcPegs(b, kMidX, 262, 112, 328, 350, 2);
    return In(19);
}

// A reed bending as it rises from the water at (x, 490) to its top, a gap in its stem.
void Reed(LevelBuilder& b, float x, float top, float lean, float gapAt) {
    const float height = 490 - top;
    const int pegs = int(height / 25) + 1;
    for (int i = 0; i < pegs; ++i) {
        const float t = float(i) / float(pegs - 1);
        if (std::fabs(t - gapAt) < 0.08f) continue;
        b.Peg(x + lean * t * t, 490 - height * t);
    }
}

Oranges ReedMaze(LevelBuilder& b) {
    Reed(b, 80, 250, 14, 0.45f);
    Reed(b, 160, 190, -10, 0.3f);
    Reed(b, 240, 280, 16, 0.6f);
    Reed(b, 410, 270, -16, 0.55f);
    Reed(b, 490, 200, 10, 0.35f);
    Reed(b, 570, 240, -14, 0.5f);
    // The middle reed stays low, out of the launcher's way.
    Reed(b, 325, 330, 0, 2);
    // Fish low in the lanes, hidden behind the reeds' tops; a dragonfly over them.
    size_t mark = Mark(b);
    for (const Vector2& fish : {Vector2(120, 430), Vector2(200, 380), Vector2(283, 450), Vector2(368, 420),
                                Vector2(450, 380), Vector2(530, 440), Vector2(612, 400)})
        b.Peg(fish.x, fish.y);
    MakeOrange(b, mark);
    b.PowerPeg(250, 196);
    b.PowerPeg(410, 190);
    b.Peg(325, 232);
    b.Peg(290, 214);
    b.Peg(360, 214);
    return In(20);
}

// A stone's hops across the water: humps from landing to landing, each lower than the last, with
// a splash hidden under every landing.
void StoneHops(LevelBuilder& b, const std::vector<Vector2>& landings, float firstHeight, bool greenTop) {
    float height = firstHeight;
    for (size_t i = 1; i < landings.size(); ++i) {
        const Vector2 a = landings[i - 1], z = landings[i];
        const float h = height;
        TrailPegs(b, [=](float t) {
            const Vector2 p = a + (z - a) * t;
            return Vector2(p.x, p.y - h * 4 * t * (1 - t));
        }, 36);
        if (greenTop && i == 1) {
            const Vector2 top = a + (z - a) * 0.5f;
            b.PowerPeg(top.x, top.y - h - 34);
        }
        const size_t mark = Mark(b);
        b.Peg(z.x, z.y + 34);
        MakeOrange(b, mark);
        height *= 0.7f;
    }
}

Oranges SkippingStones(LevelBuilder& b) {
    StoneHops(b, {{30, 190}, {210, 246}, {346, 282}, {446, 306}, {522, 322}, {582, 332}}, 62, true);
    StoneHops(b, {{620, 330}, {470, 390}, {356, 424}, {268, 446}, {196, 460}, {136, 468}}, 56, true);
    return In(19);
}

// A tree's crown of pegs over its trunk, rising from the water line at y.
void RoundTree(LevelBuilder& b, float x, float line, float flip) {
    for (int i = 1; i <= 2; ++i) b.Peg(x, line - flip * 26 * float(i));
    const float squash = flip > 0 ? 1.0f : 0.78f;
    const float cy = line - flip * (52 + 64 * squash);
    TrailPegs(b, [=](float t) {
        const float a = t * 2 * float(M_PI);
        // The reflection ripples: its rows shift from side to side.
        const float ripple = flip > 0 ? 0 : 8 * std::sin(a * 3);
        return Vector2(x + 64 * std::cos(a) + ripple, cy - 64 * squash * std::sin(a));
    }, 36, true);
}

// A pine: a triangle of pegs over a short trunk, rising from the water line at y.
void Pine(LevelBuilder& b, float x, float line, float flip) {
    b.Peg(x, line - flip * 26);
    const float scale = flip > 0 ? 1.0f : 0.8f;
    const float base = line - flip * 52, apex = line - flip * (52 + 150 * scale);
    const float ripple = flip > 0 ? 0 : 10;
    PolylinePegs(b, {{x - 66 + ripple, base}, {x, apex}, {x + 66 + ripple, base}}, 38);
    LinePegs(b, x - 28, base, x + 28, base, 2);
}

Oranges StillWater(LevelBuilder& b) {
    const float line = 312;
    b.PowerPeg(168, 122);
    b.PowerPeg(478, 130);
    RoundTree(b, 168, line, 1);
    Pine(b, 478, line, 1);
    // The water line, broken into short rows.
    for (float x0 : {40.0f, 250.0f, 368.0f, 560.0f}) LinePegs(b, x0, line, x0 + 36, line, 2);
    size_t mark = Mark(b);
    RoundTree(b, 168, line, -1);
    Pine(b, 478, line, -1);
    MakeOrange(b, mark, 3);
    return In(20);
}

}  // namespace

Oranges ComposeLake(LevelBuilder& b, int level) {
    switch (level) {
        case 0: return Ripples(b);
        case 1: return LilyPads(b);
        case 2: return ReedMaze(b);
        case 3: return SkippingStones(b);
        default: return StillWater(b);
    }
}

}  // namespace Levels
