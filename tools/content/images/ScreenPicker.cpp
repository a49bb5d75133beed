// The level picker, help screen, lucky spin wheel and the story's closing picture.
#include <cmath>
#include <string>

#include "tools/content/images/GamePaint.h"
#include "tools/content/images/ScreenPaint.h"

namespace Content::Screen {

using namespace Style;

namespace {

// Level picker ----------------------------------------------------------------------------

struct Slot {
    // The corner of a button in page pixels. The picture's opening is centred in the button, so
    // the first slot (14, 62) has its opening at (14 + 25, 62 + 19) = (39, 81).
    int x, y;
};
// The five level buttons (250 x 215 each).
const Slot kSlots[5] = {{14, 62}, {276, 62}, {540, 62}, {13, 312}, {539, 312}};
// The margins between button and opening follow from these sizes and the opening's: (250 - 200) /
// 2 = 25 at the sides, (215 - 177) / 2 = 19 above and below.
constexpr int kSlotW = 250, kSlotH = 215;
// The random level cells are painted at this same size, so a cell fills an opening exactly. Change
// one and the other follows, but the selector's picture size is written out as numbers and has to
// be adapted by hand.
constexpr int kThumbW = 200, kThumbH = 177;

// Picture-button looks: the sign body sits at (pad, pad) inside a cell of the given size.
struct SignButton {
    // One cell's size and the inset of the sign within it. EmitButton makes the picture two such
    // cells high.
    int w, h, pad;
};
// The pad of 12 counts at the left edge alone here: MenuButton leaves 8 at the right and 4 above
// and below, which gives a 120 x 48 sign at (12, 4).
constexpr SignButton kMenuSign{140, 56, 12};
// With 2 of padding on every side the body is 106 x 40.
constexpr SignButton kArrowSign{110, 44, 2};
constexpr SignButton kRandomSign{56, 56, 2};

void ArrowGlyph(cairo_t* cr, double cx, double cy, double s, bool right, ButtonState st) {
    cairo_new_path(cr);
    // The sign mirrors the x offsets, so one set of points serves both directions.
    const double d = right ? 1 : -1;
    cairo_move_to(cr, cx - d * s * 0.5, cy - s * 0.55);
    cairo_line_to(cr, cx + d * s * 0.55, cy);
    cairo_line_to(cr, cx - d * s * 0.5, cy + s * 0.55);
    cairo_close_path(cr);
    FillStroke(cr, st == ButtonState::Hover ? Palette::kWhite : Palette::kCream, Hex(0x1a1008), 1.5);
}

// The page signs carry only their arrow: the game writes their names ("Previous", "Next") beside it.
void ArrowButton(cairo_t* cr, double x, double y, bool right, ButtonState st) {
    // The idle look in the page and the hover and pressed cells all come through here, so the
    // three share one geometry and cover each other without an edge showing.
    const double w = kArrowSign.w - 2 * kArrowSign.pad, h = kArrowSign.h - 2 * kArrowSign.pad;
    const double bx = x + kArrowSign.pad, by = y + kArrowSign.pad;
    ButtonBody(cr, bx, by, w, h, Palette::kButtonBlue, st);
    // The glyph sinks one pixel together with the pressed sign.
    const double shift = st == ButtonState::Pressed ? 1 : 0;
    // The arrow sits 12 pixels inside the outer end of the sign, at x + 96 for the right one and x
    // + 14 for the left one, which leaves the rest of the sign free for the name the game writes.
    ArrowGlyph(cr, right ? bx + w - 12 : bx + 12, by + h / 2 + shift, 11, right, st);
}

// (x, y) is the corner of the cell, not of the sign; callers that paint into another picture have
// to shift by the cell's position.
void MenuButton(cairo_t* cr, double x, double y, ButtonState st) {
    PlaqueButton(cr, x + kMenuSign.pad, y + 4, kMenuSign.w - kMenuSign.pad - 8, kMenuSign.h - 8, "Main Menu",
                 st, Hex(0x9a5a2a));
}

// A die showing five pips.
void RandomButton(cairo_t* cr, double x, double y, ButtonState st) {
    // The body is a square of 56 - 2 * 2 = 52.
    const double s = kRandomSign.w - 2 * kRandomSign.pad;
    ButtonBody(cr, x + kRandomSign.pad, y + kRandomSign.pad, s, s, Palette::kButtonPurple, st, 12);
    const double shift = st == ButtonState::Pressed ? 1 : 0;
    // The padding is equal on all sides, so the middle of the cell is also the middle of the body.
    // The shift moves the die's face and pips together.
    const double cx = x + kRandomSign.w / 2.0, cy = y + kRandomSign.h / 2.0 + shift;
    RoundRectPath(cr, cx - 13, cy - 13, 26, 26, 5);
    FillStroke(cr, st == ButtonState::Hover ? Palette::kWhite : Hex(0xf0ece0), Hex(0x2a1a3a), 1.2);
    // Offsets from the die's centre. A pip reaches 7 + 2.6 = 9.6 pixels out, inside the face's
    // half width of 13.
    const double pips[5][2] = {{-7, -7}, {7, -7}, {0, 0}, {-7, 7}, {7, 7}};
    for (const auto& p : pips) {
        cairo_arc(cr, cx + p[0], cy + p[1], 2.6, 0, 2 * kPi);
        SetColor(cr, Hex(0x2a1a3a));
        cairo_fill(cr);
    }
}

// Two stacked cells: the hover look over the pressed look.
template <typename F>
void EmitButton(ImageSink& sink, const char* id, SignButton b, F draw) {
    // The idle look is absent from the strip because it is already painted into the page pictures.
    // Nothing clips the two cells here, so draw must stay within b.w x b.h from the corner it is
    // given, or the looks run into each other.
    Picture pic(b.w, b.h * 2);
    draw(pic.cr(), 0.0, 0.0, ButtonState::Hover);
    draw(pic.cr(), 0.0, static_cast<double>(b.h), ButtonState::Pressed);
    // One column and two rows: the row order is part of what the picture means, hover first and
    // pressed second.
    pic.Emit(sink, id, 1, 2);
}

// Leaves the opening of a slot as the current path, for the caller to fill. grow moves every edge
// outward by that many pixels and enlarges the corner radius with it, so a grown outline stays
// parallel to the opening; 0 gives the opening itself.
void ThumbWindowPath(cairo_t* cr, const Slot& s, double grow) {
    const double x = s.x + (kSlotW - kThumbW) / 2.0 - grow, y = s.y + (kSlotH - kThumbH) / 2.0 - grow;
    RoundRectPath(cr, x, y, kThumbW + 2 * grow, kThumbH + 2 * grow, 6 + grow);
}

// The order matters: backdrop and frames come first, then the openings are cut through both, and
// the panel and buttons follow with the normal operator back in place.
void PaintLevelScreen(ImageSink& sink) {
    Picture pic(800, 600);
    cairo_t* cr = pic.cr();
    // The sky covers the whole page, also where the openings will be; the cut removes it there
    // again.
    Sky(cr, 0, 0, 800, 600);
    Stars(cr, 0, 0, 800, 300, 90, 71);
    Hills(cr, 0, 800, 500, 600, Hex(0x2a6a3a), 72, 5);
    // The title band.
    WoodPanel(cr, 150, 6, 500, 54, 73, 18);
    BrassFrame(cr, 150, 6, 500, 54, 4, 18);
    // Frames of the five pictures, with their openings cut out.
    for (const Slot& s : kSlots) {
        // The drawing has to go to the context c handed to the lambda, not to cr, for the shadow
        // to be made from it.
        WithShadow(cr, 800, 600, [&](cairo_t* c) {
            // The wooden frame is 14 wider than the opening on each side. For the first slot it
            // runs from (25, 67) and measures 228 x 205, which just clears the title band ending
            // at y 60.
            const double x = s.x + (kSlotW - kThumbW) / 2.0 - 14, y = s.y + (kSlotH - kThumbH) / 2.0 - 14;
            // The sum of the coordinates differs for every slot (76, 338, 602, 325 and 851), so no
            // two frames are given the same number.
            WoodPanel(c, x, y, kThumbW + 28, kThumbH + 28, static_cast<uint32_t>(s.x + s.y), 20);
            // Starting 8 inside the wood puts the brass 6 outside the opening on each side, so the
            // cut leaves a rim of it standing.
            BrassFrame(c, x + 8, y + 8, kThumbW + 12, kThumbH + 12, 4, 10);
        });
    }
    // The save and restore confine the clearing operator to the cut. Without them, everything
    // drawn on cr afterwards would erase instead of paint.
    cairo_save(cr);
    // Clearing ignores the source colour and makes the filled pixels transparent, through wood,
    // brass, hills and sky alike, so whatever is drawn beneath the page shows in the openings.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const Slot& s : kSlots) {
        ThumbWindowPath(cr, s, 0);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The information panel between the lower pictures.
    WithShadow(cr, 800, 600, [](cairo_t* c) {
        // The glass below is inset by 5 on each side of this frame: 284 + 5 = 289 and 232 - 2 * 5
        // = 222. Both are centred on x 400.
        BrassFrame(c, 284, 330, 232, 190, 5, 14);
        GlassWindow(c, 289, 335, 222, 180, 10);
    });
    // Idle looks of the page buttons (their hover looks are drawn over them).
    ArrowButton(cr, 284, 546, false, ButtonState::Idle);
    ArrowButton(cr, 399, 546, true, ButtonState::Idle);
    pic.Emit(sink, "IMAGE_LS_LEVELSCREEN");
}

// Paints the page and then the separate pictures laid over it. Several of them repeat page
// coordinates, so a button moved in the page has to be moved here as well.
void PaintLevelSelect(ImageSink& sink) {
    PaintLevelScreen(sink);
    {
        // The main menu sign's idle look, placed so that the button's cell (at (3, 539)) covers it.
        Picture pic(124, 76);
        // This picture's corner lies at (15, 524) on the page and the button's cell at (3, 539),
        // so the cell starts at (-12, 15) in the picture. The sign's left padding of 12 cancels
        // the -12, and the sign begins exactly at the picture's left edge.
        cairo_translate(pic.cr(), 3 - 15, 539 - 524);
        MenuButton(pic.cr(), 0, 0, ButtonState::Idle);
        pic.Emit(sink, "IMAGE_LS_LEVELSCREENLEFT");
    }
    {
        // A pedestal with the die's idle look (the button stands at (740, 539)).
        Picture pic(97, 92);
        cairo_t* cr = pic.cr();
        // The pedestal spans (30, 26) to (96, 92) and so ends at the bottom of the picture. Its
        // brass frame follows the same rectangle and radius.
        RoundRectPath(cr, 30, 26, 66, 66, 14);
        SetColor(cr, Palette::kWoodDark);
        cairo_fill(cr);
        BrassFrame(cr, 30, 26, 66, 66, 3, 14);
        TextStyle ts;
        ts.size = 11;
        ts.outline = 1.5;
        ts.align = Align::Center;
        DrawText(cr, "Random", 63, 20, ts);
        // The picture's corner is at (703, 508) on the page, so the die's cell starts at (37, 31)
        // and its body covers (39, 33) to (91, 85), inside the pedestal. The translation comes
        // after the pedestal and the label because those use the picture's own coordinates.
        cairo_translate(cr, 740 - 703, 539 - 508);
        RandomButton(cr, 0, 0, ButtonState::Idle);
        pic.Emit(sink, "IMAGE_LS_LEVELSCREENRIGHT");
    }
    // The lambdas bind the direction, so that both arrows fit the draw signature EmitButton
    // expects: context, corner and state.
    EmitButton(sink, "IMAGE_LS_BACKBUTTON", kArrowSign,
               [](cairo_t* cr, double x, double y, ButtonState st) { ArrowButton(cr, x, y, false, st); });
    EmitButton(sink, "IMAGE_LS_NEXTBUTTON", kArrowSign,
               [](cairo_t* cr, double x, double y, ButtonState st) { ArrowButton(cr, x, y, true, st); });
    EmitButton(sink, "IMAGE_LS_MAINMENUBUTTON", kMenuSign,
               [](cairo_t* cr, double x, double y, ButtonState st) { MenuButton(cr, x, y, st); });
    EmitButton(sink, "IMAGE_LS_RANDOMBUTTON", kRandomSign,
               [](cairo_t* cr, double x, double y, ButtonState st) { RandomButton(cr, x, y, st); });
    {
        // The hover frame around a picture: a golden glow ring.
        Picture pic(242, 215);
        cairo_t* cr = pic.cr();
        // The outline of the wooden frame in this picture, at (7, 5). The picture is 242 wide
        // where a button is 250, 4 less on each side, hence the - 4; with 228 x 205 for the frame,
        // 7 and 5 pixels remain around it for the glow.
        const double x = (kSlotW - kThumbW) / 2.0 - 4 - 14, y = (kSlotH - kThumbH) / 2.0 - 14;
        // Six outlines, each one pixel further out than the last and fainter, from opacity 0.7
        // down to 0.7 - 5 * 0.11 = 0.15. The radius grows along with them, so the rings stay
        // parallel. The outermost reaches y 0, which uses up the margin: more rings would need a
        // larger picture.
        for (int i = 0; i < 6; ++i) {
            RoundRectPath(cr, x - i, y - i, kThumbW + 28 + 2 * i, kThumbH + 28 + 2 * i, 20 + i);
            SetColor(cr, Palette::kGold, 0.7 - i * 0.11);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // A brighter line on the wood itself: 6 inside the frame's edge, thus 8 outside the
        // opening.
        RoundRectPath(cr, x + 6, y + 6, kThumbW + 16, kThumbH + 16, 12);
        SetColor(cr, Hex(0xfff0a0), 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        pic.Emit(sink, "IMAGE_LS_LEVELSELECTOR");
    }
    {
        // A padlock.
        Picture pic(64, 80);
        WithShadow(pic.cr(), 64, 80, [](cairo_t* cr) {
            cairo_new_path(cr);
            // Angles grow clockwise on screen, so going from pi to 2 pi passes over the top, from
            // (15, 30) to (49, 30). The line that follows extends the right leg.
            cairo_arc(cr, 32, 30, 17, kPi, 2 * kPi);
            cairo_line_to(cr, 49, 40);
            // The left leg is a subpath of its own, because the arc already started at its upper
            // end. Both legs are stroked together with the arc.
            cairo_move_to(cr, 15, 40);
            cairo_line_to(cr, 15, 30);
            SetColor(cr, Hex(0x9098a8));
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
            // The stroke before has emptied the path, so this is the bare arc again: a thin
            // highlight along the middle of the shackle, without the legs.
            cairo_arc(cr, 32, 30, 17, kPi, 2 * kPi);
            SetColor(cr, Palette::kWhite, 0.4);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // Painted after the shackle so that the body, which begins at y 38, hides the ends of
            // the legs at y 40.
            GlossyRoundRect(cr, 8, 38, 48, 36, 8, Palette::kBrass, 1.5);
            cairo_arc(cr, 32, 52, 5, 0, 2 * kPi);
            SetColor(cr, Hex(0x2a1a08));
            cairo_fill(cr);
            // The slot of the keyhole overlaps the round part above it. Filling clears the path
            // but keeps the colour, so it needs none of its own.
            cairo_rectangle(cr, 30, 52, 4, 12);
            cairo_fill(cr);
        });
        pic.Emit(sink, "IMAGE_LS_LOCK");
    }
    {
        // The medal of a finished challenge.
        Picture pic(80, 90);
        WithShadow(pic.cr(), 80, 90, [](cairo_t* cr) {
            // s mirrors the band about x 40: -1 is the left red one, 1 the right blue one. Their
            // lower ends cross the middle (the red one spans x 30 to 46, the blue one 34 to 50),
            // and the medal drawn next covers the crossing.
            for (int s = -1; s <= 1; s += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, 40 + s * 4, 0);
                cairo_line_to(cr, 40 + s * 22, 0);
                cairo_line_to(cr, 40 + s * 10, 40);
                cairo_line_to(cr, 40 - s * 6, 40);
                cairo_close_path(cr);
                SetColor(cr, s < 0 ? Hex(0xd03030) : Hex(0x3050d0));
                cairo_fill(cr);
            }
            // A star of 16 short points behind the disc. The ball of radius 22 covers its middle,
            // so the tips remain as a toothed rim.
            StarPath(cr, 40, 56, 28, 22, 16);
            SetColor(cr, Palette::kBrassDark);
            cairo_fill(cr);
            GlossyBall(cr, 40, 56, 22, Palette::kGold, 1.5);
            StarPath(cr, 40, 57, 13, 6, 5);
            FillStroke(cr, Hex(0xfff6c0), Palette::kBrassDark, 1);
        });
        pic.Emit(sink, "IMAGE_LS_CHALLENGEBADGE");
    }
    {
        // Random level pictures: cells for 1 to 6 levels and for 10 levels, then their ground alone,
        // the page's night in a picture's window (an empty window shows it, and a collage of levels
        // lies on it), and last the random pick without words, the character dialog's.
        Picture pic(kThumbW * 9, kThumbH);
        // ForCells clips every cell, so sky and stars can't spill into the neighbour.
        ForCells(pic.cr(), 9, 1, kThumbW, kThumbH, [](cairo_t* cr, int cell) {
            // Cells 0 to 5 stand for 1 to 6 levels and cell 6 for 10. Cells 7 and 8 get 10 as
            // well, but both return before the number is written.
            const int levels = cell < 6 ? cell + 1 : 10;
            Sky(cr, 0, 0, kThumbW, kThumbH);
            // The last number changes with the cell, from 90 to 98.
            Stars(cr, 0, 0, kThumbW, kThumbH, 30, 90 + cell);
            if (cell == 7) return;
            Rng rng(100 + cell);
            for (int i = 0; i < 16; ++i) {
                // The 16 balls stand 22.5 degrees apart on an ellipse of 70 x 62 about (100, 92).
                // Every fourth is orange, which puts the orange ones at the right, bottom, left
                // and top.
                const double a = i * 2 * kPi / 16;
                GlossyBall(cr, 100 + 70 * std::cos(a), 92 + 62 * std::sin(a), 6,
                           i % 4 == 0 ? Palette::kPegOrange : Palette::kPegBlue, 1);
            }
            TextStyle ts;
            ts.size = 84;
            ts.gradient = true;
            ts.fill = Palette::kWhite;
            ts.fill2 = Palette::kGold;
            ts.outline = 4;
            ts.shadow = true;
            DrawTextCentred(cr, "?", 100, 82, ts);
            // Has to stand between the question mark and the label: this cell keeps the ring and
            // the mark and drops the words.
            if (cell == 8) return;
            TextStyle n;
            n.size = 16;
            n.outline = 2;
            n.align = Align::Center;
            DrawText(cr, levels == 1 ? "1 level" : std::to_string(levels) + " levels", 100, 160, n);
        });
        pic.Emit(sink, "IMAGE_LS_RANDOMLEVEL", 9, 1);
    }
    {
        Picture pic(40, 52);
        WithShadow(
            pic.cr(), 40, 52, [](cairo_t* cr) { BlueRibbon(cr, 19, 20, 38); }, 1.5, 2, 2, 0.4);
        pic.Emit(sink, "IMAGE_LS_TINYBLUERIBBON");
    }
}

// Help --------------------------------------------------------------------------------------

// An illustration is drawn 80 wide in the middle of its cell, which is as wide as the game modes'
// picture, so every page's pictures fill the same column.
constexpr int kIconW = 80, kIconH = 70, kIconCellW = 120;

// lit chooses the highlighted part: 0 the left button, 1 the right button, 2 the wheel; a negative
// value leaves the mouse plain. The body is 26 x 40 about (cx, cy).
void Mouse(cairo_t* cr, double cx, double cy, int lit) {
    RoundRectPath(cr, cx - 13, cy - 20, 26, 40, 12);
    FillStroke(cr, Hex(0xe8ecf4), Hex(0x2a3040), 1.5);
    if (lit >= 0) {
        cairo_save(cr);
        // The same outline again, now as a clip, so that the square highlight of a button takes on
        // the body's rounded corner.
        RoundRectPath(cr, cx - 13, cy - 20, 26, 40, 12);
        cairo_clip(cr);
        if (lit == 2) {
            RoundRectPath(cr, cx - 2.5, cy - 15, 5, 10, 2.5);
        } else {
            // Each button is half the body wide and 16 high, from the top edge down to cy - 4,
            // where the dividing line runs.
            cairo_rectangle(cr, lit == 0 ? cx - 13 : cx, cy - 20, 13, 16);
        }
        SetColor(cr, Palette::kPegOrange);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The dividing lines come after the highlight and outside its clip, so the colour can't cover
    // them.
    cairo_move_to(cr, cx, cy - 20);
    cairo_line_to(cr, cx, cy - 4);
    cairo_move_to(cr, cx - 13, cy - 4);
    cairo_line_to(cr, cx + 13, cy - 4);
    SetColor(cr, Hex(0x2a3040));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A key cap of 24 x 24 with a triangle on it; d mirrors the triangle for the left key.
void Key(cairo_t* cr, double cx, double cy, bool right) {
    GlossyRoundRect(cr, cx - 12, cy - 12, 24, 24, 5, Hex(0xd8dce4), 1.2);
    cairo_new_path(cr);
    const double d = right ? 1 : -1;
    cairo_move_to(cr, cx - d * 5, cy - 6);
    cairo_line_to(cr, cx + d * 6, cy);
    cairo_line_to(cr, cx - d * 5, cy + 6);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x2a3040));
    cairo_fill(cr);
}

// The text is centred on (cx, cy) in both directions, unlike the labels drawn with DrawText, which
// take the y of their line.
void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size = 13) {
    TextStyle ts;
    ts.size = size;
    ts.outline = 2;
    ts.gradient = true;
    ts.fill = Palette::kWhite;
    ts.fill2 = Palette::kGold;
    DrawTextCentred(cr, text, cx, cy, ts);
}

void Brick(cairo_t* cr, double cx, double cy, Rgb c) {
    cairo_save(cr);
    // Moving the origin to the centre first makes the brick turn about its own middle; -0.3
    // radians is some 17 degrees anticlockwise on screen. The restore keeps the turn from reaching
    // later drawing.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.3);
    GlossyRoundRect(cr, -14, -5, 28, 10, 5, c, 1);
    cairo_restore(cr);
}

// A trapezoid 44 wide at the top, 32 at the bottom and 20 high. (cx, cy) lies 8 below its rim,
// which is why callers place it lower than the middle of the icon.
void Bucket(cairo_t* cr, double cx, double cy) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 22, cy - 8);
    cairo_line_to(cr, cx + 22, cy - 8);
    cairo_line_to(cr, cx + 16, cy + 12);
    cairo_line_to(cr, cx - 16, cy + 12);
    cairo_close_path(cr);
    // The gradient runs sideways, so its y values don't matter. The light stop at 0.35 puts the
    // shine left of the middle.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 22, 0, cx + 22, 0);
    AddStop(p, 0, Palette::kBrassDark);
    AddStop(p, 0.35, Palette::kBrassLight);
    AddStop(p, 1, Palette::kBrassDark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this gives up
    // just the one made here.
    cairo_pattern_destroy(p);
}

// The illustration of row `row` of help page column `col`, over a sky already drawn.
void HelpIcon(cairo_t* cr, int col, int row) {
    // The middle of the 80 x 70 drawing area, (40, 35). The caller has already moved the origin to
    // that area's corner, so nothing here depends on the cell.
    const double cx = kIconW / 2.0, cy = kIconH / 2.0;
    // Four rows to a page, counted page by page: page 2, row 1 is 2 * 4 + 1 = 9, the rising
    // values. Seven pages give 0 to 27, so the default branch stands for 27, the last row of the
    // last page. A further page would need cases of its own.
    switch (col * 4 + row) {
        case 0:  // click to fire
            Mouse(cr, cx - 12, cy + 2, 0);
            GlossyBall(cr, cx + 22, cy - 10, 7, Palette::kSilver);
            break;
        case 1:  // right button speeds up time
            Mouse(cr, cx - 14, cy + 2, 1);
            Caption(cr, ">>", cx + 20, cy, 18);
            break;
        case 2:  // wheel adjusts
            Mouse(cr, cx, cy + 2, 2);
            break;
        case 3:  // arrow keys
            Key(cr, cx - 15, cy, false);
            Key(cr, cx + 15, cy, true);
            break;
        case 4:  // round and rectangular pegs
            GlossyBall(cr, cx - 16, cy, 10, Palette::kPegBlue);
            Brick(cr, cx + 14, cy, Palette::kPegBlue);
            break;
        case 5:  // orange pegs
            GlossyBall(cr, cx - 16, cy, 10, Palette::kPegOrange);
            Caption(cr, "x10", cx + 14, cy, 16);
            break;
        case 6:  // purple peg
            GlossyBall(cr, cx - 16, cy, 10, Palette::kPegPurple);
            Caption(cr, "x50", cx + 14, cy, 16);
            break;
        case 7:  // green peg
            GlossyBall(cr, cx - 10, cy + 4, 10, Palette::kPegGreen);
            Sparkle(cr, cx + 12, cy - 12, 18, Palette::kWhite);
            Sparkle(cr, cx + 22, cy + 6, 10, Hex(0xb0ffb0));
            break;
        case 8:  // subtotal
            for (int i = 0; i < 3; ++i) GlossyBall(cr, 14 + i * 14, cy + 10, 6, Palette::kPegBlue);
            Caption(cr, "+", 58, cy + 10, 16);
            Caption(cr, "1,230", cx, cy - 14, 13);
            break;
        case 9:  // values rise
            // The bars are 7, 14, 21, 28 and 35 high. Taking the height off cy + 20 keeps all
            // their feet on one line.
            for (int i = 0; i < 5; ++i) {
                RoundRectPath(cr, 12 + i * 12, cy + 20 - (i + 1) * 7, 9, (i + 1) * 7, 2);
                SetColor(cr, Palette::kPegOrange);
                cairo_fill(cr);
            }
            break;
        case 10:  // style points
            StarPath(cr, cx, cy, 22, 10, 5);
            FillStroke(cr, Palette::kGold, Palette::kBrassDark, 1.5);
            break;
        case 11:  // bonus holes
            // Five holes of 13 at steps of 15, from x 4 to 77. The third, gold one lies under the
            // ball in the middle.
            for (int i = 0; i < 5; ++i) {
                RoundRectPath(cr, 4 + i * 15, cy, 13, 18, 3);
                SetColor(cr, i == 2 ? Palette::kGold : Hex(0x3a5a8a));
                cairo_fill(cr);
            }
            GlossyBall(cr, cx, cy - 14, 7, Palette::kSilver);
            break;
        case 12:  // bucket
            Bucket(cr, cx, cy + 14);
            GlossyBall(cr, cx, cy - 12, 7, Palette::kSilver);
            break;
        case 13:  // score thresholds
            Caption(cr, "25K", cx, cy - 12, 14);
            Caption(cr, "75K  125K", cx, cy + 10, 11);
            break;
        case 14:  // lucky miss
            GlossyBall(cr, cx - 12, cy + 6, 8, Palette::kSilver);
            Caption(cr, "?", cx + 16, cy - 2, 26);
            break;
        case 15:  // duel freeball: hit a peg
            GlossyBall(cr, cx - 12, cy + 6, 9, Palette::kPegBlue);
            GlossyBall(cr, cx + 8, cy - 10, 7, Palette::kSilver);
            Bucket(cr, cx + 14, cy + 18);
            break;
        case 16:  // two players take turns
            GlossyBall(cr, cx - 16, cy, 11, Palette::kPegOrange);
            GlossyBall(cr, cx + 16, cy, 11, Palette::kPegBlue);
            // Drawn after the two balls, since the letters reach over the gap between them.
            Caption(cr, "VS", cx, cy, 12);
            break;
        case 17:  // hit an orange peg
            GlossyBall(cr, cx - 8, cy, 11, Palette::kPegOrange);
            Caption(cr, "!", cx + 18, cy, 24);
            break;
        case 18:  // freeball needs a hit
            GlossyBall(cr, cx - 14, cy - 6, 8, Palette::kPegBlue);
            Bucket(cr, cx + 8, cy + 14);
            break;
        case 19:  // the end of a duel
            // The y given is that of the foot: 61, so a cup 50 high reaches up to 11 and fits the
            // 70 of the cell.
            TrophyCup(cr, cx, cy + 26, 50, 0);
            break;
        case 20:  // instant replay
            // From 135 to 432 degrees, a sweep of 297 that leaves a gap at the bottom. The arrow
            // head that follows is filled in the same white. An arc joins itself to a current
            // point if there is one, so the path must be empty here.
            cairo_arc(cr, cx, cy, 18, kPi * 0.75, kPi * 2.4);
            SetColor(cr, Palette::kWhite);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 4, cy - 9);
            cairo_line_to(cr, cx + 9, cy);
            cairo_line_to(cr, cx - 4, cy + 9);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 21:  // advanced replay with the right button
            Mouse(cr, cx - 12, cy + 2, 1);
            Caption(cr, "R", cx + 18, cy, 18);
            break;
        case 22:  // slow motion
            cairo_arc(cr, cx, cy, 20, 0, 2 * kPi);
            FillStroke(cr, Palette::kWhite, Hex(0x2a3040), 2);
            // The two hands set neither colour nor width: they are stroked with what FillStroke
            // leaves in the context.
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy - 14);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 10, cy + 4);
            cairo_stroke(cr);
            break;
        case 23:  // save replays
            // A diskette: the body, the shutter at its top edge and the label below, each filled
            // before the next is laid over it.
            RoundRectPath(cr, cx - 18, cy - 18, 36, 36, 4);
            SetColor(cr, Hex(0x3a5ab0));
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 10, cy - 18, 20, 12);
            SetColor(cr, Hex(0xd8dce4));
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 12, cy + 2, 24, 14);
            SetColor(cr, Palette::kWhite);
            cairo_fill(cr);
            break;
        case 24:  // replay with any master
            Mascot(cr, cx, cy + 4, 18);
            break;
        case 25:  // blue ribbon
            BlueRibbon(cr, cx, cy - 6, 50);
            break;
        case 26:  // beyond grand master
            StarPath(cr, cx, cy, 24, 11, 5);
            SetColor(cr, Hex(0xd8e4f0));
            cairo_fill(cr);
            Sparkle(cr, cx + 18, cy - 16, 14, Palette::kWhite);
            break;
        default:  // double-click a replay file
            RoundRectPath(cr, cx - 16, cy - 20, 28, 36, 3);
            SetColor(cr, Palette::kWhite);
            cairo_fill(cr);
            GlossyBall(cr, cx - 2, cy - 2, 7, Palette::kPegOrange);
            Caption(cr, "x2", cx + 20, cy + 14, 12);
            break;
    }
}

void PaintHelp(ImageSink& sink) {
    {
        Picture pic(800, 600);
        cairo_t* cr = pic.cr();
        Sky(cr, 0, 0, 800, 600);
        Stars(cr, 0, 0, 800, 200, 80, 81);
        WoodPanel(cr, 60, 14, 680, 50, 82, 18);
        BrassFrame(cr, 60, 14, 680, 50, 4, 18);
        // The four row panels right of the pictures' column (the pictures' frames end at x 158),
        // each as tall as a row's framed picture, wide enough for the longest line of text.
        for (int r = 0; r < 4; ++r) {
            // The panels start at y 162, 252, 342 and 432. At 84 high they leave gaps of 6, and
            // the last ends at 516, above the OK button.
            RoundRectPath(cr, 162, 162 + r * 90, 614, 84, 12);
            SetColor(cr, Hex(0x061830), 0.55);
            // Keeps the path, so the same outline can be stroked in brass.
            cairo_fill_preserve(cr);
            SetColor(cr, Palette::kBrass, 0.7);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        // The OK button's idle look (its hover look is drawn over it).
        Game::GreenOkButton(cr, 741, 541, ButtonState::Idle);
        pic.Emit(sink, "IMAGE_HELP_SCREEN");
    }
    {
        Picture pic(kIconCellW, 340);
        cairo_t* cr = pic.cr();
        const char* names[4] = {"Adventure", "Quick Play", "Duel", "Challenge"};
        for (int i = 0; i < 4; ++i) {
            // The steps of 90 are those of the page's row panels, so each emblem stays level with
            // its row. The emblems' centres are at y 28, 118, 208 and 298, and the last name is
            // written at 334 in a picture 340 high.
            ModeEmblem(cr, i, kIconCellW / 2, 28 + i * 90, 24);
            TextStyle ts;
            ts.size = 12;
            ts.outline = 1.5;
            ts.align = Align::Center;
            // Above the picture's bottom edge, descenders and all.
            DrawText(cr, names[i], kIconCellW / 2, 64 + i * 90, ts);
        }
        pic.Emit(sink, "IMAGE_HELP_MODES");
    }
    {
        Picture pic(352, 56);
        cairo_t* cr = pic.cr();
        WoodPanel(cr, 2, 4, 348, 50, 83, 20, Palette::kWoodDark);
        BrassFrame(cr, 2, 4, 348, 50, 3, 20);
        // The rivets mirror each other about the panel's middle at x 176, 160 to either side.
        Rivet(cr, 16, 29, 3);
        Rivet(cr, 336, 29, 3);
        pic.Emit(sink, "IMAGE_HELP_BUTTONOVERLAY");
    }
    {
        Picture pic(kIconCellW * 7, kIconH * 4);
        // The grid is column-per-page, row-per-row: cell (c, r) lies at column c, row r.
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 4; ++r) {
                // Saved for each cell: the clip and the translation would otherwise add up from
                // one cell to the next.
                cairo_save(pic.cr());
                cairo_rectangle(pic.cr(), c * kIconCellW, r * kIconH, kIconCellW, kIconH);
                cairo_clip(pic.cr());
                // The sky fills the full 120 of the cell in picture coordinates, so it has to come
                // before the translation, which is meant for the icon.
                Sky(pic.cr(), c * kIconCellW, r * kIconH, kIconCellW, kIconH);
                // Centres the 80 wide drawing area in the cell, 20 from its left edge. For column
                // 2, row 1 the cell starts at (240, 70) and the icon at (260, 70).
                cairo_translate(pic.cr(), c * kIconCellW + (kIconCellW - kIconW) / 2, r * kIconH);
                HelpIcon(pic.cr(), c, r);
                cairo_restore(pic.cr());
            }
        pic.Emit(sink, "IMAGE_HELP_ICONS", 7, 4);
    }
}

// Lucky spin --------------------------------------------------------------------------------

constexpr int kSpinW = 348, kSpinH = 350;
// The centre is half the picture's size. The wedges fill the ring between the hub's radius and the
// face's radius, 38 to 140.
constexpr double kSpinCX = 174, kSpinCY = 175, kFaceR = 140, kHubR = 38;
// Corners of the 24 x 26 rim light picture, not centres: its bulb sits at (12, 13), which is what
// the wheel adds when it paints the unlit ones. The first, (162, 4), gives a bulb at (174, 17),
// 158 above the wheel's centre. The order runs anticlockwise on screen from the top.
constexpr int kLights[40][2] = {
    {162, 4},   {138, 6},   {114, 12},  {91, 21},   {70, 34},   {48, 48},   {35, 69},   {22, 90},
    {12, 113},  {7, 137},   {4, 162},   {7, 186},   {12, 211},  {22, 234},  {35, 255},  {48, 273},
    {70, 290},  {91, 303},  {114, 312}, {137, 318}, {162, 320}, {187, 318}, {211, 312}, {234, 302},
    {255, 290}, {273, 272}, {290, 255}, {303, 234}, {312, 211}, {318, 187}, {320, 162}, {318, 137},
    {312, 113}, {303, 90},  {290, 69},  {274, 47},  {255, 34},  {234, 22},  {211, 12},  {187, 6}};
// Sectors, clockwise on screen from the top: 0 top (tripler), 3 right (extra ball), 2 bottom
// (random power), 1 left (magic hat).
const Rgb kSectorColors[4] = {Hex(0xf08a1c), Hex(0x3cb850), Hex(0x9a50e0), Hex(0x2f7fe0)};
// Screen angle (cairo, 0 = right, clockwise) of each sector's middle.
const double kSectorAngle[4] = {-kPi / 2, kPi, kPi / 2, 0};

// A quarter of the face without the hub: 45 degrees to each side of the sector's middle.
void WedgePath(cairo_t* cr, int sector) {
    const double a = kSectorAngle[sector];
    cairo_new_path(cr);
    cairo_arc(cr, kSpinCX, kSpinCY, kFaceR, a - kPi / 4, a + kPi / 4);
    // The inner arc has to run backwards. Given the same angles, cairo_arc would add a full turn
    // to the end and sweep the other 270 degrees.
    cairo_arc_negative(cr, kSpinCX, kSpinCY, kHubR, a + kPi / 4, a - kPi / 4);
    cairo_close_path(cr);
}

// Positions are those of the whole wheel and the words stand upright, so the same label lands in
// place on the wheel and, once the context is shifted, in a lit picture.
void SectorLabel(cairo_t* cr, int sector, bool lit) {
    TextStyle ts;
    ts.size = 16;
    ts.outline = 2;
    ts.outlineColor = Darker(kSectorColors[sector], 0.7);
    ts.gradient = true;
    ts.fill = Palette::kWhite;
    ts.fill2 = lit ? Hex(0xffff90) : Hex(0xffe0a0);
    switch (sector) {
        case 0:
            DrawTextCentred(cr, "Score", kSpinCX, 58, ts);
            // The same style goes on being used with another size; colours and outline stay.
            ts.size = 30;
            DrawTextCentred(cr, "x3", kSpinCX, 92, ts);
            break;
        case 1: {
            // A magician's hat.
            const double cx = 84, cy = 150;
            RoundRectPath(cr, cx - 22, cy + 10, 44, 7, 3);
            SetColor(cr, Hex(0x1a1a2a));
            cairo_fill(cr);
            // The crown overlaps the brim by two pixels and takes the same dark colour, so the two
            // join without a seam.
            RoundRectPath(cr, cx - 14, cy - 20, 28, 32, 3);
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 14, cy + 2, 28, 6);
            SetColor(cr, Hex(0xd03030));
            cairo_fill(cr);
            Sparkle(cr, cx + 16, cy - 20, 14, Palette::kWhite);
            ts.size = 13;
            DrawTextCentred(cr, "Magic", cx, cy + 34, ts);
            DrawTextCentred(cr, "Hat", cx, cy + 50, ts);
            break;
        }
        case 2:
            // Under the power the dialog names, clear of the rim.
            ts.size = 11;
            DrawTextCentred(cr, "Random Power", kSpinCX, 296, ts);
            break;
        default: {
            const double cx = 264, cy = 150;
            GlossyBall(cr, cx, cy - 2, 15, Palette::kSilver, 1);
            ts.size = 13;
            DrawTextCentred(cr, "Extra", cx, cy + 32, ts);
            DrawTextCentred(cr, "Ball", cx, cy + 48, ts);
            break;
        }
    }
}

// Paints one sector of the wheel. Because both looks use the same outline and label positions, the
// lit picture lies exactly over the plain one.
void Wedge(cairo_t* cr, int sector, bool lit) {
    const Rgb c = lit ? Lighter(kSectorColors[sector], 0.3) : kSectorColors[sector];
    WedgePath(cr, sector);
    // Both circles share the wheel's centre, so stop 0 falls on the hub's edge and stop 1 on the
    // rim. The stop at 0.6 is at radius 38 + 0.6 * 102 = 99.2.
    cairo_pattern_t* p = cairo_pattern_create_radial(kSpinCX, kSpinCY, kHubR, kSpinCX, kSpinCY, kFaceR);
    AddStop(p, 0, Darker(c, 0.3));
    AddStop(p, 0.6, c);
    AddStop(p, 1, lit ? Lighter(c, 0.4) : Lighter(c, 0.15));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Palette::kBrassDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (lit) {
        cairo_save(cr);
        // The stroke used up the outline, so it is built again as a clip. The glow, 95 from the
        // centre with a radius of 80, would reach 175 and spill past the rim at 140 without it.
        WedgePath(cr, sector);
        cairo_clip(cr);
        const double a = kSectorAngle[sector];
        AlphaGlow(cr, kSpinCX + 95 * std::cos(a), kSpinCY + 95 * std::sin(a), 80, Palette::kWhite, 0.5);
        cairo_restore(cr);
    }
    // Last and outside the clip, so the glow doesn't wash over the words.
    SectorLabel(cr, sector, lit);
}

void Bulb(cairo_t* cr, double cx, double cy, double r, bool lit) {
    if (lit) {
        // The glow comes first, under the ball, and is 2.2 times as wide: for the rim light's 5.5
        // that is 12.1, which fills its 24 wide picture.
        AlphaGlow(cr, cx, cy, r * 2.2, Hex(0xfff0a0), 0.9);
        GlossyBall(cr, cx, cy, r, Hex(0xfff8d0), 0.8, true);
    } else {
        GlossyBall(cr, cx, cy, r, Hex(0x8a6a30), 0.8);
    }
}

void PaintLuckySpin(ImageSink& sink) {
    {
        // Built from the back to the front: disc, rim, bulbs, sectors, the thin ring along the
        // sectors' outer edge, and the hub in the hole they leave.
        Picture pic(kSpinW, kSpinH);
        cairo_t* cr = pic.cr();
        WithShadow(cr, kSpinW, kSpinH, [](cairo_t* c) {
            cairo_arc(c, kSpinCX, kSpinCY, 172, 0, 2 * kPi);
            SetColor(c, Palette::kWoodDark);
            cairo_fill(c);
        });
        BrassRing(cr, kSpinCX, kSpinCY, 172, 26);
        // The unlit bulbs belong to the wheel. Lit ones are a picture of their own with a slightly
        // larger radius, 5.5 against 5, so a lit bulb covers the one beneath.
        for (const auto& l : kLights) Bulb(cr, l[0] + 12, l[1] + 13, 5, false);
        for (int s = 0; s < 4; ++s) Wedge(cr, s, false);
        BrassRing(cr, kSpinCX, kSpinCY, kFaceR + 3, 5);
        GlossyBall(cr, kSpinCX, kSpinCY, kHubR, Palette::kBrass, 2);
        pic.Emit(sink, "IMAGE_SPIN_SPINNER");
    }
    // A lit sector with the rectangle of the wheel picture it stands for: x and y give the place
    // on the wheel, w and h the size of its own picture.
    struct On {
        const char* id;
        int sector, x, y, w, h;
    };
    // The 198 is the width of a quarter of the face at the rim: 2 * 140 * sin(45 degrees). The
    // rows are in sector order, as the indices show.
    const On ons[4] = {{"IMAGE_SPIN_TRIPLEON", 0, 75, 19, 198, 124},
                       {"IMAGE_SPIN_HATON", 1, 19, 76, 124, 198},
                       {"IMAGE_SPIN_RANDOMON", 2, 72, 212, 204, 118},
                       {"IMAGE_SPIN_EXTRAON", 3, 206, 76, 124, 198}};
    for (const On& o : ons) {
        Picture pic(o.w, o.h);
        // Moves the wheel's origin so that the rectangle's corner falls on the picture's corner;
        // Wedge can then draw in wheel coordinates, and what lies outside is cut off.
        cairo_translate(pic.cr(), -o.x, -o.y);
        Wedge(pic.cr(), o.sector, true);
        pic.Emit(sink, o.id);
    }
    {
        // The pointer: an arrow pointing up from its pivot at (44, 84).
        Picture pic(88, 110);
        WithShadow(pic.cr(), 88, 110, [](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, 44, 2);
            cairo_line_to(cr, 60, 40);
            cairo_line_to(cr, 51, 40);
            cairo_line_to(cr, 53, 80);
            cairo_line_to(cr, 35, 80);
            cairo_line_to(cr, 37, 40);
            cairo_line_to(cr, 28, 40);
            cairo_close_path(cr);
            // The gradient spans the arrow head's width, x 28 to 60, with its light stop at about
            // x 41, just left of the middle.
            cairo_pattern_t* p = cairo_pattern_create_linear(28, 0, 60, 0);
            AddStop(p, 0, Hex(0xa01810));
            AddStop(p, 0.4, Hex(0xff5a40));
            AddStop(p, 1, Hex(0x801008));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColor(cr, Hex(0x3a0804));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // The ball covers the foot of the shaft and is centred on the pivot, so it looks the
            // same at every angle the pointer is turned to.
            GlossyBall(cr, 44, 84, 20, Palette::kGold, 2);
            Rivet(cr, 44, 84, 6);
        });
        pic.Emit(sink, "IMAGE_SPIN_ARROW");
    }
    // The power pictures shown in the bottom field, one per row.
    for (int lit = 0; lit < 2; ++lit) {
        Picture pic(160, 56 * 9);
        // Row order: Guide, Multiball, Pyramid, Space Blast, Flippers, Spooky Ball, Flower Power,
        // Fireball, Zen Shot.
        const int powers[9] = {0, 1, 2, 3, 4, 5, 6, 8, 9};
        ForCells(pic.cr(), 1, 9, 160, 56, [&](cairo_t* cr, int i) {
            const int power = powers[i];
            if (lit) AlphaGlow(cr, 80, 28, 70, Palette::kWhite, 0.35);
            PowerIcon(cr, power, 22, 28, 16);
            TextStyle ts;
            ts.size = 14;
            ts.outline = 2;
            ts.outlineColor = Hex(0x2a0a4a);
            ts.gradient = true;
            ts.fill = lit ? Palette::kWhite : Hex(0xe8d8ff);
            ts.fill2 = lit ? Hex(0xffff80) : Hex(0xc0a0f0);
            // Centred at 96 rather than the cell's 80, to make room for the icon, which takes up x
            // 6 to 38.
            DrawTextCentred(cr, kPowerNames[power], 96, 28, ts);
        });
        pic.Emit(sink, lit ? "IMAGE_SPIN_RANDOMTEXTON" : "IMAGE_SPIN_RANDOMTEXT", 1, 9);
    }
    {
        Picture pic(24, 26);
        Bulb(pic.cr(), 12, 13, 5.5, true);
        pic.Emit(sink, "IMAGE_SPIN_RIMLIGHT");
    }
    {
        // The four border lights: star bulbs; cell 0 for the upper left, cell 1 the lower left.
        Picture pic(26 * 2, 29);
        // Both cells get the same drawing, so the index is ignored.
        ForCells(pic.cr(), 2, 1, 26, 29, [](cairo_t* cr, int) {
            AlphaGlow(cr, 13, 14.5, 13, Hex(0xffe060), 0.9);
            StarPath(cr, 13, 14.5, 11, 5, 4, kPi / 4);
            SetColor(cr, Hex(0xfff8d0));
            cairo_fill(cr);
            GlossyBall(cr, 13, 14.5, 4, Palette::kWhite, 0.5, true);
        });
        pic.Emit(sink, "IMAGE_SPIN_RIMLIGHT2", 2, 1);
    }
}

// Story -------------------------------------------------------------------------------------

void Firework(cairo_t* cr, double cx, double cy, double r, Rgb c, uint32_t seed) {
    // The fixed seed gives the same burst on every run. Each ray takes two numbers, first angle
    // and then length, so another order of calls would change the picture.
    Rng rng(seed);
    AlphaGlow(cr, cx, cy, r * 0.6, c, 0.5);
    for (int i = 0; i < 24; ++i) {
        // Rays stand 15 degrees apart and stray by less than 3 to either side, so neighbours never
        // swap places.
        const double a = i * 2 * kPi / 24 + rng.Range(-0.05, 0.05);
        // Each ray starts at a fifth of the radius and ends between 0.7 and 1.0 of it: for a
        // radius of 80, from 16 out to somewhere between 56 and 80.
        const double len = r * rng.Range(0.7, 1.0);
        cairo_move_to(cr, cx + std::cos(a) * r * 0.2, cy + std::sin(a) * r * 0.2);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        SetColor(cr, Lighter(c, 0.3), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_arc(cr, cx + std::cos(a) * len, cy + std::sin(a) * len, 2.5, 0, 2 * kPi);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
    }
}

void PaintStory(ImageSink& sink) {
    Picture pic(800, 600);
    cairo_t* cr = pic.cr();
    Sky(cr, 0, 0, 800, 600);
    Stars(cr, 0, 0, 800, 400, 160, 91);
    // The sky's top band holds the words and the bottom band the screen's Continue button, so the
    // bursts keep to the middle.
    Firework(cr, 135, 165, 80, Palette::kPegOrange, 1);
    Firework(cr, 660, 160, 85, Palette::kPegGreen, 2);
    Firework(cr, 400, 205, 50, Palette::kPegPurple, 3);
    Firework(cr, 250, 275, 40, Palette::kPegBlue, 4);
    Firework(cr, 560, 265, 45, Palette::kGold, 5);
    // The nearer, darker hills are painted second and begin lower, so the lighter ones show above
    // them. Both come after the bursts and hide what would reach behind the hills.
    Hills(cr, 0, 800, 420, 600, Hex(0x2a7a3a), 92, 4);
    Hills(cr, 0, 800, 480, 600, Hex(0x1e5a2a), 93, 5);
    // The mascot and the grand trophy on a hilltop.
    WithShadow(cr, 800, 600, [](cairo_t* c) {
        // The cup stands at y 500 and is 170 high, so it reaches up to 330, beside the mascot,
        // whose body spans y 350 to 490.
        TrophyCup(c, 470, 500, 170, 2);
        Mascot(c, 300, 420, 70);
    });
    TextStyle ts;
    ts.size = 48;
    ts.gradient = true;
    ts.fill = Hex(0xfff6a0);
    ts.fill2 = Palette::kPegOrange;
    ts.outline = 4;
    ts.outlineColor = Hex(0x3a1a08);
    ts.shadow = true;
    ts.align = Align::Center;
    DrawText(cr, "You did it!", 400, 95, ts);
    pic.Emit(sink, "IMAGE_STORY_WIN");
}

}  // namespace

// The header's entry points. The painting itself stays in the unnamed namespace, so short names
// such as Key, Brick or Wedge can't clash with those of other sources.
void PaintLevelSelectImages(ImageSink& sink) {
    PaintLevelSelect(sink);
}
void PaintHelpImages(ImageSink& sink) {
    PaintHelp(sink);
}
void PaintLuckySpinImages(ImageSink& sink) {
    PaintLuckySpin(sink);
}
void PaintStoryImages(ImageSink& sink) {
    PaintStory(sink);
}

}  // namespace Content::Screen
