#include "tools/levels/LevelSheet.h"

#include <cairo.h>

#include <cmath>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tools/levels/Footprint.h"
#include "tools/levels/StageBackground.h"

namespace Levels {
namespace {

constexpr int kColumns = 5;
constexpr double kScale = 0.4;
constexpr int kFieldW = 650;
constexpr int kFieldH = 560;
constexpr int kThumbW = 260;  // kFieldW x 0.4
constexpr int kThumbH = 224;  // kFieldH x 0.4
constexpr int kLabel = 18;
constexpr int kPad = 8;

// A piece of one solid colour without a picture of its own: the game draws it shaded, and so does
// the sheet, through the piece's own drawing.
Tovi::Poly* ShadedPiece(Tovi::PhysObj& object) {
    auto* poly = dynamic_cast<Tovi::Poly*>(&object);
    if (!poly || object.pegInfo || !object.imageName.empty() || (object.solidColor & 0xFFFFFF) == 0)
        return nullptr;
    return poly;
}

}  // namespace

struct LevelSheet::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int next = 0;
};

LevelSheet::LevelSheet(int count) : impl(new Impl) {
    const int rows = (count + kColumns - 1) / kColumns;
    impl->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * (kThumbW + kPad) + kPad,
                                               rows * (kThumbH + kLabel + kPad) + kPad);
    impl->cr = cairo_create(impl->surface);
    cairo_set_source_rgb(impl->cr, 0.16, 0.16, 0.18);
    cairo_paint(impl->cr);
}

LevelSheet::~LevelSheet() {
    cairo_destroy(impl->cr);
    cairo_surface_destroy(impl->surface);
    delete impl;
}

void LevelSheet::Add(const std::string& name, int theme, uint32_t variant,
                     const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& objects) {
    cairo_t* cr = impl->cr;
    const int col = impl->next % kColumns, row = impl->next / kColumns;
    ++impl->next;
    const double x0 = kPad + col * (kThumbW + kPad), y0 = kPad + row * (kThumbH + kLabel + kPad);
    // The field at full size, on which the sheet and the game's own drawing of the shaded pieces
    // take turns in the objects' order; then shrunk into its place on the sheet.
    Tovi::MemoryImage field(nullptr);
    field.SetSize(kFieldW, kFieldH);
    field.ClearPixels();
    Tovi::Graphics game(&field);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(field.GetPixels()),
                                            CAIRO_FORMAT_ARGB32, kFieldW, kFieldH, kFieldW * 4);
    cairo_t* fc = cairo_create(surface);
    if (theme >= 0) {
        cairo_surface_t* back = PaintBackground(theme, variant);
        // The game centres the picture on (325, 284).
        cairo_set_source_surface(fc, back, 325 - kBackgroundWidth / 2.0, 284 - kBackgroundHeight / 2.0);
        cairo_paint(fc);
        cairo_surface_destroy(back);
    } else {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kFieldH);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.0, 0.0, 0.47);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.0, 0.0, 0.05);
        cairo_set_source(fc, p);
        cairo_paint(fc);
        cairo_pattern_destroy(p);
    }
    for (const auto& object : objects) {
        Footprint print = Footprint::Of(*object);
        const Footprint::Frame& f = print.frames.front();
        if (Tovi::Poly* piece = ShadedPiece(*object)) {
            cairo_surface_flush(surface);
            piece->Draw(game);
            field.PixelsChanged();
            cairo_surface_mark_dirty(surface);
        } else {
            double r = 0.95, g = 0.95, b = 0.95;
            if (object->pegInfo) {
                // The colours a level fixes itself; the rules deal the rest.
                r = 0.25, g = 0.55, b = 1.0;
                if (!object->pegInfo->variable && object->pegInfo->pegType == Tovi::PegInfo::kGoal)
                    r = 1.0, g = 0.55, b = 0.1;
                if (object->pegInfo->pegType == Tovi::PegInfo::kPowerUp) r = 0.25, g = 0.85, b = 0.3;
            } else if (object->solidColor) {
                r = ((object->solidColor >> 16) & 255) / 255.0;
                g = ((object->solidColor >> 8) & 255) / 255.0;
                b = (object->solidColor & 255) / 255.0;
            }
            if (object->imageName == "bumper") r = 0.85, g = 0.6, b = 0.2;
            if (dynamic_cast<Tovi::Hole*>(object.Get())) r = 0.05, g = 0.05, b = 0.05;
            if (f.circle) {
                cairo_arc(fc, f.x, f.y, f.r, 0, 2 * M_PI);
            } else {
                for (size_t i = 0; i < f.outline.size(); ++i) {
                    if (i == 0)
                        cairo_move_to(fc, f.outline[i].x, f.outline[i].y);
                    else
                        cairo_line_to(fc, f.outline[i].x, f.outline[i].y);
                }
                cairo_close_path(fc);
            }
            cairo_set_source_rgb(fc, r, g, b);
            cairo_fill_preserve(fc);
            cairo_set_source_rgb(fc, r * 0.4, g * 0.4, b * 0.4);
            cairo_set_line_width(fc, 2);
            cairo_stroke(fc);
        }
        // A moving object shows its path as a faint trail.
        if (print.frames.size() > 1) {
            cairo_set_source_rgba(fc, 1, 1, 1, 0.5);
            for (const Footprint::Frame& q : print.frames) {
                cairo_arc(fc, (q.minX + q.maxX) / 2, (q.minY + q.maxY) / 2, 2.5, 0, 2 * M_PI);
                cairo_fill(fc);
            }
        }
    }
    // The launcher.
    cairo_set_source_rgb(fc, 0.85, 0.65, 0.25);
    cairo_arc(fc, 325, 30, 22, 0, 2 * M_PI);
    cairo_fill(fc);
    cairo_destroy(fc);
    cairo_surface_flush(surface);

    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, kThumbW, kThumbH);
    cairo_clip(cr);
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, x0 + 2, y0 + kThumbH + 13);
    int pegs = 0;
    for (const auto& object : objects) pegs += bool(object->pegInfo);
    const std::string label = name + "  (" + std::to_string(pegs) + " pegs)";
    cairo_show_text(cr, label.c_str());
}

bool LevelSheet::Save(const std::string& path) {
    cairo_surface_flush(impl->surface);
    return cairo_surface_write_to_png(impl->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace Levels
