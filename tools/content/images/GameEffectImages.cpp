// The images of the play field's effects: sparkles, glows, rays, stars, pulses, the fever
// lettering and its fire, coins, ribbons and the peek-in guide.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <string>

#include "tools/content/ImageSink.h"
#include "tools/content/images/GamePaint.h"
#include "tools/content/images/Style.h"

namespace Content::Game {
namespace {

using namespace Style;

// Paints each effect picture from code with Cairo and hands it to an ImageSink under its resource
// id. PaintEffectImages at the end is the single entry; it runs the Add functions one after
// another. Each of them makes a Canvas of fixed size, draws on it, and calls Emit with the id,
// kFolder and, for a strip of frames, the number of columns and rows. The Add functions share no
// changing state except the sink, so their order decides only the order in which the images are
// emitted. Two fire pictures are computed pixel by pixel through Turbulence, FireColor and
// PutPixel; the others are built from Cairo shapes and the shared paint helpers.
const char* const kFolder = "game";

// The fire ramp: 0 black-red, through orange and yellow, to white at 1.
Rgb FireColor(double t) {
    // Callers may pass values outside the range: the fire texture's formula reaches about 1.09 and
    // the flame trail multiplies its strength by 1.25, so both rely on this clamp.
    t = std::clamp(t, 0.0, 1.0);
    // Each branch rescales its own part of the range to 0..1, and neighbouring branches meet in
    // the same colour, so the ramp has no jumps. For t = 0.5 the second branch gives (0.5 - 0.35)
    // / 0.35, about 0.43 of the way from red-orange to amber.
    if (t < 0.35) return Mix(Hex(0x7a0800), Hex(0xe83a08), t / 0.35);
    if (t < 0.7) return Mix(Hex(0xe83a08), Hex(0xffb020), (t - 0.35) / 0.35);
    return Mix(Hex(0xffb020), Hex(0xfffbe0), (t - 0.7) / 0.3);
}

// Writes straight (not premultiplied) colour and alpha into a pixel of an ARGB32 surface.
void PutPixel(uint32_t* row, int x, Rgb c, double a) {
    // The caller passes the colour unmultiplied, but Cairo's ARGB32 format stores colour already
    // multiplied by alpha, so the lambda below multiplies each channel by a. Clamping both factors
    // keeps every channel at or below the alpha, as the format requires. Full red at a = 0.5 gives
    // 128 for both alpha and red.
    a = std::clamp(a, 0.0, 1.0);
    auto ch = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
    // The row must point at 32-bit pixels in native byte order, with alpha in the top byte, then
    // red, green and blue. The caller is responsible for keeping x inside the row.
    row[x] = static_cast<uint32_t>(std::lround(a * 255)) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

// Periodic turbulence over a tile of w x h (whole waves only, so the tile repeats seamlessly).
double Turbulence(double x, double y, int w, int h) {
    // One trip across the tile turns u, and one trip down it turns v, by a full circle. All the
    // factors of u and v below are whole numbers, also inside the nested sines, so the value at x
    // = w equals the value at x = 0. A fractional factor would leave a visible seam.
    const double u = 2 * kPi * x / w, v = 2 * kPi * y / h;
    double s = 0;
    // The weights fall as the waves get finer, so the broad shapes dominate. They add up to 1.15,
    // which is the furthest the sum can stray from zero; the callers' formulas have to stand that.
    s += 0.50 * std::sin(2 * u + 3 * v + 1.3 * std::sin(v + 0.5));
    s += 0.30 * std::sin(5 * u - 2 * v + 0.7 + 1.1 * std::sin(2 * u));
    s += 0.20 * std::sin(9 * u + 7 * v + 2.1);
    s += 0.15 * std::sin(13 * u - 11 * v + 0.4);
    return s;  // about -1..1
}

// An opaque fire pattern that repeats both across and down. It writes the surface's memory
// directly, so the work is framed by a flush before and a mark_dirty after; without them Cairo
// could miss the change or keep stale contents.
void AddFireTexture(ImageSink& sink) {
    const int w = 128, h = 128;
    Canvas c(w, h);
    cairo_surface_flush(c.surface());
    unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may be larger than the width times four, so the row's address
        // is found on the byte pointer first and only then cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Tongues of flame: vertical streaks that wander.
            const double t = Turbulence(x, y, w, h);
            // Three whole waves fit across the width, which keeps the streaks repeating like the
            // turbulence that bends them. Changing the 3 to a fraction would break the tile at its
            // left and right edges.
            const double streak = 0.5 + 0.5 * std::sin(2 * kPi * (3 * x / double(w)) + 2.2 * t);
            // With the streak in 0..1 and t within 1.15 of zero, v runs from about 0.06 to 1.09,
            // so nearly the whole fire ramp is used and FireColor clamps the top.
            const double v = 0.35 + 0.45 * streak + 0.25 * t;
            PutPixel(row, x, FireColor(v), 1.0);
        }
    }
    cairo_surface_mark_dirty(c.surface());
    Emit(sink, "IMAGE_XFEVERFIRE", kFolder, c);
}

// The flame trail behind a sliding word: brightest at the right end, thinning to the left.
void AddFeverFire(ImageSink& sink) {
    // Unlike the fire texture this picture is not a tile, so the formulas below need not repeat
    // and vary freely with the distance from the tail. The same flush and mark_dirty framing
    // applies around the direct pixel writes.
    const int w = 440, h = 250;
    Canvas c(w, h);
    cairo_surface_flush(c.surface());
    unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    const double cy = 120;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const double f = x / double(w);                  // 0 at the tail, 1 at the word
            // Half the height of the flame at this column: 12 pixels at the tail and close to 107
            // at the word.
            const double half = 12 + 95 * std::pow(f, 1.3);  // the trail widens towards the word
            // Squeezing x by 0.7 stretches the waves along the trail. It also means x never covers
            // a full period, which is harmless here because the picture is not repeated.
            const double t = Turbulence(x * 0.7, y, w, h);
            // The distance from the centre line in units of the half height. The wobble is scaled
            // by f, so the tail stays straight while the line sways by up to about 16 pixels near
            // the word.
            const double d = (y - cy + 14 * t * f) / half;
            // A bell curve across the trail, times a rise along it, times a flicker. At x = 0 the
            // rise is zero, so the first column is fully transparent. The flicker factor cannot
            // fall below about 0.45, so v never turns negative.
            double v = std::exp(-d * d * 1.6) * std::pow(f, 0.8) * (0.8 + 0.3 * t);
            // Only the last four columns are dimmed: the term is 1 or more up to x = 435 and drops
            // to about 0.68 at x = 439.
            v *= std::min(1.0, (w - x) / 12.0 + 0.6);  // soft join with the word
            // Opacity grows faster than heat: a pixel is solid from v = 0.625, but its colour
            // reaches the white end only at v = 0.8. The thin outer parts are therefore both dark
            // and see-through, and the core is solid and bright.
            PutPixel(row, x, FireColor(v * 1.25), std::min(1.0, v * 1.6));
        }
    }
    cairo_surface_mark_dirty(c.surface());
    Emit(sink, "IMAGE_FEVERFIRE", kFolder, c);
}

// The colours of one style of lettering: three fill colours from top to bottom and the outline's
// colour, passed in this order to FancyText.
struct WordLook {
    Rgb top, mid, bottom, outline;
};
const WordLook kFireWord{Hex(0xfffbe0), Hex(0xffc020), Hex(0xe83a08), Hex(0x3a0800)};
const WordLook kUltraWord{Hex(0xf0ffff), Hex(0x60d8ff), Hex(0x3050e0), Hex(0x101040)};

// A word image and, when maskId is given, its mask: the fill area of the letters in white.
void AddWord(ImageSink& sink, const char* id, const char* maskId, const std::string& text, int w, int h,
             const WordLook& look) {
    // The same number gives the outline's width and, below, the mask's inset, so a change here
    // moves both together.
    const double outline = 4;
    Canvas c(w, h);
    FancyText(c.cr(), text, 0, 0, w, h, look.top, look.mid, look.bottom, look.outline, outline);
    Emit(sink, id, kFolder, c);
    // The mask gets a canvas of the same size as the word, so the two can be laid over each other
    // pixel for pixel. Its text box is moved in by the outline and 2 pixels more: for a 440 x 80
    // word it starts at 6, 6 and measures 426 x 66. Passing null for maskId emits the word alone.
    if (maskId) {
        Canvas m(w, h);
        const double inset = outline + 2;
        TextMask(m.cr(), text, inset, inset, w - 2 * inset - 2, h - 2 * inset - 2);
        Emit(sink, maskId, kFolder, m);
    }
}

// The letters of "ultraexmfv", one per cell, and their mask strip.
void AddLetterStrips(ImageSink& sink) {
    // Every letter of ULTRA, EXTREME and FEVER occurs here exactly once, T and R being supplied by
    // ULTRA. The position in the string is the cell's number in both strips, so reordering it
    // changes which letter a cell shows. The number of cells is taken from the string's length.
    const std::string letters = "ULTRAEXMFV";
    const int cw = 64, ch = 80, n = static_cast<int>(letters.size());
    const double outline = 4, inset = outline + 2;
    Canvas c(cw * n, ch), m(cw * n, ch);
    ForCells(c, n, 1, [&](cairo_t* cr, int i) {
        FancyText(cr, letters.substr(i, 1), 0, 0, cw, ch, kFireWord.top, kFireWord.mid, kFireWord.bottom,
                  kFireWord.outline, outline);
    });
    // Same cells and same order as the strip above, with the inset AddWord uses, so cell i of the
    // mask belongs to cell i of the letters.
    ForCells(m, n, 1, [&](cairo_t* cr, int i) {
        TextMask(cr, letters.substr(i, 1), inset, inset, cw - 2 * inset - 2, ch - 2 * inset - 2);
    });
    Emit(sink, "IMAGE_XFEVER", kFolder, c, n, 1);
    Emit(sink, "IMAGE_XFEVERMASK", kFolder, m, n, 1);
}

// A twinkle animation along a strip: the sparkle grows, turns and fades back.
void AddSparkleStrip(ImageSink& sink, const char* id, int size, int frames, Rgb color) {
    Canvas c(size * frames, size);
    ForCells(c, frames, 1, [&](cairo_t* cr, int i) {
        // Sampling at the middle of each frame keeps the sine above zero, so no frame is empty,
        // and makes the animation symmetric. With 8 frames the phase is about 0.20 in the first
        // and last and 0.98 in the two middle ones. The number of frames must be at least 1.
        const double phase = std::sin(kPi * (i + 0.5) / frames);
        // From the phases above, a 16-pixel sparkle grows from about 7.5 to 15 and shrinks back.
        const double s = size * (0.35 + 0.6 * phase);
        cairo_translate(cr, size / 2.0, size / 2.0);
        // The turn is spread evenly so that one step past the last frame would complete a quarter
        // circle; with 8 frames each step is 11.25 degrees. The moved and turned axes are not put
        // back here, so the drawing relies on ForCells starting each cell afresh.
        cairo_rotate(cr, i * kPi / (2.0 * frames));
        SoftDisc(cr, 0, 0, size * 0.45, color, 0.35 * phase + 0.1);
        Sparkle(cr, 0, 0, s, Lighter(color, 0.5), 0.6 + 0.4 * phase);
        // The smaller white sparkle is turned by a further 45 degrees, so its points fall between
        // those of the coloured one. It fades with the phase and is faintest at both ends.
        cairo_rotate(cr, kPi / 4);
        Sparkle(cr, 0, 0, s * 0.55, Palette::kWhite, 0.7 * phase);
    });
    Emit(sink, id, kFolder, c, frames, 1);
}

// Pulses: rows of frames of a ring spreading from the peg and fading (the second kind adds rays).
void AddPulse(ImageSink& sink, const char* id, Rgb color, bool rays) {
    const int size = 48, frames = 12;
    Canvas c(size, size * frames);
    ForCells(c, 1, frames, [&](cairo_t* cr, int i) {
        // Dividing by frames - 1 makes the first frame exactly 0 and the last exactly 1. The
        // radius goes from 9 to 22.5 while the line thins from 3.5 to 1.5, so the ring's outer
        // edge ends at 23.25, inside the 24 pixels from the middle to the cell's edge. The last
        // frame keeps an opacity of 0.15.
        const double t = i / double(frames - 1);
        const double r = 9 + t * 13.5;
        const double a = 1 - t * 0.85;
        cairo_arc(cr, 24, 24, r, 0, 2 * kPi);
        SetColor(cr, Lighter(color, 0.4), a);
        cairo_set_line_width(cr, 3.5 - 2 * t);
        cairo_stroke(cr);
        // A fainter ring just inside the first one softens its inner edge; it follows the same
        // radius and fade.
        cairo_arc(cr, 24, 24, r - 2.5, 0, 2 * kPi);
        SetColor(cr, color, a * 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (rays) {
            for (int k = 0; k < 8; ++k) {
                // Eight rays, 45 degrees apart, turn together by 0.6 radians over the animation.
                const double ang = k * kPi / 4 + t * 0.6;
                cairo_move_to(cr, 24 + std::cos(ang) * (r + 1), 24 + std::sin(ang) * (r + 1));
                // The outer ends stop at 23 so that they do not run into the next frame. The limit
                // takes hold from frame 7, where the radius is about 17.6 and r + 6 would be 23.6.
                cairo_line_to(cr, 24 + std::cos(ang) * std::min(23.0, r + 6),
                              24 + std::sin(ang) * std::min(23.0, r + 6));
            }
            SetColor(cr, Palette::kWhite, a);
            cairo_set_line_width(cr, 1.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    });
    Emit(sink, id, kFolder, c, 1, frames);
}

// Paints the two faces in one loop, sharing rim, edge and banner and differing in the emblem and
// the word, then a two-cell highlight strip in which the cell's number matches the face: 0 heads,
// 1 tails.
void AddCoins(ImageSink& sink) {
    const int w = 160, h = 160;
    for (int face = 0; face < 2; ++face) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        const double cx = 80, cy = 76, r = 72;
        // Rim and face.
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
        AddStop(p, 0, Palette::kBrassLight);
        AddStop(p, 0.5, Palette::kBrass);
        AddStop(p, 1, Palette::kBrassDark);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the pattern set as source, so ours is dropped
        // here and the variable is free for the next gradient. Each created pattern needs one such
        // destroy.
        cairo_pattern_destroy(p);
        cairo_arc(cr, cx, cy, r - 8, 0, 2 * kPi);
        p = cairo_pattern_create_radial(cx - 20, cy - 25, 5, cx, cy, r);
        AddStop(p, 0, Hex(0xfff4b0));
        AddStop(p, 0.6, Hex(0xf0c040));
        AddStop(p, 1, Hex(0xb07818));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Milled edge.
        for (int k = 0; k < 60; ++k) {
            // Sixty short ticks, 6 degrees apart, from radius 71 in to 66. They are gathered into
            // one path and stroked once after the loop.
            const double a = k * 2 * kPi / 60;
            cairo_move_to(cr, cx + std::cos(a) * (r - 1), cy + std::sin(a) * (r - 1));
            cairo_line_to(cr, cx + std::cos(a) * (r - 6), cy + std::sin(a) * (r - 6));
        }
        SetColor(cr, Palette::kBrassDark, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // Emblem: a smiling sun on heads, a crescent moon on tails.
        cairo_save(cr);
        // The emblem is drawn about its own origin, 10 pixels above the coin's centre, at y = 66.
        // The sun's rays reach 36 pixels, to y = 102, which leaves them clear of the banner
        // starting at 110.
        cairo_translate(cr, cx, cy - 10);
        if (face == 0) {
            for (int k = 0; k < 12; ++k) {
                const double a = k * kPi / 6;
                // Each ray is a triangle with its base at radius 26 and its tip at 36, halfway
                // between the base angles. The triangles are left open because filling closes
                // them.
                cairo_move_to(cr, std::cos(a) * 26, std::sin(a) * 26);
                cairo_line_to(cr, std::cos(a + 0.13) * 36, std::sin(a + 0.13) * 36);
                cairo_line_to(cr, std::cos(a + 0.26) * 26, std::sin(a + 0.26) * 26);
            }
            SetColor(cr, Hex(0xc88a18));
            cairo_fill(cr);
            cairo_arc(cr, 0, 0, 24, 0, 2 * kPi);
            SetColor(cr, Hex(0xd89a20));
            cairo_fill_preserve(cr);
            SetColor(cr, Hex(0x8a5a10));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            for (double s : {-1.0, 1.0}) {
                cairo_arc(cr, s * 8, -5, 3, 0, 2 * kPi);
                SetColor(cr, Hex(0x6a4008));
                cairo_fill(cr);
            }
            // With y growing downwards, the angles from 36 to 144 degrees cover the lower part of
            // the circle, which makes the mouth smile. It is stroked in the eyes' colour, still
            // set from the loop.
            cairo_arc(cr, 0, 3, 11, kPi * 0.2, kPi * 0.8);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, 0, 0, 30, 0, 2 * kPi);
            // Starts the second circle on its own; otherwise Cairo would join the two with a
            // straight line.
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, 12, -8, 26, 2 * kPi, 0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            SetColor(cr, Hex(0xc88a18));
            cairo_fill_preserve(cr);
            SetColor(cr, Hex(0x8a5a10));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // The first entry names std::tuple so that the list's element type can be deduced; the
            // others can then be plain braces. The third number is a star's width, hence the
            // halving for its outer radius.
            for (const auto& [sx, sy, ss] :
                 {std::tuple{18.0, 14.0, 10.0}, {26.0, -22.0, 8.0}, {-2.0, -30.0, 6.0}}) {
                StarPath(cr, sx, sy, ss / 2, ss / 5, 5, -kPi / 2);
                SetColor(cr, Hex(0x8a5a10));
                cairo_fill(cr);
            }
        }
        // Brings back the canvas's own coordinates, which the banner uses, and also undoes the
        // fill rule set for the moon.
        cairo_restore(cr);
        // The banner across the lower part, where the highlight plays.
        RoundRectPath(cr, 26, 110, 108, 38, 8);
        p = cairo_pattern_create_linear(0, 110, 0, 148);
        AddStop(p, 0, Hex(0xe04030));
        AddStop(p, 1, Hex(0x901810));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Palette::kBrassLight);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        FancyText(cr, face == 0 ? "HEADS" : "TAILS", 34, 113, 92, 32, Palette::kWhite, Hex(0xfff0b0),
                  Palette::kGold, Hex(0x401008), 1.5);
        Emit(sink, face == 0 ? "IMAGE_COINHEADS" : "IMAGE_COINTAILS", kFolder, c);
    }
    // The highlight over the banner: a white shine, one cell per face.
    Canvas c(94 * 2, 34);
    ForCells(c, 2, 1, [](cairo_t* cr, int i) {
        RoundRectPath(cr, 1, 1, 92, 32, 7);
        SetColor(cr, Palette::kWhite, 0.35);
        cairo_fill(cr);
        cairo_new_path(cr);
        // The slanted band stands left of the middle on heads and right of it on tails, and the
        // sparkle takes the opposite end. On heads the band runs from 20..38 at the top to 6..24
        // at the bottom.
        const double x0 = i == 0 ? 20 : 50;
        cairo_move_to(cr, x0, 2);
        cairo_line_to(cr, x0 + 18, 2);
        cairo_line_to(cr, x0 + 4, 32);
        cairo_line_to(cr, x0 - 14, 32);
        cairo_close_path(cr);
        SetColor(cr, Palette::kWhite, 0.6);
        cairo_fill(cr);
        Sparkle(cr, i == 0 ? 82 : 12, 6, 14, Palette::kWhite);
    });
    Emit(sink, "IMAGE_COINHILIGHT", kFolder, c, 2, 1);
}

// All sizes are multiples of r, so one routine serves both the large and the tiny ribbon. The
// tails reach 1.85 r below the centre: with r = 36 at y = 42 they end near 109, inside the
// 128-pixel picture.
void Ribbon(cairo_t* cr, double cx, double cy, double r, Rgb color) {
    // Two tails, a pleated rosette, a gold centre with a star.
    cairo_save(cr);
    // The tails are mirrored by the sign s and painted before the rosette, which covers their
    // upper ends. The middle point of the lower edge is set higher than its neighbours, which
    // gives the swallow-tail notch.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * r * 0.15, cy + r * 0.3);
        cairo_line_to(cr, cx + s * r * 0.75, cy + r * 1.75);
        cairo_line_to(cr, cx + s * r * 0.45, cy + r * 1.55);
        cairo_line_to(cr, cx + s * r * 0.25, cy + r * 1.85);
        cairo_line_to(cr, cx - s * r * 0.25, cy + r * 0.5);
        cairo_close_path(cr);
        SetColor(cr, Darker(color, 0.15));
        cairo_fill_preserve(cr);
        SetColor(cr, Darker(color, 0.6));
        // The floor of one pixel keeps the outline visible at small sizes: the tiny ribbon's r of
        // 13.5 would give only 0.54, while r = 36 gives 1.44.
        cairo_set_line_width(cr, std::max(1.0, r * 0.04));
        cairo_stroke(cr);
    }
    const int pleats = 16;
    cairo_new_path(cr);
    // Even points lie on the full radius and odd ones at 0.86 of it, which makes 16 pleats. The
    // last step, k = 32, lands on the starting point again.
    for (int k = 0; k <= pleats * 2; ++k) {
        const double a = k * kPi / pleats;
        const double rr = (k % 2 == 0) ? r : r * 0.86;
        if (k == 0)
            cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        else
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    AddStop(p, 0, Lighter(color, 0.4));
    AddStop(p, 1, Darker(color, 0.25));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Darker(color, 0.6));
    cairo_set_line_width(cr, std::max(1.0, r * 0.04));
    cairo_stroke(cr);
    GlossyBall(cr, cx, cy, r * 0.55, Palette::kGold, std::max(1.0, r * 0.05));
    StarPath(cr, cx, cy + r * 0.03, r * 0.35, r * 0.15, 5, -kPi / 2);
    SetColor(cr, Palette::kWhite);
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kBrassDark);
    cairo_set_line_width(cr, std::max(0.8, r * 0.03));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Each picture has its own block, so its Canvas is gone before the next one is made. Within a
// picture later shapes cover earlier ones, so the order of the calls is the stacking order.
void AddRibbonsAndBadges(ImageSink& sink) {
    {
        Canvas c(96, 128);
        WithShadow(c.cr(), 96, 128, [](cairo_t* cr) { Ribbon(cr, 47, 42, 36, Palette::kButtonBlue); });
        Emit(sink, "IMAGE_BLUERIBBON", kFolder, c);
    }
    {
        Canvas c(36, 48);
        Ribbon(c.cr(), 18, 15, 13.5, Palette::kButtonBlue);
        Emit(sink, "IMAGE_TINYBLUERIBBON", kFolder, c);
    }
    {
        Canvas c(128, 128);
        WithShadow(c.cr(), 128, 128, [](cairo_t* cr) {
            GlowStar(cr, 62, 58, 60, 40, 12, Palette::kGold, 0.9);
            GlossyBall(cr, 62, 58, 40, Hex(0xe8a820), 2.5);
            StarPath(cr, 62, 54, 26, 11, 5, -kPi / 2);
            SetColor(cr, Palette::kWhite);
            cairo_fill_preserve(cr);
            SetColor(cr, Palette::kBrassDark);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // The plate is painted after the ball and hides its lower edge: the ball reaches down
            // to y = 98 and the plate starts at 88.
            RoundRectPath(cr, 14, 88, 96, 26, 6);
            SetColor(cr, Palette::kRed);
            cairo_fill_preserve(cr);
            SetColor(cr, Palette::kBrassLight);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            FancyText(cr, "MASTER", 18, 89, 88, 24, Palette::kWhite, Hex(0xfff0b0), Palette::kGold,
                      Hex(0x400808), 1.5);
        });
        Emit(sink, "IMAGE_MASTERBADGE", kFolder, c);
    }
    {
        Canvas c(300, 96);
        WithShadow(c.cr(), 300, 96, [](cairo_t* cr) {
            RoundRectPath(cr, 4, 6, 288, 80, 18);
            SetColor(cr, Hex(0x10183a), 0.85);
            cairo_fill_preserve(cr);
            SetColor(cr, Palette::kBrass);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            FancyText(cr, "Paused", 24, 12, 248, 68, Palette::kWhite, Hex(0x9ae8ff), Palette::kButtonBlue,
                      Hex(0x081030), 3);
        });
        Emit(sink, "IMAGE_PAUSED", kFolder, c);
    }
}

// The peek-in guide and his speech bubble (the words are written over it by the game).
void AddGuidePeek(ImageSink& sink) {
    {
        Canvas c(112, 136);
        cairo_t* cr = c.cr();
        // A waving arm behind the body; the body runs out of the picture's lower edge, so he
        // peeks up from below the field.
        cairo_new_path(cr);
        cairo_move_to(cr, 86, 100);
        cairo_curve_to(cr, 100, 80, 104, 52, 98, 36);
        SetColor(cr, Hex(0x5a3a28));
        cairo_set_line_width(cr, 13);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_arc(cr, 98, 32, 9, 0, 2 * kPi);
        SetColor(cr, Hex(0x9a7050));
        cairo_fill(cr);
        // Painted after the arm so that the body covers the arm's lower end.
        PaintCreature(cr, 11, 52, 96, 46);
        Emit(sink, "IMAGE_RUSKO", kFolder, c);
    }
    {
        const int w = 150, h = 66;
        Canvas c(w, h);
        WithShadow(
            c.cr(), w, h,
            [&](cairo_t* cr) {
                // One outline: a rounded box whose lower edge runs out into the tail.
                const double l = 2, t = 2, r = w - 6, b = 48, rad = 20;
                cairo_new_path(cr);
                // The corners are visited clockwise, and cairo_arc draws a straight line from the
                // current point to each arc's start, which supplies the sides. Changing the order
                // would make the outline cross itself.
                cairo_arc(cr, l + rad, t + rad, rad, kPi, 1.5 * kPi);
                cairo_arc(cr, r - rad, t + rad, rad, 1.5 * kPi, 2 * kPi);
                cairo_arc(cr, r - rad, b - rad, rad, 0, 0.5 * kPi);
                // The tail leaves the lower edge at x = 122, runs to its tip at 146, 63 and
                // returns at 102. Being part of the same outline, it has no line between it and
                // the box.
                cairo_line_to(cr, r - 22, b);
                cairo_line_to(cr, w - 4, h - 3);
                cairo_line_to(cr, r - 42, b);
                cairo_arc(cr, l + rad, b - rad, rad, 0.5 * kPi, kPi);
                cairo_close_path(cr);
                SetColor(cr, Palette::kWhite);
                cairo_fill_preserve(cr);
                SetColor(cr, Hex(0x203060));
                cairo_set_line_width(cr, 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            },
            2, 3, 2, 0.3);
        Emit(sink, "IMAGE_RUSKOSPEECH", kFolder, c);
    }
}

// The close-up frame: viewfinder corners and a soft vignette over the whole screen.
void AddFeverCam(ImageSink& sink) {
    const int w = 800, h = 600;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The gradient is clear inside radius 250 and darkens outwards. The screen's corners lie 500
    // from the centre, or 0.93 of the way along it, so they reach an opacity of about 0.51.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, 250, w / 2.0, h / 2.0, 520);
    AddStop(p, 0, Palette::kBlack, 0.0);
    AddStop(p, 1, Palette::kBlack, 0.55);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    const double m = 40, len = 70;
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k chooses the right side and bit 1 the bottom, and the signs point both arms
        // inwards. For k = 3 the corner is at 760, 560 and its arms end at 760, 490 and 690, 560.
        const double x = (k & 1) ? w - m : m, y = (k & 2) ? h - m : m;
        const double sx = (k & 1) ? -1 : 1, sy = (k & 2) ? -1 : 1;
        cairo_move_to(cr, x, y + sy * len);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + sx * len, y);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking clears the current path, so a copy is kept for the second pass. The 9-pixel black
    // stroke goes first and the 5-pixel white one over it, leaving a dark edge of 2 pixels on each
    // side. The copy belongs to this function and has to be destroyed.
    cairo_path_t* path = cairo_copy_path(cr);
    SetColor(cr, Palette::kBlack, 0.5);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    SetColor(cr, Palette::kWhite, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_path_destroy(path);
    // A blinking-style dot beside the top-left corner.
    cairo_arc(cr, m + 30, m + 28, 8, 0, 2 * kPi);
    SetColor(cr, Palette::kRed);
    cairo_fill(cr);
    SoftDisc(cr, m + 30, m + 28, 16, Palette::kRed, 0.6);
    Emit(sink, "IMAGE_FEVERCAM", kFolder, c);
}

void AddFlower(ImageSink& sink) {
    Canvas c(48, 48);
    cairo_t* cr = c.cr();
    const double cx = 24, cy = 24;
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, k * kPi / 4);
        cairo_translate(cr, 12, 0);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, 10, 0, 2 * kPi);
        // The path keeps its shape when the transform is restored, so only the petal's outline is
        // squashed, while the line's width and the gradient stay in canvas coordinates. The petal
        // ends 22 pixels from the centre, exactly where the gradient does.
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 4, cx, cy, 22);
        AddStop(p, 0, Hex(0xff60a8));
        AddStop(p, 1, Hex(0xffd8ec));
        cairo_set_source(cr, p);
        // Each petal is filled and outlined before the next one, so neighbours overlap like real
        // layers. The gold centre is painted last and hides where they meet.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Hex(0xc03070), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    GlossyBall(cr, cx, cy, 7.5, Palette::kGold, 1.0);
    Emit(sink, "IMAGE_FLOWER", kFolder, c);
}

void AddFire(ImageSink& sink) {
    {
        // Flame puffs, one per row: a young bright flame to a dying ember.
        const int s = 32, frames = 10;
        Canvas c(s, s * frames);
        ForCells(c, 1, frames, [&](cairo_t* cr, int i) {
            const double t = i / double(frames - 1);
            // The square root makes the puff swell quickly at first and slowly later, from radius
            // 7 to 14. The outermost disc adds 2 and so just reaches the edge of the 32-pixel cell
            // in the last frame.
            const double r = 7 + 7 * std::sqrt(t);
            const double a = 1 - t * 0.85;
            // Three layers from the outside in, each hotter than the one around it in every frame:
            // the outer one cools from 0.55 to 0.20 on the ramp, the lobes from 0.85 to 0.35, the
            // core from 1 to 0.45.
            SoftDisc(cr, 16, 16, r + 2, FireColor(0.55 - 0.35 * t), a * 0.9, 0.35, 1.3);
            for (int k = 0; k < 3; ++k) {
                // The three lobes turn by 2 radians over the life of the puff. Their offset and
                // radius together make r, so they stay within the outer disc.
                const double ang = k * 2 * kPi / 3 + t * 2;
                SoftDisc(cr, 16 + std::cos(ang) * r * 0.45, 16 + std::sin(ang) * r * 0.45, r * 0.55,
                         FireColor(0.85 - 0.5 * t), a * 0.9, 0.3, 1.3);
            }
            SoftDisc(cr, 16, 16, r * 0.6, FireColor(1 - 0.55 * t), a, 0.35, 1.2);
        });
        Emit(sink, "IMAGE_FIREBALLFIRE", kFolder, c, 1, frames);
    }
    {
        Canvas c(12, 12);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 6, 6, 5.9, 0, 2 * kPi);
        // The inner circle of the gradient is off centre, towards the upper left, which puts the
        // hot spot there.
        cairo_pattern_t* p = cairo_pattern_create_radial(5, 5, 0.5, 6, 6, 6);
        AddStop(p, 0, Hex(0xfffbe0));
        AddStop(p, 0.4, Hex(0xffc020));
        AddStop(p, 0.8, Hex(0xe83a08));
        AddStop(p, 1, Hex(0x7a0800));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Flame licks spiralling round (the ball turns as it flies).
        for (int k = 0; k < 3; ++k) {
            const double a = k * 2 * kPi / 3;
            cairo_arc(cr, 6 + std::cos(a) * 3, 6 + std::sin(a) * 3, 1.6, 0, 2 * kPi);
            SetColor(cr, Hex(0xfff0a0), 0.8);
            cairo_fill(cr);
        }
        Emit(sink, "IMAGE_FIREBALL", kFolder, c);
    }
}

void AddGlows(ImageSink& sink) {
    {
        Canvas c(64, 64);
        SoftDisc(c.cr(), 32, 32, 31.5, Palette::kWhite, 1.0, 0.2, 1.8);
        Emit(sink, "IMAGE_PEGGLOW", kFolder, c);
    }
    {
        // A band laid over a brick at twice its size: bright along the middle, soft at the ends.
        Canvas c(64, 32);
        cairo_t* cr = c.cr();
        // The vertical fade is first drawn into a group, which then becomes the source for a mask
        // holding the horizontal fade. This multiplies the two: where each is at one half, the
        // result is one quarter. Drawing the two gradients over one another would add them
        // instead.
        cairo_push_group(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 32);
        AddStop(p, 0, Palette::kWhite, 0);
        AddStop(p, 0.5, Palette::kWhite, 1);
        AddStop(p, 1, Palette::kWhite, 0);
        cairo_rectangle(cr, 0, 0, 64, 32);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_pop_group_to_source(cr);
        p = cairo_pattern_create_linear(0, 0, 64, 0);
        // Only the alpha of a mask counts, so the black here does not darken the white band.
        AddStop(p, 0, Palette::kBlack, 0);
        AddStop(p, 0.2, Palette::kBlack, 1);
        AddStop(p, 0.8, Palette::kBlack, 1);
        AddStop(p, 1, Palette::kBlack, 0);
        cairo_mask(cr, p);
        cairo_pattern_destroy(p);
        Emit(sink, "IMAGE_BRICKGLOW", kFolder, c);
    }
    {
        Canvas c(24, 128);
        Beam(c.cr(), 0, 0, 24, 128, Hex(0xa0ffa0), 1.0, false);
        Emit(sink, "IMAGE_PYRAMIDRAY", kFolder, c);
    }
    {
        Canvas c(32, 128);
        Beam(c.cr(), 0, 0, 32, 128, Palette::kWhite, 1.0, true);
        Emit(sink, "IMAGE_FEVERRAY", kFolder, c);
    }
    {
        Canvas c(64, 64);
        GlowStar(c.cr(), 32, 32, 31, 12, 5, Palette::kWhite, 1.0);
        Emit(sink, "IMAGE_FEVERGLOWSTAR", kFolder, c);
    }
    {
        Canvas c(64, 64);
        cairo_t* cr = c.cr();
        StarPath(cr, 32, 33, 30, 13, 5, -kPi / 2);
        cairo_pattern_t* p = cairo_pattern_create_radial(26, 24, 2, 32, 33, 30);
        AddStop(p, 0, Hex(0xfffbe0));
        AddStop(p, 0.5, Palette::kGold);
        AddStop(p, 1, Hex(0xe08a10));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, Hex(0x8a4a08));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Sparkle(cr, 25, 22, 12, Palette::kWhite);
        Emit(sink, "IMAGE_FEVERSTAR", kFolder, c);
    }
    {
        Canvas c(8, 8);
        Sparkle(c.cr(), 4, 4, 8, Palette::kWhite);
        Emit(sink, "IMAGE_FEVERSPARK", kFolder, c);
    }
    {
        Canvas c(16, 16);
        SoftDisc(c.cr(), 8, 8, 8, Palette::kWhite, 1.0, 0.15);
        Emit(sink, "IMAGE_FEVERTRAIL", kFolder, c);
    }
    {
        Canvas c(160, 112);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, 80, 70);
        // Turns the disc into an ellipse 78 wide and about 55 high on each side of its centre. Its
        // lower part runs past the picture's bottom at 112 and is cut off there. The restore comes
        // before the beam, which must not be squashed.
        cairo_scale(cr, 1.0, 0.7);
        SoftDisc(cr, 0, 0, 78, Palette::kWhite, 0.9, 0.1, 1.5);
        cairo_restore(cr);
        Beam(cr, 50, 0, 60, 90, Palette::kWhite, 0.5, true);
        Emit(sink, "IMAGE_CATCHERGLOW", kFolder, c);
    }
    {
        // Bubbles rising: four sizes.
        Canvas c(80, 20);
        ForCells(c, 4, 1, [](cairo_t* cr, int i) {
            // The radii are 4, 5.8, 7.6 and 9.4, so even the largest bubble stays inside its
            // 20-pixel cell.
            const double r = 4 + i * 1.8;
            SoftDisc(cr, 10, 10, r, Hex(0x60c0ff), 0.25);
            cairo_arc(cr, 10, 10, r - 0.8, 0, 2 * kPi);
            SetColor(cr, Hex(0xa8e8ff), 0.9);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_arc(cr, 10 - r * 0.35, 10 - r * 0.35, std::max(0.8, r * 0.22), 0, 2 * kPi);
            SetColor(cr, Palette::kWhite);
            cairo_fill(cr);
        });
        Emit(sink, "IMAGE_BUBBLES", kFolder, c, 4, 1);
    }
}

void AddRainbows(ImageSink& sink) {
    // Ordered from the outside of the bow inwards. Both pictures below depend on this order and
    // count seven entries.
    const Rgb bands[] = {Hex(0xff3030), Hex(0xff9020), Hex(0xffe030), Hex(0x50d040),
                         Hex(0x30a0ff), Hex(0x5050e0), Hex(0xa040e0)};
    {
        // The band texture: outer edge (top) red to inner edge (bottom) violet.
        Canvas c(32, 64);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 64);
        AddStop(p, 0, bands[0], 0);
        // Spreads the seven colours evenly from 0.07 to 0.93. The stops at 0 and 1 repeat the end
        // colours at zero opacity, so both edges fade out without changing hue.
        for (int i = 0; i < 7; ++i) AddStop(p, 0.07 + i * 0.86 / 6, bands[i]);
        AddStop(p, 1, bands[6], 0);
        cairo_rectangle(c.cr(), 0, 0, 32, 64);
        cairo_set_source(c.cr(), p);
        cairo_fill(c.cr());
        cairo_pattern_destroy(p);
        Emit(sink, "IMAGE_FEVERRAINBOW2", kFolder, c);
    }
    {
        Canvas c(256, 136);
        cairo_t* cr = c.cr();
        for (int i = 0; i < 7; ++i) {
            // The half circle from pi to two pi is the upper one, as y grows downwards. The radii
            // step by 9, from 124 to 70, while the lines are 9.5 wide, so neighbouring bands
            // overlap slightly and no gap shows between them.
            cairo_arc(cr, 128, 132, 124 - i * 9, kPi, 2 * kPi);
            SetColor(cr, bands[i], 0.9);
            cairo_set_line_width(cr, 9.5);
            cairo_stroke(cr);
        }
        Emit(sink, "IMAGE_FEVERRAINBOW", kFolder, c);
    }
}

// A white disc filling a 128 x 128 image from radius `inner` out, its alpha following the stops
// {offset, alpha}: rings, bubbles and halos.
void WhiteRing(cairo_t* cr, double inner, std::initializer_list<std::pair<double, double>> stops) {
    // An offset o stands for the radius inner + o * (63 - inner): with inner = 40, the offset 0.75
    // lies at 57.25. Inside the inner radius a Cairo gradient continues its first stop, so that
    // alpha fills the whole middle.
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, inner, 64, 64, 63);
    for (const auto& [offset, alpha] : stops) AddStop(p, offset, Palette::kWhite, alpha);
    cairo_arc(cr, 64, 64, 63, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void AddSpaceBlast(ImageSink& sink) {
    {
        Canvas c(128, 128);
        cairo_t* cr = c.cr();
        // The seed is fixed and each spike draws twice, first its angle and then its length.
        // Adding, removing or reordering draws changes the shape of all later spikes.
        Rng rng(171);
        for (int k = 0; k < 24; ++k) {
            const double a = k * 2 * kPi / 24 + rng.Range(-0.08, 0.08);
            const double len = rng.Range(40, 63);
            // Each spike has its base at radius 10 and its tip between 40 and 63. Its base may
            // overlap a neighbour's when the angles stray together; all go round the same way and
            // are filled as one path, so overlaps do not become brighter.
            cairo_move_to(cr, 64 + std::cos(a - 0.07) * 10, 64 + std::sin(a - 0.07) * 10);
            cairo_line_to(cr, 64 + std::cos(a) * len, 64 + std::sin(a) * len);
            cairo_line_to(cr, 64 + std::cos(a + 0.07) * 10, 64 + std::sin(a + 0.07) * 10);
            cairo_close_path(cr);
        }
        cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 5, 64, 64, 64);
        AddStop(p, 0, Palette::kWhite, 1);
        AddStop(p, 1, Palette::kWhite, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Covers the hollow middle, where the spikes have not yet begun.
        SoftDisc(cr, 64, 64, 30, Palette::kWhite, 1, 0.2);
        Emit(sink, "IMAGE_SPACEBURST", kFolder, c);
    }
    {
        Canvas c(128, 128);
        cairo_t* cr = c.cr();
        // Nearly clear inside radius 40, brightest at about 60, and back to zero at the rim so the
        // disc has no hard edge.
        WhiteRing(cr, 40, {{0, 0.05}, {0.75, 0.6}, {0.88, 1}, {1, 0}});
        SoftDisc(cr, 44, 40, 12, Palette::kWhite, 0.7);
        Emit(sink, "IMAGE_SPACEBUBBLE", kFolder, c);
    }
    {
        Canvas c(128, 128);
        // Starting from the centre, the light rises gradually and peaks at radius 50, so the halo
        // is broader and softer than the bubble's rim.
        WhiteRing(c.cr(), 0, {{0, 0}, {0.55, 0.25}, {0.8, 0.8}, {1, 0}});
        Emit(sink, "IMAGE_SPACEHALO", kFolder, c);
    }
    {
        Canvas c(24, 24);
        Sparkle(c.cr(), 12, 12, 23, Palette::kWhite);
        SoftDisc(c.cr(), 12, 12, 6, Palette::kWhite, 0.8);
        Emit(sink, "IMAGE_SPACESTAR", kFolder, c);
    }
}

void AddTipArrows(ImageSink& sink) {
    // Cell 0 points down-right at a text's first line, cell 1 up-right at its last.
    Canvas c(64, 32);
    ForCells(c, 2, 1, [](cairo_t* cr, int i) {
        cairo_translate(cr, 16, 16);
        // A positive angle turns clockwise because y grows downwards, so cell 0 tilts down by
        // about 26 degrees and cell 1 up by as much. The tip is 14 pixels from the middle and
        // stays inside the 16-pixel half cell at either angle.
        cairo_rotate(cr, i == 0 ? 0.45 : -0.45);
        cairo_new_path(cr);
        cairo_move_to(cr, -12, -4);
        cairo_line_to(cr, 2, -4);
        cairo_line_to(cr, 2, -10);
        cairo_line_to(cr, 14, 0);
        cairo_line_to(cr, 2, 10);
        cairo_line_to(cr, 2, 4);
        cairo_line_to(cr, -12, 4);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, Hex(0x301800));
        cairo_set_line_width(cr, 2.5);
        // The outline is stroked first and the fill then covers its inner half, which leaves about
        // 1.25 pixels of dark edge outside the shape. The gradient is set in the turned
        // coordinates and so tilts with the arrow.
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -10, 0, 10);
        AddStop(p, 0, Hex(0xfff4a0));
        AddStop(p, 1, Palette::kPegOrange);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    Emit(sink, "IMAGE_TIPARROW", kFolder, c, 2, 1);
}

}  // namespace

// Called by PaintGameImages after the play field's images and before those of the dialogs and
// characters. The sizes, colours and ids given here are what tell the repeated kinds apart.
void PaintEffectImages(ImageSink& sink) {
    AddSparkleStrip(sink, "IMAGE_SPARKLE", 16, 8, Palette::kWhite);
    AddSparkleStrip(sink, "IMAGE_SPARKLE_BIG", 32, 8, Hex(0xc0e8ff));
    AddSparkleStrip(sink, "IMAGE_SPARKLE_GOAL", 24, 8, Palette::kPegOrange);
    {
        Canvas c(8, 32);
        Beam(c.cr(), 0, 0, 8, 32, Palette::kWhite, 1.0, true);
        Emit(sink, "IMAGE_STREAK", kFolder, c);
    }
    AddFlower(sink);
    AddFire(sink);
    AddCoins(sink);
    AddGlows(sink);
    AddRainbows(sink);
    AddTipArrows(sink);
    AddRibbonsAndBadges(sink);
    AddFeverFire(sink);
    AddFireTexture(sink);
    AddWord(sink, "IMAGE_EXTREMETEXT", "IMAGE_EXTREMEMASK", "EXTREME", 440, 80, kFireWord);
    AddWord(sink, "IMAGE_FEVERTEXT", "IMAGE_FEVERMASK", "FEVER", 320, 80, kFireWord);
    // The one word emitted without a mask, hence the null.
    AddWord(sink, "IMAGE_ULTRATEXT", nullptr, "ULTRA", 290, 76, kUltraWord);
    AddWord(sink, "IMAGE_XFEVEROLD", "IMAGE_XFEVERMASKOLD", "EXTREME FEVER", 520, 84, kFireWord);
    AddLetterStrips(sink);
    AddGuidePeek(sink);
    AddFeverCam(sink);
    AddPulse(sink, "IMAGE_PULSE_NORMAL", Palette::kPegBlue, false);
    AddPulse(sink, "IMAGE_PULSE_GOAL", Palette::kPegOrange, false);
    AddPulse(sink, "IMAGE_PULSE_SCORE", Palette::kPegPurple, false);
    AddPulse(sink, "IMAGE_PULSE_POWERUP", Palette::kPegGreen, false);
    // The variants with rays exist only for score and power-up and keep the colours of their plain
    // counterparts.
    AddPulse(sink, "IMAGE_PULSE2_SCORE", Palette::kPegPurple, true);
    AddPulse(sink, "IMAGE_PULSE2_POWERUP", Palette::kPegGreen, true);
    AddSpaceBlast(sink);
}

}  // namespace Content::Game
