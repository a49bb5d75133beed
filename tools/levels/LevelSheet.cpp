#include "tools/levels/LevelSheet.h"

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tools/levels/BonusWell.h"
#include "tools/levels/Footprint.h"
#include "tools/levels/OvalPath.h"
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

void SetRgb(cairo_t* cr, uint32_t colour) {
    cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0, (colour & 255) / 255.0);
}

// The oval about (x, y) with the half-sizes, filled in the colour.
void FillOval(cairo_t* cr, double x, double y, double rx, double ry, uint32_t colour) {
    if (rx <= 0 || ry <= 0) return;
    cairo_new_path(cr);
    OvalPath(cr, x, y, rx, ry);
    SetRgb(cr, colour);
    cairo_fill(cr);
}

// The box (x, y, w, h) grown by the margin on every side, filled in the colour.
void FillBox(cairo_t* cr, double x, double y, double w, double h, double margin, uint32_t colour) {
    cairo_rectangle(cr, x - margin, y - margin, w + 2 * margin, h + 2 * margin);
    SetRgb(cr, colour);
    cairo_fill(cr);
}

// A picture centred on (x, y) (its top-left at whole pixels, as the game places it).
void PaintCentred(cairo_t* cr, cairo_surface_t* picture, double x, double top) {
    if (!picture || cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) return;
    cairo_set_source_surface(cr, picture, std::trunc(x - cairo_image_surface_get_width(picture) / 2.0), std::trunc(top));
    cairo_paint(cr);
}

}  // namespace

struct LevelSheet::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int next = 0;
    std::string contentDir;
    // The content's pictures by file, read once (null where there is none).
    std::map<std::string, cairo_surface_t*> pictures;

    cairo_surface_t* Picture(const std::string& file) {
        auto [at, added] = pictures.emplace(file, nullptr);
        if (added && !contentDir.empty()) {
            cairo_surface_t* png = cairo_image_surface_create_from_png((contentDir + "/" + file).c_str());
            if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
                at->second = png;
            else
                cairo_surface_destroy(png);
        }
        return at->second;
    }
    // A hole as the board draws it: a bonus hole under its halo and its score's label over its well;
    // any other as the rings of its colours (a box as its frame).
    void DrawHole(cairo_t* cr, const Tovi::Hole& hole);
};

void LevelSheet::Impl::DrawHole(cairo_t* cr, const Tovi::Hole& hole) {
    if (!hole.visible) return;
    const double x = std::trunc(hole.centreX), y = std::trunc(hole.centreY);
    if (hole.imageName == BonusWellImage(hole.width, hole.height)) {
        if (hole.IsBonusHole()) {
            // The game's play pictures, as the content builder names its files.
            std::string label = Tovi::Hole::BonusLabelName(hole.score);
            label = label.substr(std::string("IMAGE_").size());
            for (char& c : label) c = char(std::tolower(static_cast<unsigned char>(c)));
            PaintCentred(cr, Picture("images/game/bonushalo.png"), hole.centreX, hole.HaloTop());
            PaintCentred(cr, Picture("images/game/" + label + ".png"), hole.centreX, hole.LabelTop());
        }
        cairo_surface_t* well = PaintBonusWell(hole.width, hole.height);
        PaintCentred(cr, well, hole.centreX, hole.centreY - cairo_image_surface_get_height(well) / 2.0);
        cairo_surface_destroy(well);
        return;
    }
    const uint32_t fill = uint32_t(hole.solidColor) & 0xFFFFFF, rim = uint32_t(hole.outlineColor) & 0xFFFFFF;
    const double hw = hole.width / 2.0, hh = hole.height / 2.0;
    if (hole.circular) {
        FillOval(cr, x, y, hw + 1, hh + 1, 0);
        FillOval(cr, x, y, hw, hh, rim);
        FillOval(cr, x, y, hw - 3, hh - 3, fill);
        return;
    }
    const double left = x - hole.width / 2, top = y - hole.height / 2;
    FillBox(cr, left, top, hole.width, hole.height, 1, 0);
    FillBox(cr, left, top, hole.width, hole.height, 0, rim);
    FillBox(cr, left, top, hole.width, hole.height, -3, fill);
}

LevelSheet::LevelSheet(int count, const std::string& contentDir) : impl(new Impl) {
    impl->contentDir = contentDir;
    const int rows = (count + kColumns - 1) / kColumns;
    impl->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * (kThumbW + kPad) + kPad,
                                               rows * (kThumbH + kLabel + kPad) + kPad);
    impl->cr = cairo_create(impl->surface);
    cairo_set_source_rgb(impl->cr, 0.16, 0.16, 0.18);
    cairo_paint(impl->cr);
}

LevelSheet::~LevelSheet() {
    for (auto& [file, picture] : impl->pictures)
        if (picture) cairo_surface_destroy(picture);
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
        if (const auto* hole = dynamic_cast<const Tovi::Hole*>(object.Get())) {
            impl->DrawHole(fc, *hole);
        } else if (Tovi::Poly* piece = ShadedPiece(*object)) {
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
