// The characters' figures that stand behind the launcher ("characters/"): for each character a
// strip of three frames (turned left, facing the player, turned right) with empty eye sockets,
// its face mask (the face layer drawn over the moving pupils, clear at the sockets), the pupil
// picture, and the table "characters/characters.cfg" that ties them to names, powers and tips.
#include <cmath>
#include <string>

#include "tools/content/images/GamePaint.h"
#include "tools/content/images/Style.h"

namespace Content::Game {
namespace {

using namespace Style;

// The figure's box behind the launcher is 91 x 88; the figure stands in its upper part.
constexpr int kFrameW = 91, kFrameH = 88, kFrames = 3;
// A circle of this radius around the centre spans x 19.5 to 71.5 and y 22 to 74, so it sits midway
// across the 91 wide frame. The figure, the mask and the table of eye centres all take these three
// values; if one of them used others, the sockets, the holes and the listed eyes would no longer
// line up.
constexpr double kCx = 45.5, kCy = 48, kRadius = 26;

// The texts go into the table exactly as they stand, with no escaping, so a double quote or a line
// break inside one would break its entry.
struct CharacterText {
    // Stem of the picture names: "pim" gives "characters/pim.png" and "characters/pimmask.png",
    // and the table's image line holds the bare stem.
    const char* file;
    const char* name;
    // Written without quotes in the table, unlike the name and the description, so it stays a
    // single word.
    const char* power;
    const char* desc;
    // All three must be filled: a left out tip would be a null pointer, which cannot be appended
    // to a std::string.
    const char* tips[3];
};

// The position in this array is also the creature index given to PaintCreature and CreatureEyes,
// so reordering rows pairs names and tips with other creatures. The loops below count to a literal
// 10 and must change along with the array's size.
const CharacterText kCharacters[10] = {
    {"pim",
     "Pim",
     "Guide",
     "A wise owl. Her Super Guide shows where the ball goes.",
     {"Pim's guide shows where the first bounce goes: aim for the orange pegs behind it.",
      "Save the guide for the hard shots near the bottom of the field.",
      "Green pegs give Pim two more guided shots."}},
    {"bobble",
     "Bobble",
     "Multiball",
     "A cheerful frog. A green peg adds a second ball.",
     {"The second ball keeps its own score: let it roll through the busy parts of the field.",
      "Hit the green peg early so both balls have time to work.",
      "Two balls mean twice the chance of landing in the bucket."}},
    {"sahra",
     "Sahra",
     "Pyramid",
     "A desert cat. Her Pyramid bounces lost balls back up.",
     {"While the pyramid is up, a ball that reaches the bottom gets a second life.",
      "Aim long, high shots while the pyramid guards the bottom.",
      "The pyramid lasts three turns: plan the shots around it."}},
    {"zib",
     "Zib",
     "SpaceBlast",
     "A star sprite. A green peg sets off a Space Blast.",
     {"Hit the green peg in the middle of a crowd of orange pegs for the biggest blast.",
      "The blast lights pegs but the ball keeps going: watch it bounce on.",
      "A blast near the top lets the ball fall through cleared space."}},
    {"pippa",
     "Pippa",
     "Flippers",
     "A playful seal. Her Flippers throw the ball back up.",
     {"Click to flip while the flippers are up.",
      "Flippers last three turns: keep the ball alive as long as you can.",
      "Flip early to send the ball high, late to send it across."}},
    {"wisp",
     "Wisp",
     "SpookyBall",
     "A shy ghost. A Spooky Ball comes back at the top.",
     {"A spooky ball falls twice: aim for pegs that are hard to reach from the launcher.",
      "The ball comes back at the same place across the top of the field.",
      "The power lasts for the next shot after the green peg."}},
    {"blossom",
     "Blossom",
     "FlowerPower",
     "A bunny. A green peg lights the oranges nearest it.",
     {"Flower Power lights a fifth of the orange pegs still left: those nearest the green peg.",
      "Hit the green peg early, while many orange pegs are left, for the biggest share.",
      "The orange pegs Flower Power lights count towards the shot's score."}},
    {"chip",
     "Chip",
     "LuckySpin",
     "A lucky hamster. A green peg spins for a power.",
     {"The wheel may give an extra ball: always worth a green peg.",
      "Lucky Spin can land on any friend's power.",
      "Watch the wheel: the power it gives starts right away."}},
    {"ember",
     "Ember",
     "Fireball",
     "A small dragon. Her Fireball burns through pegs.",
     {"A fireball does not bounce off pegs: aim straight through a row of orange ones.",
      "Use the fireball when the orange pegs stand in a line.",
      "The fireball cools down after one shot: make it count."}},
    {"shelby",
     "Shelby",
     "ZenShot",
     "A calm turtle. Zen Shot finds the best shot.",
     {"Zen Shot works on the next ball: shoot anywhere and let Shelby help.",
      "The calmer the shot, the better Zen works: aim for the middle.",
      "Zen Shot can turn a miss into a free ball."}},
};

// The creature behind the launcher in one pose; without pupils (the game moves its own).
void PaintFigure(cairo_t* cr, int index, double turn) {
    CreaturePose pose;
    pose.turn = turn;
    pose.pupils = false;
    pose.awake = true;
    PaintCreature(cr, index, kCx, kCy, kRadius, pose);
}

// The face mask of one frame: opaque outside the face, just below opaque over the face layer,
// clear at the eye sockets where the pupils show through.
void PaintFaceMask(cairo_t* cr, int index, double turn) {
    cairo_save(cr);
    // SOURCE replaces the pixels, alpha included. With cairo's default OVER, the nearly opaque and
    // the clear fills below would leave the opaque black unchanged.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    // Same centre, radius and turn as in PaintFigure, so the holes fall on that frame's sockets.
    const EyeSpots e = CreatureEyes(index, kCx, kCy, kRadius, turn);
    const double m = e.radius * 1.7;
    // Rounding the start and the size to whole numbers keeps the band's edges off fractional
    // pixels, where smoothing would blend the two alphas. With eyes at x 36 and 55 and a radius of
    // 5, m is 8.5 and the band starts at 27 and is 36 wide.
    cairo_rectangle(cr, std::floor(e.x1 - m), std::floor(e.y1 - m), std::ceil(e.x2 - e.x1 + 2 * m),
                    std::ceil(2 * m));
    // In an 8-bit alpha channel this is 254, one step under the opaque 255 around it.
    cairo_set_source_rgba(cr, 0, 0, 0, 254.0 / 255.0);
    cairo_fill(cr);
    // The hole is 0.6 smaller than the eye's radius, so the mask still covers a thin ring along
    // the socket's edge.
    cairo_arc(cr, e.x1, e.y1, e.radius - 0.6, 0, 2 * kPi);
    // Starts the second circle on its own; cairo_arc would otherwise draw a line to it from the
    // end of the first.
    cairo_new_sub_path(cr);
    cairo_arc(cr, e.x2, e.y2, e.radius - 0.6, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void PaintCharacterFigures(const FileWriter& write) {
    // The order of the frames in the strip, top to bottom. CharactersConfig has its own copy,
    // which must stay equal or the eyes would be listed for the wrong pose.
    const double turns[kFrames] = {-1, 0, 1};
    for (int i = 0; i < 10; ++i) {
        const std::string base = std::string("characters/") + kCharacters[i].file;
        Canvas figure(kFrameW, kFrameH * kFrames), mask(kFrameW, kFrameH * kFrames);
        ForCells(figure, 1, kFrames, [&](cairo_t* cr, int f) { PaintFigure(cr, i, turns[f]); });
        ForCells(mask, 1, kFrames, [&](cairo_t* cr, int f) { PaintFaceMask(cr, i, turns[f]); });
        // Finishes pending drawing before the writer gets at the pixels.
        cairo_surface_flush(figure.surface());
        cairo_surface_flush(mask.surface());
        write(base + ".png", figure.surface());
        write(base + "mask.png", mask.surface());
    }
    // The pupil: a dark disc with a catch light.
    Canvas pupil(7, 7);
    // The radius of 3.4 around the middle of the 7 x 7 picture leaves 0.1 free on each side, so
    // the smoothed edge is not cut off.
    cairo_arc(pupil.cr(), 3.5, 3.5, 3.4, 0, 2 * kPi);
    SetColor(pupil.cr(), Hex(0x1a1020));
    cairo_fill(pupil.cr());
    cairo_arc(pupil.cr(), 2.4, 2.4, 1.0, 0, 2 * kPi);
    SetColor(pupil.cr(), Palette::kWhite);
    cairo_fill(pupil.cr());
    cairo_surface_flush(pupil.surface());
    // The stem has to match the eyeimage line in CharactersConfig.
    write("characters/pupil.png", pupil.surface());
}

// Builds the table as text and leaves writing it to the caller. The eye centres are worked out
// afresh from CreatureEyes, not read from the pictures, so this may run before or after
// PaintCharacterFigures.
std::string CharactersConfig() {
    std::string out =
        "// The characters: figure strips (three frames, turned left to right), eye centres per frame\n"
        "// in strip coordinates, powers, descriptions and tips. Written by the content builder.\n\n";
    const double turns[kFrames] = {-1, 0, 1};
    for (int i = 0; i < 10; ++i) {
        const CharacterText& c = kCharacters[i];
        out += std::string("Character \"") + c.name + "\"\n{\n";
        out += std::string("\timage: \"") + c.file + "\", " + std::to_string(kFrames) + "\n";
        for (int f = 0; f < kFrames; ++f) {
            const EyeSpots e = CreatureEyes(i, kCx, kCy, kRadius, turns[f]);
            // Frames are stacked downwards, so their offsets are 0, 88 and 176. An eye at y 44.3
            // in the last frame is listed as 44 + 176 = 220.
            const int oy = f * kFrameH;
            out += "\teyes: " + std::to_string(std::lround(e.x1)) + ", " +
                   std::to_string(std::lround(e.y1) + oy) + ", " + std::to_string(std::lround(e.x2)) + ", " +
                   std::to_string(std::lround(e.y2) + oy) + "\n";
        }
        out += "\teyeimage: \"pupil\"\n";
        out += "\tpos: -3, -2\n";  // the figure's box behind the launcher starts at (352, 24)
        out += std::string("\tPowerup: ") + c.power + "\n";
        out += std::string("\tdesc: \"") + c.desc + "\"\n";
        for (const char* tip : c.tips) out += std::string("\ttip: \"") + tip + "\"\n";
        out += "}\n\n";
    }
    return out;
}

}  // namespace Content::Game
