// The shared look of the game's images: palette, glossy shapes, shadows, glows, wood and brass,
// buttons and text. Every painter draws with these so that the whole game speaks one style.
//
// All functions draw with cairo onto the given context in its current user space; none of them
// keeps state between calls apart from the loaded font files. Everything is deterministic: the
// only randomness is Style::Rng with a seed chosen by the caller.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <string>

namespace Content::Style {

// A colour with components 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Builds a colour from 0xRRGGBB.
constexpr Rgb Hex(uint32_t rgb) {
    return Rgb{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

// The palette.
namespace Palette {
inline constexpr Rgb kSkyNight = Hex(0x10204a);  // top of the sky
inline constexpr Rgb kSkyBlue = Hex(0x1d4f8c);
inline constexpr Rgb kSkyTeal = Hex(0x2a9d9a);  // bottom of the sky
inline constexpr Rgb kWoodDark = Hex(0x4a2a14);
inline constexpr Rgb kWood = Hex(0x8a5428);
inline constexpr Rgb kWoodLight = Hex(0xc08048);
inline constexpr Rgb kBrassDark = Hex(0x6e4c12);
inline constexpr Rgb kBrass = Hex(0xc8962e);
inline constexpr Rgb kBrassLight = Hex(0xffe08a);
inline constexpr Rgb kPegBlue = Hex(0x2f7fe0);
inline constexpr Rgb kPegOrange = Hex(0xff8a1c);
inline constexpr Rgb kPegGreen = Hex(0x3cc850);
inline constexpr Rgb kPegPurple = Hex(0xa050e0);
inline constexpr Rgb kSilver = Hex(0xd8dde6);
inline constexpr Rgb kCream = Hex(0xfff4d6);  // light text
inline constexpr Rgb kInk = Hex(0x2a1a0c);    // dark text, outlines
inline constexpr Rgb kGold = Hex(0xffd23c);
inline constexpr Rgb kRed = Hex(0xe0402c);
inline constexpr Rgb kButtonGreen = Hex(0x48b830);
inline constexpr Rgb kButtonBlue = Hex(0x2e7cd8);
inline constexpr Rgb kButtonPurple = Hex(0x8a48c8);
inline constexpr Rgb kButtonOrange = Hex(0xf08a1c);
inline constexpr Rgb kWhite = Hex(0xffffff);
inline constexpr Rgb kBlack = Hex(0x000000);
}  // namespace Palette

// Colour arithmetic. t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double amount);  // towards white by amount (0..1)
Rgb Darker(Rgb c, double amount);   // towards black by amount (0..1)

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// A small deterministic generator (xorshift) for grain, stars and scatter.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t NextU32();
    double Next();                       // 0 <= x < 1
    double Range(double lo, double hi);  // lo <= x < hi

private:
    uint32_t state_;
};

// A new ARGB32 surface of the given size, fully transparent.
cairo_surface_t* NewSurface(int width, int height);

// Paths (the current path is replaced).
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
// Adds an ellipse of radii (rx, ry) about (cx, cy) to the current path as a new sub-path.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with `fill` and outlines it with `line` of the given width.
void FillStroke(cairo_t* cr, Rgb fill, Rgb line, double width);

// Blurs a surface in place (three box passes each way, alpha premultiplied, so colour and
// alpha blur together). radius 0 does nothing.
void Blur(cairo_surface_t* surface, int radius);

// Draws what `draw` paints (onto a fresh transparent layer of width x height in the context's
// device space) with a soft drop shadow under it: a blurred black copy at `opacity`, offset by
// (dx, dy). The default is the house shadow: 40 % black, offset 2/3 px, blur 3.
void WithShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& draw, double dx = 2,
                double dy = 3, int blur = 3, double opacity = 0.4);

// Surrounds what `draw` paints with a soft glow of the given colour (a blurred, coloured copy
// under it), e.g. for lit buttons and highlighted text.
void WithGlow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& draw, Rgb color,
              int blur = 4, double opacity = 0.9);

// A round glossy gem or ball: radial body gradient, darker rim of rimWidth, soft top highlight
// and a small specular spot. lit brightens the body.
void GlossyBall(cairo_t* cr, double cx, double cy, double radius, Rgb base, double rimWidth = 1.0,
                bool lit = false);

// A glossy rounded rectangle (pill when radius = h/2): vertical body gradient, darker rim, a
// soft highlight over the top half.
void GlossyRoundRect(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb base,
                     double rimWidth = 1.5);

// A radial glow for additive drawing: an opaque disc with the colour at the centre falling off
// smoothly to black at the radius (black-to-colour), added onto what is there. Fill the image
// with opaque black first so that the rest of it adds nothing.
void AdditiveGlow(cairo_t* cr, double cx, double cy, double radius, Rgb color, double intensity = 1.0);

// A radial glow for alpha drawing: the colour at the centre fading to transparent.
void AlphaGlow(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha = 1.0);

// Warm wood: a plank area filled with the base colour, deterministic grain lines along the
// long side (or vertical when vertical is set), a light bevel at the top/left edge and a dark
// one at the bottom/right. The path is clipped to a rounded rectangle of the given radius.
void WoodPanel(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, double radius = 4,
               Rgb base = Palette::kWood, bool vertical = false);

// Polished brass: a bar with a metallic gradient across its short side and a darker rim.
void BrassBar(cairo_t* cr, double x, double y, double w, double h, double radius = 2);
// A brass ring (annulus) of the given outer radius and width.
void BrassRing(cairo_t* cr, double cx, double cy, double radius, double width);
// A round brass rivet / bolt head.
void Rivet(cairo_t* cr, double cx, double cy, double radius);
// A rectangular brass frame of the given thickness around (x, y, w, h), outer corner radius r.
void BrassFrame(cairo_t* cr, double x, double y, double w, double h, double thickness, double radius);

// A dark, slightly inset glass window (for score panels and meters): deep blue fill, inner
// shadow at the top, a faint reflection band.
void GlassWindow(cairo_t* cr, double x, double y, double w, double h, double radius);

// The states of a button skin.
enum class ButtonState { Idle, Hover, Pressed, Disabled };

// The button skin: a glossy pill of `base` colour with a brass rim. Hover is brighter with a
// golden glow ring, Pressed darker, shifted down 1 px with the gloss dimmed; Disabled greyed.
// Paints only the body; put a label on it with ButtonLabel.
void ButtonBody(cairo_t* cr, double x, double y, double w, double h, Rgb base, ButtonState state,
                double radius = -1);
// A label centred on a button body painted with ButtonBody in the same state.
void ButtonLabel(cairo_t* cr, double x, double y, double w, double h, const std::string& text, double size,
                 ButtonState state);

// Text in DejaVu Sans (bold or regular), loaded from the system's font files.
enum class Align { Left, Center, Right };
struct TextStyle {
    double size = 16;
    bool bold = true;
    Rgb fill = Palette::kCream;
    double fillAlpha = 1.0;
    bool gradient = false;  // vertical gradient from fill (top) to fill2 (bottom)
    Rgb fill2 = Palette::kGold;
    double outline = 0;  // outline width in px; 0 = none
    Rgb outlineColor = Palette::kInk;
    bool shadow = false;  // a soft dark drop shadow under the text
    Align align = Align::Left;
};
// Sets the context's font face (DejaVu Sans / Bold) and size.
void SetFont(cairo_t* cr, double size, bool bold);
// The advance width of text at that size.
double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold);
// Draws text with its baseline at y; x is the left, centre or right end by style.align.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// Draws text with its ink vertically centred on cy.
void DrawTextCentred(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style);

// Fills the rectangle with a vertical gradient through the given (offset 0..1, colour) stops.
void VerticalGradient(cairo_t* cr, double x, double y, double w, double h,
                      std::initializer_list<std::pair<double, Rgb>> stops);
// A sky gradient from night blue (top) to teal (bottom) over the rectangle.
void Sky(cairo_t* cr, double x, double y, double w, double h);
// A scatter of small stars over the rectangle (count, seed).
void Stars(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed);
// A four-pointed sparkle of the given size, for highlights.
void Sparkle(cairo_t* cr, double cx, double cy, double size, Rgb color, double alpha = 1.0);

}  // namespace Content::Style
