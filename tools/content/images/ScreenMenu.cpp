// The main menu's images: the sky scene and its frame, the mascot, the speech bubble, the
// trophies, the four mode signs and the new player's certificate.
#include <algorithm>
#include <cmath>

#include "tools/content/images/ScreenPaint.h"

namespace Content::Screen {

using namespace Style;

namespace {

constexpr int kRightX = 570;  // the sign column starts here

struct Sign {
    const char* id;
    const char* title;
    int x, y, w, h;  // the button's place on the screen and its picture's size
};
// Screen places of the four mode buttons. The two middle buttons stand further left than the
// others: their pictures are wider by that much and transparent there, so that all four signs
// hang in one column (kSignLeft, kSignWidth) below the post.
const Sign kSigns[4] = {{"IMAGE_MM_ADVENTURE", "Adventure", 588, 27, 200, 130},
                        {"IMAGE_MM_SOLO", "Quick Play", 577, 172, 211, 130},
                        {"IMAGE_MM_DUEL", "Duel", 577, 314, 211, 130},
                        {"IMAGE_MM_CHALLENGE", "Challenge", 588, 456, 200, 130}};
constexpr int kSignLeft = 588, kSignWidth = 200;

// One title size for all four signs, so that no mode's name looks smaller than another's.
double SignTitleSize(cairo_t* cr) {
    double size = 1e9;
    for (const Sign& s : kSigns) size = std::min(size, ModeSignTitleSize(cr, kSignWidth, s.h, s.title));
    return size;
}

void PaintBackground(ImageSink& sink) {
    Picture pic(560, 530);
    cairo_t* cr = pic.cr();
    VerticalGradient(cr, 0, 0, 560, 530,
                     {{0, Hex(0x2a6ac8)}, {0.45, Hex(0x6ab8e8)}, {0.75, Hex(0xbfe6f0)}, {1, Hex(0xe8f4d0)}});
    // Puffy clouds.
    Rng rng(31);
    for (int i = 0; i < 6; ++i) {
        const double cx = rng.Range(240, 540), cy = rng.Range(40, 260), s = rng.Range(18, 30);
        for (int k = 0; k < 5; ++k) {
            cairo_arc(cr, cx + (k - 2) * s * 0.8, cy - (k % 2) * s * 0.5, s * (k == 2 ? 1.2 : 0.85), 0,
                      2 * kPi);
            SetColor(cr, Palette::kWhite, 0.85);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, cx - 2 * s * 0.8, cy, 4 * s * 0.8, s * 0.6);
        SetColor(cr, Palette::kWhite, 0.85);
        cairo_fill(cr);
    }
    // Far mountains and a lake.
    Hills(cr, 0, 560, 300, 420, Hex(0x7a9ad0), 41, 5);
    Hills(cr, 0, 560, 350, 440, Hex(0x5a9a8a), 42, 4);
    VerticalGradient(cr, 0, 410, 560, 120, {{0, Hex(0x8ad0f0)}, {1, Hex(0x3a8ac0)}});
    for (int i = 0; i < 14; ++i) {
        const double y = rng.Range(420, 520);
        const double x = rng.Range(0, 520);
        cairo_rectangle(cr, x, y, rng.Range(20, 60), 1.5);
        SetColor(cr, Palette::kWhite, 0.4);
        cairo_fill(cr);
    }
    pic.Emit(sink, "IMAGE_MM_BACKGROUND");
}

void PaintForeground(ImageSink& sink) {
    Picture pic(560, 150);
    cairo_t* cr = pic.cr();
    Hills(cr, 0, 560, 40, 150, Hex(0x4aa83a), 51, 3);
    Hills(cr, 0, 560, 80, 150, Hex(0x3a8a30), 52, 4);
    Rng rng(53);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.Range(5, 555), y = rng.Range(95, 145);
        static const Rgb kFlowers[4] = {Palette::kPegOrange, Hex(0xfff080), Hex(0xff8ad0), Palette::kWhite};
        GlossyBall(cr, x, y, rng.Range(1.8, 3.2), kFlowers[i % 4], 0.4);
    }
    // A few pegs resting in the grass.
    GlossyBall(cr, 300, 120, 9, Palette::kPegBlue, 1);
    GlossyBall(cr, 322, 128, 9, Palette::kPegOrange, 1);
    GlossyBall(cr, 470, 112, 8, Palette::kPegGreen, 1);
    GlossyBall(cr, 515, 126, 8, Palette::kPegPurple, 1);
    pic.Emit(sink, "IMAGE_MM_FOREGROUND");
}

void PaintSun(ImageSink& sink) {
    Picture pic(150, 152);
    SunDisc(pic.cr(), 75, 76, 75, false);
    pic.Emit(sink, "IMAGE_MM_BLANKSUN");
}

void PaintMascot(ImageSink& sink) {
    Picture pic(250, 272);
    WithShadow(
        pic.cr(), 250, 272, [](cairo_t* c) { Mascot(c, 122, 158, 92); }, 3, 4, 5, 0.35);
    pic.Emit(sink, "IMAGE_MM_HODAR");
}

void PaintBubble(ImageSink& sink) {
    Picture pic(270, 118);
    WithShadow(pic.cr(), 270, 118, [](cairo_t* cr) {
        // One outline: the rounded body with the tail leaving its lower edge.
        const double x0 = 10, y0 = 2, x1 = 262, y1 = 100, r = 26;
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + r, y0);
        cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
        cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
        cairo_line_to(cr, 64, y1);
        cairo_curve_to(cr, 44, 106, 22, 112, 2, 115);
        cairo_curve_to(cr, 16, 106, 26, 100, 34, 96);
        cairo_arc(cr, x0 + r, y1 - r, r, kPi * 0.6, kPi);
        cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, 100);
        AddStop(p, 0, Palette::kWhite);
        AddStop(p, 1, Hex(0xf4ecd8));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Hex(0x2a3a5a));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    });
    pic.Emit(sink, "IMAGE_MM_SPEECHBUBBLE");
}

void PaintTrophies(ImageSink& sink) {
    Picture pic(600, 250);
    ForCells(pic.cr(), 3, 1, 200, 250, [](cairo_t* cr, int kind) {
        WithShadow(cr, 600, 250, [&](cairo_t* c) {
            // Pedestal.
            WoodPanel(c, 50, 214, 100, 30, 61 + kind, 4, Palette::kWoodDark);
            BrassBar(c, 56, 220, 88, 6, 2);
            TrophyCup(c, 100, 214, 180, kind);
        });
        AlphaGlow(cr, 100, 90, 90, Palette::kGold, 0.25);
    });
    pic.Emit(sink, "IMAGE_MM_TROPHIES", 3, 1);
}

// The frame around the scene and the column of signs.
void PaintFrame(ImageSink& sink) {
    Picture full(800, 600);
    cairo_t* cr = full.cr();
    // Scene border: wood on the left and top, the sign column on the right, a shelf below.
    WoodPanel(cr, 0, 0, 800, 600, 81, 0, Palette::kWood, false);
    WoodPanel(cr, kRightX, 0, 800 - kRightX, 600, 82, 0, Hex(0x7a4a22), true);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    RoundRectPath(cr, 15, 11, 560, 525, 16);
    cairo_fill(cr);
    cairo_restore(cr);
    RoundRectPath(cr, 13, 9, 564, 529, 18);
    SetColor(cr, Palette::kBrass);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundRectPath(cr, 10.5, 6.5, 569, 534, 20);
    SetColor(cr, Palette::kBrassDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Posts the signs hang from.
    BrassBar(cr, kRightX + 8, 0, 6, 600, 2);
    BrassBar(cr, 800 - 14, 0, 6, 600, 2);
    for (const Sign& s : kSigns)
        ModeSign(cr, kSignLeft, s.y, kSignWidth, s.h, s.title, static_cast<int>(&s - kSigns), false,
                 SignTitleSize(cr));
    // The shelf under the scene.
    BrassBar(cr, 12, 538, kRightX - 12, 5, 2);
    for (int x : {30, 250, 520}) Rivet(cr, x, 568, 3);
    Rivet(cr, 8, 8, 3.5);
    Rivet(cr, 8, 592, 3.5);

    Picture left(64, 600), top(kRightX - 46, 24), right(800 - kRightX, 600), bottom(kRightX - 64, 64);
    CopyRect(full.surface(), 0, 0, 64, 600, left.cr(), 0, 0);
    CopyRect(full.surface(), 46, 0, kRightX - 46, 24, top.cr(), 0, 0);
    CopyRect(full.surface(), kRightX, 0, 800 - kRightX, 600, right.cr(), 0, 0);
    CopyRect(full.surface(), 64, 536, kRightX - 64, 64, bottom.cr(), 0, 0);
    left.Emit(sink, "IMAGE_MM_LEFT");
    top.Emit(sink, "IMAGE_MM_TOP");
    right.Emit(sink, "IMAGE_MM_RIGHT");
    bottom.Emit(sink, "IMAGE_MM_BOTTOM");
}

void PaintModeButtons(ImageSink& sink) {
    for (int i = 0; i < 4; ++i) {
        const Sign& s = kSigns[i];
        Picture pic(s.w, s.h);
        ModeSign(pic.cr(), kSignLeft - s.x, 0, kSignWidth, s.h, s.title, i, true, SignTitleSize(pic.cr()));
        pic.Emit(sink, s.id);
    }
}

// The wax seal of the certificate: lit is its hover look.
void Seal(cairo_t* cr, double cx, double cy, bool lit) {
    const Rgb wax = lit ? Hex(0xe83a2a) : Hex(0xb02018);
    StarPath(cr, cx, cy, 38, 33, 18);
    SetColor(cr, Darker(wax, 0.2));
    cairo_fill(cr);
    GlossyBall(cr, cx, cy, 31, wax, 1.5);
    cairo_arc(cr, cx, cy, 22, 0, 2 * kPi);
    SetColor(cr, Darker(wax, 0.4), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle ts;
    ts.size = 20;
    ts.fill = lit ? Hex(0xfff0c0) : Hex(0xf0c8a0);
    ts.outline = 1.5;
    ts.outlineColor = Darker(wax, 0.6);
    DrawTextCentred(cr, "OK", cx, cy, ts);
}

// The certificate's paper colour, the colour the dialog fills under its Cancel button.
const Rgb kPaper = Hex(0xf4e8c8);

void PaintCertificate(ImageSink& sink) {
    const int W = 500, H = 440;
    {
        Picture pic(W, H);
        cairo_t* cr = pic.cr();
        WithShadow(cr, W, H, [&](cairo_t* c) {
            RoundRectPath(c, 4, 4, W - 10, H - 10, 8);
            // Warm in the middle, one even paper colour over the ring where the Cancel button
            // sits (the dialog fills its patch with that colour), browned at the corners.
            cairo_pattern_t* p = cairo_pattern_create_radial(W / 2.0, H / 2.0, 40, W / 2.0, H / 2.0, 320);
            AddStop(p, 0, Hex(0xfbf3dc));
            AddStop(p, 0.36, kPaper);
            AddStop(p, 0.88, kPaper);
            AddStop(p, 1, Hex(0xd8c090));
            cairo_set_source(c, p);
            cairo_fill(c);
            cairo_pattern_destroy(p);
        });
        // Ornamental double border.
        RoundRectPath(cr, 16, 16, W - 34, H - 34, 6);
        SetColor(cr, Hex(0x2a4a8a));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        RoundRectPath(cr, 23, 23, W - 48, H - 48, 4);
        SetColor(cr, Palette::kBrass);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int x : {30, W - 30})
            for (int y : {30, H - 30}) GlossyBall(cr, x, y, 6, Palette::kPegOrange, 1);
        TextStyle title;
        title.size = 30;
        title.fill = Hex(0x1a3a8a);
        title.align = Align::Center;
        DrawText(cr, "Certificate", W / 2.0, 78, title);
        TextStyle sub;
        sub.size = 15;
        sub.bold = false;
        sub.fill = Hex(0x3a3020);
        sub.align = Align::Center;
        DrawText(cr, "of Zubo Apprenticeship", W / 2.0, 102, sub);
        DrawText(cr, "This certifies that", W / 2.0, 160, sub);
        // The line the name is written on, centred (the field lies at 100..400, 185..209).
        cairo_move_to(cr, 90, 212.5);
        cairo_line_to(cr, 410, 212.5);
        SetColor(cr, Hex(0x3a3020));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        sub.size = 12;
        DrawText(cr, "is hereby welcomed to the ranks of the peg poppers", W / 2.0, 240, sub);
        // Date line (the date is centred on x 135, baseline 390).
        cairo_move_to(cr, 60, 396.5);
        cairo_line_to(cr, 210, 396.5);
        cairo_stroke(cr);
        sub.size = 11;
        DrawText(cr, "Date", 135, 410, sub);
        // The seal to press, in its idle look (the button shows its hover look over it).
        Seal(cr, 250, 305, false);
        TextStyle hint;
        hint.size = 11;
        hint.bold = true;
        hint.fill = Hex(0x8a2a10);
        hint.align = Align::Center;
        DrawText(cr, "Enter your name, then press the seal!", W / 2.0, 262, hint);
        // The guild's signature, opposite the date. It lies wholly inside the patch the dialog
        // fills (307..443, 356..406) under the Cancel button when that is shown, so the button
        // then sits on plain paper; on a first start there is no Cancel and the signature shows.
        cairo_move_to(cr, 318, 384.5);
        cairo_line_to(cr, 432, 384.5);
        SetColor(cr, Hex(0x3a3020));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A flourish of ink above the line.
        cairo_move_to(cr, 326, 378);
        cairo_curve_to(cr, 334, 360, 344, 362, 342, 374);
        cairo_curve_to(cr, 340, 384, 356, 366, 366, 370);
        cairo_curve_to(cr, 376, 374, 380, 362, 392, 366);
        cairo_curve_to(cr, 402, 370, 410, 376, 424, 364);
        SetColor(cr, Hex(0x1a3a8a));
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        TextStyle sign;
        sign.size = 11;
        sign.bold = false;
        sign.fill = Hex(0x3a3020);
        sign.align = Align::Center;
        DrawText(cr, "The Zubo Guild", 375, 399, sign);
        pic.Emit(sink, "IMAGE_MM_CERTIFICATE");
    }
    {
        Picture pic(80, 84);
        WithGlow(
            pic.cr(), 80, 84, [](cairo_t* c) { Seal(c, 40, 42, true); }, Palette::kGold, 3, 0.8);
        pic.Emit(sink, "IMAGE_MM_CERTIFICATEOK");
    }
    {
        // A red rubber stamp, drawn scaled about its centre as it comes down.
        Picture pic(150, 76);
        cairo_t* cr = pic.cr();
        cairo_translate(cr, 75, 38);
        cairo_rotate(cr, -0.12);
        const Rgb ink = Hex(0xd02020);
        RoundRectPath(cr, -66, -26, 132, 52, 8);
        SetColor(cr, ink, 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        RoundRectPath(cr, -60, -20, 120, 40, 5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        TextStyle ts;
        ts.size = 19;
        ts.fill = ink;
        ts.fillAlpha = 0.9;
        DrawTextCentred(cr, "APPROVED", 0, 0, ts);
        pic.Emit(sink, "IMAGE_MM_APPROVEDSTAMP");
    }
}

}  // namespace

void PaintMainMenuImages(ImageSink& sink) {
    PaintFrame(sink);
    PaintBackground(sink);
    PaintForeground(sink);
    PaintSun(sink);
    PaintMascot(sink);
    PaintBubble(sink);
    PaintTrophies(sink);
    PaintModeButtons(sink);
    PaintCertificate(sink);
}

}  // namespace Content::Screen
