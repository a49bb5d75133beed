// Helpers of the play-field, dialog and character painters.
#include "tools/content/images/GamePaint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace Content::Game {

using namespace Style;

// Members are initialised in the order the class declares them, not the order written here, and
// cr_ is created from surface_, so surface_ has to be declared ahead of cr_.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(NewSurface(width, height)), cr_(cairo_create(surface_)) {}

// Both handles belong to the canvas and are released here, so a surface or context obtained from
// it must not be used after it is gone, unless the holder took its own cairo reference.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Prefixes are tested once each in the listed order and several can come off. IMAGE_DLG_OK in
// folder "ui" loses IMAGE_, then DLG_, and gives images/ui/ok.png. DLG_IMAGE_OK loses only DLG_,
// because the IMAGE_ test has already passed, and gives images/ui/image_ok.png.
std::string FilePath(const std::string& id, const std::string& folder) {
    std::string name = id;
    for (const char* prefix : {"IMAGE_", "DLG_", "CHR_"})
        if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
    // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
    // values other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "images/" + folder + "/" + name + ".png";
}

void Emit(ImageSink& sink, const std::string& id, const std::string& folder, Canvas& canvas, int cols,
          int rows, const Options& options) {
    // Cairo may hold back drawing operations, so the flush makes the pixels complete before the
    // sink receives the surface. Draw everything before calling Emit.
    cairo_surface_flush(canvas.surface());
    ImageEntry entry;
    entry.id = id;
    entry.file = FilePath(id, folder);
    entry.cols = cols;
    entry.rows = rows;
    entry.options = options;
    sink.Add(entry, canvas.surface());
}

// Runs draw once per cell, row by row, with the origin moved to the cell's top left corner. The
// index is r * cols + c, so with 4 columns the cell in row 1, column 2 is number 6.
void ForCells(Canvas& canvas, int cols, int rows, const std::function<void(cairo_t*, int)>& draw) {
    // Cell sizes stay fractional, so a 100 wide canvas in 3 columns has cells of 33.33 and the
    // last one still ends at the canvas edge.
    const double cw = static_cast<double>(canvas.width()) / cols;
    const double ch = static_cast<double>(canvas.height()) / rows;
    cairo_t* cr = canvas.cr();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Save and restore undo the translation and the clip for the next cell, but cairo does
            // not save the path. The callback must therefore leave no path behind, or it would be
            // added to the next cell's clip rectangle.
            cairo_save(cr);
            cairo_translate(cr, c * cw, r * ch);
            cairo_rectangle(cr, 0, 0, cw, ch);
            cairo_clip(cr);
            draw(cr, r * cols + c);
            cairo_restore(cr);
        }
}

// Paints a disc of full alpha out to the fraction core of its radius, then falls off to zero at
// the edge. The arc is added to whatever path is current, so the path should be empty on entry.
void SoftDisc(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha, double core,
              double power) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    const int steps = 10;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // With core 0.5 and power 2, the stop at t = 0.8 gets (1 - 0.3 / 0.5)^2 = 0.16 of alpha. A
        // core of 1 never reaches the division by zero, since t <= core then holds for each stop.
        // A higher power makes the glow drop faster.
        const double f = t <= core ? 1.0 : std::pow(1 - (t - core) / (1 - core), power);
        AddStop(p, t, color, alpha * f);
    }
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void ShadowDisc(cairo_t* cr, double cx, double cy, double solid, double radius) {
    cairo_save(cr);
    // The gradient starts on a circle of radius solid, and cairo pads the area inside it with the
    // first stop, so the middle is fully black. With solid 10 and radius 20, alpha is 1 up to 10,
    // 0.55 at 15 and 0 at 20.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, solid, cx, cy, radius);
    AddStop(p, 0, Palette::kBlack, 1.0);
    AddStop(p, 0.5, Palette::kBlack, 0.55);
    AddStop(p, 1, Palette::kBlack, 0.0);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Beam(cairo_t* cr, double x, double y, double w, double h, Rgb color, double alpha, bool fadeTop) {
    // Across: a bright core fading to the sides; along: fading to the top when asked.
    cairo_save(cr);
    // The sideways gradient is painted into a group first, so that the lengthwise fade can be
    // multiplied with it as a mask. A single linear gradient can vary in only one direction.
    cairo_push_group(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    AddStop(p, 0, color, 0);
    AddStop(p, 0.3, color, alpha * 0.35);
    AddStop(p, 0.5, Lighter(color, 0.6), alpha);
    AddStop(p, 0.7, color, alpha * 0.35);
    AddStop(p, 1, color, 0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Mask along the beam.
    p = cairo_pattern_create_linear(0, y, 0, y + h);
    // Only the alpha of these stops matters, because cairo_mask ignores the mask's colour. For h =
    // 200, fadeTop ramps from 0 at the top to full at 90; without it the beam is solid from the
    // top. Either way the last 14 units, from 186 to 200, fade out.
    AddStop(p, 0, Palette::kBlack, fadeTop ? 0.0 : 1.0);
    AddStop(p, fadeTop ? 0.45 : 0.05, Palette::kBlack, 1.0);
    AddStop(p, 0.93, Palette::kBlack, 1.0);
    AddStop(p, 1, Palette::kBlack, 0.0);
    // Popping the group makes the painted beam the source, which the mask then lays on the real
    // target. This has to come before cairo_mask, or the mask would be drawn into the group
    // itself.
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, p);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void GlowStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, Rgb color,
              double alpha) {
    cairo_save(cr);
    // The halo goes down first at half strength so that the star stays crisp above it. SoftDisc
    // uses up its own path, which leaves the path empty for the star.
    SoftDisc(cr, cx, cy, outer, color, alpha * 0.5);
    StarPath(cr, cx, cy, outer * 0.92, inner, points, -kPi / 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer);
    AddStop(p, 0, Palette::kWhite, alpha);
    AddStop(p, 0.35, Lighter(color, 0.4), alpha);
    AddStop(p, 1, color, alpha * 0.2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Leaves the text as the current path, centred in the box at the largest size that fits, and
// returns that size. The font stays changed and any earlier path is dropped; callers who care wrap
// the call in save and restore.
double TextPathFit(cairo_t* cr, const std::string& text, double x, double y, double w, double h, bool bold) {
    SetFont(cr, 100, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The text is measured at size 100 and the tighter direction wins: 400 by 80 in a box of 200
    // by 60 gives min(0.5, 0.75), so size 50. The floor of 1 avoids dividing by zero for empty or
    // blank text.
    const double scale = std::min(w / std::max(1.0, e.width), h / std::max(1.0, e.height));
    const double size = 100 * scale;
    SetFont(cr, size, bold);
    // The extents are taken again at the final size, since hinting and rounding can keep glyph
    // metrics from scaling exactly.
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_new_path(cr);
    // Subtracting the bearings centres the ink rather than the text origin. With h = 60, an ink
    // height of 40 and a y_bearing of -40, the baseline lands at y + 10 + 40 = y + 50.
    cairo_move_to(cr, x + (w - e.width) / 2 - e.x_bearing, y + (h - e.height) / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    return size;
}

void FancyTextPath(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                   double outlineWidth) {
    // The box shrinks by the inset on each side and by 2 more at the right and bottom, where the
    // shadow of FancyText falls. With an outline of 4, the letters stay 6 from the left and 8 from
    // the right; outline plus shadow offset reaches 6 to the right and 7 down.
    const double inset = outlineWidth + 2;
    TextPathFit(cr, text, x + inset, y + inset, w - 2 * inset - 2, h - 2 * inset - 2);
}

// Paints back to front: shadow, outline, light edge, gradient fill, gloss. Each wide stroke also
// covers the inside of the letters, so the fill must follow the strokes to hide their inner
// halves.
void FancyText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb top, Rgb mid,
               Rgb bottom, Rgb outline, double outlineWidth) {
    cairo_save(cr);
    const double inset = outlineWidth + 2;
    FancyTextPath(cr, text, x, y, w, h, outlineWidth);
    // Filling and clipping consume the current path, so a copy is kept and appended again for each
    // layer. The copy is owned here and needs cairo_path_destroy at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow.
    cairo_save(cr);
    // The copied path is in user coordinates, so moving the origin before appending it shifts the
    // whole shadow. The inner restore puts the origin back for the layers above.
    cairo_translate(cr, 2, 3);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    SetColor(cr, Palette::kBlack, 0.45);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // Outline, then a thin light inner edge, then the fill.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    SetColor(cr, outline);
    // A stroke is centred on the path, so twice the width leaves outlineWidth visible outside the
    // letters.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    SetColor(cr, Lighter(top, 0.5));
    // Half of this 1.5 wide stroke survives the fill, as a 0.75 rim between the letters and the
    // dark outline.
    cairo_set_line_width(cr, 1.5);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + inset, 0, y + h - inset);
    AddStop(p, 0, top);
    AddStop(p, 0.5, mid);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Gloss over the upper half of the letters.
    cairo_append_path(cr, path);
    cairo_clip(cr);
    p = cairo_pattern_create_linear(0, y + inset, 0, y + h / 2);
    AddStop(p, 0, Palette::kWhite, 0.55);
    AddStop(p, 1, Palette::kWhite, 0.0);
    cairo_rectangle(cr, x, y, w, h / 2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

void TextMask(cairo_t* cr, const std::string& text, double x, double y, double w, double h) {
    // The same geometry as FancyText with an outline of width w0 is not needed: FancyText's fill
    // is the text path inside its inset, which callers reproduce by passing the same outline.
    cairo_save(cr);
    // The box is used as given, with no inset. To line up with FancyText, pass the box that
    // FancyTextPath would compute: with an outline of 4, that is x + 6, y + 6, w - 14 and h - 14.
    TextPathFit(cr, text, x, y, w, h);
    SetColor(cr, Palette::kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Returns a new surface of the same size that is white wherever the source has coverage, with the
// same alpha. The caller owns it and must destroy it. The source must be an ARGB32 image surface,
// since the pixels are read directly as 32-bit values.
cairo_surface_t* WhiteFromAlpha(cairo_surface_t* source) {
    // Direct pixel access needs a flush before reading and, for the written surface,
    // cairo_surface_mark_dirty afterwards. Without them cairo may have drawing still pending or
    // keep using stale content.
    cairo_surface_flush(source);
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Rows are stepped in bytes by each surface's own stride, because cairo chooses the row length
    // and it need not be the width times 4.
    const int ss = cairo_image_surface_get_stride(source), ds = cairo_image_surface_get_stride(out);
    const unsigned char* s = cairo_image_surface_get_data(source);
    unsigned char* d = cairo_image_surface_get_data(out);
    for (int y = 0; y < h; ++y) {
        const auto* srow = reinterpret_cast<const uint32_t*>(s + y * ss);
        auto* drow = reinterpret_cast<uint32_t*>(d + y * ds);
        for (int x = 0; x < w; ++x) {
            // ARGB32 is stored as a native-endian 32-bit word, so the shift finds the alpha on any
            // byte order. Premultiplied white has each colour channel equal to alpha: 0x80 becomes
            // 0x80808080.
            const uint32_t a = srow[x] >> 24;
            drow[x] = a << 24 | a << 16 | a << 8 | a;  // premultiplied white
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

namespace {

// A picture button with a word on it: body, lettering (lighter when hovered, lower when pressed)
// and the hover shine.
void WordButton(cairo_t* cr, double x, double y, double w, double h, Rgb base, const char* word, double size,
                Rgb outline, Rgb hoverInk, Rgb ink, ButtonState state) {
    // A pressed button moves its lettering down by one unit while the body keeps its place.
    const double shift = state == ButtonState::Pressed ? 1 : 0;
    // The body is drawn one unit inside the given rectangle on all sides, which leaves room for
    // its edge within the cell.
    ButtonBody(cr, x + 1, y + 1, w - 2, h - 2, base, state, std::min(w, h) * 0.3);
    TextStyle ts;
    ts.size = size;
    ts.outline = size / 10;
    ts.outlineColor = outline;
    ts.gradient = true;
    ts.fill = Palette::kWhite;
    ts.fill2 = state == ButtonState::Hover ? hoverInk : ink;
    DrawTextCentred(cr, word, x + w / 2, y + h / 2 + shift, ts);
    // The shine comes last, so it brightens the word as well as the body.
    if (state == ButtonState::Hover) SoftDisc(cr, x + w / 2, y + h * 0.3, h * 0.48, Palette::kWhite, 0.25);
}

}  // namespace

// The size is fixed at 64 by 48 from the given corner. The canvas or cell has to provide that
// space, as nothing here scales to fit.
void BoardMenuButton(cairo_t* cr, double x, double y, ButtonState state) {
    WordButton(cr, x, y, 64, 48, Hex(0x9a5a2a), "Menu", 15, Hex(0x201008), Hex(0xfff4c0), Hex(0xffe0a0),
               state);
}

void GreenOkButton(cairo_t* cr, double x, double y, ButtonState state) {
    WordButton(cr, x, y, 52, 52, Palette::kButtonGreen, "OK", 20, Hex(0x102008), Hex(0xf4ffc0), Hex(0xe0f0a0),
               state);
}

void BoardReplayButton(cairo_t* cr, double x, double y, ButtonState state) {
    const double w = 52, h = 56, shift = state == ButtonState::Pressed ? 1 : 0;
    ButtonBody(cr, x + 1, y + 1, w - 2, h - 2, Palette::kButtonBlue, state, std::min(w, h) * 0.3);
    const Rgb ink = state == ButtonState::Hover ? Palette::kWhite : Hex(0xe0e8f0);
    // The pressed shift is part of cy, so the arrow, the play mark and, through its own shift, the
    // word all move together.
    const double cx = x + w / 2, cy = y + 22 + shift;
    // A rewind arrow round a play mark, over the word.
    cairo_new_path(cr);
    // Cairo angles grow clockwise because y points down. The arc runs from 135 degrees over the
    // top to 432, which is 72 degrees in the next turn, a sweep of 297 that leaves a gap of 63 at
    // the lower left.
    cairo_arc(cr, cx, cy, 11, kPi * 0.75, kPi * 2.4);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 12, cy - 14);
    cairo_line_to(cr, cx - 4, cy - 8);
    cairo_line_to(cr, cx - 13, cy - 3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 3, cy - 6);
    cairo_line_to(cr, cx + 6, cy);
    cairo_line_to(cr, cx - 3, cy + 6);
    cairo_close_path(cr);
    cairo_fill(cr);
    TextStyle ts;
    ts.size = 10;
    ts.outline = 1.5;
    ts.align = Align::Center;
    ts.fill = ink;
    DrawText(cr, "Replay", cx, y + 47 + shift, ts);
    if (state == ButtonState::Hover) SoftDisc(cr, x + w / 2, y + h * 0.3, h * 0.45, Palette::kWhite, 0.25);
}

// ---------------------------------------------------------------------------------------------
// The characters.

namespace {

// Base colours of one creature. The accent serves a different part for each: the beak for 0, the
// spots for 1, the shell for 9, the flame tuft for 8.
struct Look {
    Rgb body;
    Rgb belly;
    Rgb accent;
};

// Index 11 and any value outside 0 to 10 share the default colours. PaintCreature tests for 11
// explicitly, though, so an index of 12 gets these colours on a plain round body without ears,
// mask or brows.
Look LookOf(int index) {
    switch (index) {
        case 0:
            return {Hex(0x3c8ee8), Hex(0xcfe6ff), Hex(0xffb020)};  // owl: blue, amber beak
        case 1:
            return {Hex(0x52c048), Hex(0xe2f7b0), Hex(0x2e8a30)};  // frog
        case 2:
            return {Hex(0xe8b860), Hex(0xfff0cc), Hex(0xff8aa0)};  // sand cat
        case 3:
            return {Hex(0x9a5ae0), Hex(0xe4cfff), Hex(0x60f0ff)};  // star sprite
        case 4:
            return {Hex(0xff9a3c), Hex(0xffe4c0), Hex(0x3a2a20)};  // seal
        case 5:
            return {Hex(0xc8c0f0), Hex(0xf4f0ff), Hex(0x7a68c0)};  // ghost
        case 6:
            return {Hex(0xff8ac8), Hex(0xffe0f0), Hex(0xffe040)};  // bunny
        case 7:
            return {Hex(0xf0c040), Hex(0xfff2c0), Hex(0x3050c0)};  // hamster
        case 8:
            return {Hex(0xe84a30), Hex(0xffd0a0), Hex(0xffd23c)};  // dragonling
        case 9:
            return {Hex(0x40b8a8), Hex(0xd8f4e8), Hex(0x7a5a30)};  // turtle
        case 10:
            return {Hex(0xf4f6fa), Hex(0xffffff), Hex(0xffd23c)};  // yeti with a crown
        default:
            return {Hex(0x9a7050), Hex(0xf0dcc0), Hex(0x303040)};  // raccoon guide
    }
}

// Fills and consumes the current path. A silhouette swaps only the colour; alpha applies in both
// cases.
void FillPath(cairo_t* cr, Rgb c, bool silhouette, Rgb shadowColor, double alpha = 1) {
    SetColor(cr, silhouette ? shadowColor : c, alpha);
    cairo_fill(cr);
}

// A shaded blob: the current path filled with a radial body gradient and a dark rim.
void ShadeBlob(cairo_t* cr, double cx, double cy, double r, Rgb base, bool silhouette, Rgb shadowColor) {
    // Silhouettes keep a slightly lighter rim, so overlapping parts such as ears and body can
    // still be told apart.
    if (silhouette) {
        SetColor(cr, shadowColor);
        cairo_fill_preserve(cr);
        SetColor(cr, Lighter(shadowColor, 0.25));
        cairo_set_line_width(cr, std::max(1.0, r * 0.04));
        cairo_stroke(cr);
        return;
    }
    // The highlight sits up and to the left of the centre, which lights all parts from the same
    // side. The centre and r only place the shading and need not match the path: for r = 100 the
    // bright spot is 35 left and 45 up, and the dark end lies at 110.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.45, r * 0.1, cx, cy, r * 1.1);
    AddStop(p, 0, Lighter(base, 0.45));
    AddStop(p, 0.6, base);
    AddStop(p, 1, Darker(base, 0.35));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Darker(base, 0.6));
    // The rim scales with the blob but never gets thinner than 1, which takes over below a radius
    // of about 22.
    cairo_set_line_width(cr, std::max(1.0, r * 0.045));
    cairo_stroke(cr);
}

// Sleepy takes precedence over pupil: closed eyes are drawn the same whatever the pupil flag says.
// Silhouettes have no eyes at all.
void Eye(cairo_t* cr, double x, double y, double er, bool sleepy, bool silhouette, bool pupil, double turn) {
    if (silhouette) return;
    cairo_save(cr);
    if (sleepy) {
        // Calm, closed eyes: a soft arc.
        cairo_new_path(cr);
        // With y pointing down, these angles trace the lower part of the circle, so the closed lid
        // curves downwards.
        cairo_arc(cr, x, y - er * 0.3, er * 0.8, kPi * 0.15, kPi * 0.85);
        SetColor(cr, Hex(0x1a1020));
        cairo_set_line_width(cr, std::max(1.0, er * 0.28));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    cairo_arc(cr, x, y, er, 0, 2 * kPi);
    SetColor(cr, Palette::kWhite);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x1a1020), 0.8);
    cairo_set_line_width(cr, std::max(0.8, er * 0.12));
    cairo_stroke(cr);
    // Without pupils only the white and its rim remain. CreatureEyes gives the same positions, so
    // pupils can be drawn separately on top.
    if (!pupil) {
        cairo_restore(cr);
        return;
    }
    // Pupil looking slightly down towards the player (or where the head turns), with a catch light.
    cairo_arc(cr, x + er * (0.08 + 0.3 * turn), y + er * 0.15, er * 0.55, 0, 2 * kPi);
    SetColor(cr, Hex(0x1a1020));
    cairo_fill(cr);
    // The catch light uses the same 0.3 * turn as the pupil, so it keeps its place on the pupil's
    // upper left. For a turn between -1 and 1 the pupil stays within the white: at 1 its far edge
    // is about 0.96 of er from the eye's centre.
    cairo_arc(cr, x + er * (0.3 * turn - 0.12), y - er * 0.08, er * 0.2, 0, 2 * kPi);
    SetColor(cr, Palette::kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The width w is half the mouth, which spans x - w to x + w, with y at the corners.
void Smile(cairo_t* cr, double x, double y, double w, bool open, bool silhouette) {
    if (silhouette) return;
    cairo_save(cr);
    cairo_new_path(cr);
    if (open) {
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w * 0.6, y + w * 1.1, x + w * 0.6, y + w * 1.1, x + w, y);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x5a1020));
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x1a1020));
        cairo_set_line_width(cr, std::max(0.8, w * 0.14));
        cairo_stroke(cr);
        // Tongue.
        cairo_arc(cr, x, y + w * 0.62, w * 0.38, kPi, 2 * kPi);
        SetColor(cr, Hex(0xff7088));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w * 0.5, y + w * 0.7, x + w * 0.5, y + w * 0.7, x + w, y);
        SetColor(cr, Hex(0x1a1020));
        cairo_set_line_width(cr, std::max(1.0, w * 0.16));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Cheeks(cairo_t* cr, double cx, double y, double dx, double rr, bool silhouette) {
    if (silhouette) return;
    for (double s : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + s * dx, y);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, rr, 0, 2 * kPi);
        // Points are transformed when they are added and the path survives a restore. Restoring
        // before painting thus gives an ellipse without leaving the scale in force; the ears,
        // shell and body use the same pattern so that their rims are stroked at an even width.
        cairo_restore(cr);
        SetColor(cr, Hex(0xff6080), 0.35);
        cairo_fill(cr);
    }
}

// Only builds the path, replacing any earlier one; the caller fills or shades it.
void Triangle(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
}

}  // namespace

Rgb CreatureColor(int index) {
    return LookOf(index).body;
}

// Shorthand for a pose with default values apart from the silhouette flag.
void PaintCreature(cairo_t* cr, int index, double cx, double cy, double r, bool silhouette) {
    CreaturePose pose;
    pose.silhouette = silhouette;
    PaintCreature(cr, index, cx, cy, r, pose);
}

// PaintCreature takes its eye positions from here, so anything drawn over the eyes stays aligned
// with them. For index 0 at (100, 100) with r = 50 and no turn, the eyes are at x 82 and 118, y
// 90, radius 13.5; a turn of 1 moves both right by 11.
EyeSpots CreatureEyes(int index, double cx, double cy, double r, double turn) {
    const double fx = cx + turn * r * 0.22;
    // Index 1 has its eyes on top of the head and further apart, to match the bulges that
    // PaintCreature adds there.
    const double eyeY = index == 1 ? cy - r * 0.62 : cy - r * 0.2;
    const double eyeDx = index == 1 ? r * 0.45 : r * 0.36;
    return {fx - eyeDx, eyeY, fx + eyeDx, eyeY, r * 0.27};
}

// Paints back to front, and the order of the steps decides what hides what. The size r is that of
// the body alone: wings reach 1.45 r to each side and the long ears about 1.85 r above cy, so the
// caller must leave margin.
void PaintCreature(cairo_t* cr, int index, double cx, double cy, double r, const CreaturePose& pose) {
    const bool silhouette = pose.silhouette;
    // Turning slides the face, belly, mask and spots across the body, while the body, ears and
    // headwear stay on cx. With r = 100, a turn of 1 moves the face by 22.
    const double fx = cx + pose.turn * r * 0.22;
    const Look look = LookOf(index);
    const Rgb sil = Hex(0x182038);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double line = std::max(1.0, r * 0.045);

    // Behind the body: ears, shells, flippers.
    switch (index) {
        case 0:  // ear tufts
            // The factor s mirrors each offset about cx, so one description serves both sides. The
            // body is painted later and covers the inner ends of these parts.
            for (double s : {-1.0, 1.0}) {
                Triangle(cr, cx + s * r * 0.35, cy - r * 0.75, cx + s * r * 0.95, cy - r * 1.2,
                         cx + s * r * 0.85, cy - r * 0.35);
                ShadeBlob(cr, cx + s * r * 0.7, cy - r * 0.8, r * 0.4, Darker(look.body, 0.15), silhouette,
                          sil);
            }
            break;
        case 2:  // pointed ears with pink insides
            for (double s : {-1.0, 1.0}) {
                Triangle(cr, cx + s * r * 0.2, cy - r * 0.8, cx + s * r * 0.8, cy - r * 1.3, cx + s * r * 0.9,
                         cy - r * 0.4);
                ShadeBlob(cr, cx + s * r * 0.6, cy - r * 0.85, r * 0.5, look.body, silhouette, sil);
                if (!silhouette) {
                    Triangle(cr, cx + s * r * 0.38, cy - r * 0.8, cx + s * r * 0.75, cy - r * 1.12,
                             cx + s * r * 0.8, cy - r * 0.55);
                    FillPath(cr, look.accent, false, sil, 0.9);
                }
            }
            break;
        case 4:  // flippers
            for (double s : {-1.0, 1.0}) {
                cairo_save(cr);
                cairo_translate(cr, cx + s * r * 0.95, cy + r * 0.35);
                cairo_rotate(cr, s * 0.6);
                cairo_scale(cr, 0.32, 0.6);
                cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
                cairo_restore(cr);
                ShadeBlob(cr, cx + s * r * 0.95, cy + r * 0.35, r * 0.5, Darker(look.body, 0.15), silhouette,
                          sil);
            }
            break;
        case 6:  // long ears
            for (double s : {-1.0, 1.0}) {
                cairo_save(cr);
                cairo_translate(cr, cx + s * r * 0.42, cy - r * 1.15);
                // Multiplying the angle by s makes the ears lean apart; a fixed angle would tilt
                // both the same way.
                cairo_rotate(cr, s * 0.22);
                cairo_scale(cr, 0.26, 0.72);
                cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
                cairo_restore(cr);
                ShadeBlob(cr, cx + s * r * 0.42, cy - r * 1.15, r * 0.6, look.body, silhouette, sil);
                if (!silhouette) {
                    cairo_save(cr);
                    cairo_translate(cr, cx + s * r * 0.42, cy - r * 1.12);
                    cairo_rotate(cr, s * 0.22);
                    cairo_scale(cr, 0.13, 0.55);
                    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
                    cairo_restore(cr);
                    FillPath(cr, Hex(0xffc0dc), false, sil);
                }
            }
            break;
        case 7:  // round ears
        case 11:
            for (double s : {-1.0, 1.0}) {
                cairo_arc(cr, cx + s * r * 0.68, cy - r * 0.72, r * 0.3, 0, 2 * kPi);
                // Both round-eared creatures share this shape; index 11 only gets darker ears.
                ShadeBlob(cr, cx + s * r * 0.68, cy - r * 0.72, r * 0.3,
                          index == 11 ? Darker(look.body, 0.3) : look.body, silhouette, sil);
                if (!silhouette) {
                    cairo_arc(cr, cx + s * r * 0.68, cy - r * 0.7, r * 0.15, 0, 2 * kPi);
                    FillPath(cr, Hex(0xffb0b8), false, sil);
                }
            }
            break;
        case 8:  // horns and wings
            for (double s : {-1.0, 1.0}) {
                cairo_new_path(cr);
                cairo_move_to(cr, cx + s * r * 0.85, cy - r * 0.1);
                cairo_line_to(cr, cx + s * r * 1.45, cy - r * 0.55);
                cairo_line_to(cr, cx + s * r * 1.3, cy - r * 0.1);
                cairo_line_to(cr, cx + s * r * 1.45, cy + r * 0.2);
                cairo_line_to(cr, cx + s * r * 0.9, cy + r * 0.3);
                cairo_close_path(cr);
                ShadeBlob(cr, cx + s * r * 1.1, cy, r * 0.5, Darker(look.body, 0.2), silhouette, sil);
                Triangle(cr, cx + s * r * 0.3, cy - r * 0.85, cx + s * r * 0.55, cy - r * 1.35,
                         cx + s * r * 0.62, cy - r * 0.72);
                ShadeBlob(cr, cx + s * r * 0.5, cy - r * 1.0, r * 0.3, Hex(0xfff0c0), silhouette, sil);
            }
            break;
        case 9:  // a domed shell on the back, wider than the body, with plates
            cairo_save(cr);
            cairo_translate(cr, cx, cy - r * 0.05);
            // The shell is 1.28 r by 1.08 r against a body of 1.0 r by 0.96 r, so a rim of it
            // stays visible all round.
            cairo_scale(cr, 1.28, 1.08);
            cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
            cairo_restore(cr);
            ShadeBlob(cr, cx, cy, r * 1.2, look.accent, silhouette, sil);
            if (!silhouette) {
                for (int i = 0; i < 8; ++i) {
                    // The half step offset puts the eight plates at 22.5, 67.5 degrees and so on,
                    // with none straight above or beside the body. The body then hides their inner
                    // parts.
                    const double a = i * kPi / 4 + kPi / 8;
                    cairo_save(cr);
                    cairo_translate(cr, cx + std::cos(a) * r * 1.08, cy - r * 0.05 + std::sin(a) * r * 0.9);
                    cairo_scale(cr, 1, 0.8);
                    cairo_arc(cr, 0, 0, r * 0.17, 0, 2 * kPi);
                    cairo_restore(cr);
                    SetColor(cr, Lighter(look.accent, 0.35), 0.9);
                    cairo_fill_preserve(cr);
                    SetColor(cr, Darker(look.accent, 0.4), 0.8);
                    cairo_set_line_width(cr, line * 0.8);
                    cairo_stroke(cr);
                }
            }
            break;
        default:
            break;
    }

    // Body.
    if (index == 5) {
        // A ghost: round top, wavy hem.
        cairo_new_path(cr);
        // Passing through the top from left to right, the arc ends at the point where the right
        // side goes down to the hem.
        cairo_arc(cr, cx, cy - r * 0.1, r * 0.95, kPi, 2 * kPi);
        cairo_line_to(cr, cx + r * 0.95, cy + r * 0.75);
        for (int i = 0; i < 4; ++i) {
            // Four scallops of 0.475 r each span the full width of 1.9 r. For r = 100 they start
            // at 95, 47.5, 0 and -47.5 from cx and the last ends at -95, directly under the left
            // end of the dome, so closing the path draws a straight side.
            const double x0 = cx + r * 0.95 - i * r * 0.475;
            cairo_curve_to(cr, x0 - r * 0.1, cy + r * 1.05, x0 - r * 0.37, cy + r * 1.05, x0 - r * 0.475,
                           cy + r * 0.75);
        }
        cairo_close_path(cr);
    } else {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, index == 1 ? 0.88 : 0.96);
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        cairo_restore(cr);
    }
    ShadeBlob(cr, cx, cy, r, look.body, silhouette, sil);

    // Interior details are left out of a silhouette, since they would reveal more than the
    // outline.
    if (!silhouette) {
        // Belly.
        cairo_save(cr);
        cairo_translate(cr, fx, cy + r * 0.45);
        cairo_scale(cr, 0.62, 0.42);
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        cairo_restore(cr);
        SetColor(cr, look.belly, index == 5 ? 0.5 : 0.85);
        cairo_fill(cr);
        if (index == 11) {
            // The raccoon's mask band.
            cairo_save(cr);
            cairo_translate(cr, fx, cy - r * 0.2);
            cairo_scale(cr, 0.95, 0.3);
            cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
            cairo_restore(cr);
            SetColor(cr, Hex(0x2a2030), 0.85);
            cairo_fill(cr);
        }
        if (index == 1) {
            // Spots.
            for (const auto& [sx, sy, sr] :
                 {std::tuple{-0.6, -0.1, 0.1}, {0.65, 0.05, 0.08}, {0.45, -0.5, 0.07}}) {
                // Offsets and radii are fractions of r: with r = 100 the first spot is 60 left of
                // and 10 above the face centre, with a radius of 10.
                cairo_arc(cr, fx + sx * r, cy + sy * r, sr * r, 0, 2 * kPi);
                SetColor(cr, look.accent, 0.7);
                cairo_fill(cr);
            }
        }
    }

    // Eyes.
    const bool sleepy = index == 9 && !pose.awake;
    const EyeSpots eyes = CreatureEyes(index, cx, cy, r, pose.turn);
    // One y and a half distance are enough because CreatureEyes places both eyes level and
    // symmetric about the same fx.
    const double eyeY = eyes.y1, eyeDx = (eyes.x2 - eyes.x1) / 2, er = eyes.radius;
    if (index == 1) {
        // The bulges need the body below them and the eyes above them, so they belong between
        // those two steps. Their tops reach about 0.98 r above cy, past the flattened body's 0.88
        // r. Silhouettes keep them, as they shape the outline.
        for (double s : {-1.0, 1.0}) {
            cairo_arc(cr, fx + s * eyeDx, eyeY, er * 1.35, 0, 2 * kPi);
            ShadeBlob(cr, fx + s * eyeDx, eyeY, er * 1.35, look.body, silhouette, sil);
        }
    }
    for (double s : {-1.0, 1.0})
        Eye(cr, fx + s * eyeDx, eyeY, er, sleepy, silhouette, pose.pupils, pose.turn);
    if (index == 11 && !silhouette) {
        // Bold brows for the cheeky guide.
        for (double s : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, fx + s * (eyeDx - er), eyeY - er * 1.35);
            // The outer end is higher than the inner one, 1.55 against 1.35 eye radii above the
            // eye, so both brows slant up and outwards.
            cairo_line_to(cr, fx + s * (eyeDx + er * 0.9), eyeY - er * 1.55);
            SetColor(cr, Hex(0x1a1020));
            cairo_set_line_width(cr, line * 1.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }

    // Face.
    const double mouthY = cy + r * 0.2;
    switch (index) {
        case 0:  // beak
            if (!silhouette) {
                Triangle(cr, fx - r * 0.12, cy + r * 0.02, fx + r * 0.12, cy + r * 0.02, fx, cy + r * 0.25);
                SetColor(cr, look.accent);
                cairo_fill_preserve(cr);
                SetColor(cr, Darker(look.accent, 0.5));
                cairo_set_line_width(cr, line);
                cairo_stroke(cr);
            }
            break;
        case 2:
        case 4:
        case 7:
        case 11: {  // nose and whiskers
            if (!silhouette) {
                cairo_save(cr);
                cairo_translate(cr, fx, cy + r * 0.06);
                cairo_scale(cr, 1.3, 1);
                cairo_arc(cr, 0, 0, r * 0.08, 0, 2 * kPi);
                cairo_restore(cr);
                SetColor(cr, index == 2 ? look.accent : Hex(0x2a1a20));
                cairo_fill(cr);
                if (index != 7) {
                    // All four whiskers go into one path and are stroked together. They fan out:
                    // with r = 100 the upper pair runs from 7 below cy to 7.6 above it, the lower
                    // pair from 21 to 23.2 below.
                    for (double s : {-1.0, 1.0})
                        for (double k : {-0.08, 0.06}) {
                            cairo_move_to(cr, fx + s * r * 0.3, cy + r * (0.15 + k));
                            cairo_line_to(cr, fx + s * r * 0.75, cy + r * (0.1 + k * 2.2));
                        }
                    SetColor(cr, Hex(0x2a1a20), 0.6);
                    cairo_set_line_width(cr, std::max(0.6, line * 0.6));
                    cairo_stroke(cr);
                }
            }
            Smile(cr, fx, mouthY + r * 0.02, r * 0.16, index == 11 || index == 4, silhouette);
            break;
        }
        case 5:
            // A round mouth takes the place of a smile, taller than it is wide.
            if (!silhouette) {
                cairo_save(cr);
                cairo_translate(cr, fx, mouthY + r * 0.1);
                cairo_scale(cr, 0.7, 1);
                cairo_arc(cr, 0, 0, r * 0.13, 0, 2 * kPi);
                cairo_restore(cr);
                SetColor(cr, Hex(0x3a2050));
                cairo_fill(cr);
            }
            break;
        case 9:
            Smile(cr, fx, mouthY, r * 0.18, false, silhouette);
            break;
        default:
            // This branch serves the remaining creatures, with a mouth nearly twice as wide for
            // index 1.
            Smile(cr, fx, mouthY, r * (index == 1 ? 0.42 : 0.22), index == 8 || index == 10 || index == 3,
                  silhouette);
            break;
    }
    if (index != 5 && index != 9) Cheeks(cr, fx, cy + r * 0.12, r * 0.58, r * 0.13, silhouette);

    // On top: antennae, hats, flowers, crowns.
    switch (index) {
        case 3:  // antenna with a glowing star tip
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy - r * 0.9);
            cairo_curve_to(cr, cx + r * 0.1, cy - r * 1.2, cx + r * 0.3, cy - r * 1.3, cx + r * 0.35,
                           cy - r * 1.45);
            SetColor(cr, silhouette ? sil : Darker(look.body, 0.4));
            cairo_set_line_width(cr, line * 1.5);
            cairo_stroke(cr);
            // The glow is skipped in a silhouette, where its colour would show, but the antenna
            // and star remain because they belong to the outline.
            if (!silhouette) SoftDisc(cr, cx + r * 0.35, cy - r * 1.48, r * 0.35, look.accent, 0.8);
            StarPath(cr, cx + r * 0.35, cy - r * 1.48, r * 0.2, r * 0.09, 5, -kPi / 2);
            FillPath(cr, Palette::kWhite, silhouette, sil);
            break;
        case 6: {  // flower
            const double flx = cx + r * 0.45, fy = cy - r * 0.78, pr = r * 0.16;
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * kPi / 5;
                // Petals sit 72 degrees apart and overlap towards the middle, which the centre
                // disc painted after them covers.
                cairo_arc(cr, flx + std::cos(a) * pr, fy + std::sin(a) * pr, pr * 0.85, 0, 2 * kPi);
                FillPath(cr, Palette::kWhite, silhouette, sil);
            }
            cairo_arc(cr, flx, fy, pr * 0.7, 0, 2 * kPi);
            FillPath(cr, look.accent, silhouette, sil);
            break;
        }
        case 7: {  // little top hat
            const double hx = cx - r * 0.05, hy = cy - r * 0.85;
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            // The hat is drawn in its own tilted coordinates, leaning left by about 8.6 degrees,
            // so its parts stay aligned. The band must follow the crown of the hat, which it
            // overlaps.
            cairo_rotate(cr, -0.15);
            cairo_rectangle(cr, -r * 0.45, -r * 0.05, r * 0.9, r * 0.12);
            FillPath(cr, Hex(0x202438), silhouette, sil);
            cairo_rectangle(cr, -r * 0.28, -r * 0.55, r * 0.56, r * 0.52);
            FillPath(cr, Hex(0x202438), silhouette, sil);
            cairo_rectangle(cr, -r * 0.28, -r * 0.17, r * 0.56, r * 0.1);
            FillPath(cr, look.accent, silhouette, sil);
            cairo_restore(cr);
            break;
        }
        case 8:  // flame tuft
            cairo_new_path(cr);
            cairo_move_to(cr, cx - r * 0.2, cy - r * 0.88);
            cairo_curve_to(cr, cx - r * 0.3, cy - r * 1.2, cx, cy - r * 1.15, cx + r * 0.05, cy - r * 1.45);
            cairo_curve_to(cr, cx + r * 0.2, cy - r * 1.15, cx + r * 0.35, cy - r * 1.1, cx + r * 0.2,
                           cy - r * 0.88);
            cairo_close_path(cr);
            FillPath(cr, look.accent, silhouette, sil);
            break;
        case 10: {  // crown
            cairo_new_path(cr);
            // The base lies 0.8 r above cy, inside the head, so no gap shows. For r = 100 and cy =
            // 0 it is at -80, the outer points at -110, the notches at -95 and the middle point at
            // -122.
            const double by = cy - r * 0.8, w = r * 0.5;
            cairo_move_to(cr, cx - w, by);
            cairo_line_to(cr, cx - w, by - r * 0.3);
            cairo_line_to(cr, cx - w * 0.5, by - r * 0.15);
            cairo_line_to(cr, cx, by - r * 0.42);
            cairo_line_to(cr, cx + w * 0.5, by - r * 0.15);
            cairo_line_to(cr, cx + w, by - r * 0.3);
            cairo_line_to(cr, cx + w, by);
            cairo_close_path(cr);
            if (silhouette) {
                FillPath(cr, look.accent, true, sil);
            } else {
                // The gradient runs from the tallest point down to the base, so its two end
                // colours fall exactly on the crown's height.
                cairo_pattern_t* p = cairo_pattern_create_linear(0, by - r * 0.42, 0, by);
                AddStop(p, 0, Palette::kBrassLight);
                AddStop(p, 1, Palette::kBrass);
                cairo_set_source(cr, p);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(p);
                SetColor(cr, Palette::kBrassDark);
                cairo_set_line_width(cr, line);
                cairo_stroke(cr);
                cairo_arc(cr, cx, by - r * 0.12, r * 0.07, 0, 2 * kPi);
                SetColor(cr, Palette::kRed);
                cairo_fill(cr);
            }
            break;
        }
        default:
            break;
    }
    cairo_restore(cr);
}

}  // namespace Content::Game
