// The shared look of the game's images.
#include "tools/content/images/Style.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "tools/levels/OvalPath.h"

namespace Content::Style {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Colour arithmetic such as additive intensities can leave the 0 to 1 range, so values are held in
// here, on their way to cairo or as a blend amount.
double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// The two DejaVu faces, loaded once from the system's font files.
struct Fonts {
    // The library handle stays open for the whole run, because the FreeType faces behind both
    // cairo fonts belong to it.
    FT_Library library = nullptr;
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
};

// Tries the paths in order up to the null that ends the list, and the first file FreeType can open
// wins. If none opens, the program exits with status 1, so a caller never gets a null face back.
cairo_font_face_t* LoadFace(FT_Library lib, const char* const* candidates) {
    for (const char* const* path = candidates; *path; ++path) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, *path, 0, &face) == 0) {
            // The face lives as long as the program; cairo keeps a reference to it.
            return cairo_ft_font_face_create_for_ft_face(face, 0);
        }
    }
    std::fprintf(stderr, "content: DejaVu Sans not found (install fonts-dejavu-core)\n");
    std::exit(1);
}

// The first call loads both faces and later calls return the same struct. The once flag makes
// threads that arrive during loading wait until it is finished.
Fonts& GetFonts() {
    static Fonts fonts;
    static std::once_flag once;
    std::call_once(once, [] {
        FT_Init_FreeType(&fonts.library);
        static const char* const kRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                               "/usr/share/fonts/dejavu/DejaVuSans.ttf", nullptr};
        static const char* const kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                            "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", nullptr};
        fonts.regular = LoadFace(fonts.library, kRegular);
        fonts.bold = LoadFace(fonts.library, kBold);
    });
    return fonts;
}

// One box-blur pass along rows (or columns) of a premultiplied ARGB32 buffer.
void BoxPass(uint8_t* data, int width, int height, int stride, int radius, bool horizontal) {
    // The same loop serves both directions: n is the number of pixels along the blur and lines the
    // number of rows or columns across it, while px turns an index on the line into an address.
    const int n = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    std::vector<uint32_t> sums(4);
    // The line is copied before it is blurred, since the results are written over the same pixels
    // and later sums still need the old values.
    std::vector<uint8_t> line(static_cast<size_t>(n) * 4);
    // The window counts the pixel itself and radius neighbours on each side: a radius of 2 gives
    // 5.
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> uint8_t* {
            return horizontal ? data + static_cast<size_t>(l) * stride + static_cast<size_t>(i) * 4
                              : data + static_cast<size_t>(i) * stride + static_cast<size_t>(l) * 4;
        };
        for (int i = 0; i < n; ++i) std::memcpy(&line[static_cast<size_t>(i) * 4], px(i), 4);
        uint32_t s[4] = {0, 0, 0, 0};
        // Builds the sums for the window around pixel 0. Positions off the line count as
        // transparent, so a shape near the border fades there.
        for (int k = -radius; k <= radius; ++k) {
            if (k >= 0 && k < n)
                for (int c = 0; c < 4; ++c) s[c] += line[static_cast<size_t>(k) * 4 + c];
        }
        for (int i = 0; i < n; ++i) {
            uint8_t* out = px(i);
            // Adding half the window rounds to nearest. With radius 1, a channel reading 0, 0, 90,
            // 0, 0 becomes 0, 30, 30, 30, 0. The window stays the full divisor at the ends too, so
            // the result never passes 255. All four channels are averaged alike, which keeps the
            // premultiplied colours within their alpha.
            for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((s[c] + window / 2) / window);
            // Slides the window one pixel on: the pixel entering on the right is added and the one
            // leaving on the left subtracted, so the cost per pixel does not grow with the radius.
            // Only pixels that were added are ever subtracted, so the unsigned sums cannot wrap.
            const int add = i + radius + 1;
            const int sub = i - radius;
            for (int c = 0; c < 4; ++c) {
                if (add < n) s[c] += line[static_cast<size_t>(add) * 4 + c];
                if (sub >= 0) s[c] -= line[static_cast<size_t>(sub) * 4 + c];
            }
        }
    }
}

// Runs draw onto a transparent layer the size of the target's device space region (0, 0, w, h)
// with the context's current transformation; the caller composites the result.
cairo_surface_t* DrawLayer(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& draw) {
    // The layer's context starts from cairo's defaults, and only the transformation is carried
    // over. A draw callback therefore has to set its own colours, line widths and fonts, and paint
    // on the context it is handed.
    cairo_surface_t* layer = NewSurface(width, height);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(lc, &m);
    draw(lc);
    cairo_destroy(lc);
    // Blur works on the raw pixels, so pending drawing has to reach them first. The layer then
    // belongs to the caller, who destroys it.
    cairo_surface_flush(layer);
    return layer;
}

// Paints `layer` tinted in a flat colour at offset (dx, dy) in device space.
void PaintTinted(cairo_t* cr, cairo_surface_t* layer, Rgb color, double alpha, double dx, double dy) {
    // The layer already holds device pixels, so the transformation is set to identity; otherwise
    // it would be applied a second time. The caller's clip still holds.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetColor(cr, color, alpha);
    // A mask uses only the layer's alpha, so whatever colours were drawn there, the result is one
    // flat colour in the layer's shape.
    cairo_mask_surface(cr, layer, dx, dy);
    cairo_restore(cr);
}

// Puts the layer back pixel for pixel, under the identity matrix for the same reason as in
// PaintTinted, but with its own colours.
void PaintLayer(cairo_t* cr, cairo_surface_t* layer) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// The amount is the share of the way to white, not a fixed step, so a pale colour changes less
// than a dark one.
Rgb Lighter(Rgb c, double amount) {
    return Mix(c, Palette::kWhite, Clamp01(amount));
}
Rgb Darker(Rgb c, double amount) {
    return Mix(c, Palette::kBlack, Clamp01(amount));
}

void SetColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(alpha));
}
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(alpha));
}

// A xorshift generator: the sequence depends on the state alone, so a given seed repaints the same
// picture. A state of zero would map to itself and give nothing but zeros.
uint32_t Rng::NextU32() {
    uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}
// Keeps the upper 24 bits and divides by 2 to the 24th, which gives values from 0 up to but not
// including 1.
double Rng::Next() {
    return (NextU32() >> 8) / 16777216.0;
}
// Each call uses up one number of the sequence, so adding, removing or reordering calls changes
// everything drawn after them from the same generator. As an example, Range(-6, 6) with a draw of
// 0.75 gives 3.
double Rng::Range(double lo, double hi) {
    return lo + (hi - lo) * Next();
}

// The caller owns the surface and has to destroy it or pass it on. Its pixels are premultiplied
// ARGB, the layout BoxPass relies on.
cairo_surface_t* NewSurface(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A fresh image surface is already cleared to transparent.
    return s;
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is cut to half the shorter side so that opposite corners cannot overlap: a 40 by
    // 10 box asked for 8 gets 5, which makes its ends half circles.
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    // Any path the context held is dropped here. A caller that needs two of these outlines
    // together must copy the first, as BrassFrame does.
    cairo_new_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Only the four corners are drawn, clockwise from the top right; cairo joins each arc to the
    // end of the one before with a straight line, and these lines are the sides.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between the outer and inner radius at equal angles. Five points make
        // ten vertices 36 degrees apart, and the quarter turn taken off puts the first tip
        // straight up when rotation is 0.
        const double a = rotation - kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double px = cx + r * std::cos(a);
        const double py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    Levels::OvalPath(cr, cx, cy, rx, ry);
}

// Works on the current path: the fill keeps it and the stroke uses it up. The line is centred on
// the edge, so half its width covers the fill. The colour and line width stay set on the context
// afterwards.
void FillStroke(cairo_t* cr, Rgb fill, Rgb line, double width) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Blur(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    // The pixels are changed behind cairo's back, so drawing is flushed before and the surface
    // marked dirty after. The surface has to be an image surface, as no other kind has this data.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Three box passes approximate a Gaussian of about the radius.
    const int r = std::max(1, radius / 2);
    // Each box takes half the requested radius, and the three passes add up: a blur of 4 uses
    // boxes of radius 2 and reaches 6 pixels out. Rows and then columns give the same result as a
    // square window at far less cost.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(data, w, h, stride, r, true);
        BoxPass(data, w, h, stride, r, false);
    }
    cairo_surface_mark_dirty(surface);
}

// The draw callback runs twice, once for the sharp picture and once for the shadow, so it must
// paint the same thing both times; one that advanced a random generator would get a shadow that
// doesn't fit. Width and height are the device area of the layers, and anything beyond it is cut
// off. The offset is in device pixels whatever the transformation.
void WithShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& draw, double dx,
                double dy, int blur, double opacity) {
    cairo_surface_t* layer = DrawLayer(cr, width, height, draw);
    cairo_surface_t* shadow = DrawLayer(cr, width, height, draw);
    Blur(shadow, blur);
    PaintTinted(cr, shadow, Palette::kBlack, opacity, dx, dy);
    // The sharp layer goes on last so that it covers its own shadow.
    PaintLayer(cr, layer);
    cairo_surface_destroy(shadow);
    cairo_surface_destroy(layer);
}

void WithGlow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& draw, Rgb color,
              int blur, double opacity) {
    cairo_surface_t* layer = DrawLayer(cr, width, height, draw);
    cairo_surface_t* glow = DrawLayer(cr, width, height, draw);
    Blur(glow, blur);
    PaintTinted(cr, glow, color, opacity, 0, 0);
    // A second, weaker coat strengthens the halo without a sharper edge. At an opacity of 0.5 the
    // coats are 0.5 and 0.3, which together cover 0.65 where the blurred shape is solid.
    PaintTinted(cr, glow, color, opacity * 0.6, 0, 0);
    PaintLayer(cr, layer);
    cairo_surface_destroy(glow);
    cairo_surface_destroy(layer);
}

void GlossyBall(cairo_t* cr, double cx, double cy, double radius, Rgb base, double rimWidth, bool lit) {
    cairo_save(cr);
    // Lighting the ball changes the body colour first, so the gradient and the rim derived from it
    // brighten too.
    const Rgb body = lit ? Lighter(base, 0.3) : base;
    // Body: lighter towards the upper left, deep at the lower right.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.35, radius * 0.1, cx, cy, radius);
    AddStop(p, 0, Lighter(body, 0.45));
    AddStop(p, 0.55, body);
    AddStop(p, 1, Darker(body, 0.45));
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Rim.
    if (rimWidth > 0) {
        // The rim is stroked half its width inside the edge, so the ball never grows past its
        // radius: with radius 10 and a rim of 1 the line covers 9 to 10.
        cairo_arc(cr, cx, cy, radius - rimWidth / 2, 0, 2 * kPi);
        SetColor(cr, Darker(body, 0.6), 0.9);
        cairo_set_line_width(cr, rimWidth);
        cairo_stroke(cr);
    }
    // Soft top highlight: an ellipse fading downwards.
    cairo_save(cr);
    // The highlight is a unit circle stretched into an ellipse. For a radius of 10 it reaches from
    // 8.2 above the centre to 0.2 above it, so it stays on the upper half. The gradient is set
    // under the same scaling, which is why it runs from -1 to 1.
    cairo_translate(cr, cx, cy - radius * 0.42);
    cairo_scale(cr, radius * 0.62, radius * 0.4);
    p = cairo_pattern_create_linear(0, -1, 0, 1);
    AddStop(p, 0, Palette::kWhite, 0.75);
    AddStop(p, 1, Palette::kWhite, 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The scaling has to be undone before the spot, whose position and size are in the ball's own
    // coordinates.
    cairo_restore(cr);
    // Specular spot.
    const double sr = std::max(0.8, radius * 0.16);
    p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.45, 0, cx - radius * 0.35,
                                    cy - radius * 0.45, sr * 1.6);
    // The spot is at least 1.28 across its radius, a floor that takes hold for balls smaller than
    // 5, so tiny pegs still get a visible glint.
    AddStop(p, 0, Palette::kWhite, 1.0);
    AddStop(p, 0.5, Palette::kWhite, 0.7);
    AddStop(p, 1, Palette::kWhite, 0.0);
    cairo_arc(cr, cx - radius * 0.35, cy - radius * 0.45, sr * 1.6, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void GlossyRoundRect(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb base,
                     double rimWidth) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, Lighter(base, 0.25));
    AddStop(p, 0.5, base);
    AddStop(p, 1, Darker(base, 0.35));
    RoundRectPath(cr, x, y, w, h, radius);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Highlight over the top half, inset.
    const double inset = std::max(1.5, rimWidth + 1);
    // The gloss covers a little under half of the inset height: a box 20 high with a rim of 1 has
    // an inset of 2 and a gloss of 7.68. Very low boxes, where 1 or less remains, go without it.
    const double hh = (h - 2 * inset) * 0.48;
    if (hh > 1) {
        p = cairo_pattern_create_linear(0, y + inset, 0, y + inset + hh);
        AddStop(p, 0, Palette::kWhite, 0.6);
        AddStop(p, 1, Palette::kWhite, 0.08);
        RoundRectPath(cr, x + inset + 1, y + inset, w - 2 * inset - 2, hh,
                      std::max(0.0, std::min(radius - inset, hh / 2)));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    if (rimWidth > 0) {
        // Moves the rim inwards by half its width so that its outer edge falls on the box, and
        // takes the same amount off the radius to keep the corners concentric.
        RoundRectPath(cr, x + rimWidth / 2, y + rimWidth / 2, w - rimWidth, h - rimWidth,
                      std::max(0.0, radius - rimWidth / 2));
        SetColor(cr, Darker(base, 0.6), 0.95);
        cairo_set_line_width(cr, rimWidth);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void AdditiveGlow(cairo_t* cr, double cx, double cy, double radius, Rgb color, double intensity) {
    cairo_save(cr);
    // Colours are summed with what lies beneath, so the black edge adds nothing and leaves no
    // visible border. Alpha is summed as well, and each stop is opaque, so on a transparent
    // surface the whole disc turns opaque.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    // The products are not limited until AddStop, after the falloff. An intensity above 1
    // therefore widens the bright core: at 2, a full channel stays at 1 out to a quarter of the
    // radius.
    const Rgb c{color.r * intensity, color.g * intensity, color.b * intensity};
    // A smooth falloff: bright core, long soft tail; fully black at the edge.
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double f = std::pow(1 - t, 2.2);
        AddStop(p, t, Rgb{c.r * f, c.g * f, c.b * f}, 1.0);
    }
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Here the colour stays the same and the alpha falls to 0 at the edge, with ordinary blending, so
// unlike AdditiveGlow it also suits a transparent layer and never burns out to white over bright
// ground.
void AlphaGlow(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // The square makes the glow drop quickly at first: with an alpha of 0.8, half way out only
        // 0.2 is left.
        AddStop(p, t, color, alpha * std::pow(1 - t, 2.0));
    }
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void WoodPanel(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, double radius, Rgb base,
               bool vertical) {
    cairo_save(cr);
    // The rounded outline becomes the clip, so the base, the grain and the knots can be painted
    // past the edges and still end at the corners.
    RoundRectPath(cr, x, y, w, h, radius);
    cairo_clip(cr);
    // Base with a gentle gradient across the grain.
    cairo_pattern_t* p =
        vertical ? cairo_pattern_create_linear(x, 0, x + w, 0) : cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, Lighter(base, 0.12));
    AddStop(p, 0.5, base);
    AddStop(p, 1, Darker(base, 0.2));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Grain: wavy lines along the long direction.
    Rng rng(seed * 2654435761u + 17);
    // Across and along stand for the plank's two directions, so that the grain and knots are
    // worked out once for both orientations.
    const double across = vertical ? w : h;
    const double along = vertical ? h : w;
    // About one grain line per 2.2 units of breadth, and at least three, so a thin strip still
    // looks like wood.
    const int lines = std::max(3, static_cast<int>(across / 2.2));
    for (int i = 0; i < lines; ++i) {
        // Each line takes its position, wave and shade, then its opacity and width, from the
        // generator in this fixed order. The order belongs to the look of a seed: another draw in
        // between would change every line and knot that follows.
        const double pos = rng.Range(0, across);
        const double amp = rng.Range(0.3, 1.6);
        const double freq = rng.Range(0.01, 0.05);
        const double phase = rng.Range(0, 6.28);
        const bool dark = rng.Next() < 0.6;
        cairo_new_path(cr);
        // The line starts before the plank and runs to about its end or beyond, so its ends fall
        // under the clip. Only the first step, at -2, is below zero, so each line has a single
        // starting point.
        for (double t = -2; t <= along + 2; t += 3) {
            const double off = pos + amp * std::sin(t * freq + phase);
            if (vertical) {
                if (t < 0)
                    cairo_move_to(cr, x + off, y + t);
                else
                    cairo_line_to(cr, x + off, y + t);
            } else {
                if (t < 0)
                    cairo_move_to(cr, x + t, y + off);
                else
                    cairo_line_to(cr, x + t, y + off);
            }
        }
        SetColor(cr, dark ? Darker(base, 0.45) : Lighter(base, 0.25), rng.Range(0.12, 0.35));
        cairo_set_line_width(cr, rng.Range(0.5, 1.4));
        cairo_stroke(cr);
    }
    // A knot or two on longer planks.
    const int knots = static_cast<int>(along / 180.0);
    // One knot per full 180 units of length: a plank 460 long gets two, and one shorter than 180
    // none. They are kept off the ends and the long edges.
    for (int i = 0; i < knots; ++i) {
        const double ka = rng.Range(0.1, 0.9) * along;
        const double kc = rng.Range(0.3, 0.7) * across;
        const double kx = vertical ? x + kc : x + ka;
        const double ky = vertical ? y + ka : y + kc;
        const double kr = std::min(across * 0.18, 6.0);
        // Stretching the circles along the grain makes the rings oval, and since they are stroked
        // under the same scaling, their lines thicken that way as well.
        cairo_save(cr);
        cairo_translate(cr, kx, ky);
        if (vertical)
            cairo_scale(cr, 1, 2.2);
        else
            cairo_scale(cr, 2.2, 1);
        // The shade depends on the ring: the outer one is darkened by 0.65 and the inner one by
        // 0.45.
        for (int ring = 3; ring >= 1; --ring) {
            cairo_arc(cr, 0, 0, kr * ring / 3.0, 0, 2 * kPi);
            SetColor(cr, Darker(base, 0.35 + 0.1 * ring), 0.35);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    // Bevel: light along the top and left, dark along the bottom and right.
    cairo_reset_clip(cr);
    cairo_set_line_width(cr, 1.5);
    RoundRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, std::max(0.0, radius - 0.75));
    p = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    AddStop(p, 0, Lighter(base, 0.5), 0.8);
    // The middle of the slanted gradient is transparent, so the light edge fades out before the
    // dark one begins.
    AddStop(p, 0.5, base, 0.0);
    AddStop(p, 1, Darker(base, 0.6), 0.9);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void BrassBar(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_save(cr);
    // The shading runs across the shorter side, which makes the bar look round. A square counts as
    // horizontal.
    const bool horizontal = w >= h;
    cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, y, 0, y + h)
                                    : cairo_pattern_create_linear(x, 0, x + w, 0);
    AddStop(p, 0, Palette::kBrassDark);
    AddStop(p, 0.18, Palette::kBrassLight);
    AddStop(p, 0.45, Palette::kBrass);
    AddStop(p, 0.75, Darker(Palette::kBrass, 0.25));
    AddStop(p, 1, Palette::kBrassDark);
    RoundRectPath(cr, x, y, w, h, radius);
    cairo_set_source(cr, p);
    // The path is kept for the outline, which is centred on it, so half a unit of the line lies
    // outside the given box.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Darker(Palette::kBrassDark, 0.3), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void BrassRing(cairo_t* cr, double cx, double cy, double radius, double width) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - radius, cy - radius, cx + radius, cy + radius);
    AddStop(p, 0, Palette::kBrassLight);
    AddStop(p, 0.45, Palette::kBrass);
    AddStop(p, 1, Palette::kBrassDark);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    // The inner circle is cut out of the outer one by the even-odd rule. When the width reaches
    // the radius the inner circle shrinks to nothing and the ring becomes a full disc.
    cairo_arc_negative(cr, cx, cy, std::max(0.0, radius - width), 2 * kPi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Inner edge catches light from below, outer from above.
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, cx, cy, radius - 0.5, 0, 2 * kPi);
    SetColor(cr, Darker(Palette::kBrassDark, 0.3), 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, std::max(0.5, radius - width + 0.5), 0, 2 * kPi);
    p = cairo_pattern_create_linear(0, cy - radius, 0, cy + radius);
    AddStop(p, 0, Palette::kBrassDark, 0.9);
    AddStop(p, 1, Palette::kBrassLight, 0.9);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Rivet(cairo_t* cr, double cx, double cy, double radius) {
    cairo_save(cr);
    // The shadow goes first and slightly to the lower right, so the rivet drawn over it leaves
    // only a thin crescent.
    cairo_arc(cr, cx + 0.6, cy + 0.8, radius, 0, 2 * kPi);
    SetColor(cr, Palette::kBlack, 0.35);
    cairo_fill(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, 0, cx, cy, radius);
    AddStop(p, 0, Palette::kBrassLight);
    AddStop(p, 0.6, Palette::kBrass);
    AddStop(p, 1, Palette::kBrassDark);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void BrassFrame(cairo_t* cr, double x, double y, double w, double h, double thickness, double radius) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
    AddStop(p, 0, Palette::kBrassLight);
    AddStop(p, 0.35, Palette::kBrass);
    AddStop(p, 0.7, Darker(Palette::kBrass, 0.2));
    AddStop(p, 1, Palette::kBrassDark);
    RoundRectPath(cr, x, y, w, h, radius);
    // RoundRectPath starts a new path each time, so the outer outline is copied before the inner
    // one is built. The copies serve the fill and then the two edge lines, and must be destroyed
    // at the end.
    cairo_path_t* outer = cairo_copy_path(cr);
    RoundRectPath(cr, x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness,
                  std::max(0.0, radius - thickness));
    cairo_path_t* inner = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, outer);
    cairo_append_path(cr, inner);
    // Both outlines run in the same direction, so the default winding rule would fill the opening
    // too; even-odd leaves it clear.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1);
    cairo_new_path(cr);
    cairo_append_path(cr, outer);
    SetColor(cr, Darker(Palette::kBrassDark, 0.35), 0.9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, inner);
    SetColor(cr, Darker(Palette::kBrassDark, 0.2), 0.9);
    cairo_stroke(cr);
    cairo_path_destroy(outer);
    cairo_path_destroy(inner);
    cairo_restore(cr);
}

void GlassWindow(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, Hex(0x06101e));
    AddStop(p, 0.5, Hex(0x0e2440));
    AddStop(p, 1, Hex(0x163458));
    RoundRectPath(cr, x, y, w, h, radius);
    cairo_set_source(cr, p);
    // The path is kept after the fill because the clip needs it next. From there on, the shadow
    // and the reflection may overrun the rounded window.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip(cr);
    // Inner shadow along the top.
    p = cairo_pattern_create_linear(0, y, 0, y + std::min(8.0, h * 0.4));
    // Below its last stop the gradient stays transparent, so painting the whole clip darkens only
    // the top strip, 8 units at most or 40 percent of a low window.
    AddStop(p, 0, Palette::kBlack, 0.6);
    AddStop(p, 1, Palette::kBlack, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A slanted reflection band.
    cairo_new_path(cr);
    // In a window of 200 by 50 the band runs from 24 to 60 along the top and from -6 to 30 along
    // the foot; the part left of the window is clipped away.
    cairo_move_to(cr, x + w * 0.12, y);
    cairo_line_to(cr, x + w * 0.30, y);
    cairo_line_to(cr, x + w * 0.30 - h * 0.6, y + h);
    cairo_line_to(cr, x + w * 0.12 - h * 0.6, y + h);
    cairo_close_path(cr);
    SetColor(cr, Palette::kWhite, 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ButtonBody(cairo_t* cr, double x, double y, double w, double h, Rgb base, ButtonState state,
                double radius) {
    // A negative radius asks for a pill shape with fully round ends.
    if (radius < 0) radius = h / 2;
    cairo_save(cr);
    Rgb body = base;
    double shift = 0;
    switch (state) {
        case ButtonState::Idle:
            break;
        case ButtonState::Hover:
            body = Lighter(base, 0.28);
            break;
        case ButtonState::Pressed:
            body = Darker(base, 0.25);
            shift = 1;
            break;
        case ButtonState::Disabled:
            body = Mix(base, Hex(0x808080), 0.75);
            break;
    }
    // Brass rim, then the body inset by the rim.
    const double rim = std::max(2.0, std::min(4.0, h * 0.09));
    // Drawn before the rim, which starts 1 unit in and covers the inner part, so only a thin
    // golden edge stays in view.
    if (state == ButtonState::Hover) {
        // Golden halo just inside the bounds.
        RoundRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
        SetColor(cr, Palette::kGold, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // The pressed shift lowers the top edge and is taken off the height too, so the lower edge
    // stays where it was and the button never leaves its box.
    const double ox = x + 1, oy = y + 1 + shift, ow = w - 2, oh = h - 2 - shift;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, oy, 0, oy + oh);
    // Pressing turns the light around, dark above and bright below, on the rim and on the body
    // alike, so the button looks sunken.
    if (state == ButtonState::Pressed) {
        AddStop(p, 0, Palette::kBrassDark);
        AddStop(p, 1, Palette::kBrass);
    } else {
        AddStop(p, 0, Palette::kBrassLight);
        AddStop(p, 0.5, Palette::kBrass);
        AddStop(p, 1, Palette::kBrassDark);
    }
    RoundRectPath(cr, ox, oy, ow, oh, radius - 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The body is inset by the rim, which is 9 percent of the height between 2 and 4, so 3.6 for a
    // button 40 high. The corner radius shrinks by the same steps to stay parallel to the rim.
    const double bx = ox + rim, by = oy + rim, bw = ow - 2 * rim, bh = oh - 2 * rim;
    const double br = std::max(0.0, radius - 1 - rim);
    p = cairo_pattern_create_linear(0, by, 0, by + bh);
    if (state == ButtonState::Pressed) {
        AddStop(p, 0, Darker(body, 0.3));
        AddStop(p, 1, body);
    } else {
        AddStop(p, 0, Lighter(body, 0.2));
        AddStop(p, 0.55, body);
        AddStop(p, 1, Darker(body, 0.3));
    }
    RoundRectPath(cr, bx, by, bw, bh, br);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Gloss over the top half (dimmer when pressed or disabled).
    const double gloss = state == ButtonState::Pressed ? 0.18 : (state == ButtonState::Disabled ? 0.2 : 0.55);
    const double gh = bh * 0.46;
    if (gh > 1) {
        p = cairo_pattern_create_linear(0, by + 1, 0, by + 1 + gh);
        AddStop(p, 0, Palette::kWhite, gloss);
        AddStop(p, 1, Palette::kWhite, gloss * 0.15);
        RoundRectPath(cr, bx + 2, by + 1, bw - 4, gh, std::max(0.0, std::min(br - 1, gh / 2)));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Inner dark line under the rim.
    RoundRectPath(cr, bx + 0.5, by + 0.5, bw - 1, bh - 1, br);
    SetColor(cr, Darker(body, 0.55), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ButtonLabel(cairo_t* cr, double x, double y, double w, double h, const std::string& text, double size,
                 ButtonState state) {
    TextStyle ts;
    ts.size = size;
    ts.bold = true;
    ts.align = Align::Center;
    ts.outline = std::max(1.5, size * 0.12);
    ts.outlineColor = Hex(0x1a1008);
    ts.fill = state == ButtonState::Hover      ? Palette::kWhite
              : state == ButtonState::Disabled ? Hex(0xb8b8b8)
                                               : Palette::kCream;
    // A disabled label is flat grey, so its second colour goes unused.
    ts.gradient = state != ButtonState::Disabled;
    ts.fill2 = state == ButtonState::Hover ? Hex(0xfff080) : Hex(0xffd890);
    // Matches the shift in ButtonBody, so the label sinks along with the button; both have to
    // change together.
    const double shift = state == ButtonState::Pressed ? 1 : 0;
    DrawTextCentred(cr, text, x + w / 2, y + h / 2 + shift, ts);
}

void SetFont(cairo_t* cr, double size, bool bold) {
    Fonts& f = GetFonts();
    cairo_set_font_face(cr, bold ? f.bold : f.regular);
    cairo_set_font_size(cr, size);
    // Without hinting, glyph shapes and advances scale evenly with the size instead of snapping to
    // pixels. TextWidth and DrawText both set their font here, so measured and drawn widths agree.
    // The font stays set on the context, which is why callers save and restore around it.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
    cairo_save(cr);
    SetFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // The advance, not the inked width, so trailing spaces count and the result is the one
    // DrawText aligns by.
    return e.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    cairo_save(cr);
    SetFont(cr, style.size, style.bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double left = x;
    // y is the baseline, and x is the left end, middle or right end of the text depending on the
    // alignment.
    if (style.align == Align::Center) left = x - e.x_advance / 2;
    if (style.align == Align::Right) left = x - e.x_advance;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    // The outline is taken once and appended again for the shadow, the border and the fill, since
    // each of these uses up the current path.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    if (style.shadow) {
        // A soft shadow: several offset, fading strokes.
        cairo_save(cr);
        cairo_translate(cr, 1.5, 2);
        cairo_append_path(cr, path);
        SetColor(cr, Palette::kBlack, 0.35 * style.fillAlpha);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Two units wider than the border's stroke, so the shadow shows a little around it.
        cairo_set_line_width(cr, style.outline * 2 + 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (style.outline > 0) {
        cairo_append_path(cr, path);
        SetColor(cr, style.outlineColor, style.fillAlpha);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke is centred on the glyph edge, so it is twice the wanted outline: an outline
        // of 2 needs a line of 4. The fill painted afterwards covers the inner half.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_stroke(cr);
    }
    cairo_append_path(cr, path);
    if (style.gradient) {
        // The gradient spans the ink of this very string. With the baseline at 100, a bearing of
        // -15 and a height of 20 it runs from 85 to 105, so a word without capitals gets the full
        // range over its smaller height.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y + e.y_bearing, 0, y + e.y_bearing + e.height);
        AddStop(p, 0, style.fill, style.fillAlpha);
        AddStop(p, 1, style.fill2, style.fillAlpha);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        SetColor(cr, style.fill, style.fillAlpha);
        cairo_fill(cr);
    }
    cairo_path_destroy(path);
    cairo_restore(cr);
}

void DrawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style) {
    cairo_save(cr);
    SetFont(cr, style.size, style.bold);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_restore(cr);
    // Centre the cap height: DejaVu's capitals rise about 0.73 em.
    const double baseline = cy + style.size * 0.73 / 2;
    // Only the capitals' height is centred, so letters that hang below don't move the line: size
    // 20 at a centre of 100 puts the baseline at 107.3. The style is a copy, so setting its
    // alignment leaves the caller's as it was.
    style.align = Align::Center;
    DrawText(cr, text, cx, baseline, style);
}

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h,
                      std::initializer_list<std::pair<double, Rgb>> stops) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    // Offsets are fractions of the height, 0 at the top and 1 at the foot.
    for (const auto& [offset, color] : stops) AddStop(p, offset, color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Sky(cairo_t* cr, double x, double y, double w, double h) {
    VerticalGradient(cr, x, y, w, h,
                     {{0, Palette::kSkyNight}, {0.55, Palette::kSkyBlue}, {1, Palette::kSkyTeal}});
}

void Stars(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    // Stars are scattered evenly over the area, and the fade then lowers their alpha from full at
    // the top to nothing at the bottom.
    for (int i = 0; i < count; ++i) {
        const double sx = x + rng.Range(0, w);
        const double sy = y + rng.Range(0, h);
        const double fade = 1 - (sy - y) / h;  // fewer towards the horizon
        const double r = rng.Range(0.4, 1.3);
        cairo_arc(cr, sx, sy, r, 0, 2 * kPi);
        // Both numbers are drawn before the call, because C++ leaves the order in which arguments
        // are evaluated open and the picture depends on the order of draws.
        const double tint = rng.Next(), alpha = rng.Range(0.3, 0.9) * fade;
        SetColor(cr, Mix(Palette::kWhite, Hex(0xbfe0ff), tint), alpha);
        cairo_fill(cr);
        // Radii run from 0.4 to 1.3, so about one star in six is large enough for a sparkle.
        // Sparkle draws no random numbers, so it doesn't disturb the stars that follow.
        if (r > 1.15) Sparkle(cr, sx, sy, r * 4, Palette::kWhite, 0.5 * fade);
    }
    cairo_restore(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double size, Rgb color, double alpha) {
    cairo_save(cr);
    // The size is the full span from tip to tip. For a size of 10 the tips lie 5 from the centre
    // and the curves' control points only 0.8 from it on each axis, which pulls the sides in to
    // form four thin points.
    const double s = size / 2;
    const double t = s * 0.16;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + t, cy - t, cx + t, cy - t, cx + s, cy);
    cairo_curve_to(cr, cx + t, cy + t, cx + t, cy + t, cx, cy + s);
    cairo_curve_to(cr, cx - t, cy + t, cx - t, cy + t, cx - s, cy);
    cairo_curve_to(cr, cx - t, cy - t, cx - t, cy - t, cx, cy - s);
    cairo_close_path(cr);
    SetColor(cr, color, alpha);
    cairo_fill(cr);
    AlphaGlow(cr, cx, cy, s * 0.5, color, alpha * 0.8);
    cairo_restore(cr);
}

}  // namespace Content::Style
