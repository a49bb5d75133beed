// The bucket's body and the Pyramid power's pyramid, painted glossy over their outlines: a blue
// pail with a brass rim and a soft shine, and a golden pyramid lit from the upper left.
#include "tools/content/data/BucketPictures.h"

#include <cmath>
#include <initializer_list>

#include "tools/content/images/Style.h"

namespace Content::Bucket {

using namespace Style;

namespace {

// A surface of the box (x0, y0)-(x1, y1) of outline space, grown by margin, with the context's
// user space in outline coordinates.
cairo_surface_t* SurfaceFor(double x0, double y0, double x1, double y1, double margin, cairo_t** cr) {
    const int w = int(std::ceil(x1 - x0 + 2 * margin)), h = int(std::ceil(y1 - y0 + 2 * margin));
    cairo_surface_t* surface = NewSurface(w, h);
    *cr = cairo_create(surface);
    cairo_translate(*cr, w / 2.0 - (x0 + x1) / 2, h / 2.0 - (y0 + y1) / 2);
    return surface;
}

struct Stop {
    double at;
    Rgb color;
    double alpha;
};

// Fills the current path (kept) with a linear gradient from (x0, y0) to (x1, y1).
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const Stop& stop : stops) AddStop(gradient, stop.at, stop.color, stop.alpha);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
}

void BodyPath(cairo_t* cr) {
    const double r = 5;
    cairo_move_to(cr, -kMouthHalfWidth, kMouthY);
    cairo_line_to(cr, kMouthHalfWidth, kMouthY);
    cairo_line_to(cr, kFloorHalfWidth + 1, kFloorY - r);
    cairo_curve_to(cr, kFloorHalfWidth, kFloorY - 1, kFloorHalfWidth - 2, kFloorY, kFloorHalfWidth - r, kFloorY);
    cairo_line_to(cr, -kFloorHalfWidth + r, kFloorY);
    cairo_curve_to(cr, -kFloorHalfWidth + 2, kFloorY, -kFloorHalfWidth, kFloorY - 1, -kFloorHalfWidth - 1,
                   kFloorY - r);
    cairo_close_path(cr);
}

}  // namespace

cairo_surface_t* PaintBody() {
    cairo_t* cr = nullptr;
    cairo_surface_t* surface = SurfaceFor(-kRimHalfWidth, kMouthY, kRimHalfWidth, kFloorY, 2, &cr);
    const Rgb blue = Palette::kPegBlue;
    // The pail: lit at its mouth, deep at its floor, with a darker rim.
    BodyPath(cr);
    FillLinear(cr, 0, kMouthY, 0, kFloorY,
               {{0, Lighter(blue, 0.35), 1}, {0.45, blue, 1}, {1, Darker(blue, 0.55), 1}});
    // Rounded sides: darker towards both ends.
    FillLinear(cr, -kMouthHalfWidth, 0, kMouthHalfWidth, 0,
               {{0, Palette::kBlack, 0.35}, {0.3, Palette::kBlack, 0}, {0.7, Palette::kBlack, 0},
                {1, Palette::kBlack, 0.45}});
    SetColor(cr, Darker(blue, 0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The shine: a soft band down the left of the pail.
    cairo_save(cr);
    BodyPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, -kMouthHalfWidth, kMouthY, kMouthHalfWidth, kFloorY - kMouthY);
    FillLinear(cr, -kMouthHalfWidth, 0, 0, 0,
               {{0.25, Palette::kWhite, 0}, {0.45, Palette::kWhite, 0.45}, {0.7, Palette::kWhite, 0}});
    cairo_new_path(cr);
    cairo_restore(cr);
    // The brass rim across the mouth, over the rims that catch a ball's edge.
    BrassBar(cr, -kRimHalfWidth, kMouthY - 2, 2 * kRimHalfWidth, 6, 3);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* PaintPyramid() {
    cairo_t* cr = nullptr;
    cairo_surface_t* surface =
        SurfaceFor(-kPyramidHalfWidth, kPyramidApexY, kPyramidHalfWidth, kPyramidBaseY, 2, &cr);
    const Rgb gold = Palette::kPegOrange;
    const double apexX = 0, ridgeX = -6;  // the front edge, seen a little from the left
    // Two faces: the left one in the light, the right one in shade.
    cairo_move_to(cr, -kPyramidHalfWidth, kPyramidBaseY);
    cairo_line_to(cr, apexX, kPyramidApexY);
    cairo_line_to(cr, ridgeX, kPyramidBaseY);
    cairo_close_path(cr);
    FillLinear(cr, 0, kPyramidApexY, 0, kPyramidBaseY, {{0, Lighter(gold, 0.6), 1}, {1, Lighter(gold, 0.15), 1}});
    cairo_new_path(cr);
    cairo_move_to(cr, ridgeX, kPyramidBaseY);
    cairo_line_to(cr, apexX, kPyramidApexY);
    cairo_line_to(cr, kPyramidHalfWidth, kPyramidBaseY);
    cairo_close_path(cr);
    FillLinear(cr, 0, kPyramidApexY, 0, kPyramidBaseY, {{0, gold, 1}, {1, Darker(gold, 0.45), 1}});
    cairo_new_path(cr);
    // Courses of stone, faint.
    for (int i = 1; i <= 3; ++i) {
        const double t = i / 4.0, y = kPyramidApexY + (kPyramidBaseY - kPyramidApexY) * t;
        cairo_move_to(cr, -kPyramidHalfWidth * t, y);
        cairo_line_to(cr, ridgeX * t, y);
        cairo_line_to(cr, kPyramidHalfWidth * t, y);
    }
    SetColor(cr, Darker(gold, 0.6), 0.35);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The outline and a bright front edge.
    cairo_move_to(cr, -kPyramidHalfWidth, kPyramidBaseY);
    cairo_line_to(cr, apexX, kPyramidApexY);
    cairo_line_to(cr, kPyramidHalfWidth, kPyramidBaseY);
    cairo_close_path(cr);
    SetColor(cr, Darker(gold, 0.65));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, apexX, kPyramidApexY + 1.5);
    cairo_line_to(cr, ridgeX, kPyramidBaseY - 0.5);
    SetColor(cr, Palette::kWhite, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Sparkle(cr, apexX, kPyramidApexY + 3, 5, Palette::kWhite, 0.9);
    cairo_destroy(cr);
    return surface;
}

}  // namespace Content::Bucket
