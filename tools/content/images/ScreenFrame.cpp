// The images of the first groups: the screen frame, the sun glow, the cursors and the window
// buttons, and the loading screen.
#include <cmath>
#include <vector>

#include "tools/content/images/ScreenPaint.h"

namespace Content::Screen {

using namespace Style;

namespace {

constexpr int kFrameSide = 12;  // width of the left and right frame pieces
constexpr int kFrameBar = 12;   // height of the top and bottom pieces

// The thin frame around the whole screen: dark wood with a brass inner line.
void PaintScreenFrame(ImageSink& sink) {
    Picture full(800, 600);
    cairo_t* cr = full.cr();
    WoodPanel(cr, 0, 0, 800, 600, 5, 0, Palette::kWoodDark);
    // Cut the opening with rounded corners.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    RoundRectPath(cr, kFrameSide, kFrameBar, 800 - 2 * kFrameSide, 600 - 2 * kFrameBar, 10);
    cairo_fill(cr);
    cairo_restore(cr);
    // Brass inner lip.
    RoundRectPath(cr, kFrameSide - 1.5, kFrameBar - 1.5, 800 - 2 * kFrameSide + 3, 600 - 2 * kFrameBar + 3,
                  11);
    SetColor(cr, Palette::kBrass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundRectPath(cr, kFrameSide - 2.5, kFrameBar - 2.5, 800 - 2 * kFrameSide + 5, 600 - 2 * kFrameBar + 5,
                  12);
    SetColor(cr, Palette::kBrassLight, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Outer edge.
    cairo_rectangle(cr, 0.5, 0.5, 799, 599);
    SetColor(cr, Palette::kBlack, 0.7);
    cairo_stroke(cr);
    for (int x : {kFrameSide / 2, 800 - kFrameSide / 2})
        for (int y : {kFrameBar / 2, 600 - kFrameBar / 2}) Rivet(cr, x, y, 3.5);

    Picture left(kFrameSide, 600), right(kFrameSide, 600), top(800 - 2 * kFrameSide, kFrameBar),
        bottom(800 - 2 * kFrameSide, kFrameBar);
    CopyRect(full.surface(), 0, 0, kFrameSide, 600, left.cr(), 0, 0);
    CopyRect(full.surface(), 800 - kFrameSide, 0, kFrameSide, 600, right.cr(), 0, 0);
    CopyRect(full.surface(), kFrameSide, 0, 800 - 2 * kFrameSide, kFrameBar, top.cr(), 0, 0);
    CopyRect(full.surface(), kFrameSide, 600 - kFrameBar, 800 - 2 * kFrameSide, kFrameBar, bottom.cr(), 0, 0);
    left.Emit(sink, "IMAGE_SCREENFRAMELEFT");
    right.Emit(sink, "IMAGE_SCREENFRAMERIGHT");
    top.Emit(sink, "IMAGE_SCREENFRAMETOP");
    bottom.Emit(sink, "IMAGE_SCREENFRAMEBOTTOM");
}

// The sun's rays: soft golden beams about (394, 383), drawn rotated behind the sun.
void PaintSunGlow(ImageSink& sink) {
    Picture pic(788, 766);
    cairo_t* cr = pic.cr();
    const double cx = 394, cy = 383;
    AlphaGlow(cr, cx, cy, 260, Hex(0xffe27a), 0.75);
    const int rays = 18;
    for (int i = 0; i < rays; ++i) {
        const double a = i * 2 * kPi / rays;
        const double spread = (i % 2 == 0) ? 0.085 : 0.05;
        const double len = (i % 2 == 0) ? 380 : 300;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, len, a - spread, a + spread);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 40, cx, cy, len);
        AddStop(p, 0, Hex(0xfff2b0), 0.7);
        AddStop(p, 0.5, Hex(0xffd060), 0.3);
        AddStop(p, 1, Hex(0xffb040), 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    SunDisc(cr, cx, cy, 75, false);
    pic.Emit(sink, "IMAGE_SUNGLOW");
}

// A white glove outline path helper: fills and outlines the current path.
void GloveFill(cairo_t* cr) {
    SetColor(cr, Palette::kWhite);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x1a1a2a));
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A hand with its index finger pointing towards (ox, oy) = the top-left; closed draws a fist.
void Hand(cairo_t* cr, double angle, bool pointing, bool closed) {
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, angle);
    // Palm.
    RoundRectPath(cr, -7, -2, 15, 13, 5);
    GloveFill(cr);
    if (closed) {
        for (int i = 0; i < 4; ++i) {
            RoundRectPath(cr, -7 + i * 3.7, -6, 4.2, 7, 2);
            GloveFill(cr);
        }
    } else {
        // Index finger (long when pointing).
        RoundRectPath(cr, -7, pointing ? -15 : -11, 4.4, pointing ? 16 : 12, 2.2);
        GloveFill(cr);
        for (int i = 1; i < 4; ++i) {
            const double len = pointing ? 6 : 11 - i;
            RoundRectPath(cr, -7 + i * 3.7, -2 - len + 2, 4.2, len + 2, 2);
            GloveFill(cr);
        }
    }
    // Thumb.
    cairo_save(cr);
    cairo_translate(cr, -8, 5);
    cairo_rotate(cr, closed ? -0.3 : -0.9);
    RoundRectPath(cr, -2, -6, 4.4, 9, 2.2);
    GloveFill(cr);
    cairo_restore(cr);
    // Cuff.
    RoundRectPath(cr, -7.5, 10, 16, 4, 1.5);
    FillStroke(cr, Palette::kPegOrange, Hex(0x1a1a2a), 1);
    cairo_restore(cr);
}

// A cursor picture is drawn centred on the pointer position, so its hot spot is its centre:
// the hand is placed so that its fingertip (or the middle of the fist) lies there.
void HandCursor(ImageSink& sink, const char* id, double angle, bool pointing, bool closed) {
    constexpr int kSize = 64;
    constexpr double kScale = 1.15;
    Picture pic(kSize, kSize);
    // The hot point in Hand's own frame: the tip of the index finger, or the fist's middle.
    const double px = closed ? 0.5 : -4.8, py = closed ? 2 : (pointing ? -15 : -11);
    const double tx = 16 + px * std::cos(angle) - py * std::sin(angle);
    const double ty = 16 + px * std::sin(angle) + py * std::cos(angle);
    cairo_translate(pic.cr(), kSize / 2.0, kSize / 2.0);
    cairo_scale(pic.cr(), kScale, kScale);
    cairo_translate(pic.cr(), -tx, -ty);
    WithShadow(
        pic.cr(), kSize, kSize, [&](cairo_t* c) { Hand(c, angle, pointing, closed); }, 1.5, 2, 2, 0.4);
    pic.Emit(sink, id);
}

void PaintCursors(ImageSink& sink) {
    HandCursor(sink, "IMAGE_CURSOR_POINTER", -0.62, true, false);
    HandCursor(sink, "IMAGE_CURSOR_HAND", 0.0, true, false);
    HandCursor(sink, "IMAGE_CURSOR_DRAGGING", 0.0, false, true);
    {
        // The text cursor: an I-beam with serifs, white edged in dark.
        Picture pic(16, 24);
        cairo_t* cr = pic.cr();
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_path(cr);
            cairo_move_to(cr, 3, 2);
            cairo_curve_to(cr, 6, 2, 8, 3, 8, 5);
            cairo_curve_to(cr, 8, 3, 10, 2, 13, 2);
            cairo_move_to(cr, 8, 5);
            cairo_line_to(cr, 8, 19);
            cairo_move_to(cr, 3, 22);
            cairo_curve_to(cr, 6, 22, 8, 21, 8, 19);
            cairo_curve_to(cr, 8, 21, 10, 22, 13, 22);
            cairo_move_to(cr, 5.5, 12);
            cairo_line_to(cr, 10.5, 12);
            SetColor(cr, pass == 0 ? Palette::kBlack : Palette::kWhite);
            cairo_set_line_width(cr, pass == 0 ? 3.2 : 1.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        pic.Emit(sink, "IMAGE_CURSOR_TEXT");
    }
}

// The window buttons in the top right corner: small brass-rimmed gems with a glyph. The middle
// button has two cells side by side: the restore glyph (two windows) that takes a full screen
// game into a window, and the maximise glyph (one window) that takes a windowed game to the full
// screen; the game shows the one that says what the button does.
void PaintWindowButtons(ImageSink& sink) {
    struct Btn {
        const char* id;
        Rgb color;
        std::vector<int> glyphs;
    };
    enum { kMinimise, kRestore, kMaximise, kClose };
    const Btn btns[] = {{"IMAGE_WIN_MINIMIZE", Hex(0x3a7ad0), {kMinimise}},
                        {"IMAGE_WIN_UNMAX", Hex(0x3a7ad0), {kRestore, kMaximise}},
                        {"IMAGE_WIN_CLOSE", Hex(0xd04030), {kClose}}};
    for (const Btn& b : btns) {
        const int w = 24, h = 22;
        Picture pic(w * int(b.glyphs.size()), h);
        cairo_t* cr = pic.cr();
        for (size_t cell = 0; cell < b.glyphs.size(); ++cell) {
            cairo_save(cr);
            cairo_translate(cr, double(w) * double(cell), 0);
            RoundRectPath(cr, 1, 1, 22, 20, 6);
            SetColor(cr, Palette::kBrassDark);
            cairo_fill(cr);
            GlossyRoundRect(cr, 2.5, 2.5, 19, 17, 5, b.color, 1);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            const int glyph = b.glyphs[cell];
            for (int pass = 0; pass < 2; ++pass) {
                cairo_new_path(cr);
                if (glyph == kMinimise) {
                    cairo_move_to(cr, 8, 15);
                    cairo_line_to(cr, 16, 15);
                } else if (glyph == kMaximise) {
                    cairo_rectangle(cr, 7.5, 6.5, 9, 8);
                } else if (glyph == kRestore) {
                    // The window behind shows only its top and right edges.
                    cairo_move_to(cr, 9.5, 7.5);
                    cairo_line_to(cr, 9.5, 5.5);
                    cairo_line_to(cr, 17.5, 5.5);
                    cairo_line_to(cr, 17.5, 11.5);
                    cairo_line_to(cr, 15.5, 11.5);
                    cairo_rectangle(cr, 6.5, 8.5, 8, 7);
                } else {
                    cairo_move_to(cr, 8, 7);
                    cairo_line_to(cr, 16, 15);
                    cairo_move_to(cr, 16, 7);
                    cairo_line_to(cr, 8, 15);
                }
                SetColor(cr, pass == 0 ? Hex(0x101820) : Palette::kWhite, pass == 0 ? 0.6 : 1.0);
                cairo_set_line_width(cr, pass == 0 ? 3.6 : (glyph == kRestore ? 1.6 : 2.0));
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
        pic.Emit(sink, b.id, int(b.glyphs.size()), 1);
    }
}

// Loading screen ----------------------------------------------------------------------------

constexpr double kLightsY = 447;
constexpr int kLightW = 14, kLightH = 22;

void PaintLoadBack(ImageSink& sink) {
    Picture pic(800, 600);
    cairo_t* cr = pic.cr();
    VerticalGradient(cr, 0, 0, 800, 600,
                     {{0, Hex(0x0c1638)},
                      {0.35, Hex(0x24407a)},
                      {0.62, Hex(0x6a6aa0)},
                      {0.8, Hex(0xf0a070)},
                      {1, Hex(0xffd890)}});
    Stars(cr, 0, 0, 800, 260, 120, 11);
    // Wispy clouds lit from below.
    Rng rng(4);
    for (int i = 0; i < 7; ++i) {
        const double cx = rng.Range(0, 800), cy = rng.Range(250, 380), w = rng.Range(120, 260);
        EllipsePath(cr, cx, cy, w, 14);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 14, 0, cy + 14);
        AddStop(p, 0, Hex(0x8a7ab0), 0.0);
        AddStop(p, 1, Hex(0xffc0a0), 0.35);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    pic.Emit(sink, "IMAGE_LOAD_BACK");
}

void PaintLoadHill(ImageSink& sink) {
    Picture pic(800, 315);
    cairo_t* cr = pic.cr();
    // Far hills, then the big central hill.
    Hills(cr, 0, 800, 30, 315, Hex(0x3a7a4a), 21, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, -20, 315);
    cairo_curve_to(cr, 120, 120, 260, 70, 400, 70);
    cairo_curve_to(cr, 540, 70, 680, 120, 820, 315);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 60, 0, 315);
    AddStop(p, 0, Hex(0x8ad050));
    AddStop(p, 0.3, Hex(0x4ea838));
    AddStop(p, 1, Hex(0x1e5a28));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0xd8ff90), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Grass tufts along the crest.
    Rng rng(8);
    for (int i = 0; i < 90; ++i) {
        const double t = rng.Next();
        const double x = -20 + t * 840;
        const double u = (x - 400) / 420;
        const double y = 70 + 245 * u * u * 0.9 + rng.Range(4, 40);
        cairo_move_to(cr, x, y);
        const double lean = rng.Range(-3, 3), height = rng.Range(4, 9);
        cairo_line_to(cr, x + lean, y - height);
        SetColor(cr, Hex(0xa0e070), 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Little flowers.
    for (int i = 0; i < 26; ++i) {
        const double x = rng.Range(20, 780);
        const double u = (x - 400) / 420;
        const double y = 80 + 245 * u * u * 0.9 + rng.Range(10, 120);
        const Rgb c = i % 3 == 0 ? Palette::kPegOrange : (i % 3 == 1 ? Hex(0xfff080) : Hex(0xff8ad0));
        GlossyBall(cr, x, y, 2.5, c, 0.5);
    }
    // The recessed track of the progress lights (screen y 447 is 162 here).
    // It lies exactly under the Play button (344 x 40 at (228, 446)), which hides it when shown.
    const double tx = 228, ty = kLightsY - 285 - 1;
    const double tw = 344, th = kLightH + 4;
    RoundRectPath(cr, tx, ty, tw, th, th / 2);
    SetColor(cr, Palette::kBrassDark);
    cairo_fill(cr);
    BrassFrame(cr, tx, ty, tw, th, 3, th / 2);
    GlassWindow(cr, tx + 3, ty + 3, tw - 6, th - 6, (th - 6) / 2);
    pic.Emit(sink, "IMAGE_LOAD_HILL");
}

// One bead of the progress bar: cell 4 left end, 3 next to it, 2 middle, 1 and 0 the right end.
void PaintLoadLights(ImageSink& sink) {
    Picture pic(kLightW * 5, kLightH);
    ForCells(pic.cr(), 5, 1, kLightW, kLightH, [](cairo_t* cr, int cell) {
        const bool leftEnd = cell == 4, rightEnd = cell == 0;
        const double x0 = leftEnd ? 3 : 0, x1 = rightEnd ? kLightW - 3 : kLightW;
        RoundRectPath(cr, x0, 2, x1 - x0, kLightH - 4, (leftEnd || rightEnd) ? 8 : 0);
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, kLightH - 2);
        const Rgb c = (cell == 3 || cell == 1) ? Hex(0xffc030) : Hex(0xffa820);
        AddStop(p, 0, Lighter(c, 0.6));
        AddStop(p, 0.45, c);
        AddStop(p, 1, Darker(c, 0.35));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Highlight strip and separators.
        cairo_rectangle(cr, x0 + 1, 4, x1 - x0 - 2, 4);
        SetColor(cr, Palette::kWhite, 0.45);
        cairo_fill(cr);
        if (!rightEnd) {
            cairo_move_to(cr, kLightW - 0.5, 3);
            cairo_line_to(cr, kLightW - 0.5, kLightH - 3);
            SetColor(cr, Darker(c, 0.5), 0.5);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
        SetColor(cr, Palette::kWhite, 0.15);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    pic.Emit(sink, "IMAGE_LOAD_LIGHTS", 5, 1);
}

// The game's title lettering with a peg dotting the "u".
void Logo(cairo_t* cr, double w, double h) {
    TextStyle ts;
    ts.size = h * 0.62;
    ts.bold = true;
    ts.gradient = true;
    ts.fill = Hex(0xfff6a0);
    ts.fill2 = Hex(0xff8a1c);
    ts.outline = 5;
    ts.outlineColor = Hex(0x3a1a08);
    ts.shadow = true;
    ts.align = Align::Center;
    DrawText(cr, "Zubo", w / 2, h * 0.72, ts);
    // Pegs around the title.
    GlossyBall(cr, w * 0.12, h * 0.25, 12, Palette::kPegBlue, 1.2);
    GlossyBall(cr, w * 0.88, h * 0.3, 12, Palette::kPegOrange, 1.2);
    GlossyBall(cr, w * 0.93, h * 0.62, 9, Palette::kPegGreen, 1.2);
    GlossyBall(cr, w * 0.07, h * 0.6, 9, Palette::kPegPurple, 1.2);
    GlossyBall(cr, w * 0.5, h * 0.12, 11, Palette::kSilver, 1);
    Sparkle(cr, w * 0.5 + 6, h * 0.12 - 6, 16, Palette::kWhite);
    TextStyle sub;
    sub.size = h * 0.12;
    sub.fill = Palette::kCream;
    sub.outline = 2;
    sub.outlineColor = Hex(0x1a2a4a);
    sub.align = Align::Center;
    DrawText(cr, "a peg-popping adventure", w / 2, h * 0.93, sub);
}

void PaintLoadLogo(ImageSink& sink) {
    Picture pic(442, 200);
    WithShadow(
        pic.cr(), 442, 200, [](cairo_t* c) { Logo(c, 442, 200); }, 3, 4, 4, 0.45);
    pic.Emit(sink, "IMAGE_LOAD_LOGO");
}

void PaintLoadShadow(ImageSink& sink) {
    Picture pic(480, 110);
    cairo_t* cr = pic.cr();
    cairo_save(cr);
    cairo_translate(cr, 240, 55);
    cairo_scale(cr, 220, 40);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(p, 0, Hex(0x0a200a), 0.55);
    AddStop(p, 0.6, Hex(0x0a200a), 0.35);
    AddStop(p, 1, Hex(0x0a200a), 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    pic.Emit(sink, "IMAGE_LOAD_SHADOW");
}

void PaintLoadSunHead(ImageSink& sink) {
    Picture pic(150, 152);
    SunDisc(pic.cr(), 75, 76, 75, true);
    pic.Emit(sink, "IMAGE_LOAD_SUNHEAD");
}

void PaintLoadPlayNow(ImageSink& sink) {
    Picture pic(344, 80);
    cairo_t* cr = pic.cr();
    for (int row = 0; row < 2; ++row) {
        const ButtonState st = row == 0 ? ButtonState::Idle : ButtonState::Hover;
        ButtonBody(cr, 0, row * 40, 344, 40, Palette::kButtonGreen, st);
        ButtonLabel(cr, 0, row * 40, 344, 40, "Play Now!", 22, st);
    }
    pic.Emit(sink, "IMAGE_LOAD_PLAYNOW", 1, 2);
}

}  // namespace

void PaintInitImages(ImageSink& sink) {
    PaintScreenFrame(sink);
    PaintSunGlow(sink);
    PaintCursors(sink);
    PaintWindowButtons(sink);
}

void PaintLoadImages(ImageSink& sink) {
    PaintLoadBack(sink);
    PaintLoadHill(sink);
    PaintLoadLights(sink);
    PaintLoadLogo(sink);
    PaintLoadShadow(sink);
    PaintLoadSunHead(sink);
    PaintLoadPlayNow(sink);
}

}  // namespace Content::Screen
