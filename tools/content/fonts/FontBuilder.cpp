/*
 * Builds the game's bitmap fonts from TrueType faces. For each entry of Styles, LayOut measures
 * the characters and gives each inked one a cell in an atlas, PaintLayer draws one atlas per
 * layer, and Descriptor writes the text that tells the game how to cut and stack them. All layers
 * of a font share one Layout, so their cells line up exactly. Sample then redraws a line of text
 * from the same atlases as a preview, which BuildFonts returns with the font's declaration.
 * Measuring and painting must use the same font settings, which is why both go through SetFont.
 */
#include "tools/content/fonts/FontBuilder.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "tools/content/ImageFile.h"

namespace Content {

namespace {

// These are fixed system paths: the faces must be installed there, or BuildFonts reports an error
// and builds no fonts.
const char* const kRegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The display face of the titles, the banners and the scores: a rounded, friendly bold (Comfortaa,
// SIL Open Font License). Body text keeps the plain face, which reads better at small sizes.
const char* const kDisplayFace = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// A match here takes precedence over a style's bold flag, as BuildFonts asks this first. Ids must
// match in full: "FONT_OVERLOAD24" is not in the list and keeps the plain bold face, while its
// outlined and gradient forms use the display face.
bool UsesDisplayFace(const std::string& id) {
    static const char* const kDisplay[] = {"FONT_HUGE",           "FONT_SCORE_DISP",      "FONT_BALLSLEFT",
                                           "FONT_OVERLOAD24OUTLINE", "FONT_OVERLOAD24GRAD1", "FONT_OVERLOAD24GRAD2"};
    for (const char* display : kDisplay)
        if (id == display) return true;
    return false;
}

// Unicode of the Windows-1252 codes 128..159 (0 where the code page has no character).
const std::uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Maps a Windows-1252 code to Unicode. Outside 128 to 159 the two agree, so 196 stays 0xC4, while
// 128 becomes 0x20AC. A result of 0 means there is no such character, and LayOut leaves that code
// out.
std::uint32_t Unicode(int code) {
    if (code >= 128 && code < 160) return kCp1252High[code - 128];
    return static_cast<std::uint32_t>(code);
}

// What one layer of a font draws.
enum class LayerKind {
    Face,      // white glyphs, tinted by the text colour
    Outline,   // a black ring around the glyphs that follows the text's alpha
    Shadow,    // a soft black copy, down and right
    Gradient,  // glyphs filled top to bottom from `top` to `bottom`, tinted by the text colour
    Lower,     // the lower part of the glyphs, for a colour added on top (button font)
};

// How one layer is painted into its atlas and how the game should tint and stack it.
struct LayerStyle {
    // Part of the image's file name as well as the layer's name in the descriptor, so it must be
    // unique within a font.
    const char* name;
    LayerKind kind;
    // Lower numbers are drawn first, so the shadow at -2 lies under the outline at -1 and the face
    // at 0.
    int order = 0;
    // The two colours are read for Gradient layers only; the other kinds ignore them.
    double top[3] = {1, 1, 1};
    double bottom[3] = {1, 1, 1};
    // "(r g b a)" in fractions, or empty to keep the white default.
    const char* colorMult = "";
    // Same form as colorMult, but added after the multiplication. Empty means nothing is added.
    const char* colorAdd = "";
};

// The recipe for one font: which face and size to use, how much room its effects need and which
// layers make it up.
struct FontStyle {
    const char* id;
    // Must differ between styles, since the descriptor and the atlas images are all named after
    // it.
    const char* file;  // base name under fonts/
    bool bold;
    // Kept as a double for cairo, but the descriptor writes it cut to a whole number, so sizes
    // should be whole.
    double pixels;    // em size in pixels
    // Also thickens the Shadow layers and widens the padding of every cell, even in layers that
    // draw no ring.
    int outline;      // ring width of Outline layers
    int shadow;       // offset of Shadow layers
    bool monoDigits;  // all digits one advance
    // Not part of the measured advances: the descriptor passes it on to the game, and Sample adds
    // it between characters.
    int spacing;      // extra advance between characters
    std::vector<LayerStyle> layers;
    // Used for the preview alone and never written to the descriptor.
    std::uint32_t sampleColor;  // 0xRRGGBB for the gallery line
};

LayerStyle Face() {
    return {"Main", LayerKind::Face};
}
// The atlas itself is painted white; the multiplier turns it black and leaves the text's alpha in
// force, so the ring fades with the text.
LayerStyle Outline() {
    return {"Outline", LayerKind::Outline, -1, {1, 1, 1}, {1, 1, 1}, "(0 0 0 1)"};
}
// Works like the outline, but keeps only 0.6 of the text's alpha so that the background shows
// through.
LayerStyle Shadow() {
    return {"Shadow", LayerKind::Shadow, -2, {1, 1, 1}, {1, 1, 1}, "(0 0 0 0.6)"};
}
// Takes the top colour and then the bottom colour. It is named "Main" like Face, because it takes
// the place of the face layer in a font and a font has one or the other.
LayerStyle Gradient(double t0, double t1, double t2, double b0, double b1, double b2) {
    return {"Main", LayerKind::Gradient, 0, {t0, t1, t2}, {b0, b1, b2}};
}

// The list of fonts to build. Layers are listed from back to front here, but it is their order
// value that decides the stacking.
std::vector<FontStyle> Styles() {
    return {
        {"FONT_OVERLOAD16", "overload16", true, 16, 0, 0, false, 0, {Face()}, 0x000064},
        {"FONT_OVERLOAD16OUTLINE",
         "overload16outline",
         true,
         16,
         2,
         0,
         false,
         1,
         {Outline(), Face()},
         0xFFFF00},
        {"FONT_OVERLOAD16OUTLINE2",
         "overload16outline2",
         true,
         16,
         2,
         2,
         false,
         1,
         {Shadow(), Outline(), Face()},
         0x93C814},
        {"FONT_PLAIN", "plain", false, 14, 0, 0, false, 0, {Face()}, 0x000000},
        {"FONT_HUGE",
         "huge",
         true,
         40,
         3,
         3,
         false,
         1,
         {Shadow(), Outline(), Gradient(1, 1, 1, 0.72, 0.8, 0.92)},
         0xFFFFFF},
        {"FONT_SMALL", "small", false, 11, 0, 0, false, 0, {Face()}, 0xFFFFFF},
        {"FONT_SMALLMONO", "smallmono", false, 11, 0, 0, true, 0, {Face()}, 0xFFFFFF},
        {"FONT_SCORE_DISP",
         "scoredisp",
         true,
         20,
         2,
         0,
         true,
         0,
         {Outline(), Gradient(1, 1, 0.85, 1, 0.72, 0.2)},
         0xFFFFFF},
        {"FONT_SMALL_DISP", "smalldisp", true, 11, 1, 0, false, 0, {Outline(), Face()}, 0xD8F0FF},
        {"FONT_BALLSLEFT",
         "ballsleft",
         true,
         24,
         2,
         2,
         true,
         0,
         {Shadow(), Outline(), Gradient(1, 1, 1, 0.75, 0.9, 1)},
         0xFFFFFF},
        // Three layers recoloured by the button styles: a ring (multiplied), the face (multiplied)
        // and the lower half of the face in an added colour.
        {"FONT_BUTTON",
         "button",
         true,
         16,
         2,
         0,
         false,
         1,
         {{"Outline", LayerKind::Outline, -1, {1, 1, 1}, {1, 1, 1}, "(0.34 0.03 0 0.8)"},
          {"Main", LayerKind::Face, 0, {1, 1, 1}, {1, 1, 1}, "(1 0.73 0.01 1)"},
          {"Lower", LayerKind::Lower, 1, {1, 1, 1}, {1, 1, 1}, "(0 0 0 0)", "(0.99 0.37 0 1)"}},
         0xFFFFFF},
        {"FONT_OVERLOAD10", "overload10", true, 10, 0, 0, false, 0, {Face()}, 0x000064},
        {"FONT_OVERLOAD12", "overload12", true, 12, 0, 0, false, 0, {Face()}, 0x000064},
        {"FONT_OVERLOAD24", "overload24", true, 24, 0, 0, false, 0, {Face()}, 0x000064},
        {"FONT_OVERLOADMONO10", "overloadmono10", true, 10, 0, 0, true, 0, {Face()}, 0xFFFFFF},
        {"FONT_OVERLOADMONO12", "overloadmono12", true, 12, 0, 0, true, 0, {Face()}, 0xFFFFFF},
        {"FONT_OVERLOAD10OUTLINE",
         "overload10outline",
         true,
         10,
         1,
         0,
         false,
         1,
         {Outline(), Face()},
         0xFFFFFF},
        {"FONT_OVERLOAD12OUTLINE",
         "overload12outline",
         true,
         12,
         2,
         0,
         false,
         1,
         {Outline(), Face()},
         0xFFFF50},
        {"FONT_OVERLOAD24OUTLINE",
         "overload24outline",
         true,
         24,
         2,
         0,
         false,
         1,
         {Outline(), Face()},
         0xDDDDFF},
        {"FONT_OVERLOAD24GRAD1",
         "overload24grad1",
         true,
         24,
         2,
         2,
         false,
         1,
         {Shadow(), Outline(), Gradient(1, 1, 1, 0.55, 0.62, 0.78)},
         0xB6FFFF},
        {"FONT_OVERLOAD24GRAD2",
         "overload24grad2",
         true,
         24,
         2,
         2,
         false,
         1,
         {Shadow(), Outline(), Gradient(1, 1, 1, 1, 0.55, 0.12)},
         0xFFFF00},
        {"FONT_PLAINOUTLINE", "plainoutline", false, 14, 2, 0, false, 1, {Outline(), Face()}, 0xFFFFAA},
        {"FONT_SPEECHBUBBLE", "speechbubble", false, 13, 0, 0, false, 0, {Face()}, 0x000064},
    };
}

// Where one character sits in the atlas and how it is placed when text is drawn.
struct Glyph {
    // The Windows-1252 code, not the Unicode value.
    int code;
    int advance;
    // Top left corner and width of the cell; its height is the same for the whole font. A width of
    // 0 marks a character with no ink, such as the space.
    int rectX, rectY, rectW;
    // Distance from the pen to the cell's left edge. It is often negative, because the padding
    // reaches to the left of the pen.
    int offsetX;
    double originX;  // pen origin inside the cell
};

// One face opened through FreeType and handed to cairo.
class FaceHolder {
public:
    // Opens the first face in the file. If that fails the constructor throws before a cairo face
    // exists, so there is nothing to release.
    FaceHolder(FT_Library lib, const char* path) {
        if (FT_New_Face(lib, path, 0, &face_))
            throw std::runtime_error(std::string("cannot open font ") + path);
        cairoFace_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
        // cairo may keep the face past this holder; it closes the FreeType face when done.
        static const cairo_user_data_key_t key{};
        // Ties the FreeType face to the cairo face: the callback runs when the last reference to
        // the cairo face is gone. The address of the static key identifies the entry, so its
        // contents do not matter.
        cairo_font_face_set_user_data(cairoFace_, &key, face_,
                                      [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    }
    // Gives up this holder's one reference and must not close face_ itself, since the callback
    // does that. For the same reason the holder is passed by reference: a copy would give up the
    // reference twice.
    ~FaceHolder() { cairo_font_face_destroy(cairoFace_); }
    FT_Face face_ = nullptr;
    cairo_font_face_t* cairoFace_ = nullptr;
};

// Writes a character as a quoted text for the descriptor. A single quote goes into double quotes,
// a backslash is doubled, and the rest go into single quotes. Codes above 127 go out as one raw
// byte, not as UTF-8.
std::string Quoted(int code) {
    char c = static_cast<char>(code);
    if (c == '\'') return "\"'\"";
    if (c == '"') return "'\"'";
    if (c == '\\') return "'\\\\'";
    return std::string("'") + c + "'";
}

// Sets face, size and rendering options for both LayOut and PaintLayer. If the two differed, the
// ink could fall outside the cells that were measured for it.
void SetFont(cairo_t* cr, const FaceHolder& face, double pixels) {
    cairo_set_font_face(cr, face.cairoFace_);
    cairo_set_font_size(cr, pixels);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // With hinted metrics cairo rounds advances to whole pixels, which suits a bitmap font whose
    // pen moves in whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    // The context keeps its own copy of the options, so this one can go right away.
    cairo_font_options_destroy(options);
}

// Cairo's text calls take UTF-8, so each code is converted first: 196 becomes the bytes C3 84, and
// 128, which is 0x20AC, becomes E2 82 AC. Three bytes are enough because no value in the table
// lies above 0xFFFF.
std::string Utf8Of(int code) {
    std::uint32_t u = Unicode(code);
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 63));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 63));
        s += static_cast<char>(0x80 | (u & 63));
    }
    return s;
}

// The measurements shared by every layer of one font. The order of glyphs is also the order of the
// lists in the descriptor.
struct Layout {
    std::vector<Glyph> glyphs;
    int width = 0, height = 0;  // atlas
    int cellHeight = 0;
    int ascent = 0;  // from the cell top to the baseline
    // Pixels added between two characters, from the face's kerning table.
    std::map<std::pair<int, int>, int> kerning;

    // Pairs that need no shift are not stored, so a missing pair means 0.
    int Kerning(int a, int b) const {
        auto it = kerning.find({a, b});
        return it == kerning.end() ? 0 : it->second;
    }
};

// Kerning is kept for printable ASCII pairs; quotes and backslashes stay out so that every pair
// can be written as a plain quoted text, and so do digits where digits share one advance.
bool Kerned(const FontStyle& style, int code) {
    // The range leaves out the space and everything above 126.
    if (code < 33 || code > 126 || code == '\'' || code == '"' || code == '\\') return false;
    // Digits of equal advance form straight columns in scores; kerning a digit against its
    // neighbour would shift them again.
    return !(style.monoDigits && code >= '0' && code <= '9');
}

Layout LayOut(const FontStyle& style, const FaceHolder& face) {
    // Text can only be measured through a context, so a one-pixel surface stands in; nothing is
    // drawn on it.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(probe);
    SetFont(cr, face, style.pixels);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Room on each side of a glyph for the ring, the shadow's offset and one spare pixel: 2 + 2 +
    // 1 = 5 for a font with both effects at 2. It is applied on every side, although the shadow
    // only moves right and down.
    int pad = style.outline + style.shadow + 1;
    Layout layout;
    // Rounded up to whole pixels so that the baseline falls on a pixel row in every cell.
    layout.ascent = static_cast<int>(std::ceil(fe.ascent)) + pad;
    layout.cellHeight = layout.ascent + static_cast<int>(std::ceil(fe.descent)) + pad;
    // The widest digit sets the advance for all of them in fonts with monoDigits.
    int digitAdvance = 0;
    for (int code = '0'; code <= '9'; ++code) {
        char text[2] = {static_cast<char>(code), 0};
        cairo_text_extents_t te;
        cairo_text_extents(cr, text, &te);
        digitAdvance = std::max(digitAdvance, static_cast<int>(std::lround(te.x_advance)));
    }
    const int maxRow = 1024;
    int x = 0, y = 0;
    for (int code = 32; code < 256; ++code) {
        std::uint32_t u = Unicode(code);
        // Skips the delete code and the codes that have no character in the code page.
        if (code == 127 || !u || (code >= 128 && code < 160 && !kCp1252High[code - 128])) continue;
        // Index 0 means the face lacks the character, and leaving it out avoids a placeholder box.
        // The space is let through whatever the face says.
        if (code > 32 && !FT_Get_Char_Index(face.face_, u)) continue;
        cairo_text_extents_t te;
        cairo_text_extents(cr, Utf8Of(code).c_str(), &te);
        Glyph g{};
        g.code = code;
        g.advance = static_cast<int>(std::lround(te.x_advance));
        int shift = 0;
        if (style.monoDigits && code >= '0' && code <= '9') {
            // Centres a narrow digit in the common advance: 7 pixels wide in 10 gives (10 - 7) / 2
            // = 1 pixel of shift. The shift goes into offsetX and leaves the picture in the atlas
            // alone.
            shift = (digitAdvance - g.advance) / 2;
            g.advance = digitAdvance;
        }
        // Characters without ink keep their advance but take no room in the atlas.
        if (code == 32 || te.width <= 0) {
            g.rectW = 0;
        } else {
            // Rounds outwards so that partly covered pixels stay inside. A bearing of 1.3, a width
            // of 8.2 and a pad of 3 give x0 = 1 - 3 = -2 and x1 = 10 + 3 = 13, so the cell is 15
            // wide and the pen origin lies 2 pixels in.
            int x0 = static_cast<int>(std::floor(te.x_bearing)) - pad;
            int x1 = static_cast<int>(std::ceil(te.x_bearing + te.width)) + pad;
            g.rectW = x1 - x0;
            g.offsetX = x0 + shift;
            g.originX = -x0;
        }
        // Starts a new row before a cell would cross the limit, so no cell is split. All rows
        // share one height, which keeps the packing this simple.
        if (x + g.rectW > maxRow) {
            x = 0;
            y += layout.cellHeight;
        }
        g.rectX = x;
        g.rectY = y;
        x += g.rectW;
        layout.width = std::max(layout.width, x);
        layout.glyphs.push_back(g);
    }
    // y is the top of the last row, so that row's own height is added.
    layout.height = y + layout.cellHeight;
    if (FT_HAS_KERNING(face.face_)) {
        for (int a = 33; a < 127; ++a)
            for (int b = 33; b < 127; ++b) {
                if (!Kerned(style, a) || !Kerned(style, b)) continue;
                FT_Vector v;
                // Asks for plain font units, as no pixel size is set on the FreeType face here. A
                // result other than 0 is an error, and the pair is then left without kerning.
                if (FT_Get_Kerning(face.face_, FT_Get_Char_Index(face.face_, a),
                                   FT_Get_Char_Index(face.face_, b), FT_KERNING_UNSCALED, &v))
                    continue;
                // Scales font units to pixels: -150 units at 24 pixels with 2048 units to the em
                // is -1.76, rounded to -2.
                long k = std::lround(static_cast<double>(v.x) * style.pixels / face.face_->units_per_EM);
                // Amounts that round to 0 are dropped, which keeps the descriptor short.
                if (k) layout.kerning[{a, b}] = static_cast<int>(k);
            }
    }
    // Keeps the atlas from having no width at all when no character has ink.
    layout.width = std::max(layout.width, 1);
    cairo_destroy(cr);
    cairo_surface_destroy(probe);
    return layout;
}

// Draws one layer's atlas.
cairo_surface_t* PaintLayer(const FontStyle& style, const LayerStyle& layer, const FaceHolder& face,
                            const Layout& layout) {
    // A new surface is fully transparent, so whatever no glyph covers stays clear. The caller owns
    // the returned surface.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width, layout.height);
    cairo_t* cr = cairo_create(s);
    SetFont(cr, face, style.pixels);
    for (const Glyph& g : layout.glyphs) {
        if (g.rectW == 0) continue;
        cairo_save(cr);
        // Clips to the glyph's own cell, so ink that reaches past it cannot land in a neighbour's
        // picture.
        cairo_rectangle(cr, g.rectX, g.rectY, g.rectW, layout.cellHeight);
        cairo_clip(cr);
        // Puts the pen where LayOut expected it: originX into the cell and ascent below its top.
        double ox = g.rectX + g.originX, oy = g.rectY + layout.ascent;
        std::string text = Utf8Of(g.code);
        switch (layer.kind) {
            case LayerKind::Face:
                // White, because the game multiplies the picture by the text colour and white
                // gives exactly that colour.
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_move_to(cr, ox, oy);
                cairo_show_text(cr, text.c_str());
                break;
            case LayerKind::Outline:
                cairo_move_to(cr, ox, oy);
                cairo_text_path(cr, text.c_str());
                cairo_set_source_rgb(cr, 1, 1, 1);
                // A stroke is centred on the path, so half of it falls inside the glyph: a width
                // of 4 gives a ring of 2 pixels.
                cairo_set_line_width(cr, style.outline * 2.0);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                // Keeps the path for the fill after it, which closes the middle that the stroke
                // leaves open. The layer is therefore a thickened glyph, and the face drawn on top
                // leaves just the ring in view.
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
                break;
            case LayerKind::Shadow: {
                cairo_move_to(cr, ox + style.shadow, oy + style.shadow);
                cairo_text_path(cr, text.c_str());
                cairo_set_source_rgb(cr, 1, 1, 1);
                // Half a pixel more on each side than the outline, so the shadow is slightly
                // larger than the shape it falls from.
                cairo_set_line_width(cr, style.outline * 2.0 + 1);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
                break;
            }
            case LayerKind::Gradient:
            case LayerKind::Lower: {
                // Runs from 0.74 of the em size above the baseline, about the height of capitals,
                // down to the baseline. At 40 pixels that is 29.6 pixels. Parts below the baseline
                // keep the end colour, as cairo extends a gradient's last stop.
                double top = g.rectY + layout.ascent - style.pixels * 0.74, bottom = g.rectY + layout.ascent;
                cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
                if (layer.kind == LayerKind::Gradient) {
                    cairo_pattern_add_color_stop_rgb(p, 0, layer.top[0], layer.top[1], layer.top[2]);
                    // Repeats the top colour, so the upper 45 percent is flat and the change
                    // happens below it.
                    cairo_pattern_add_color_stop_rgb(p, 0.45, layer.top[0], layer.top[1], layer.top[2]);
                    cairo_pattern_add_color_stop_rgb(p, 1, layer.bottom[0], layer.bottom[1], layer.bottom[2]);
                } else {
                    // Clear down to 40 percent of the height, then rising to 0.9 opacity at the
                    // baseline. The face layer underneath shows through the upper part.
                    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
                    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0);
                    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.9);
                }
                cairo_set_source(cr, p);
                cairo_move_to(cr, ox, oy);
                cairo_show_text(cr, text.c_str());
                cairo_pattern_destroy(p);
                break;
            }
        }
        // Also removes the clip; without this the next cell's clip would be intersected with this
        // one and leave nothing.
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing before the blur below, or a later reader, looks at the raw pixels.
    cairo_surface_flush(s);
    // A soft shadow: blur the hard copy a little (a 3 x 3 box, twice).
    if (layer.kind == LayerKind::Shadow) {
        // The stride is in bytes and is divided by 4 to count pixels. Rows may be longer than the
        // width, so the pixel index uses the stride while the alpha array uses w.
        int w = layout.width, h = layout.height, stride = cairo_image_surface_get_stride(s) / 4;
        auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        std::vector<std::uint32_t> alpha(static_cast<std::size_t>(w) * h), tmp(alpha.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) alpha[y * w + x] = px[y * stride + x] >> 24;
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    unsigned sum = 0, n = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int xx = x + dx, yy = y + dy;
                            // Neighbours outside the atlas are skipped and not counted, so a
                            // corner pixel averages 4 values and the border does not darken or
                            // fade.
                            if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                            sum += alpha[yy * w + xx];
                            ++n;
                        }
                    tmp[y * w + x] = sum / n;
                }
            // The next pass reads what this one wrote. After the last pass the result is in alpha,
            // which is what the copy below reads.
            alpha.swap(tmp);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint32_t a = alpha[y * w + x];
                // White at this alpha: in premultiplied form each colour channel equals the alpha.
                px[y * stride + x] = a << 24 | a << 16 | a << 8 | a;
            }
        // The pixels were changed behind cairo's back, so it has to be told before the surface is
        // used again.
        cairo_surface_mark_dirty(s);
    }
    return s;
}

// Writes the font's description as commands. Chars, Rects, Widths and Offsets are parallel lists
// matched by position, so all four loops must run over the same glyphs in the same order.
std::string Descriptor(const FontStyle& style, const Layout& layout) {
    std::string d = "# " + std::string(style.id) + ": made by tools/content.\n";
    int size = static_cast<int>(style.pixels);
    d += "SetDefaultPointSize " + std::to_string(size) + ";\n";
    d += "Define Chars (";
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        // No separator before the first item, then a space, and a new line after every 16 items to
        // keep lines short.
        d += (i ? (i % 16 ? " " : "\n  ") : "") + Quoted(layout.glyphs[i].code);
    }
    d += ");\nDefine Rects (";
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const Glyph& g = layout.glyphs[i];
        // A character without ink gets height 0 as well, so its rectangle is empty in both
        // directions.
        d += (i ? (i % 8 ? " " : "\n  ") : "") +
             ("(" + std::to_string(g.rectX) + " " + std::to_string(g.rectY) + " " + std::to_string(g.rectW) +
              " " + std::to_string(g.rectW ? layout.cellHeight : 0) + ")");
    }
    d += ");\nDefine Widths (";
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i)
        d += (i ? (i % 16 ? " " : "\n  ") : "") + std::to_string(layout.glyphs[i].advance);
    d += ");\nDefine Offsets (";
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i)
        d += (i ? (i % 16 ? " " : "\n  ") : "") + ("(" + std::to_string(layout.glyphs[i].offsetX) + " 0)");
    d += ");\n";
    // Without kerning the two lists are left out, and so is the line in each layer that names
    // them.
    if (!layout.kerning.empty()) {
        d += "Define KernPairs (";
        std::string amounts;
        int i = 0;
        // Pairs and amounts are gathered in one pass so that they stay in step. A pair is two bare
        // characters between single quotes, which works because Kerned lets no quotes or
        // backslashes in.
        for (const auto& [pair, k] : layout.kerning) {
            const char* sep = i ? (i % 16 ? " " : "\n  ") : "";
            d += sep +
                 ("'" + std::string(1, static_cast<char>(pair.first)) + static_cast<char>(pair.second) + "'");
            amounts += sep + std::to_string(k);
            ++i;
        }
        d += ");\nDefine KernAmounts (" + amounts + ");\n";
    }
    // The layers differ in image, order and colours; the lists and measurements defined above are
    // used by all of them.
    for (const LayerStyle& layer : style.layers) {
        std::string n = layer.name;
        d += "\nCreateLayer " + n + ";\n";
        // Must give the same name that BuildFonts uses when it saves the layer's image.
        d += "LayerSetImage " + n + " '" + style.file + "_" + n + ".png';\n";
        d += "LayerSetPointSize " + n + " " + std::to_string(size) + ";\n";
        d += "LayerSetAscent " + n + " " + std::to_string(layout.ascent) + ";\n";
        d += "LayerSetHeight " + n + " " + std::to_string(layout.cellHeight) + ";\n";
        d += "LayerSetImageMap " + n + " Chars Rects;\n";
        d += "LayerSetCharWidths " + n + " Chars Widths;\n";
        d += "LayerSetCharOffsets " + n + " Chars Offsets;\n";
        if (!layout.kerning.empty()) d += "LayerSetKerningPairs " + n + " KernPairs KernAmounts;\n";
        // Spacing, order and colours are written only when they differ from the default of 0 or
        // empty.
        if (style.spacing) d += "LayerSetSpacing " + n + " " + std::to_string(style.spacing) + ";\n";
        if (layer.order) d += "LayerSetBaseOrder " + n + " " + std::to_string(layer.order) + ";\n";
        if (*layer.colorMult) d += "LayerSetColorMult " + n + " " + layer.colorMult + ";\n";
        if (*layer.colorAdd) d += "LayerSetColorAdd " + n + " " + layer.colorAdd + ";\n";
    }
    return d;
}

struct Rgba {
    double r, g, b, a;
};

// Reads "(0 0 0 0.6)" into four numbers. An empty text returns the fallback, and a text that ends
// early keeps the fallback for the values not reached.
Rgba ParseColor(const char* text, Rgba fallback) {
    Rgba c = fallback;
    if (*text) std::sscanf(text, "(%lf %lf %lf %lf)", &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The sample line drawn as the game draws it: every layer's glyphs, tinted by
// add + multiply x text colour, stacked by layer order.
cairo_surface_t* Sample(const FontStyle& style, const Layout& layout,
                        const std::vector<cairo_surface_t*>& atlases) {
    // Holds Windows-1252 bytes to match the glyph codes: \xC4 is one character here. The r after
    // it is not a hex digit, so the escape ends there.
    const char* text = "Zubo 0123456789 The quick brown fox jumps! \xC4rger 12,500";
    int width = 0;
    // Adds up the width first, as the surface needs its size before drawing. Characters missing
    // from the font add nothing, and the last one gets no kerning or spacing.
    for (const char* p = text; *p; ++p)
        for (const Glyph& g : layout.glyphs)
            if (g.code == static_cast<unsigned char>(*p))
                width +=
                    g.advance +
                    (p[1] ? layout.Kerning(g.code, static_cast<unsigned char>(p[1])) + style.spacing : 0);
    // Leaves 8 pixels free at the left and right, and 2 rows above and below.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width + 16, layout.cellHeight + 4);
    cairo_t* cr = cairo_create(out);
    Rgba text_color{((style.sampleColor >> 16) & 255) / 255.0, ((style.sampleColor >> 8) & 255) / 255.0,
                    (style.sampleColor & 255) / 255.0, 1};
    std::vector<std::size_t> order(style.layers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions instead of the layers, because the atlases are matched to the layers by
    // position. The stable sort keeps layers of equal order as listed.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return style.layers[a].order < style.layers[b].order;
    });
    for (std::size_t li : order) {
        const LayerStyle& layer = style.layers[li];
        Rgba mult = ParseColor(layer.colorMult, {1, 1, 1, 1});
        Rgba add = ParseColor(layer.colorAdd, {0, 0, 0, 0});
        // Capped at 1 so that a channel cannot overflow its byte when the pixels are scaled below.
        // For the button's Lower layer the multiplier is 0, so the result is the added colour
        // whatever the text colour is.
        Rgba c{std::min(1.0, add.r + mult.r * text_color.r), std::min(1.0, add.g + mult.g * text_color.g),
               std::min(1.0, add.b + mult.b * text_color.b), std::min(1.0, add.a + mult.a * text_color.a)};
        // Tint: a copy of the atlas multiplied channel by channel.
        cairo_surface_t* tinted =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width, layout.height);
        cairo_surface_flush(atlases[li]);
        const auto* src = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(atlases[li]));
        auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tinted));
        // Both surfaces have the same format and width and therefore the same stride, so one index
        // serves for both, padding included.
        int stride = cairo_image_surface_get_stride(tinted) / 4;
        for (int i = 0; i < layout.height * stride; ++i) {
            std::uint32_t p = src[i];
            auto ch = [&](int shift, double f) {
                return static_cast<std::uint32_t>(((p >> shift) & 255) * f) << shift;
            };
            // The pixels are premultiplied, so the colour channels are scaled by the tint's alpha
            // too and not just by its colour.
            dst[i] = ch(24, c.a) | ch(16, c.r * c.a) | ch(8, c.g * c.a) | ch(0, c.b * c.a);
        }
        cairo_surface_mark_dirty(tinted);
        int pen = 8;
        for (const char* p = text; *p; ++p) {
            for (const Glyph& g : layout.glyphs) {
                // Compared as unsigned, because codes above 127 would be negative as a plain char.
                if (g.code != static_cast<unsigned char>(*p)) continue;
                if (g.rectW) {
                    cairo_save(cr);
                    // Limits the painting to this cell; without the clip the whole atlas would
                    // appear around the glyph.
                    cairo_rectangle(cr, pen + g.offsetX, 2, g.rectW, layout.cellHeight);
                    cairo_clip(cr);
                    // Moves the atlas so that the glyph's cell lands at the pen plus its offset, 2
                    // rows from the top.
                    cairo_set_source_surface(cr, tinted, pen + g.offsetX - g.rectX, 2 - g.rectY);
                    cairo_paint(cr);
                    cairo_restore(cr);
                }
                unsigned char next = static_cast<unsigned char>(p[1]);
                // Must match the sum used for the width above, or the line would run past the
                // surface or end short of it.
                pen += g.advance + (next ? layout.Kerning(g.code, next) + style.spacing : 0);
            }
        }
        cairo_surface_destroy(tinted);
    }
    cairo_destroy(cr);
    return out;
}

}  // namespace

// The sample surfaces belong to this object, so they can be used only as long as it lives.
BuiltFonts::~BuiltFonts() {
    for (auto& f : fonts) cairo_surface_destroy(f.sample);
}

// Builds every font. With an empty outDir nothing is written, but the samples and declarations are
// still made. Problems are reported on stderr and through ok rather than thrown, and the fonts
// finished before an error stay in the result.
BuiltFonts BuildFonts(const std::string& outDir) {
    BuiltFonts built;
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) {
        std::fprintf(stderr, "content: FreeType does not start\n");
        built.ok = false;
        return built;
    }
    try {
        // All three faces are opened before the first font is built, so a missing one stops the
        // run before anything is written.
        FaceHolder regular(lib, kRegularFace), bold(lib, kBoldFace), display(lib, kDisplayFace);
        for (const FontStyle& style : Styles()) {
            const FaceHolder& face = UsesDisplayFace(style.id) ? display : style.bold ? bold : regular;
            Layout layout = LayOut(style, face);
            std::vector<cairo_surface_t*> atlases;
            for (const LayerStyle& layer : style.layers)
                atlases.push_back(PaintLayer(style, layer, face, layout));
            std::string descriptor = "fonts/" + std::string(style.file) + ".txt";
            // The images are saved under the names the descriptor has just referred to, one for
            // each layer.
            if (!outDir.empty()) {
                WriteBytes(outDir + "/" + descriptor, Descriptor(style, layout));
                for (std::size_t i = 0; i < atlases.size(); ++i)
                    WritePng(outDir + "/fonts/" + style.file + "_" + style.layers[i].name + ".png",
                             UnpremultipliedPixels(atlases[i]));
            }
            BuiltFont font;
            // The path is relative to the content folder, so it is the same whether or not files
            // are written.
            font.decl = {style.id, descriptor, ""};
            font.sample = Sample(style, layout, atlases);
            built.fonts.push_back(std::move(font));
            // Only now, because both the PNG files and the sample read the atlases.
            for (auto* a : atlases) cairo_surface_destroy(a);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content: %s\n", e.what());
        built.ok = false;
    }
    // The library stays open: cairo may still hold its faces until the program ends.
    return built;
}

}  // namespace Content
