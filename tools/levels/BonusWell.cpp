#include "tools/levels/BonusWell.h"

#include <cmath>

#include "tools/levels/OvalPath.h"

namespace Levels {

namespace {

struct Stop {
    double at, r, g, b;
};

// Fills the current path top to bottom, from y0 to y1, through three colours.
void FillDown(cairo_t* cr, double y0, double y1, const Stop (&stops)[3]) {
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const Stop& stop : stops) cairo_pattern_add_color_stop_rgb(fill, stop.at, stop.r, stop.g, stop.b);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

}  // namespace

std::string BonusWellImage(int32_t width, int32_t height) {
    return "bonuswell" + std::to_string(width) + "x" + std::to_string(height);
}

cairo_surface_t* PaintBonusWell(int32_t width, int32_t height) {
    const int w = width + 2 * kBonusWellRim, h = height + 2 * kBonusWellRim;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    const double cx = w / 2.0, cy = h / 2.0, rx = width / 2.0, ry = height / 2.0;
    const double rim = kBonusWellRim - 1.0;
    // The brass rim with a dark edge, light on top and deep below.
    OvalPath(cr, cx, cy, rx + rim + 0.5, ry + rim + 0.5);
    cairo_set_source_rgba(cr, 0.16, 0.09, 0.02, 0.9);
    cairo_fill(cr);
    OvalPath(cr, cx, cy, rx + rim - 0.5, ry + rim - 0.5);
    FillDown(cr, cy - ry - rim, cy + ry + rim, {{0, 1.0, 0.93, 0.62}, {0.5, 0.84, 0.6, 0.2}, {1, 0.45, 0.27, 0.07}});
    // The well: dark at its mouth, glowing violet at its floor, its far wall in shadow.
    OvalPath(cr, cx, cy, rx, ry);
    FillDown(cr, cy - ry, cy + ry, {{0, 0.03, 0.01, 0.07}, {0.55, 0.15, 0.06, 0.3}, {1, 0.5, 0.3, 0.78}});
    cairo_pattern_t* floor = cairo_pattern_create_radial(cx, cy + ry * 0.55, 0, cx, cy + ry * 0.55, rx * 0.7);
    cairo_pattern_add_color_stop_rgba(floor, 0, 0.85, 0.6, 1.0, 0.55);
    cairo_pattern_add_color_stop_rgba(floor, 1, 0.5, 0.3, 0.78, 0);
    OvalPath(cr, cx, cy, rx, ry);
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_pattern_destroy(floor);
    OvalPath(cr, cx, cy, rx, ry);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The shine along the rim's upper edge, and a glint on it.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx + rim * 0.55, ry + rim * 0.55);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, M_PI * 1.12, M_PI * 1.7);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1.0, 1.0, 0.92, 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const double gx = cx + (rx + rim * 0.55) * std::cos(M_PI * 1.7), gy = cy + (ry + rim * 0.55) * std::sin(M_PI * 1.7);
    cairo_set_source_rgba(cr, 1.0, 1.0, 0.85, 0.95);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, gx - 2.6, gy);
    cairo_line_to(cr, gx + 2.6, gy);
    cairo_move_to(cr, gx, gy - 2.6);
    cairo_line_to(cr, gx, gy + 2.6);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace Levels
