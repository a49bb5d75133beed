#include "tools/levels/LevelRecipes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/PegInfo.h"
#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

using Tovi::Vector2;

constexpr float kPi = 3.14159265f;

// The solid obstacles' colour per stage: the stage's rock, wood or stone.
const uint32_t kBlockColours[kStages] = {0x6B8E3A, 0x3C7A9A, 0x5A4632, 0xA0522D, 0xC9A66B, 0xB8C8D8,
                                         0x4A2A22, 0x8899BB, 0x6A4C9C, 0x8A8070, 0x2E4A5A};

std::vector<Vector2> Rect(float w, float h, float angleDeg) {
    const float c = std::cos(angleDeg * kDeg), s = std::sin(angleDeg * kDeg);
    std::vector<Vector2> points;
    for (auto [x, y] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}})
        points.emplace_back(x * c - y * s, x * s + y * c);
    return points;
}

std::vector<Vector2> Diamond(float w, float h) {
    return {{0, -h / 2}, {w / 2, 0}, {0, h / 2}, {-w / 2, 0}};
}

bool Block(LevelBuilder& b, int stage, float x, float y, const std::vector<Vector2>& shape) {
    return b.Block(shape, kBlockColours[stage], nullptr, x, y);
}

// ---- Compositions. d runs from 0 (first stage) to 1 (last). ----

// Smiles: arcs of pegs stacked down the field.
void Smiles(LevelBuilder& b, float d) {
    for (int i = 0; i < 5; ++i) {
        const float bottom = 200 + 62 * float(i), r = 240;
        ArcPegs(b, kMidX, bottom - r, r, 232 - 2 * float(i), 308 + 2 * float(i), 13 + i);
    }
    // An even count of bricks: a gap, not a brick, at the bottom of the smile, where a ball would
    // rock to and fro.
    if (d > 0.15f) BrickArc(b, kMidX, 140, 330, 228, 312, 6, 3);
}

// A smiling face: an open ring with two eyes and a smile, the first thing a player sees.
void Face(LevelBuilder& b, float) {
    RingPegs(b, kMidX, 315, 195, 44);
    for (float side : {-1.0f, 1.0f}) {
        RingPegs(b, kMidX + side * 72, 250, 26, 7);
        b.Peg(kMidX + side * 72, 250);
    }
    ArcPegs(b, kMidX, 300, 112, 205, 335, 11);
    ArcPegs(b, kMidX, 300, 70, 225, 315, 5);
    LinePegs(b, 40, 200, 40, 470, 9);
    LinePegs(b, 610, 200, 610, 470, 9);
}

// A daisy: petals of pegs round a centre, with leaves.
void Daisy(LevelBuilder& b, float d) {
    const float cx = kMidX, cy = 320;
    RingPegs(b, cx, cy, 34, 8);
    for (int p = 0; p < 6; ++p) {
        const float a = (30 + 60 * float(p)) * kDeg;
        const float px = cx + 112 * std::cos(a), py = cy - 112 * std::sin(a);
        RingPegs(b, px, py, 40, 9, 0, a / kDeg);
    }
    ArcPegs(b, cx, 630, 230, 60, 120, 9);
    if (d > 0.3f) BrickArc(b, cx, cy, 168, 200, 340, 6, 4);
    LinePegs(b, 60, 170, 60, 470, 10);
    LinePegs(b, 590, 170, 590, 470, 10);
}

// Rows of pegs in a staggered grid with lanes left open.
void Orchard(LevelBuilder& b, float d) {
    const int lane = int(d * 3);
    GridPegs(b, 45, 170, 18, 10, 34, 32, true, [&](int col, int row) {
        if ((col + row / 3) % 6 == lane) return false;
        return (col * 7 + row * 3) % 5 != 0 || row < 2;
    });
}

// Ripples: rings about two centres.
void Ripples(LevelBuilder& b, float d) {
    const int period = d > 0.25f ? 1400 : 0;
    if (b.Pick(2) == 0) {
        for (float cx : {190.0f, 460.0f}) {
            RingPegs(b, cx, 330, 44, 9, 0);
            RingPegs(b, cx, 330, 92, 18, cx < 300 ? period : -period, 0);
            RingPegs(b, cx, 330, 138, 26, 0, 6);
        }
        return;
    }
    // Three smaller pools.
    const float pools[3][2] = {{150, 250}, {500, 250}, {kMidX, 390}};
    for (int i = 0; i < 3; ++i) {
        RingPegs(b, pools[i][0], pools[i][1], 36, 8, 0);
        RingPegs(b, pools[i][0], pools[i][1], 78, 16, i == 2 ? period : 0, 0);
        RingPegs(b, pools[i][0], pools[i][1], 118, 22, 0, 8);
    }
}

// A whirl: two or three spiral arms from the middle out; later ones ringed with bricks, the
// hardest with a turning ring at the hub.
void Whirl(LevelBuilder& b, float d) {
    const int arms = 2 + b.Pick(2);
    const float turns = arms == 2 ? b.Uniform(1.3f, 1.7f) : b.Uniform(0.9f, 1.2f);
    const float start = b.Uniform(0, 360);
    const bool turning = d > 0.6f;
    for (int arm = 0; arm < arms; ++arm) {
        SpiralPegs(b, kMidX, 320, turning ? 62 : 30, 175, turns, 40 * 2 / arms + 6,
                   start + 360.0f / arms * arm);
    }
    if (turning) RingPegs(b, kMidX, 320, 28, 6, 500);
    if (d > 0.2f) {
        for (int i = 0; i < 4; ++i) b.Brick(kMidX, 320, 195, 45 + 90 * float(i), 30, 16);
    }
    LinePegs(b, 40, 200, 40, 460, 9);
    LinePegs(b, 610, 200, 610, 460, 9);
}

// Waves: sine rows across the field.
void Waves(LevelBuilder& b, float d) {
    for (int i = 0; i < 5; ++i) {
        WavePegs(b, 40, 610, 180 + 68 * float(i), 24, 2, 19, float(i) * 0.25f);
    }
    if (d > 0.2f) {
        for (int i = 0; i < 3; ++i) b.Bar(120 + 205 * float(i), 480, 190 + 205 * float(i), 480);
    }
}

// A funnel: two slanted lines of pegs towards the middle, with a cup of pegs inside.
void Funnel(LevelBuilder& b, float d) {
    LinePegs(b, 40, 170, 265, 440, 13);
    LinePegs(b, 610, 170, 385, 440, 13);
    LinePegs(b, 75, 160, 290, 420, 12);
    LinePegs(b, 575, 160, 360, 420, 12);
    ArcPegs(b, kMidX, 250, 70, 200, 340, 7);
    ArcPegs(b, kMidX, 250, 110, 210, 330, 9);
    GridPegs(b, 250, 460, 5, 2, 38, 28, true);
    if (d > 0.3f) {
        BrickArc(b, 130, 420, 60, 200, 340, 4);
        BrickArc(b, 520, 420, 60, 200, 340, 4);
    }
}

// A point of the heart curve of the given size, with its middle at (kMidX, cy).
void HeartPoint(float t, float size, float cy, float& x, float& y) {
    const float a = t * 2 * kPi;
    const float hx = 16 * std::pow(std::sin(a), 3.0f);
    const float hy = 13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
    x = kMidX + hx * size;
    y = cy - hy * size;
}

// A heart within a heart.
void Heart(LevelBuilder& b, float) {
    CurvePegs(b, 46, [](float t, float& x, float& y) { HeartPoint(t, 11, 300, x, y); });
    CurvePegs(b, 26, [](float t, float& x, float& y) { HeartPoint(t, 6, 290, x, y); });
    LinePegs(b, 40, 180, 40, 470, 10);
    LinePegs(b, 610, 180, 610, 470, 10);
}

// A star of pegs with a ring round it.
void Star(LevelBuilder& b, float d) {
    auto outline = [&](float outer, float inner, int perSide) {
        std::vector<Vector2> corners;
        for (int i = 0; i < 10; ++i) {
            const float a = (90 + 36 * float(i)) * kDeg;
            const float r = i % 2 ? inner : outer;
            corners.emplace_back(kMidX + r * std::cos(a), 330 - r * std::sin(a));
        }
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2& p = corners[i];
            const Vector2& q = corners[(i + 1) % corners.size()];
            LinePegs(b, p.x, p.y, q.x, q.y, perSide);
        }
    };
    outline(155, 64, 5);
    outline(74, 32, 3);
    b.Peg(kMidX, 330);
    ArcPegs(b, kMidX, 330, 158, 225, 315, 9);
    for (float side : {-1.0f, 1.0f})
        RingPegs(b, kMidX + side * 215, 200, 34, 7, d > 0.3f ? int(side * 800) : 0);
    LinePegs(b, 45, 280, 45, 470, 7);
    LinePegs(b, 605, 280, 605, 470, 7);
}

// A pine forest: triangles of pegs on brick trunks.
void Pines(LevelBuilder& b, float) {
    for (int t = 0; t < 3; ++t) {
        const float cx = 135 + 190 * float(t);
        const float top = t == 1 ? 230 : 170;
        for (int row = 0; row < 6; ++row) {
            const int n = row + 1;
            const float y = top + 34 * float(row);
            for (int i = 0; i < n; ++i) b.Peg(cx + (float(i) - float(n - 1) / 2) * 30, y);
        }
        b.Bar(cx, top + 210, cx, top + 260, 18);
    }
    WavePegs(b, 40, 610, 480, 8, 3, 20);
}

// A canyon: layered wavy bands with bricks as ledges.
void Canyon(LevelBuilder& b, float d) {
    for (int i = 0; i < 4; ++i) {
        WavePegs(b, 40, 610, 190 + 80 * float(i), 32, 1.5f, 20, float(i) * 0.5f);
    }
    BrickArc(b, 140, 600, 230, 60, 120, 3, 3);
    BrickArc(b, 510, 600, 230, 60, 120, 3, 3);
    // An even count: a gap at the bottom of the arc, as in the smile.
    if (d > 0.2f) BrickArc(b, kMidX, 100, 300, 240, 300, 6, 3);
}

// A shell: a spiral from the side with a sandy wave below.
void Shell(LevelBuilder& b, float d) {
    SpiralPegs(b, 230, 290, 20, 150, 2.2f, 52, 0);
    ArcPegs(b, 480, 300, 90, -60, 240, 14);
    RingPegs(b, 480, 300, 45, 8, d > 0.3f ? -900 : 0);
    WavePegs(b, 40, 610, 470, 14, 2.5f, 20, 0.1f);
}

// A snowflake: six arms with branches.
void Snowflake(LevelBuilder& b, float d) {
    const float cx = kMidX, cy = 320;
    for (int arm = 0; arm < 6; ++arm) {
        const float a = (60 * float(arm)) * kDeg;
        LinePegs(b, cx + 40 * std::cos(a), cy - 40 * std::sin(a), cx + 180 * std::cos(a),
                 cy - 180 * std::sin(a), 6);
        for (float side : {-1.0f, 1.0f}) {
            const float bx = cx + 105 * std::cos(a), by = cy - 105 * std::sin(a);
            const float ba = a + side * 45 * kDeg;
            LinePegs(b, bx + 28 * std::cos(ba), by - 28 * std::sin(ba), bx + 60 * std::cos(ba),
                     by - 60 * std::sin(ba), 2);
        }
    }
    b.Peg(cx, cy);
    if (d > 0.3f) {
        for (int i = 0; i < 6; ++i) b.Brick(cx, cy, 200, 30 + 60 * float(i), 26, 14);
    }
    LinePegs(b, 40, 160, 40, 470, 10);
    LinePegs(b, 610, 160, 610, 470, 10);
}

// A volcano: a cone of pegs with a crater of bricks.
void Volcano(LevelBuilder& b, float d) {
    for (int row = 0; row < 8; ++row) {
        const float y = 230 + 34 * float(row);
        const float half = 40 + 34 * float(row);
        const int n = 3 + row;
        for (int i = 0; i < n; ++i) {
            if (row < 2 && i > 0 && i < n - 1) continue;
            b.Peg(kMidX - half + 2 * half * float(i) / float(n - 1), y);
        }
    }
    BrickArc(b, kMidX, 150, 60, 200, 340, 4, 4);
    ArcPegs(b, kMidX, 150, 140, 150, 180, 3);
    ArcPegs(b, kMidX, 150, 140, 0, 30, 3);
    if (d > 0.3f) {
        RingPegs(b, 90, 220, 45, 6, 700);
        RingPegs(b, 560, 220, 45, 6, -700);
    }
}

// Towers: columns of pegs capped with bricks, a city skyline.
void Towers(LevelBuilder& b, float d) {
    const float heights[7] = {260, 200, 300, 170, 300, 200, 260};
    for (int t = 0; t < 7; ++t) {
        const float x = 55 + 90 * float(t);
        for (float y = heights[t]; y <= 480; y += 30) {
            b.Peg(x - 14, y);
            b.Peg(x + 14, y);
        }
        b.Bar(x - 30, heights[t] - 30, x + 30, heights[t] - 30, 14);
    }
    if (d > 0.3f) SliderPegs(b, 150, 500, 160, 8, 2, 30, 600);
}

// Crystals: diamonds of pegs.
void Crystals(LevelBuilder& b, float) {
    const float spots[5][2] = {{165, 235}, {485, 235}, {kMidX, 340}, {165, 435}, {485, 435}};
    for (const auto& s : spots) {
        const float r = 62;
        const Vector2 c[4] = {
            {s[0], s[1] - r}, {s[0] + r * 0.7f, s[1]}, {s[0], s[1] + r}, {s[0] - r * 0.7f, s[1]}};
        for (int i = 0; i < 4; ++i) LinePegs(b, c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y, 4);
        b.Peg(s[0], s[1]);
    }
}

// Ruins: arches of bricks on columns of pegs.
void Arches(LevelBuilder& b, float) {
    for (int a = 0; a < 3; ++a) {
        const float cx = 120 + 205 * float(a);
        const float top = a == 1 ? 300 : 260;
        BrickArc(b, cx, top, 70, 0, 180, 5, 3);
        for (float y = top + 20; y <= 490; y += 30) {
            b.Peg(cx - 80, y);
            b.Peg(cx + 80, y);
        }
        ArcPegs(b, cx, top, 40, 30, 150, 4);
    }
    WavePegs(b, 60, 590, 180, 10, 3, 16);
}

// A night garden: a crescent moon of pegs and stars scattered in a pattern.
void Moon(LevelBuilder& b, float d) {
    ArcPegs(b, 200, 300, 140, 60, 300, 22);
    ArcPegs(b, 245, 300, 105, 75, 285, 14);
    const float stars[9][2] = {{420, 180}, {520, 230}, {460, 300}, {580, 330}, {410, 400},
                               {540, 430}, {480, 480}, {600, 180}, {360, 250}};
    for (const auto& s : stars) {
        RingPegs(b, s[0], s[1], 24, 5, d > 0.5f ? 500 : 0);
    }
    WavePegs(b, 40, 610, 490, 6, 4, 18);
}

// A tunnel of bricks the ball rolls through, with pegs stacked on either side.
void Ladders(LevelBuilder& b, float d) {
    for (int i = 0; i < 6; ++i) {
        const float y = 190 + 50 * float(i);
        const float off = (i % 2) ? 40 : 0;
        b.Bar(120 + off, y, 200 + off, y + 14, 14);
        b.Bar(450 - off, y + 14, 530 - off, y, 14);
        LinePegs(b, 250, y, 400, y, 6);
    }
    LinePegs(b, 40, 180, 40, 480, 11);
    LinePegs(b, 610, 180, 610, 480, 11);
    if (d > 0.4f) SliderPegs(b, 260, 390, 470, 5, 2, 40, 500);
}

using Composition = void (*)(LevelBuilder&, float);
const Composition kCompositions[] = {Face,    Smiles, Daisy,    Orchard, Ripples, Whirl,  Waves,
                                     Funnel,  Heart,  Star,     Pines,   Canyon,  Shell,  Snowflake,
                                     Volcano, Towers, Crystals, Arches,  Moon,    Ladders};
constexpr int kCompositionCount = int(sizeof kCompositions / sizeof kCompositions[0]);

// Each stage's five levels, by composition: its own pictures first, then patterns.
const Composition kPlan[kStages][kLevelsPerStage] = {
    {Face, Daisy, Waves, Heart, Smiles},          // meadow
    {Ripples, Waves, Whirl, Star, Funnel},        // lake
    {Pines, Orchard, Funnel, Daisy, Whirl},       // forest
    {Canyon, Arches, Waves, Funnel, Towers},      // canyon
    {Shell, Ripples, Heart, Waves, Star},         // beach: the second's rings turn, as its tip says
    {Snowflake, Pines, Crystals, Whirl, Smiles},  // snow
    {Volcano, Funnel, Canyon, Ladders, Star},     // volcano
    {Towers, Ladders, Ripples, Orchard, Whirl},   // sky city
    {Crystals, Snowflake, Funnel, Daisy, Shell},  // cave crystals
    {Arches, Towers, Canyon, Ladders, Heart},     // ruins
    {Moon, Star, Whirl, Crystals, Ripples},       // night garden
};

// Two teleports low by the walls, where balls run out of pegs, each carrying the ball up to the
// far top corner to fall through the field again: violet from the left, teal from the right.
void Teleports(LevelBuilder& b) {
    b.Teleport(45, 478, 605, 126, 34, 0x2A0E4A, 0xC58CFF);
    b.Teleport(605, 478, 45, 126, 34, 0x0B3A44, 0x5FE3F0);
}

// What a stage puts down before the composition: pieces that shape the whole level (a block
// shielding the pegs behind it, a drifting block that closes lanes for a while, a bonus hole).
void StageObstacles(LevelBuilder& b, int stage, int level) {
    const int hard = stage * kLevelsPerStage + level;
    // The sky city's third level speaks of holes that carry the ball.
    if (stage == 7 && level == 2) Teleports(b);
    if (stage >= 6) {
        const float x = kMidX + (level % 2 ? -1.0f : 1.0f) * 40 * float(level % 3);
        Block(b, stage, x, 235 + 12 * float(level % 3), Diamond(44 + 3 * float(stage), 26));
    }
    if (stage >= 8) {
        const Path drift{2, 60 + 5 * level, 0, 700 + 40 * hard, 0, 0};
        b.Block(Rect(70, 12, 0), kBlockColours[stage], &drift, kMidX, 440);
    }
    if (stage >= 7) b.BonusHole(kMidX, 485, 40, 24, 10000 + 5000 * (stage - 7));
}

// What a stage adds after the composition, where it finds room: slanted ledges near the sides
// that send shots back in, and bumpers.
void StageTrim(LevelBuilder& b, int stage, int level) {
    if (stage >= 3) {
        for (float side : {-1.0f, 1.0f}) {
            for (int attempt = 0; attempt < 8; ++attempt) {
                const float y = 250 + 20 * float(level) + 30 * float(attempt % 2 ? attempt : -attempt);
                if (Block(b, stage, kMidX + side * (250 - 8 * float(attempt / 2)), y,
                          Rect(60, 12, side * float(20 + 3 * level))))
                    break;
            }
        }
    }
    if (stage >= 5) {
        int placed = 0;
        for (int attempt = 0; attempt < 60 && placed < 2 + stage / 4; ++attempt)
            placed += b.Bumper(110 + b.Uniform(0, 430), 190 + b.Uniform(0, 280), 14);
    }
}

// Tops up a level that came out thin with arcs along the top.
void TopUp(LevelBuilder& b) {
    for (int row = 0; b.PegCount() < 60 && row < 6; ++row) {
        WavePegs(b, 40, 610, 160 + 60 * float(row), 10, 3, 22, 0.3f * float(row));
    }
}

// Each adventure level's orange pegs, so that the adventure grows harder gently from stage to
// stage (as measured with the computer player at its Normal skill, bench/level_win_rates). The
// first stage teaches the game: its levels fix far fewer than the 25 the rules deal elsewhere.
// Later levels fix more, or leave the 25 to the rules (R), dealt anew on every start. Fixed
// oranges are spread out over the field, the next always the peg farthest from those chosen: In,
// only where every shot has some in reach, none low down by the walls or at the bottom (where the
// computer player left most of those it missed); Any, there too, which is much harder. Every
// other peg is blue. Levels whose pictures hide their pegs get fewer. A count is a coarse knob
// for Any: its first oranges are the far corners, which make most of the losses; In against Any
// moves a level's rate by 20 to 40 points.
constexpr Oranges R = kRulesDeal;
constexpr Oranges kOranges[kStages][kLevelsPerStage] = {
    {In(10), In(11), In(12), In(14), In(15)},    // meadow
    {In(12), In(18), In(16), In(15), In(18)},    // lake
    {In(13), In(7), In(11), In(15), In(10)},     // forest
    {R, In(25), R, R, In(25)},                   // canyon
    {In(24), In(19), In(19), In(19), In(17)},    // beach
    {In(25), Any(17), In(16), In(25), Any(25)},  // snow
    {In(25), Any(25), Any(25), In(25), In(16)},  // volcano
    {In(17), Any(22), In(25), In(10), In(15)},   // sky city
    {Any(23), R, Any(25), Any(25), Any(23)},     // cave crystals
    {Any(13), In(23), In(25), Any(25), R},       // ruins
    {Any(22), Any(19), R, Any(20), In(25)},      // night garden
};

// Fixes the planned oranges.
void FixOranges(LevelBuilder& b, Oranges plan) {
    if (plan.count == 0) return;
    std::vector<Tovi::PhysObj*> pegs, oranges;
    for (const auto& object : b.Objects()) {
        if (!object->pegInfo || object->pegInfo->pegType == Tovi::PegInfo::kPowerUp) continue;
        // An orange the composition fixed itself stays one and counts among the planned ones.
        if (!object->pegInfo->variable && object->pegInfo->pegType == Tovi::PegInfo::kGoal) {
            oranges.push_back(object.Get());
            continue;
        }
        object->pegInfo->variable = false;
        object->SetPegType(Tovi::PegInfo::kNormal);
        const Tovi::PointF c = object->Centre();
        const bool outOfReach =
            !plan.anywhere && (c.mY > 420 || (std::fabs(c.mX - kMidX) > 230 && c.mY > 330));
        if (plan.bricksFirst && dynamic_cast<Tovi::Brick*>(object.Get()))
            oranges.push_back(object.Get());
        else if (!outOfReach)
            pegs.push_back(object.Get());
    }
    // Each next orange is the peg farthest from those chosen, from a first one near the top.
    auto distance = [](const Tovi::PhysObj* a, const Tovi::PhysObj* c) {
        const Tovi::PointF p = a->Centre(), q = c->Centre();
        return std::hypot(p.mX - q.mX, p.mY - q.mY);
    };
    if (oranges.empty() && !pegs.empty()) {
        auto top =
            std::min_element(pegs.begin(), pegs.end(), [&](const Tovi::PhysObj* a, const Tovi::PhysObj* c) {
                return std::fabs(a->Centre().mX - kMidX) + a->Centre().mY <
                       std::fabs(c->Centre().mX - kMidX) + c->Centre().mY;
            });
        oranges.push_back(*top);
        pegs.erase(top);
    }
    while (int(oranges.size()) < plan.count && !pegs.empty()) {
        auto farthest = pegs.begin();
        float best = -1;
        for (auto it = pegs.begin(); it != pegs.end(); ++it) {
            float nearest = 1e9f;
            for (const Tovi::PhysObj* chosen : oranges) nearest = std::min(nearest, distance(*it, chosen));
            if (nearest > best) {
                best = nearest;
                farthest = it;
            }
        }
        oranges.push_back(*farthest);
        pegs.erase(farthest);
    }
    for (Tovi::PhysObj* peg : oranges) peg->SetPegType(Tovi::PegInfo::kGoal);
}

void Compose(LevelBuilder& b, Composition composition, int stage, int level) {
    StageObstacles(b, stage, level);
    composition(b, float(stage * kLevelsPerStage + level) / float(kStages * kLevelsPerStage - 1));
    TopUp(b);
    StageTrim(b, stage, level);
}

}  // namespace

uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

Oranges ComposeLegacyLevel(LevelBuilder& b, int stage, int level) {
    b.legacy = true;
    Compose(b, kPlan[stage][level], stage, level);
    Oranges oranges = kOranges[stage][level];
    // The first stage's daisy gets its bricks now: a row of them under the flower, its goal
    // speaking of orange bricks.
    if (stage == 0 && level == 1) {
        BrickArc(b, kMidX, 320, 168, 205, 335, 5, 4);
        oranges.bricksFirst = true;
    }
    return oranges;
}

Oranges ComposeLegacyNamedLevel(LevelBuilder& b, const std::string& name) {
    b.legacy = true;
    const uint32_t seed = NameSeed(name);
    Compose(b, kCompositions[seed % kCompositionCount], int(seed / 7 % kStages),
            int(seed / 77 % kLevelsPerStage));
    return kRulesDeal;
}

void ComposeAdventureLevel(LevelBuilder& b, int stage, int level) {
    using Stage = Oranges (*)(LevelBuilder&, int);
    static const Stage kStageLevels[kStages] = {ComposeMeadow,  ComposeLake,     ComposeForest,  ComposeCanyon,
                                                ComposeBeach,   ComposeSnow,     ComposeVolcano, ComposeSkyCity,
                                                ComposeCrystals, ComposeRuins,   ComposeNightGarden};
    FixOranges(b, kStageLevels[stage](b, level));
}

void ComposeNamedLevel(LevelBuilder& b, const std::string& name) {
    FixOranges(b, ComposeHidden(b, name));
}

}  // namespace Levels
