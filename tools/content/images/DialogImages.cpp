// The images of the game's dialogs: the box, frames, buttons, check boxes, slider, the hanging
// chain, the replay panel, stage bars and the play-button plates. Nine-part pictures are drawn
// so that their middle thirds repeat without seams: every band runs parallel to its edge.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/ImageSink.h"
#include "tools/content/images/GamePaint.h"
#include "tools/content/images/Style.h"

namespace Content::Game {
namespace {

using namespace Style;

const char* const kFolder = "dialog";
// The duel's Play button: its plate, 32 pixels wider on each side, must end before the second
// player's Random button, 188 pixels right of where the dialog puts the plate.
constexpr int kDuelPlayWidth = 116;

// Concentric rounded bands from the outside in: {width, colour, alpha}.
struct Band {
    double width;
    Rgb color;
    double alpha;
};

// Strokes the bands inside (x, y, w, h) starting at the outer edge; returns the inner inset.
double Bands(cairo_t* cr, double x, double y, double w, double h, double radius,
             std::initializer_list<Band> bands) {
    double inset = 0;
    for (const Band& b : bands) {
        const double mid = inset + b.width / 2;
        RoundRectPath(cr, x + mid, y + mid, w - 2 * mid, h - 2 * mid, std::max(0.0, radius - mid));
        SetColor(cr, b.color, b.alpha);
        cairo_set_line_width(cr, b.width);
        cairo_stroke(cr);
        inset += b.width;
    }
    return inset;
}

void AddFrames(ImageSink& sink) {
    {
        // Blue metal frame around pictures; the centre stays clear.
        Canvas c(30, 30);
        Bands(c.cr(), 0, 0, 30, 30, 9,
              {{1.2, Hex(0x081838), 0.9},
               {1.6, Hex(0x9ad0ff), 1},
               {2.6, Hex(0x2e7cd8), 1},
               {1.4, Hex(0x184890), 1},
               {1.2, Hex(0x081838), 0.8}});
        Emit(sink, "IMAGE_DLG_BLUEFRAME", kFolder, c);
    }
    {
        // The selected picture's frame: gold with a warm glow inside and out.
        Canvas c(30, 30);
        cairo_t* cr = c.cr();
        Bands(cr, 0, 0, 30, 30, 9,
              {{1.2, Hex(0x402000), 0.9},
               {1.6, Hex(0xfff4b0), 1},
               {2.6, Palette::kGold, 1},
               {1.4, Hex(0xc07810), 1},
               {1.2, Hex(0x402000), 0.8},
               {2.0, Palette::kGold, 0.35}});
        Emit(sink, "IMAGE_DLG_SELECTORFRAME", kFolder, c);
    }
    // Three animated frames for a chosen character: the same gold frame with sparkles turning.
    for (int f = 0; f < 3; ++f) {
        const int w = 82, h = 80;
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        Bands(cr, 2, 2, w - 4, h - 4, 12,
              {{1.5, Hex(0x402000), 0.9},
               {2, Hex(0xfff4b0), 1},
               {3, Palette::kGold, 1},
               {1.5, Hex(0xc07810), 1}});
        for (int k = 0; k < 4; ++k) {
            const double t = (k + f / 3.0) / 4.0;
            // Walk the frame's perimeter.
            const double per = 2 * (w + h - 8);
            double d = t * per, x, y;
            if (d < w - 4) {
                x = 2 + d, y = 4;
            } else if ((d -= w - 4) < h - 4) {
                x = w - 4, y = 2 + d;
            } else if ((d -= h - 4) < w - 4) {
                x = w - 2 - d, y = h - 4;
            } else {
                d -= w - 4;
                x = 4, y = h - 2 - d;
            }
            Sparkle(cr, x, y, 12, Palette::kWhite);
        }
        Emit(sink, "IMAGE_DLG_FRAME" + std::to_string(f + 1), kFolder, c);
    }
}

// The dialog box: a brass-rimmed, wood-edged panel over deep blue. Its face is opaque: nothing
// behind it (the mascot's words, another dialog's) shows through the dialog's own.
void PaintBox(cairo_t* cr, double w, double h, double radius, bool rivets) {
    RoundRectPath(cr, 2, 2, w - 4, h - 4, radius);
    SetColor(cr, Hex(0x0c1838));
    cairo_fill(cr);
    const double inset = Bands(cr, 0, 0, w, h, radius + 2,
                               {{1.5, Hex(0x1a0c04), 0.9},
                                {1.5, Palette::kBrassLight, 1},
                                {3, Palette::kBrass, 1},
                                {1.5, Palette::kBrassDark, 1},
                                {4, Palette::kWood, 1},
                                {1, Palette::kWoodDark, 1},
                                {1.5, Hex(0x000000), 0.35}});
    // A soft inner shadow along the rim (bands parallel to the edges, so the box still tiles).
    for (int k = 0; k < (w >= 96 ? 5 : 0); ++k) {
        const double d = inset + k * 1.5 + 0.75;
        RoundRectPath(cr, d, d, w - 2 * d, h - 2 * d, std::max(0.0, radius - d + 2));
        SetColor(cr, Palette::kBlack, 0.22 - k * 0.04);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // A faint light line inside the rim.
    RoundRectPath(cr, inset + 0.5, inset + 0.5, w - 2 * inset - 1, h - 2 * inset - 1,
                  std::max(0.0, radius - inset));
    SetColor(cr, Hex(0x4a78c0), 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (rivets) {
        const double o = 7.5;
        for (double x : {o, w - o})
            for (double y : {o, h - o}) Rivet(cr, x, y, 3);
    }
}

void AddBoxes(ImageSink& sink) {
    {
        Canvas c(96, 96);
        PaintBox(c.cr(), 96, 96, 16, true);
        Emit(sink, "IMAGE_DLG_DIALOGBOX", kFolder, c);
    }
    {
        Canvas c(48, 48);
        PaintBox(c.cr(), 48, 48, 10, false);
        Emit(sink, "IMAGE_DLG_POPUP", kFolder, c);
    }
    {
        // Around edit fields: a brass rim over a cream writing surface (the text is dark).
        Canvas c(30, 30);
        cairo_t* cr = c.cr();
        RoundRectPath(cr, 1, 1, 28, 28, 8);
        SetColor(cr, Hex(0xfff8e4));
        cairo_fill(cr);
        Bands(cr, 0, 0, 30, 30, 9,
              {{1.2, Hex(0x1a0c04), 0.9},
               {1.4, Palette::kBrassLight, 1},
               {2.4, Palette::kBrass, 1},
               {1.2, Palette::kBrassDark, 1},
               {1.5, Hex(0x806040), 0.35}});
        Emit(sink, "IMAGE_DLG_TEXTBOX", kFolder, c);
    }
    {
        // The backing of floating texts, tinted by the game.
        Canvas c(30, 30);
        RoundRectPath(c.cr(), 0.5, 0.5, 29, 29, 9);
        SetColor(c.cr(), Palette::kWhite);
        cairo_fill(c.cr());
        Emit(sink, "IMAGE_DLG_TEXTRECT", kFolder, c);
    }
    {
        // A horizontal rule with 3-pixel caps.
        Canvas c(40, 6);
        cairo_t* cr = c.cr();
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 6);
        AddStop(p, 0, Palette::kBrassLight);
        AddStop(p, 0.5, Palette::kBrass);
        AddStop(p, 1, Palette::kBrassDark);
        RoundRectPath(cr, 0.5, 0.5, 39, 5, 2.5);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Emit(sink, "IMAGE_DLG_HORZBAR", kFolder, c);
    }
    for (const char* id : {"IMAGE_DLG_TOPBAR", "IMAGE_DLG_BOTTOMBAR"}) {
        Canvas c(400, 28);
        cairo_t* cr = c.cr();
        WoodPanel(cr, 0, 4, 400, 20, id[10] == 'T' ? 11 : 12, 6);
        BrassBar(cr, 0, id[10] == 'T' ? 22 : 0, 400, 6, 2);
        for (double x = 12; x < 400; x += 94) Rivet(cr, x, 14, 3);
        Emit(sink, id, kFolder, c);
    }
}

enum class Skin { Green, Wood, Purple, Blue, Orange };

Rgb SkinColor(Skin s) {
    switch (s) {
        case Skin::Green:
            return Palette::kButtonGreen;
        case Skin::Wood:
            return Hex(0x9a5a2a);
        case Skin::Purple:
            return Palette::kButtonPurple;
        case Skin::Blue:
            return Palette::kButtonBlue;
        default:
            return Palette::kButtonOrange;
    }
}

// A strip of button states one above the other (idle, hover, pressed), label left to the game.
void AddTextButton(ImageSink& sink, const char* id, int w, int h, Skin skin) {
    Canvas c(w, h * 3);
    const ButtonState states[] = {ButtonState::Idle, ButtonState::Hover, ButtonState::Pressed};
    ForCells(c, 1, 3, [&](cairo_t* cr, int i) { ButtonBody(cr, 0, 0, w, h, SkinColor(skin), states[i]); });
    Emit(sink, id, kFolder, c, 1, 3);
}

void Label(cairo_t* cr, const std::string& text, double x, double y, double w, double h, bool pressed) {
    FancyText(cr, text, x, y, w, h, Palette::kWhite, pressed ? Hex(0xffe890) : Hex(0xfff4c0), Palette::kGold,
              Hex(0x201008), 1.5);
}

void AddButtons(ImageSink& sink) {
    AddTextButton(sink, "IMAGE_DLG_BUTTON3", 160, 40, Skin::Green);
    AddTextButton(sink, "IMAGE_DLG_BROWNBUTTON1", 130, 36, Skin::Wood);
    AddTextButton(sink, "IMAGE_DLG_BROWNBUTTON2", 120, 34, Skin::Wood);
    AddTextButton(sink, "IMAGE_DLG_PURPLEBUTTON", 80, 32, Skin::Purple);

    {
        Canvas c(52, 52 * 2);
        ForCells(c, 1, 2, [](cairo_t* cr, int i) {
            GreenOkButton(cr, 0, 0, i == 0 ? ButtonState::Hover : ButtonState::Pressed);
        });
        Emit(sink, "IMAGE_DLG_GREENOK", kFolder, c, 1, 2);
    }
    for (const bool replay : {false, true}) {
        const int w = replay ? 52 : 64, h = replay ? 56 : 48;
        Canvas c(w, h * 2);
        ForCells(c, 1, 2, [&](cairo_t* cr, int i) {
            const ButtonState state = i == 0 ? ButtonState::Hover : ButtonState::Pressed;
            if (replay)
                BoardReplayButton(cr, 0, 0, state);
            else
                BoardMenuButton(cr, 0, 0, state);
        });
        Emit(sink, replay ? "IMAGE_DLG_INSTANTREPLAY" : "IMAGE_DLG_MENU", kFolder, c, 1, 2);
    }
    {
        // Play-button looks: hover over pressed; the plate below shows the idle look. The duel's
        // button and plate are narrower: they sit between the two players' Random buttons.
        for (int k = 0; k < 2; ++k) {
            const int w = k == 0 ? 150 : kDuelPlayWidth, h = 36;
            Canvas c(w, h * 2);
            ForCells(c, 1, 2, [&](cairo_t* cr, int i) {
                ButtonBody(cr, 0, 0, w, h, k == 0 ? Palette::kButtonGreen : Palette::kButtonOrange,
                           i == 0 ? ButtonState::Hover : ButtonState::Pressed);
                if (i == 0) SoftDisc(cr, w / 2.0, 6, 50, Palette::kWhite, 0.3);
            });
            Emit(sink, k == 0 ? "IMAGE_DLG_PLAYBUTTON1" : "IMAGE_DLG_PLAYBUTTON2", kFolder, c, 1, 2);
        }
        // The plates: brass-framed wood with the idle button set in at (32, 20) or (32, 10).
        for (int k = 0; k < 2; ++k) {
            const int w = k == 0 ? 214 : kDuelPlayWidth + 64, h = k == 0 ? 75 : 94, by = k == 0 ? 20 : 10;
            Canvas c(w, h);
            WithShadow(
                c.cr(), w, h,
                [&](cairo_t* cr) {
                    WoodPanel(cr, 4, 4, w - 10, h - 10, 31 + k, 16);
                    RoundRectPath(cr, 4, 4, w - 10, h - 10, 16);
                    SetColor(cr, Palette::kBrass);
                    cairo_set_line_width(cr, 3);
                    cairo_stroke(cr);
                    for (double x : {16.0, w - 22.0}) Rivet(cr, x, h / 2.0 - 3, 4);
                    ButtonBody(cr, 32, by, w - 64, 36,
                               k == 0 ? Palette::kButtonGreen : Palette::kButtonOrange, ButtonState::Idle);
                    if (k == 1) {
                        TextStyle ts;
                        ts.size = 16;
                        ts.outline = 2;
                        ts.align = Align::Center;
                        ts.gradient = true;
                        DrawText(cr, "Good luck!", w / 2.0 - 3, h - 20, ts);
                    }
                },
                2, 3, 3, 0.4);
            Emit(sink, k == 0 ? "IMAGE_DLG_PLAYWIDGET1" : "IMAGE_DLG_PLAYWIDGET2", kFolder, c);
        }
    }
    {
        // Check box (style 0): unticked, unticked under the mouse, ticked, ticked under the mouse.
        // The options stretch it in nine parts behind the whole label, so each cell is three
        // 40-pixel thirds: the left one holds the tick's socket (the label starts at 40), the
        // middle one is straight bands that repeat cleanly, the right one closes the frame. A
        // ticked box shows a tick in its socket as well as its lit green face.
        const int w = 120, h = 32;
        Canvas c(w, h * 4);
        ForCells(c, 1, 4, [&](cairo_t* cr, int i) {
            const bool ticked = i >= 2, hover = i % 2 == 1;
            RoundRectPath(cr, 4, 4, w - 8, h - 8, 6);
            const Rgb face =
                ticked ? (hover ? Hex(0x2a8a3a) : Hex(0x18602a)) : (hover ? Hex(0x3a74d0) : Hex(0x0c1838));
            SetColor(cr, face);
            cairo_fill(cr);
            const Rgb light = ticked ? Hex(0xb0ff90) : hover ? Hex(0xfff4b0) : Palette::kBrassLight;
            const Rgb band = ticked ? Hex(0x60d040) : hover ? Palette::kGold : Palette::kBrass;
            Bands(cr, 3, 3, w - 6, h - 6, 7, {{1.5, light, 1}, {2, band, 1}, {1, Palette::kBrassDark, 1}});
            if (hover) SoftDisc(cr, 19, 16, 14, ticked ? Hex(0xb0ff90) : Palette::kGold, 0.45);
            // The socket.
            RoundRectPath(cr, 11.5, 9.5, 15, 14, 3);
            SetColor(cr, Hex(0x050a18));
            cairo_fill_preserve(cr);
            SetColor(cr, hover ? Palette::kGold : Palette::kBrassLight);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            if (!ticked) return;
            // The tick, dark-edged, reaching the socket's upper right corner and no further right
            // (a label moved left stops at x 28).
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            for (int pass = 0; pass < 2; ++pass) {
                cairo_move_to(cr, 14, 15.5);
                cairo_line_to(cr, 18, 20);
                cairo_line_to(cr, 25, 7.5);
                SetColor(cr, pass == 0 ? Hex(0x0a2a10) : Hex(0xeaffd8));
                cairo_set_line_width(cr, pass == 0 ? 5 : 2.6);
                cairo_stroke(cr);
            }
        });
        Emit(sink, "IMAGE_DLG_BUTTON1", kFolder, c, 1, 4);
    }
    {
        // Toggle (style 1): off, off under the mouse, on (lit); the label is centred by the game.
        const int w = 130, h = 28;
        Canvas c(w, h * 3);
        ForCells(c, 1, 3, [&](cairo_t* cr, int i) {
            const Rgb base = i == 2 ? Palette::kButtonGreen : Hex(0x3a4a70);
            ButtonBody(cr, 0, 0, w, h, base, i == 1 ? ButtonState::Hover : ButtonState::Idle);
            if (i == 2) {
                cairo_arc(cr, 14, h / 2.0, 5, 0, 2 * kPi);
                SetColor(cr, Hex(0xd0ffb0));
                cairo_fill(cr);
                SoftDisc(cr, 14, h / 2.0, 10, Hex(0xd0ffb0), 0.6);
            } else {
                cairo_arc(cr, 14, h / 2.0, 4.5, 0, 2 * kPi);
                SetColor(cr, Hex(0x10182a));
                cairo_fill(cr);
            }
        });
        Emit(sink, "IMAGE_DLG_BUTTON2", kFolder, c, 1, 3);
    }
    {
        // The "Random" character button.
        const int w = 130, h = 25;
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        ButtonBody(cr, 0, 0, w, h, Palette::kButtonPurple, ButtonState::Idle);
        Label(cr, "? Random ?", 10, 3, w - 20, h - 6, false);
        Emit(sink, "IMAGE_DLG_RANDOM", kFolder, c);
    }
    {
        // The name edit button: a pencil, drawn light so that the game's tint colours it.
        Canvas c(24, 24);
        cairo_t* cr = c.cr();
        cairo_translate(cr, 12, 12);
        cairo_rotate(cr, -kPi / 4);
        RoundRectPath(cr, -4, -10, 8, 15, 1.5);
        SetColor(cr, Palette::kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x202020));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        cairo_move_to(cr, -4, 5);
        cairo_line_to(cr, 0, 11);
        cairo_line_to(cr, 4, 5);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xd8d8d8));
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x202020));
        cairo_stroke(cr);
        cairo_rectangle(cr, -4, -10, 8, 3);
        SetColor(cr, Hex(0x909090));
        cairo_fill(cr);
        Emit(sink, "IMAGE_DLG_EDITBUTTON", kFolder, c);
    }
}

void AddSlider(ImageSink& sink) {
    const int track = 200;
    {
        // The label plate (170 wide) and the groove the filled part runs in.
        Canvas c(170 + track + 14, 40);
        cairo_t* cr = c.cr();
        WoodPanel(cr, 2, 3, 160, 34, 41, 10);
        RoundRectPath(cr, 2, 3, 160, 34, 10);
        SetColor(cr, Palette::kBrass);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        RoundRectPath(cr, 168, 9, track + 4, 18, 9);
        SetColor(cr, Hex(0x060c1c));
        cairo_fill_preserve(cr);
        SetColor(cr, Palette::kBrass);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Emit(sink, "IMAGE_DLG_SLIDER", kFolder, c);
    }
    {
        Canvas c(track, 14);
        cairo_t* cr = c.cr();
        RoundRectPath(cr, 0, 0, track, 14, 7);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, track, 0);
        AddStop(p, 0, Hex(0x2060c0));
        AddStop(p, 1, Hex(0x60e0ff));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        RoundRectPath(cr, 3, 2, track - 6, 5, 2.5);
        SetColor(cr, Palette::kWhite, 0.45);
        cairo_fill(cr);
        Emit(sink, "IMAGE_DLG_SLIDERHILIGHT", kFolder, c);
    }
    {
        Canvas c(24, 32);
        GlossyRoundRect(c.cr(), 2, 1, 20, 30, 8, Palette::kBrass, 1.5);
        for (double y : {11.0, 16.0, 21.0}) {
            cairo_move_to(c.cr(), 8, y);
            cairo_line_to(c.cr(), 16, y);
        }
        SetColor(c.cr(), Palette::kBrassDark);
        cairo_set_line_width(c.cr(), 1.5);
        cairo_stroke(c.cr());
        Emit(sink, "IMAGE_DLG_SLIDERORB", kFolder, c);
    }
}

// Strokes the current path as a brass wire: a dark core line under a light one.
void BrassWire(cairo_t* cr, double width) {
    SetColor(cr, Palette::kBrassDark);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    SetColor(cr, Palette::kBrassLight);
    cairo_set_line_width(cr, width / 2.5);
    cairo_stroke(cr);
}

void AddChainAndPanels(ImageSink& sink) {
    {
        // One chain link (two half links), repeated up the screen every 35 pixels.
        Canvas c(16, 36);
        cairo_t* cr = c.cr();
        RoundRectPath(cr, 3, 1, 10, 22, 5);
        BrassWire(cr, 4);
        cairo_rectangle(cr, 6.5, 20, 3, 16);
        SetColor(cr, Palette::kBrass);
        cairo_fill(cr);
        Emit(sink, "IMAGE_DLG_SEGMENT", kFolder, c);
    }
    {
        // The bracket the dialog hangs from.
        Canvas c(110, 36);
        WithShadow(c.cr(), 110, 36, [](cairo_t* cr) {
            cairo_arc(cr, 53, 9, 7, 0, 2 * kPi);
            BrassWire(cr, 4);
            cairo_move_to(cr, 10, 32);
            cairo_curve_to(cr, 30, 16, 76, 16, 96, 32);
            cairo_line_to(cr, 80, 32);
            cairo_curve_to(cr, 70, 24, 36, 24, 26, 32);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 16, 0, 32);
            AddStop(p, 0, Palette::kBrassLight);
            AddStop(p, 1, Palette::kBrassDark);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            BrassBar(cr, 47, 15, 12, 10, 2);
            Rivet(cr, 18, 30, 3);
            Rivet(cr, 88, 30, 3);
        });
        Emit(sink, "IMAGE_DLG_CONNECTOR", kFolder, c);
    }
    {
        // The replay panel: a top with room for the picture button, and one strip per button.
        Canvas c(72, 85);
        cairo_t* cr = c.cr();
        RoundRectPath(cr, 1, 1, 70, 100, 12);
        SetColor(cr, Hex(0x0c1838), 0.9);
        cairo_fill_preserve(cr);
        SetColor(cr, Palette::kBrass);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        RoundRectPath(cr, 8, 8, 56, 60, 9);
        SetColor(cr, Hex(0x000000), 0.4);
        cairo_fill(cr);
        Emit(sink, "IMAGE_DLG_REPLAYTOP", kFolder, c);
        // A strip as tall as a purple button with a little room around it.
        constexpr int kStrip = 34;
        Canvas s(72, kStrip);
        cr = s.cr();
        cairo_rectangle(cr, 1, 0, 70, kStrip);
        SetColor(cr, Hex(0x0c1838), 0.9);
        cairo_fill(cr);
        for (double x : {2.0, 70.0}) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, kStrip);
        }
        SetColor(cr, Palette::kBrass);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // A brass edge along the bottom: the next strip overlaps it by two pixels, so only the
        // last strip shows it, closing the panel.
        cairo_rectangle(cr, 1, kStrip - 2, 70, 2);
        SetColor(cr, Palette::kBrass);
        cairo_fill(cr);
        Emit(sink, "IMAGE_DLG_REPLAYSEGMENT", kFolder, s);
    }
}

void AddStageBits(ImageSink& sink) {
    {
        // Label bars under portraits: plain (0) and current stage (1); a slot shows the level bar.
        const int w = 70, h = 18;
        Canvas c(w, h * 2);
        ForCells(c, 1, 2, [&](cairo_t* cr, int i) {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            AddStop(p, 0, i == 1 ? Hex(0xfff4b0) : Hex(0x9ad0ff));
            AddStop(p, 0.5, i == 1 ? Palette::kGold : Hex(0x2e7cd8));
            AddStop(p, 1, i == 1 ? Hex(0x8a5010) : Hex(0x103070));
            RoundRectPath(cr, 0.5, 0.5, w - 1, h - 1, 6);
            cairo_new_sub_path(cr);
            RoundRectPath(cr, 4, 4, w - 8, h - 8, 3);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        });
        Emit(sink, "IMAGE_DLG_STAGEBAR", kFolder, c, 1, 2);
    }
    {
        // Level bars: empty, filling, full (five notches).
        const int w = 62, h = 10;
        Canvas c(w, h * 3);
        ForCells(c, 1, 3, [&](cairo_t* cr, int i) {
            RoundRectPath(cr, 0.5, 0.5, w - 1, h - 1, 4);
            if (i == 0) {
                SetColor(cr, Hex(0x10182a));
                cairo_fill(cr);
            } else {
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
                const Rgb base = i == 2 ? Palette::kPegGreen : Palette::kPegOrange;
                AddStop(p, 0, Lighter(base, 0.5));
                AddStop(p, 1, Darker(base, 0.3));
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
            for (int k = 1; k < 5; ++k) {
                cairo_move_to(cr, k * w / 5.0, 1);
                cairo_line_to(cr, k * w / 5.0, h - 1);
            }
            SetColor(cr, Palette::kBlack, 0.45);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        });
        Emit(sink, "IMAGE_DLG_STAGEPROGRESSBAR", kFolder, c, 1, 3);
    }
    {
        Canvas c(220, 12);
        cairo_t* cr = c.cr();
        RoundRectPath(cr, 0.5, 0.5, 219, 11, 5);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 220, 0);
        AddStop(p, 0, Palette::kPegOrange);
        AddStop(p, 0.5, Palette::kGold);
        AddStop(p, 1, Hex(0xfff4b0));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        RoundRectPath(cr, 3, 2, 214, 3.5, 1.75);
        SetColor(cr, Palette::kWhite, 0.5);
        cairo_fill(cr);
        Emit(sink, "IMAGE_DLG_MASTERSTAGEPROGBAR", kFolder, c);
    }
    {
        // The master stage: all ten friends around a golden crest.
        const int w = 240, h = 170;
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        RoundRectPath(cr, 3, 3, w - 6, h - 6, 18);
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, 10, w / 2.0, h / 2.0, w / 1.5);
        AddStop(p, 0, Hex(0x3a2a80));
        AddStop(p, 1, Hex(0x0c1030));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Stars(cr, 6, 6, w - 12, h - 12, 40, 77);
        GlowStar(cr, w / 2.0, h / 2.0, 58, 26, 8, Palette::kGold, 0.9);
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 10;
            PaintCreature(cr, i, w / 2.0 + std::cos(a) * 92, h / 2.0 + 4 + std::sin(a) * 58, 15);
        }
        PaintCreature(cr, 10, w / 2.0, h / 2.0 + 6, 24);
        Bands(cr, 0, 0, w, h, 20,
              {{2, Hex(0x402000), 1}, {2, Palette::kBrassLight, 1}, {2, Palette::kBrass, 1}});
        Emit(sink, "IMAGE_DLG_MASTERSTAGE", kFolder, c);
    }
    {
        Canvas c(16, 16);
        GlossyBall(c.cr(), 8, 8, 6.5, Palette::kGold, 1.0);
        Emit(sink, "IMAGE_DLG_STAGEBULLET", kFolder, c);
    }
    {
        // An L-shaped joint from the opponent box down to the skill boxes.
        Canvas c(24, 40);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 5, 0);
        cairo_line_to(cr, 5, 28);
        cairo_curve_to(cr, 5, 33, 8, 34, 12, 34);
        cairo_line_to(cr, 24, 34);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        BrassWire(cr, 4);
        Emit(sink, "IMAGE_DLG_LJOINT", kFolder, c);
    }
    {
        Canvas c(40, 48);
        FancyText(c.cr(), "?", 0, 0, 40, 48, Palette::kWhite, Hex(0xe0d0ff), Hex(0xb090ff), Hex(0x200840), 3);
        Emit(sink, "IMAGE_DLG_QUESTIONMARK", kFolder, c);
    }
    {
        // The tip icon: a light bulb.
        Canvas c(36, 40);
        cairo_t* cr = c.cr();
        SoftDisc(cr, 18, 15, 18, Palette::kGold, 0.45);
        cairo_arc(cr, 18, 15, 10, kPi * 0.8, kPi * 2.2);
        cairo_line_to(cr, 22, 29);
        cairo_line_to(cr, 14, 29);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(15, 11, 1, 18, 15, 12);
        AddStop(p, 0, Palette::kWhite);
        AddStop(p, 1, Hex(0xffd840));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Hex(0x604010));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        BrassBar(cr, 13.5, 29, 9, 7, 2);
        Emit(sink, "IMAGE_DLG_TIP", kFolder, c);
    }
}

}  // namespace

void PaintDialogImages(ImageSink& sink) {
    AddFrames(sink);
    AddBoxes(sink);
    AddButtons(sink);
    AddSlider(sink);
    AddChainAndPanels(sink);
    AddStageBits(sink);
}

}  // namespace Content::Game
