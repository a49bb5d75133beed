// The images of the play field: pegs, bricks, the ball and its shadows, the guide, the hats,
// holes' labels and the characters' peek-in guide. The effects live in GameEffectImages.cpp, the
// dialogs in DialogImages.cpp and the characters in CharacterImages.cpp.
#include <cmath>
#include <string>

#include "tools/content/ImageSink.h"
#include "tools/content/images/GamePaint.h"
#include "tools/content/images/Style.h"

namespace Content {

namespace Game {
namespace {

using namespace Style;

const char* const kFolder = "game";

// Peg colours in the order of the cells: blue (ordinary), orange (goal), purple (bonus score),
// green (power); cells 4-7 repeat them lit.
const Rgb kPegColors[4] = {Palette::kPegBlue, Palette::kPegOrange, Palette::kPegPurple, Palette::kPegGreen};
// Their lit colours: brighter and still saturated.
const Rgb kLitColors[4] = {Hex(0x58b4ff), Hex(0xffb838), Hex(0xd27cff), Hex(0x6cf27a)};

// The colour-blind marks: none on blue, a star on orange, a ring on purple, a plus on green.
void PegMark(cairo_t* cr, int kind, double cx, double cy, double size, bool lit) {
    cairo_save(cr);
    cairo_new_path(cr);
    const Rgb ink = Hex(0x201008);
    switch (kind) {
        case 1:
            StarPath(cr, cx, cy, size * 0.5, size * 0.22, 5, -kPi / 2);
            break;
        case 2:
            cairo_arc(cr, cx, cy, size * 0.36, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx, cy, size * 0.18, 2 * kPi, 0);
            break;
        case 3: {
            const double a = size * 0.44, b = size * 0.15;
            cairo_move_to(cr, cx - b, cy - a);
            cairo_line_to(cr, cx + b, cy - a);
            cairo_line_to(cr, cx + b, cy - b);
            cairo_line_to(cr, cx + a, cy - b);
            cairo_line_to(cr, cx + a, cy + b);
            cairo_line_to(cr, cx + b, cy + b);
            cairo_line_to(cr, cx + b, cy + a);
            cairo_line_to(cr, cx - b, cy + a);
            cairo_line_to(cr, cx - b, cy + b);
            cairo_line_to(cr, cx - a, cy + b);
            cairo_line_to(cr, cx - a, cy - b);
            cairo_line_to(cr, cx - b, cy - b);
            cairo_close_path(cr);
            break;
        }
        default:
            cairo_restore(cr);
            return;
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, ink, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    SetColor(cr, lit ? Hex(0xfffbe0) : Palette::kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintPeg(cairo_t* cr, int cell, bool colourBlind) {
    const int kind = cell % 4;
    const bool lit = cell >= 4;
    const Rgb base = kPegColors[kind];
    GlossyBall(cr, 10, 10, 9.6, lit ? kLitColors[kind] : base, 1.2, false);
    if (lit) {
        // Lit from inside: a white-hot core and a bright rim.
        SoftDisc(cr, 10, 10.5, 5.5, Lighter(kLitColors[kind], 0.8), 0.9, 0.3);
        cairo_arc(cr, 10, 10, 8.9, 0, 2 * kPi);
        SetColor(cr, Lighter(base, 0.55), 1.0);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_arc(cr, 10, 10, 9.7, 0, 2 * kPi);
        SetColor(cr, Darker(base, 0.5), 0.9);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        Sparkle(cr, 6.5, 6, 6, Palette::kWhite, 0.95);
    }
    if (colourBlind) PegMark(cr, kind, 10, 10.5, 10, lit);
}

void AddPegs(ImageSink& sink, bool colourBlind) {
    Canvas c(20, 160);
    ForCells(c, 1, 8, [&](cairo_t* cr, int i) { PaintPeg(cr, i, colourBlind); });
    Emit(sink, colourBlind ? "IMAGE_BALLPEGCB" : "IMAGE_BALLPEG", kFolder, c, 1, 8);
}

// A brick cell is the texture laid along a curved brick: its length runs across (u), its
// thickness down (v). Shaded as a capsule: darker rims, a highlight band, darker ends.
void PaintBrickCell(cairo_t* cr, int cell, int w, int h, bool colourBlind) {
    const int kind = cell % 4;
    const bool lit = cell >= 4;
    const Rgb base = lit ? kLitColors[kind] : kPegColors[kind];
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0, Darker(base, 0.55));
    AddStop(p, 0.12, Lighter(base, 0.35));
    AddStop(p, 0.3, Lighter(base, 0.55));
    AddStop(p, 0.5, base);
    AddStop(p, 0.85, Darker(base, 0.3));
    AddStop(p, 1, Darker(base, 0.6));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Rounded ends.
    p = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(p, 0, Palette::kBlack, 0.45);
    AddStop(p, 0.1, Palette::kBlack, 0.0);
    AddStop(p, 0.9, Palette::kBlack, 0.0);
    AddStop(p, 1, Palette::kBlack, 0.45);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Gloss streak.
    p = cairo_pattern_create_linear(0, h * 0.15, 0, h * 0.45);
    AddStop(p, 0, Palette::kWhite, lit ? 0.75 : 0.55);
    AddStop(p, 1, Palette::kWhite, 0.0);
    RoundRectPath(cr, w * 0.08, h * 0.16, w * 0.84, h * 0.28, h * 0.14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (lit) {
        // A glowing core line.
        p = cairo_pattern_create_linear(0, h * 0.35, 0, h * 0.85);
        AddStop(p, 0, Lighter(base, 0.9), 0.0);
        AddStop(p, 0.5, Lighter(base, 0.7), 0.6);
        AddStop(p, 1, Lighter(base, 0.9), 0.0);
        cairo_rectangle(cr, w * 0.05, h * 0.35, w * 0.9, h * 0.5);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    if (colourBlind && kind == 1) {
        // Goal bricks carry a row of small stars (the play field adds the other marks itself).
        for (double x = w / 8.0; x < w; x += w / 4.0) PegMark(cr, 1, x, h * 0.58, h * 0.55, lit);
    }
}

void AddBricks(ImageSink& sink, bool colourBlind) {
    const int w = 64, h = 22;
    Canvas c(w, h * 8);
    ForCells(c, 1, 8, [&](cairo_t* cr, int i) { PaintBrickCell(cr, i, w, h, colourBlind); });
    Emit(sink, colourBlind ? "IMAGE_BRICKCB" : "IMAGE_BRICK", kFolder, c, 1, 8);
}

void SilverBall(cairo_t* cr, double cx, double cy, double r) {
    // Chrome: a sky-blue reflection above, a warm floor below, a hard specular spot.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    AddStop(p, 0, Hex(0xf4f8ff));
    AddStop(p, 0.45, Hex(0xaab4c4));
    AddStop(p, 0.55, Hex(0x5a6272));
    AddStop(p, 0.8, Hex(0x9aa0a8));
    AddStop(p, 1, Hex(0xd8d0c0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    p = cairo_pattern_create_radial(cx, cy, r * 0.55, cx, cy, r);
    AddStop(p, 0, Palette::kBlack, 0.0);
    AddStop(p, 1, Palette::kBlack, 0.35);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SoftDisc(cr, cx - r * 0.35, cy - r * 0.4, r * 0.45, Palette::kWhite, 1.0, 0.35);
    cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * kPi);
    SetColor(cr, Hex(0x303848), 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void TopHat(cairo_t* cr, double cx, double by, double w, Rgb body, Rgb band, bool stars) {
    cairo_save(cr);
    const double crownW = w * 0.62, crownH = w * 0.62;
    // Brim.
    cairo_save(cr);
    cairo_translate(cr, cx, by);
    cairo_scale(cr, w / 2, w * 0.13);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Darker(body, 0.2));
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kBlack, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Crown.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - crownW / 2, by);
    cairo_line_to(cr, cx - crownW / 2 * 0.92, by - crownH);
    cairo_curve_to(cr, cx - crownW / 4, by - crownH - 1.5, cx + crownW / 4, by - crownH - 1.5,
                   cx + crownW / 2 * 0.92, by - crownH);
    cairo_line_to(cr, cx + crownW / 2, by);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - crownW / 2, 0, cx + crownW / 2, 0);
    AddStop(p, 0, Darker(body, 0.3));
    AddStop(p, 0.35, Lighter(body, 0.35));
    AddStop(p, 1, Darker(body, 0.45));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Palette::kBlack, 0.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - crownW / 2 + 0.5, by - crownH * 0.38, crownW - 1, crownH * 0.2);
    SetColor(cr, band);
    cairo_fill(cr);
    if (stars) {
        Sparkle(cr, cx - crownW * 0.15, by - crownH * 0.7, w * 0.28, Palette::kGold);
        Sparkle(cr, cx + crownW * 0.22, by - crownH * 0.55, w * 0.18, Palette::kWhite);
        Sparkle(cr, cx + crownW * 0.6, by - crownH * 0.95, w * 0.2, Palette::kGold);
    }
    cairo_restore(cr);
}

// Bonus labels for the bonus holes: the score in gold lettering on a dark plate. The light version
// is the same lettering in white with a glow, for additive flashes; the game draws it 15 pixels
// higher than the label, so its picture is that much larger on every side and its letters fall
// on the label's.
void AddBonusLabels(ImageSink& sink) {
    const struct {
        const char* id;
        const char* text;
    } labels[] = {{"IMAGE_BONUS5000", "5,000"},
                  {"IMAGE_BONUS10000", "10,000"},
                  {"IMAGE_BONUS25000", "25,000"},
                  {"IMAGE_BONUS50000", "50,000"},
                  {"IMAGE_BONUS100000", "100,000"}};
    const int w = 84, h = 28, lightMargin = 15;
    const double textX = 4, textY = 3, outline = 1.5;
    for (const auto& l : labels) {
        {
            Canvas c(w, h);
            cairo_t* cr = c.cr();
            RoundRectPath(cr, 1, 2, w - 2, h - 4, (h - 4) / 2.0);
            SetColor(cr, Hex(0x1a1030), 0.75);
            cairo_fill_preserve(cr);
            SetColor(cr, Palette::kBrass, 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            FancyText(cr, l.text, textX, textY, w - 2 * textX, h - 2 * textY, Hex(0xfffbe0), Palette::kGold,
                      Palette::kPegOrange, Hex(0x402000), outline);
            Emit(sink, l.id, kFolder, c);
        }
        {
            const int lw = w + 2 * lightMargin, lh = h + 2 * lightMargin;
            Canvas c(lw, lh);
            cairo_t* cr = c.cr();
            WithGlow(
                cr, lw, lh,
                [&](cairo_t* g) {
                    FancyTextPath(g, l.text, lightMargin + textX, lightMargin + textY, w - 2 * textX, h - 2 * textY,
                                  outline);
                    SetColor(g, Palette::kWhite);
                    cairo_fill(g);
                },
                Palette::kWhite, 3, 0.9);
            Emit(sink, std::string(l.id) + "LIGHT", kFolder, c);
        }
    }
    {
        Canvas c(120, 60);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, 60, 30);
        cairo_scale(cr, 1.0, 0.5);
        SoftDisc(cr, 0, 0, 58, Palette::kGold, 0.8, 0.25);
        cairo_restore(cr);
        Emit(sink, "IMAGE_BONUSHALO", kFolder, c);
    }
    {
        // Drawn 55 pixels over the hole's middle: an oval of warm light about the hole and its label.
        Canvas c(128, 80);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, 64, 40);
        cairo_scale(cr, 1.0, 40.0 / 64);
        SoftDisc(cr, 0, 0, 63, Lighter(Palette::kGold, 0.55), 0.8, 0.05, 1.8);
        cairo_restore(cr);
        Emit(sink, "IMAGE_BONUSGLOW", kFolder, c);
    }
}

void AddGuide(ImageSink& sink) {
    {
        Canvas c(8, 4);
        RoundRectPath(c.cr(), 0.5, 0.5, 7, 3, 1.5);
        SetColor(c.cr(), Palette::kWhite);
        cairo_fill(c.cr());
        Emit(sink, "IMAGE_GUIDERECT", kFolder, c);
    }
    {
        // Pointing right, the direction of travel when turned by the segment's angle.
        Canvas c(12, 12);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 11.5, 6);
        cairo_line_to(cr, 1, 0.5);
        cairo_line_to(cr, 4, 6);
        cairo_line_to(cr, 1, 11.5);
        cairo_close_path(cr);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
        Emit(sink, "IMAGE_GUIDEARROW", kFolder, c);
    }
    {
        Canvas c(3, 3);
        SoftDisc(c.cr(), 1.5, 1.5, 1.6, Palette::kWhite, 1.0, 0.5);
        Emit(sink, "IMAGE_GUIDEPOINT", kFolder, c);
    }
    {
        Canvas c(16, 16);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 8, 8, 6, 0, 2 * kPi);
        SetColor(cr, Palette::kWhite);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            const double a = i * kPi / 2 + kPi / 4;
            cairo_move_to(cr, 8 + std::cos(a) * 2, 8 + std::sin(a) * 2);
            cairo_line_to(cr, 8 + std::cos(a) * 4.2, 8 + std::sin(a) * 4.2);
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Emit(sink, "IMAGE_GUIDEHIT", kFolder, c);
    }
}

}  // namespace

void PaintPlayFieldImages(ImageSink& sink) {
    AddPegs(sink, false);
    AddPegs(sink, true);
    AddBricks(sink, false);
    AddBricks(sink, true);
    {
        Canvas c(12, 12);
        SilverBall(c.cr(), 6, 6, 5.9);
        Emit(sink, "IMAGE_BALL", kFolder, c);
    }
    {
        Canvas c(64, 64);
        SilverBall(c.cr(), 32, 32, 31.5);
        Emit(sink, "IMAGE_BIGBALL", kFolder, c);
    }
    {
        Canvas c(14, 14);
        ShadowDisc(c.cr(), 7, 7, 4.5, 7);
        Emit(sink, "IMAGE_BALLSHADOW", kFolder, c);
    }
    {
        // 20 px of shadow inside a one-pixel transparent border.
        Canvas c(22, 22);
        ShadowDisc(c.cr(), 11, 11, 7.5, 10);
        Emit(sink, "IMAGE_PEGSHADOW", kFolder, c);
    }
    {
        Canvas c(64, 64);
        ShadowDisc(c.cr(), 32, 32, 25, 32);
        Emit(sink, "IMAGE_BIGBALLSHADOW", kFolder, c);
    }
    {
        // The default peg: a neutral glossy body; the outer ring is tinted with the outline colour.
        Canvas c(40, 40);
        GlossyBall(c.cr(), 20, 20, 17.5, Hex(0xb8c0cc), 1.0, false);
        Emit(sink, "IMAGE_DEFINNERPEG", kFolder, c);
        Canvas o(40, 40);
        cairo_arc(o.cr(), 20, 20, 18.2, 0, 2 * kPi);
        SetColor(o.cr(), Palette::kWhite);
        cairo_set_line_width(o.cr(), 3.2);
        cairo_stroke(o.cr());
        Emit(sink, "IMAGE_DEFOUTERPEG", kFolder, o);
    }
    {
        Canvas c(64, 64);
        cairo_arc(c.cr(), 32, 32, 31.5, 0, 2 * kPi);
        SetColor(c.cr(), Palette::kWhite);
        cairo_fill(c.cr());
        Emit(sink, "IMAGE_CIRCLE", kFolder, c);
    }
    {
        Canvas c(24, 22);
        TopHat(c.cr(), 12, 19, 22, Hex(0x2a2a38), Palette::kRed, false);
        Emit(sink, "IMAGE_HAT", kFolder, c);
        Canvas m(24, 22);
        TopHat(m.cr(), 12, 19, 22, Hex(0x4a2a90), Palette::kGold, true);
        Emit(sink, "IMAGE_MAGICHAT", kFolder, m);
    }
    {
        // The colour-blind marks for score (ring) and power (plus) bricks, unlit and lit.
        Canvas s(24, 12);
        ForCells(s, 2, 1, [](cairo_t* cr, int i) { PegMark(cr, 2, 6, 6, 11, i == 1); });
        Emit(sink, "IMAGE_SCOREICON", kFolder, s, 2, 1);
        Canvas p(24, 12);
        ForCells(p, 2, 1, [](cairo_t* cr, int i) { PegMark(cr, 3, 6, 6, 11, i == 1); });
        Emit(sink, "IMAGE_POWERUPICON", kFolder, p, 2, 1);
    }
    AddBonusLabels(sink);
    AddGuide(sink);
}

}  // namespace Game

void PaintGameImages(ImageSink& sink) {
    Game::PaintPlayFieldImages(sink);
    Game::PaintEffectImages(sink);
    Game::PaintDialogImages(sink);
    Game::PaintCharacterImages(sink);
}

}  // namespace Content
