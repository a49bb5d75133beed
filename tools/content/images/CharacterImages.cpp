// The characters' pictures: the strip of small portraits (and their locked shadows), one large
// portrait per character, and the glowing eye swirl of the calm character's power.
#include <cmath>
#include <string>

#include "tools/content/ImageSink.h"
#include "tools/content/images/GamePaint.h"
#include "tools/content/images/Style.h"

namespace Content::Game {
namespace {

using namespace Style;

// Draws 14 images and hands each to the sink under its own id: two ten-cell strips, eleven large
// portraits and one small swirl. Strips and portraits share the same recipe, a backdrop tinted by
// the character's index and then the creature on top, so one index must mean the same character in
// both. Each image has its own canvas, emitted once its drawing is finished, so the three steps
// share no drawing state.
const char* const kFolder = "character";

// A soft backdrop in the character's colour: a rounded card with a light spot behind the head.
void Backdrop(cairo_t* cr, double w, double h, Rgb color, bool locked, double radius) {
    const Rgb top = locked ? Hex(0x283048) : Mix(Palette::kSkyBlue, color, 0.35);
    const Rgb bottom = locked ? Hex(0x10141e) : Mix(Palette::kSkyNight, Darker(color, 0.5), 0.4);
    RoundRectPath(cr, 0.5, 0.5, w - 1, h - 1, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (!locked) SoftDisc(cr, w / 2, h * 0.42, w * 0.48, Lighter(color, 0.6), 0.55);
    // A little ground under the figure.
    cairo_save(cr);
    // The unit circle becomes a flat ellipse through this scale. Cairo keeps the path across the
    // restore, so the fill below still paints the ellipse: on a 180 by 170 portrait, about 61
    // pixels to each side and 10 up and down.
    cairo_translate(cr, w / 2, h * 0.9);
    cairo_scale(cr, w * 0.34, h * 0.06);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Palette::kBlack, 0.3);
    cairo_fill(cr);
}

void AddStrips(ImageSink& sink) {
    const int cw = 61, ch = 62, n = 10;
    // The first pass draws the normal strip, the second the locked one. Both use the same cell
    // size and order, so cell i is the same character in either.
    for (int locked = 0; locked < 2; ++locked) {
        Canvas c(cw * n, ch);
        ForCells(c, n, 1, [&](cairo_t* cr, int i) {
            Backdrop(cr, cw, ch, CreatureColor(i), locked != 0, 8);
            PaintCreature(cr, i, cw / 2.0, ch * 0.58, 19, locked != 0);
            if (locked) {
                TextStyle ts;
                ts.size = 18;
                ts.outline = 2;
                ts.fill = Hex(0x8090b0);
                ts.align = Align::Center;
                DrawText(cr, "?", cw / 2.0, ch * 0.66, ts);
            }
        });
        Emit(sink, locked ? "IMAGE_CHR_CHARACTERSHADOWS" : "IMAGE_CHR_CHARACTERS", kFolder, c, n, 1);
    }
}

void AddPortraits(ImageSink& sink) {
    const int w = 180, h = 170;
    // One more than the strips hold: index 10 has a large portrait but no strip cell. Ids count
    // from 1, so index 0 ends in 1 and index 10 in 11.
    for (int i = 0; i < 11; ++i) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        Backdrop(cr, w, h, CreatureColor(i), false, 12);
        Stars(cr, 6, 6, w - 12, h * 0.4, 10, 300 + i);
        WithShadow(
            cr, w, h, [&](cairo_t* g) { PaintCreature(g, i, w / 2.0, h * 0.58, 54); }, 3, 4, 4, 0.35);
        Emit(sink, "IMAGE_CHR_CHARACTER" + std::to_string(i + 1), kFolder, c);
    }
}

void AddYinYangEye(ImageSink& sink) {
    // A swirl of light and dark halves that turns on a glowing eye.
    Canvas c(24, 24);
    cairo_t* cr = c.cr();
    const double cx = 12, cy = 12, r = 9;
    SoftDisc(cr, cx, cy, 12, Hex(0x80fff0), 0.7);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetColor(cr, Hex(0x103840));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The light half runs down the right rim from (12, 3) to (12, 21), back up around the lower
    // lobe's right side to the centre, then around the upper lobe's left side to the start. The
    // opposite arc directions make the S-shaped divide.
    cairo_arc(cr, cx, cy, r, -kPi / 2, kPi / 2);
    cairo_arc_negative(cr, cx, cy + r / 2, r / 2, kPi / 2, -kPi / 2);
    cairo_arc(cr, cx, cy - r / 2, r / 2, kPi / 2, 3 * kPi / 2);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xe8fffc));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - r / 2, r * 0.16, 0, 2 * kPi);
    SetColor(cr, Hex(0x103840));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + r / 2, r * 0.16, 0, 2 * kPi);
    SetColor(cr, Hex(0xe8fffc));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetColor(cr, Hex(0x80fff0));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Emit(sink, "IMAGE_CHR_YINYANGEYE", kFolder, c);
}

}  // namespace

void PaintCharacterImages(ImageSink& sink) {
    AddStrips(sink);
    AddPortraits(sink);
    AddYinYangEye(sink);
}

}  // namespace Content::Game
