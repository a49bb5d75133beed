// Helpers shared by the screen painters.
#include "tools/content/images/ScreenPaint.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Content::Screen {

using namespace Style;

// Both cairo objects are made here and live as long as the Picture. cr_ is created from surface_,
// and members are initialised in the order of their declaration, so surface_ has to stay declared
// ahead of cr_.
Picture::Picture(int width, int height)
    : width_(width), height_(height), surface_(NewSurface(width, height)), cr_(cairo_create(surface_)) {}

// Releases in the reverse order of creation: first the context, which holds its own reference to
// the surface, then the surface itself.
Picture::~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Derives the file name from the id and hands the finished picture to the sink. "IMAGE_MM_LEFT"
// loses its prefix and is lowered, giving "images/screen/mm_left.png", while entry.id keeps the
// full id. cols and rows describe the grid of cells in the picture, as with the 3 by 1 trophies.
// Two ids that differ just in case or in the prefix would get the same file.
void Picture::Emit(ImageSink& sink, const std::string& id, int cols, int rows,
                   std::vector<std::pair<std::string, std::string>> options) {
    // rfind with position 0 can match at the very start alone, so this is a prefix test; an id
    // without the prefix is used whole.
    std::string name = id.rfind("IMAGE_", 0) == 0 ? id.substr(6) : id;
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // may hold.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Finishes any drawing still pending, so that whoever reads the surface's pixels directly
    // finds them complete.
    cairo_surface_flush(surface_);
    ImageEntry entry;
    entry.id = id;
    entry.file = "images/screen/" + name + ".png";
    entry.cols = cols;
    entry.rows = rows;
    entry.options = std::move(options);
    sink.Add(entry, surface_);
}

// Runs draw once per cell, row by row, with the origin moved to the cell's top left corner and the
// index r * cols + c. With 3 columns and 1 row of 200 by 250, index 2 is drawn at x 400. A painter
// can thus work in cell coordinates and needs no knowledge of the grid.
void ForCells(cairo_t* cr, int cols, int rows, int w, int h, const std::function<void(cairo_t*, int)>& draw) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Save and restore enclose each cell, so the clip, the shift and whatever state draw
            // leaves behind end with it. Without them the clips would intersect and the second
            // cell would already be empty.
            cairo_save(cr);
            cairo_rectangle(cr, c * w, r * h, w, h);
            cairo_clip(cr);
            // Comes after the clip rectangle, which is given in the coordinates of the whole grid.
            cairo_translate(cr, c * w, r * h);
            draw(cr, r * cols + c);
            cairo_restore(cr);
        }
}

// Copies the w by h block at (x, y) of src to (dx, dy) of dst, transparency included. It replaces
// what was there and does not blend, so holes cut into the source stay holes in the copy.
void CopyRect(cairo_surface_t* src, int x, int y, int w, int h, cairo_t* dst, double dx, double dy) {
    cairo_save(dst);
    cairo_rectangle(dst, dx, dy, w, h);
    // The clip must precede the paint: with the SOURCE operator an unclipped paint would also
    // overwrite everything outside the block.
    cairo_clip(dst);
    cairo_set_operator(dst, CAIRO_OPERATOR_SOURCE);
    // The source is placed so that its pixel (x, y) falls on (dx, dy). Taking a strip from (64,
    // 536) to (0, 0) puts the source's origin at (-64, -536).
    cairo_set_source_surface(dst, src, dx - x, dy - y);
    cairo_paint(dst);
    cairo_restore(dst);
}

Rgb ThemeColor(int theme) {
    static const Rgb kThemes[10] = {
        Hex(0x5cb83a),  // meadow
        Hex(0x2f8fd8),  // lake
        Hex(0x2f7a44),  // forest
        Hex(0xd0642a),  // canyon
        Hex(0xe8c060),  // beach
        Hex(0x9ad4f0),  // snow
        Hex(0xd83a22),  // volcano
        Hex(0xa88ae8),  // sky city
        Hex(0x3ad0c8),  // cave crystals
        Hex(0x9a8a70),  // ruins
    };
    // Wraps any number into 0..9. The remainder of a negative number is negative or zero in C++,
    // hence the added 10 and the second remainder: -1 gives 9, the ruins, and 12 gives 2, the
    // forest.
    return kThemes[((theme % 10) + 10) % 10];
}

// Each emblem is a coloured ball of radius r with its figure painted over it, all sized in
// fractions of r. Numbers other than 0, 1 and 2 get the trophy.
void ModeEmblem(cairo_t* cr, int emblem, double cx, double cy, double r) {
    cairo_save(cr);
    switch (emblem) {
        case 0: {  // adventure: a rolled map with a flag on a hill
            GlossyBall(cr, cx, cy, r, Hex(0x3aa0d8), 1.5);
            cairo_save(cr);
            // The two hills are circles centred below the emblem that reach far beyond it; this
            // clip, 1.5 inside the edge, cuts them to the ball and leaves its rim visible.
            cairo_arc(cr, cx, cy, r - 1.5, 0, 2 * kPi);
            cairo_clip(cr);
            SetColor(cr, Hex(0x4cb040));
            cairo_arc(cr, cx - r * 0.2, cy + r * 1.05, r * 0.9, 0, 2 * kPi);
            cairo_fill(cr);
            SetColor(cr, Hex(0x3a9034));
            cairo_arc(cr, cx + r * 0.6, cy + r * 1.15, r * 0.8, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_restore(cr);
            // Flag pole and flag.
            SetColor(cr, Hex(0x5a3a1a));
            // The pole's foot is at cy + 0.2 r, slightly below the left hill's crest at cy + 0.15
            // r, so it looks planted. Its right edge, cx - 0.15 r, is where the flag's outline
            // starts and ends.
            cairo_rectangle(cr, cx - r * 0.22, cy - r * 0.62, r * 0.07, r * 0.82);
            cairo_fill(cr);
            cairo_move_to(cr, cx - r * 0.15, cy - r * 0.62);
            cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.72, cx + r * 0.25, cy - r * 0.45, cx + r * 0.5,
                           cy - r * 0.52);
            cairo_line_to(cr, cx + r * 0.42, cy - r * 0.22);
            cairo_curve_to(cr, cx + r * 0.2, cy - r * 0.16, cx + r * 0.05, cy - r * 0.38, cx - r * 0.15,
                           cy - r * 0.3);
            cairo_close_path(cr);
            FillStroke(cr, Palette::kPegOrange, Darker(Palette::kPegOrange, 0.5), 1);
            break;
        }
        case 1: {  // quick play: pegs and a silver ball
            GlossyBall(cr, cx, cy, r, Hex(0x2a5a9a), 1.5);
            const double pr = r * 0.2;
            GlossyBall(cr, cx - r * 0.45, cy + r * 0.2, pr, Palette::kPegBlue);
            GlossyBall(cr, cx, cy + r * 0.45, pr, Palette::kPegOrange);
            GlossyBall(cr, cx + r * 0.45, cy + r * 0.2, pr, Palette::kPegBlue);
            GlossyBall(cr, cx - r * 0.05, cy - r * 0.35, r * 0.26, Palette::kSilver);
            break;
        }
        case 2: {  // duel: two balls facing off
            GlossyBall(cr, cx, cy, r, Hex(0x8a3aa0), 1.5);
            // Centres 0.38 r out and radii of 0.34 r leave a gap of 0.08 r between the balls, and
            // the sparkle goes over it.
            GlossyBall(cr, cx - r * 0.38, cy, r * 0.34, Palette::kPegOrange);
            GlossyBall(cr, cx + r * 0.38, cy, r * 0.34, Palette::kPegBlue);
            Sparkle(cr, cx, cy - r * 0.05, r * 0.5, Palette::kGold);
            break;
        }
        default: {  // challenge: a trophy cup
            GlossyBall(cr, cx, cy, r, Hex(0xc03a2a), 1.5);
            // The cup is placed by its foot: from cy + 0.6 r it rises 1.15 r, so its rim is at cy
            // - 0.55 r. Kind 0 is the plain gold cup without gems.
            TrophyCup(cr, cx, cy + r * 0.6, r * 1.15, 0);
            break;
        }
    }
    cairo_restore(cr);
}

namespace {
// A quarter of the sign's height, at most 30. A height of 130 would give 32.5 and so gets 30.
double ModeSignEmblemRadius(double h) {
    return std::min(h * 0.25, 30.0);
}
// Width left for the title: the sign less 18 before the emblem, the emblem itself, and 20 shared
// by the gaps on both sides of the text. A 200 by 130 sign leaves 200 - 18 - 60 - 20 = 102.
// ModeSign places its title by the same numbers, so change both together.
double ModeSignTitleRoom(double w, double h) {
    return w - 18 - 2 * ModeSignEmblemRadius(h) - 20;
}
// Shared by the measuring and the drawing, so that the width reckoned with includes the outline
// actually drawn.
constexpr double kModeSignOutline = 2.5;
}  // namespace

// Finds the largest title size that suits one sign, starting from 26 or 22% of the height,
// whichever is less. It draws nothing; a caller with several signs takes the smallest result and
// passes it to ModeSign for all of them.
double ModeSignTitleSize(cairo_t* cr, double w, double h, const std::string& title) {
    const double size = std::min(26.0, h * 0.22), room = ModeSignTitleRoom(w, h);
    const auto space = title.find(' ');
    // A title with a space is drawn on two lines, and its first word stands for both. This relies
    // on the first word being the wider one, as in "Quick Play".
    const std::string widest = space == std::string::npos ? title : title.substr(0, space);
    const double tw = TextWidth(cr, widest, size, true) + 2 * kModeSignOutline;
    // Shrinks in proportion and does not enlarge: a title measuring 120 at size 26 in a room of
    // 102 gets 26 * 102 / 120 = 22.1.
    return tw > room ? size * room / tw : size;
}

// Paints one hanging sign with its top left corner at (x, y). The title size comes from the caller
// and is not worked out here, which lets several signs share one. The frame and the mode buttons
// both draw through this function, so the lit button matches the unlit sign underneath it.
void ModeSign(cairo_t* cr, double x, double y, double w, double h, const std::string& title, int emblem,
              bool lit, double titleSize) {
    // The extent for the shadow and glow layers is counted from the origin, not from the sign,
    // because body draws at the full x and y. A sign at x 588 that is 200 wide needs 808, which
    // includes 20 to spare for the soft edges.
    const int pw = static_cast<int>(x + w + 20), ph = static_cast<int>(y + h + 20);
    auto body = [&](cairo_t* c) {
        // Two short ropes holding the board.
        WoodPanel(c, x + 4, y + 8, w - 8, h - 14, 71 + emblem, 14,
                  lit ? Lighter(Palette::kWood, 0.15) : Palette::kWood);
        BrassFrame(c, x + 4, y + 8, w - 8, h - 14, 4, 14);
        // The board is inset by 4 at the sides, 8 at the top and 6 at the bottom; each rivet sits
        // 10 inside the board's edges, hence y + 18 above but y + h - 16 below.
        Rivet(c, x + 14, y + 18, 3);
        Rivet(c, x + w - 14, y + 18, 3);
        Rivet(c, x + 14, y + h - 16, 3);
        Rivet(c, x + w - 14, y + h - 16, 3);
        const double er = ModeSignEmblemRadius(h);
        ModeEmblem(c, emblem, x + 18 + er, y + h / 2, er);
        TextStyle ts;
        ts.size = titleSize;
        ts.outline = kModeSignOutline;
        ts.gradient = true;
        ts.fill = lit ? Palette::kWhite : Palette::kCream;
        ts.fill2 = lit ? Hex(0xffe860) : Hex(0xffc850);
        ts.shadow = true;
        ts.align = Align::Center;
        // Middle of the title's room. Of the 20 kept free, 8 lie left of the text and 12 right of
        // it: on a 200 by 130 sign the room runs from x + 86 to x + 188, centred on x + 137.
        const double tx = x + 18 + 2 * er + ModeSignTitleRoom(w, h) / 2 + 8;
        // Two-word titles go over two lines.
        const auto space = title.find(' ');
        if (space == std::string::npos) {
            DrawTextCentred(c, title, tx, y + h / 2, ts);
        } else {
            // The line centres lie 1.15 sizes apart, about 25 at size 22. The split is at the
            // first space, so any further words would stay together on the second line.
            DrawTextCentred(c, title.substr(0, space), tx, y + h / 2 - ts.size * 0.55, ts);
            DrawTextCentred(c, title.substr(space + 1), tx, y + h / 2 + ts.size * 0.6, ts);
        }
    };
    // The shadow is drawn inside the glow's callback, so the glow is laid around the sign and its
    // shadow as one shape.
    if (lit)
        WithGlow(
            cr, pw, ph, [&](cairo_t* c) { WithShadow(c, pw, ph, body); }, Palette::kGold, 6, 0.9);
    else
        WithShadow(cr, pw, ph, body);
}

// Body first, label over it, both given the same state so that they change together. The caps make
// tall buttons keep their proportions: at a height of 40 the values are 12 and 16.8, and from
// about 43 upward the label stays at 18.
void PlaqueButton(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                  ButtonState state, Rgb base) {
    ButtonBody(cr, x, y, w, h, base, state, std::min(h / 2, 12.0));
    ButtonLabel(cr, x, y, w, h, label, std::min(h * 0.42, 18.0), state);
}

// Draws a cup standing on (cx, bottom) and rising h, with every main measure a fraction of h, so
// that it works as a tiny emblem and as a large trophy. Kind 0 is plain gold, 1 adds gems, 2 is
// silver with gems and wings. The parts go from back to front: handles, wings, bowl, base, rim and
// gems.
void TrophyCup(cairo_t* cr, double cx, double bottom, double h, int kind) {
    cairo_save(cr);
    const Rgb metal = kind == 2 ? Hex(0xd8e4f0) : Palette::kGold;
    const Rgb dark = kind == 2 ? Hex(0x6a7a90) : Palette::kBrassDark;
    const double cw = h * 0.62;  // cup width
    const double top = bottom - h;
    // Runs across the cup from side to side for a rounded metal look, in the caller's coordinates.
    // The handles lie beyond its two ends, where cairo continues the end colours, so they come out
    // dark.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - cw / 2, 0, cx + cw / 2, 0);
    AddStop(p, 0, dark);
    AddStop(p, 0.3, Lighter(metal, 0.5));
    AddStop(p, 0.55, metal);
    AddStop(p, 1, dark);
    // Handles.
    cairo_set_line_width(cr, h * 0.06);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx - cw / 2, top + h * 0.25, h * 0.14, kPi / 2, 3 * kPi / 2);
    cairo_stroke(cr);
    // The right handle needs the negative direction: from 90 degrees down to -90 the arc passes
    // through 0 and bulges outward. cairo_arc with 90 to 270 does the same for the left one.
    cairo_arc_negative(cr, cx + cw / 2, top + h * 0.25, h * 0.14, kPi / 2, -kPi / 2);
    cairo_stroke(cr);
    // Painted before the bowl, which then hides the roots of the feathers.
    if (kind == 2) {  // wings: three feathers on each side
        for (int sd = -1; sd <= 1; sd += 2) {
            for (int f = 0; f < 3; ++f) {
                cairo_save(cr);
                cairo_translate(cr, cx + sd * cw * 0.5, top + h * 0.3);
                // The angle carries the sign of the side as well as the scale below, since
                // mirroring turns a rotation round. The feathers fan out at -0.5, -0.15 and 0.2
                // radians and shorten from 0.7 to 0.6 to 0.5 of the cup's width.
                cairo_rotate(cr, sd * (-0.5 + f * 0.35));
                cairo_scale(cr, sd, 1);
                cairo_new_path(cr);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, cw * 0.2, -cw * 0.25, cw * 0.55, -cw * 0.2, cw * (0.7 - f * 0.1),
                               -cw * 0.05);
                cairo_curve_to(cr, cw * 0.45, cw * 0.02, cw * 0.2, cw * 0.08, 0, cw * 0.1);
                cairo_close_path(cr);
                // Drops the feather's shift, turn and mirroring but not its path, which cairo
                // keeps through a restore; the fill and stroke below still find it.
                cairo_restore(cr);
                SetColor(cr, Mix(Palette::kWhite, Hex(0xd0e0f0), f / 3.0));
                cairo_fill_preserve(cr);
                SetColor(cr, Hex(0x7080a0));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        }
    }
    // Cup bowl.
    cairo_new_path(cr);
    // The outline goes clockwise from the rim: down the right side to the stem at 0.6 h, along it
    // to 0.75 h, out to the foot at 0.9 h, and back up mirrored. The base block starts at 0.88 h
    // and so covers the foot's lower edge.
    cairo_move_to(cr, cx - cw / 2, top);
    cairo_line_to(cr, cx + cw / 2, top);
    cairo_curve_to(cr, cx + cw / 2, top + h * 0.45, cx + cw * 0.2, top + h * 0.55, cx + cw * 0.08,
                   top + h * 0.6);
    cairo_line_to(cr, cx + cw * 0.08, top + h * 0.75);
    cairo_line_to(cr, cx + cw * 0.3, bottom - h * 0.1);
    cairo_line_to(cr, cx - cw * 0.3, bottom - h * 0.1);
    cairo_line_to(cr, cx - cw * 0.08, top + h * 0.75);
    cairo_line_to(cr, cx - cw * 0.08, top + h * 0.6);
    cairo_curve_to(cr, cx - cw * 0.2, top + h * 0.55, cx - cw / 2, top + h * 0.45, cx - cw / 2, top);
    cairo_close_path(cr);
    // Set again because the wings, when drawn, have replaced the source with plain colours.
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(dark, 0.3));
    // The outline is 1.5% of the height but at least 1, so it stays visible on small cups: 2.7 at
    // a height of 180, but 1 on an emblem's cup of 34.5.
    cairo_set_line_width(cr, std::max(1.0, h * 0.015));
    cairo_stroke(cr);
    // Base block.
    RoundRectPath(cr, cx - cw * 0.38, bottom - h * 0.12, cw * 0.76, h * 0.12, 2);
    SetColor(cr, Hex(0x4a2a14));
    cairo_fill(cr);
    RoundRectPath(cr, cx - cw * 0.3, bottom - h * 0.09, cw * 0.6, h * 0.05, 1);
    SetColor(cr, metal, 0.9);
    cairo_fill(cr);
    // The gradient serves both handles and bowl, so it can be released here and no sooner.
    cairo_pattern_destroy(p);
    // Rim highlight and gems.
    EllipsePath(cr, cx, top + 1, cw / 2, h * 0.04);
    SetColor(cr, Lighter(metal, 0.6));
    cairo_fill(cr);
    if (kind >= 1) {
        GlossyBall(cr, cx, top + h * 0.25, h * 0.07, kind == 2 ? Palette::kPegPurple : Palette::kPegOrange);
        GlossyBall(cr, cx - cw * 0.24, top + h * 0.2, h * 0.045, Palette::kPegBlue);
        GlossyBall(cr, cx + cw * 0.24, top + h * 0.2, h * 0.045, Palette::kPegGreen);
    }
    Sparkle(cr, cx - cw * 0.28, top + h * 0.12, h * 0.14, Palette::kWhite, 0.9);
    cairo_restore(cr);
}

// The rosette is centred slightly above cy and the tails hang below, so the figure is not centred
// on (cx, cy): it reaches about 0.43 size up and 0.66 size down. The tails come first, because the
// rosette has to cover their upper ends.
void BlueRibbon(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    const double r = size * 0.3;
    // Tails.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * r * 0.3, cy);
        cairo_line_to(cr, cx + s * r * 1.1, cy + size * 0.62);
        // This point lies higher than its two neighbours and cuts the notch into the tail's end.
        cairo_line_to(cr, cx + s * r * 0.6, cy + size * 0.52);
        cairo_line_to(cr, cx + s * r * 0.2, cy + size * 0.66);
        cairo_line_to(cr, cx - s * r * 0.2, cy + r * 0.5);
        cairo_close_path(cr);
        FillStroke(cr, Hex(0x1a4ab8), Hex(0x0a1a50), 1);
    }
    // Rosette: pleated ring.
    StarPath(cr, cx, cy - size * 0.05, r * 1.25, r * 1.05, 14);
    FillStroke(cr, Hex(0x2a60d8), Hex(0x0a1a50), 1);
    GlossyBall(cr, cx, cy - size * 0.05, r * 0.8, Hex(0x3a80f0), 1);
    StarPath(cr, cx, cy - size * 0.05, r * 0.45, r * 0.2, 5);
    SetColor(cr, Palette::kGold);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The disc itself has 0.92 r; the rest, up to 1.02 r, is glow. In a picture 150 wide, r 75 gives a
// disc of 69 and a glow that just reaches the edges.
void SunDisc(cairo_t* cr, double cx, double cy, double r, bool face) {
    cairo_save(cr);
    AlphaGlow(cr, cx, cy, r * 1.02, Hex(0xfff0a0), 0.6);
    // The inner circle is shifted up and to the left, which puts the light there. As the disc ends
    // before the gradient does, its edge takes the colour at about 0.84 on the lit side and 0.94
    // on the far side.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
    AddStop(p, 0, Hex(0xfffbe0));
    AddStop(p, 0.5, Hex(0xffd84a));
    AddStop(p, 0.9, Hex(0xffa624));
    AddStop(p, 1, Hex(0xf08a1c));
    cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (face) {
        const Rgb ink = Hex(0x8a3a0a);
        for (int s = -1; s <= 1; s += 2) {
            // Happy closed eyes (arcs) and rosy cheeks.
            cairo_new_path(cr);
            // With y pointing down, angles between pi and 2 pi are the upper half of a circle, so
            // each eye is an arch; the mouth below uses the lower half and becomes a smile.
            cairo_arc(cr, cx + s * r * 0.3, cy - r * 0.05, r * 0.13, kPi * 1.1, kPi * 1.9);
            SetColor(cr, ink);
            cairo_set_line_width(cr, r * 0.06);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            AlphaGlow(cr, cx + s * r * 0.5, cy + r * 0.2, r * 0.17, Hex(0xff5a3a), 0.6);
        }
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.12, r * 0.3, kPi * 0.15, kPi * 0.85);
        SetColor(cr, ink);
        cairo_set_line_width(cr, r * 0.065);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Fills a range of hills from x to x + w. The same seed and measures give the same shape, as the
// heights come from the local Rng alone. bumps must be at least 1 for there to be a crest. With
// top 300 and bottom 420 the valleys lie between 300 and 342 and the curves are pulled toward
// heights of 282 to 300.
void Hills(cairo_t* cr, double x, double w, double top, double bottom, Rgb color, uint32_t seed, int bumps) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, bottom);
    double px = x, py = top + rng.Range(0, (bottom - top) * 0.3);
    cairo_line_to(cr, px, py);
    const double step = w / bumps;
    for (int i = 0; i < bumps; ++i) {
        const double nx = x + step * (i + 1);
        // The order of the draws is part of the shape: taking the peak before the valley would
        // change the hills of every seed in use.
        const double ny = top + rng.Range(0, (bottom - top) * 0.35);
        const double peak = top - rng.Range(0, (bottom - top) * 0.15);
        // Both control points share one height, which rounds the bump, and stand 35% of a step in
        // from its ends: 39.2 for a width of 560 and 5 bumps. The curve stays below that height,
        // and neighbouring bumps meet in a valley.
        cairo_curve_to(cr, px + step * 0.35, peak, nx - step * 0.35, peak, nx, ny);
        px = nx;
        py = ny;
    }
    cairo_line_to(cr, x + w, bottom);
    cairo_close_path(cr);
    // Starts at the highest point a peak's control can reach, 15% of the height above top, so no
    // part of the crest lies above the gradient.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top - (bottom - top) * 0.15, 0, bottom);
    AddStop(p, 0, Lighter(color, 0.25));
    AddStop(p, 0.35, color);
    AddStop(p, 1, Darker(color, 0.45));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // Rim light along the crest.
    SetColor(cr, Lighter(color, 0.5), 0.6);
    // The preserved path is the whole closed outline, so this line also follows the sides and the
    // bottom. In the menu's scene the lake, painted later from y 410, covers the bottoms at 420
    // and 440.
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Mascot(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    const Rgb fur = Hex(0x3a9ad8);
    const Rgb belly = Hex(0xd8f0ff);
    // Feet.
    for (int s = -1; s <= 1; s += 2) {
        EllipsePath(cr, cx + s * r * 0.45, cy + r * 0.95, r * 0.32, r * 0.16);
        FillStroke(cr, Hex(0xf0a030), Hex(0x8a5010), 1.5);
    }
    // Ear tufts.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * r * 0.35, cy - r * 0.8);
        cairo_curve_to(cr, cx + s * r * 0.55, cy - r * 1.35, cx + s * r * 0.8, cy - r * 1.3,
                       cx + s * r * 0.85, cy - r * 1.25);
        cairo_curve_to(cr, cx + s * r * 0.8, cy - r * 0.95, cx + s * r * 0.75, cy - r * 0.75,
                       cx + s * r * 0.65, cy - r * 0.6);
        cairo_close_path(cr);
        SetColor(cr, Darker(fur, 0.2));
        cairo_fill(cr);
    }
    // Body.
    GlossyBall(cr, cx, cy, r, fur, 2.5);
    // Belly.
    EllipsePath(cr, cx, cy + r * 0.35, r * 0.6, r * 0.55);
    SetColor(cr, belly, 0.9);
    cairo_fill(cr);
    // Wings as little arms, one waving.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.95, cy + r * 0.15);
    cairo_rotate(cr, 0.5);
    // A unit circle becomes an ellipse of 0.22 r by 0.45 r. The scale is set last so that it acts
    // first, along the wing's own axes; set before the rotation it would skew the wing.
    cairo_scale(cr, r * 0.22, r * 0.45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Darker(fur, 0.25));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 1.0, cy - r * 0.25);
    // Turned the other way from the left wing, further, and attached higher, which makes this the
    // raised one.
    cairo_rotate(cr, -0.9);
    cairo_scale(cr, r * 0.22, r * 0.45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Darker(fur, 0.25));
    cairo_fill(cr);
    // Eyes.
    for (int s = -1; s <= 1; s += 2) {
        const double ex = cx + s * r * 0.36, ey = cy - r * 0.3;
        cairo_arc(cr, ex, ey, r * 0.3, 0, 2 * kPi);
        FillStroke(cr, Palette::kWhite, Hex(0x1a3050), 2);
        // The pupil's shift to the right is not multiplied by s, so both eyes look the same way
        // and are not mirrored.
        cairo_arc(cr, ex + r * 0.06, ey + r * 0.02, r * 0.15, 0, 2 * kPi);
        SetColor(cr, Hex(0x1a1a2a));
        cairo_fill(cr);
        cairo_arc(cr, ex + r * 0.1, ey - r * 0.04, r * 0.05, 0, 2 * kPi);
        SetColor(cr, Palette::kWhite);
        cairo_fill(cr);
    }
    // Beak.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.12, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.12, cy - r * 0.05);
    cairo_line_to(cr, cx, cy + r * 0.14);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xf8a830), Hex(0x8a5010), 1.2);
    // A little explorer's cap.
    cairo_new_path(cr);
    // The upper half of a circle, closed by a flat edge at cy - 0.78 r that the brim then covers.
    // The top is at 0.78 + 0.42 = 1.2 r above the centre, which is where the gold button is set.
    cairo_arc(cr, cx, cy - r * 0.78, r * 0.42, kPi, 2 * kPi);
    cairo_close_path(cr);
    FillStroke(cr, Palette::kPegOrange, Darker(Palette::kPegOrange, 0.5), 1.5);
    RoundRectPath(cr, cx - r * 0.5, cy - r * 0.82, r * 1.0, r * 0.1, r * 0.05);
    SetColor(cr, Darker(Palette::kPegOrange, 0.3));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - r * 1.2, r * 0.07, 0, 2 * kPi);
    SetColor(cr, Palette::kGold);
    cairo_fill(cr);
    cairo_restore(cr);
}

// In the order of the characters: guide, multiball, pyramid, space blast, flippers, spooky ball,
// flower power, lucky spin, fireball, zen shot.
const char* const kPowerNames[10] = {"Super Guide", "Multiball",    "Pyramid",    "Space Blast", "Flippers",
                                     "Spooky Ball", "Flower Power", "Lucky Spin", "Fireball",    "Zen Shot"};

void PowerIcon(cairo_t* cr, int power, double cx, double cy, double r) {
    cairo_save(cr);
    switch (power) {
        case 0: {  // guide: dotted arc with an arrow
            cairo_set_line_width(cr, r * 0.16);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 6; ++i) {
                // Six dots from 1.1 pi to 1.8 pi, rising from near the middle and falling off to
                // the right. The last lies about 1.35 r right of cx, so this icon needs more room
                // on that side than r.
                const double a = kPi * (1.1 + i * 0.14);
                cairo_arc(cr, cx + r * 0.1 + r * 0.8 * std::cos(a) + r * 0.6,
                          cy + r * 0.9 + r * 0.9 * std::sin(a), r * 0.08, 0, 2 * kPi);
                SetColor(cr, Hex(0x80ff80));
                cairo_fill(cr);
            }
            GlossyBall(cr, cx - r * 0.55, cy + r * 0.45, r * 0.3, Palette::kSilver);
            break;
        }
        case 1:  // multiball
            GlossyBall(cr, cx - r * 0.4, cy + r * 0.25, r * 0.42, Palette::kSilver);
            GlossyBall(cr, cx + r * 0.4, cy + r * 0.25, r * 0.42, Palette::kSilver);
            GlossyBall(cr, cx, cy - r * 0.4, r * 0.42, Palette::kSilver);
            break;
        case 2:  // pyramid
            cairo_move_to(cr, cx, cy - r * 0.8);
            cairo_line_to(cr, cx + r * 0.9, cy + r * 0.7);
            cairo_line_to(cr, cx - r * 0.9, cy + r * 0.7);
            cairo_close_path(cr);
            FillStroke(cr, Hex(0xf0c850), Hex(0x7a5a10), 1.5);
            cairo_move_to(cr, cx, cy - r * 0.8);
            cairo_line_to(cr, cx + r * 0.15, cy + r * 0.7);
            // Sets no colour or width of its own; this edge of the pyramid is stroked with what
            // FillStroke has left in the context.
            cairo_stroke(cr);
            break;
        case 3:  // space blast
            StarPath(cr, cx, cy, r * 0.95, r * 0.45, 8, 0.2);
            SetColor(cr, Hex(0xff7a30));
            cairo_fill(cr);
            StarPath(cr, cx, cy, r * 0.6, r * 0.3, 8);
            SetColor(cr, Hex(0xfff080));
            cairo_fill(cr);
            break;
        case 4:  // flippers
            for (int s = -1; s <= 1; s += 2) {
                cairo_save(cr);
                cairo_translate(cr, cx + s * r * 0.45, cy + r * 0.1);
                // The turn is mirrored with s, which lifts the inner ends of both bars. Each is
                // 0.9 r long and centred 0.45 r out, so the two almost meet in the middle.
                cairo_rotate(cr, s * 0.4);
                RoundRectPath(cr, -r * 0.45, -r * 0.14, r * 0.9, r * 0.28, r * 0.14);
                FillStroke(cr, Hex(0xe84a8a), Hex(0x6a1a3a), 1.2);
                cairo_restore(cr);
            }
            break;
        case 5:  // spooky ball: a ghost
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - r * 0.1, r * 0.6, kPi, 2 * kPi);
            cairo_line_to(cr, cx + r * 0.6, cy + r * 0.7);
            // The hem runs from right to left in three waves of 0.4 r, with ends at 0.2, -0.2 and
            // -0.6 r. The control points lie below and above the hem line by 0.2 r, and closing
            // the path draws the left side.
            for (int i = 0; i < 3; ++i)
                cairo_curve_to(cr, cx + r * (0.6 - 0.4 * i - 0.1), cy + r * 0.5,
                               cx + r * (0.6 - 0.4 * i - 0.3), cy + r * 0.9, cx + r * (0.6 - 0.4 * (i + 1)),
                               cy + r * 0.7);
            cairo_close_path(cr);
            FillStroke(cr, Hex(0xf0f0ff), Hex(0x5a5a8a), 1.2);
            for (int s = -1; s <= 1; s += 2) {
                cairo_arc(cr, cx + s * r * 0.22, cy - r * 0.15, r * 0.1, 0, 2 * kPi);
                SetColor(cr, Hex(0x1a1a3a));
                cairo_fill(cr);
            }
            break;
        case 9:  // zen shot: yin-yang
            cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
            SetColor(cr, Palette::kWhite);
            cairo_fill(cr);
            cairo_new_path(cr);
            // Outlines the dark half: down the right of the disc, back to the centre round the
            // right side of the lower small circle, then up round the left side of the upper one.
            // The direction of each arc decides the side it takes; the result is a dark upper lobe
            // and a light lower one.
            cairo_arc(cr, cx, cy, r * 0.8, -kPi / 2, kPi / 2);
            cairo_arc_negative(cr, cx, cy + r * 0.4, r * 0.4, kPi / 2, -kPi / 2);
            cairo_arc(cr, cx, cy - r * 0.4, r * 0.4, kPi / 2, 3 * kPi / 2);
            cairo_close_path(cr);
            SetColor(cr, Hex(0x1a1a2a));
            cairo_fill(cr);
            cairo_arc(cr, cx, cy - r * 0.4, r * 0.12, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy + r * 0.4, r * 0.12, 0, 2 * kPi);
            SetColor(cr, Palette::kWhite);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
            SetColor(cr, Hex(0x1a1a2a));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            break;
        case 6:  // flower power
            for (int i = 0; i < 6; ++i) {
                const double a = i * kPi / 3;
                // Petal centres are 0.45 r apart and petals 0.32 r in radius, so neighbours
                // overlap. They leave a hole of 0.13 r in the middle, which the gold ball covers.
                cairo_arc(cr, cx + r * 0.45 * std::cos(a), cy + r * 0.45 * std::sin(a), r * 0.32, 0, 2 * kPi);
                SetColor(cr, Hex(0xff8ad0));
                cairo_fill(cr);
            }
            GlossyBall(cr, cx, cy, r * 0.3, Palette::kGold, 1);
            break;
        case 7:  // lucky spin: a small wheel
            for (int i = 0; i < 4; ++i) {
                cairo_move_to(cr, cx, cy);
                // The quarter turns start at -45 degrees, so the wedges point right, down, left
                // and up. The arc is joined to the centre set just before it, which makes it a
                // wedge and not a segment.
                cairo_arc(cr, cx, cy, r * 0.85, i * kPi / 2 - kPi / 4, (i + 1) * kPi / 2 - kPi / 4);
                cairo_close_path(cr);
                static const Rgb kSeg[4] = {Palette::kPegOrange, Palette::kPegGreen, Palette::kPegPurple,
                                            Palette::kPegBlue};
                SetColor(cr, kSeg[i]);
                cairo_fill(cr);
            }
            cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * kPi);
            SetColor(cr, Palette::kBrassDark);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            GlossyBall(cr, cx, cy, r * 0.2, Palette::kGold, 0.8);
            break;
        default: {  // 8: fireball
            cairo_new_path(cr);
            cairo_move_to(cr, cx - r * 0.5, cy + r * 0.2);
            cairo_curve_to(cr, cx - r * 0.7, cy - r * 0.5, cx - r * 0.1, cy - r * 0.6, cx + r * 0.1,
                           cy - r * 0.95);
            cairo_curve_to(cr, cx + r * 0.2, cy - r * 0.5, cx + r * 0.8, cy - r * 0.3, cx + r * 0.55,
                           cy + r * 0.25);
            cairo_close_path(cr);
            SetColor(cr, Hex(0xff5a1a));
            cairo_fill(cr);
            // Painted after the flame, so that it covers most of the straight line closing the
            // flame's lower end.
            GlossyBall(cr, cx, cy + r * 0.3, r * 0.5, Hex(0xffa020), 1);
            break;
        }
    }
    cairo_restore(cr);
}

}  // namespace Content::Screen
