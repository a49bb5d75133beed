// The lake: Bobble the frog's stage. It brings in pegs hidden behind others: rings, pads, stems,
// reeds and a water line that stand between the launcher and what lies behind, reached through
// their gaps or from below. Bobble's power is the Multiball (a second ball springs up from the
// green peg), so its levels keep a wide field of pegs low down for the new ball to fall through.
// The rules deal a level's two greens anew on each start among the blue pegs high on the field
// (above the lowest rows), wherever those fall; the pegs a recipe gives the power (PowerPeg)
// only join the deal first, and are dealt orange far more often than green.
//
//   1 Ripples          a splash and the rings it spreads on the water, broken where the jet rises.
//                      The inner rings hide behind the outer ones: drop through the breaks.
//                      The splash's crown, over the rings, joins the deal first.
//   2 Lily Pads        round pads, each with a notch and a bud hidden inside, on long stems down
//                      into the water; Bobble's face in the middle, his eyes dealt first. Aim into
//                      a pad through its notch, or down a stem: its oranges hide down the stems
//                      and by the walls too.
//   3 Reed Maze        bending reeds stand in the water, gaps in their stems; fish hide low in the
//                      lanes between. Thread a lane, or slip through a gap into the next.
//   4 Skipping Stones  a stone hops across the lake, each hop lower and shorter than the last, a
//                      fish hidden under each hop; a second stone hops back far off. A long shot
//                      skips along the hops; pegs over the first two are dealt first.
//   5 Still Water      the exam: a round tree, a peak and a pine on the shore, their rippled
//                      reflections hidden under a water line open in four places, reeds at its
//                      ends. The tree tops are dealt first: a green there sends the new ball
//                      through a tree into its reflection.
#include <cmath>

#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/pieces/Goals.h"
#include "tools/levels/pieces/PegTrail.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

Deal Ripples(LevelBuilder& b) {
    const float cx = kMidX, cy = 378;
    // The splash: a jet rising from the middle, its crown falling away to both sides.
    b.PowerPeg(cx - 40, 210);
    b.PowerPeg(cx + 40, 210);
    for (float y = 336; y >= 234; y -= 34) b.Peg(cx, y);
    b.Peg(cx - 76, 236);
    b.Peg(cx + 76, 236);
    // The rings, each broken where the jet rises and here and there on the sides; the inner two
    // hide behind the outer ones.
    size_t mark = Mark(b);
    EllipsePegs(b, cx, cy, 62, 22, 0, 360, 36);
    EllipsePegs(b, cx, cy, 146, 56, 104, 436, 37);
    DealFirst(b, mark, 2);
    EllipsePegs(b, cx, cy, 232, 90, 100, 200, 40);
    EllipsePegs(b, cx, cy, 232, 90, 212, 328, 40);
    EllipsePegs(b, cx, cy, 232, 90, 340, 440, 40);
    mark = Mark(b);
    EllipsePegs(b, cx, cy, 306, 118, 110, 250, 44);
    EllipsePegs(b, cx, cy, 306, 118, 290, 430, 44);
    DealFirstWhere(b, mark, [](float x, float y) { return y > 440 && std::fabs(x - kMidX) > 150; });
    return Any(50);
}

// A lily pad: a ring of pegs, the ball's width apart, with a wider notch towards the angle, a bud
// hidden inside; with a stem, its stem runs down into the water, a bud hidden at its foot.
void LilyPad(LevelBuilder& b, float cx, float cy, float r, float notch, int stem = 0) {
    const float open = 56, step = 2 * std::asin(17 / r) / kDeg;
    const int pegs = int((360 - open) / step) + 1;
    for (int i = 0; i < pegs; ++i) {
        const Vector2 p = Polar(cx, cy, r, notch + open / 2 + (360 - open) * float(i) / float(pegs - 1));
        b.Peg(p.x, p.y);
    }
    size_t mark = Mark(b);
    b.Peg(cx, cy);
    DealFirst(b, mark);
    if (!stem) return;
    float y = cy + r + 24;
    for (; y < 470; y += 24) b.Peg(cx + (y - cy) * 0.1f, y);
    mark = Mark(b);
    b.Peg(cx + (y - cy) * 0.1f, y);
    if (stem > 1) DealFirst(b, mark);
}

Deal LilyPads(LevelBuilder& b) {
    LilyPad(b, 100, 200, 46, 60, 2);
    LilyPad(b, 550, 190, 46, 120, 1);
    LilyPad(b, 196, 390, 44, 40, 1);
    LilyPad(b, 456, 396, 44, 140, 2);
    LilyPad(b, 325, 440, 40, 90);
    // Bobble's face: eyes under their lids, dealt first, and a wide smile.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = kMidX + side * 42, ey = 250;
        b.PowerPeg(ex, ey);
        ArcPegs(b, ex, ey, 34, 30, 150, 3);
    }
    ArcPegs(b, kMidX, 262, 84, 205, 335, 5);
    ArcPegs(b, kMidX, 262, 112, 190, 212, 2);
    ArcPegs(b, kMidX, 262, 112, 328, 350, 2);
    return Any(47);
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

Deal ReedMaze(LevelBuilder& b) {
    const size_t reeds = Mark(b);
    Reed(b, 80, 250, 14, 0.45f);
    Reed(b, 160, 190, -10, 0.3f);
    Reed(b, 240, 280, 16, 0.6f);
    Reed(b, 410, 270, -16, 0.55f);
    Reed(b, 490, 200, 10, 0.35f);
    Reed(b, 570, 240, -14, 0.5f);
    // The middle reed stays low, out of the launcher's way.
    Reed(b, 325, 330, 0, 2);
    // A goal at the foot of the outer reeds, deep in the water.
    DealFirstWhere(b, reeds, [](float x, float y) { return y > 480 && std::fabs(x - kMidX) > 200; });
    // Fish low in the lanes, hidden behind the reeds' tops; a dragonfly over them.
    size_t mark = Mark(b);
    for (const Vector2& fish : {Vector2(120, 430), Vector2(200, 380), Vector2(283, 450), Vector2(368, 420),
                                Vector2(450, 380), Vector2(530, 440), Vector2(612, 400)})
        b.Peg(fish.x, fish.y);
    DealFirst(b, mark);
    b.PowerPeg(250, 196);
    b.PowerPeg(410, 190);
    b.Peg(325, 232);
    b.Peg(290, 214);
    b.Peg(360, 214);
    return In(49);
}

// A stone's hops across the water from x0: humps from landing to landing on the water at y, each
// lower and shorter than the last, a fish hidden under each.
void StoneHops(LevelBuilder& b, float x0, float y, const std::vector<float>& lengths, float firstHeight) {
    float x = x0, h = firstHeight;
    for (float length : lengths) {
        const float a = x, hop = h;
        TrailPegs(b, [=](float t) { return Vector2(a + length * t, y - hop * 4 * t * (1 - t)); }, 37);
        const size_t mark = Mark(b);
        b.Peg(a + length / 2, y - 10);
        if (hop > 60) b.Peg(a + length / 2, y - hop + 46);
        DealFirst(b, mark);
        x += length;
        h *= 0.62f;
    }
}

Deal SkippingStones(LevelBuilder& b) {
    size_t mark = Mark(b);
    StoneHops(b, 30, 430, {206, 160, 122, 92}, 190);
    // The first landings, low by the near shore, are the hardest to reach.
    DealFirstWhere(b, mark, [](float x, float y) { return y > 400 && x < 250; });
    // Pegs over the first two hops, dealt first: a green there drops the new ball through them.
    b.PowerPeg(133, 200);
    b.PowerPeg(316, 270);
    // A second stone, thrown from the far shore, hopping back on the water farther off.
    StoneHops(b, 620, 300, {-120, -96}, 70);
    // Splashes on the water.
    for (float x : {236.0f, 396.0f, 518.0f}) b.Peg(x, 466);
    return Any(50);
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

// A mountain peak between the trees: two slopes meeting at the top, rising from the water line.
void Peak(LevelBuilder& b, float x, float line, float flip) {
    const float height = flip > 0 ? 120 : 96, ripple = flip > 0 ? 0 : 8;
    PolylinePegs(b, {{x - 76, line - flip * 26}, {x + ripple, line - flip * height}, {x + 76, line - flip * 26}}, 37);
}

Deal StillWater(LevelBuilder& b) {
    const float line = 312;
    b.PowerPeg(168, 122);
    b.PowerPeg(478, 130);
    RoundTree(b, 168, line, 1);
    Pine(b, 478, line, 1);
    Peak(b, 323, line, 1);
    // The water line, the ball's width between its pegs, open in four places.
    for (float x = 26; x < 630; x += 36) {
        bool open = false;
        for (float gap : {96.0f, 250.0f, 400.0f, 560.0f}) open = open || std::fabs(x - gap) < 24;
        if (!open) b.Peg(x, line);
    }
    size_t mark = Mark(b);
    RoundTree(b, 168, line, -1);
    Pine(b, 478, line, -1);
    Peak(b, 323, line, -1);
    DealFirst(b, mark, 2);
    DealFirstWhere(b, mark, [](float, float y) { return y > 400; });
    // Reeds at both ends of the shore, leaning over their own reflections.
    Reed(b, 44, 356, 10, 2);
    Reed(b, 606, 340, -12, 2);
    return Any(50);
}

}  // namespace

Deal ComposeLake(LevelBuilder& b, int level) {
    switch (level) {
        case 0: return Ripples(b);
        case 1: return LilyPads(b);
        case 2: return ReedMaze(b);
        case 3: return SkippingStones(b);
        default: return StillWater(b);
    }
}

}  // namespace Levels
