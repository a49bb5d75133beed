// The picture of the first level behind the adventure screen's panels: the meadow's play field
// with its pegs and the bucket at the bottom, dimmed and faint so that the panels' text stays readable.
#include <cmath>

#include "tools/content/images/ScreenPaint.h"

namespace Content::Screen {

using namespace Content::Style;
using namespace Content::Style::Palette;

cairo_surface_t* PaintFirstLevelPicture() {
    constexpr int kW = 646, kH = 543;
    cairo_surface_t* surface = NewSurface(kW, kH);
    cairo_t* cr = cairo_create(surface);
    // A morning meadow: a soft sky, far hills and a sun low on the left.
    VerticalGradient(cr, 0, 0, kW, kH, {{0.0, Hex(0x2a5a9c)}, {0.55, Hex(0x5ab0c8)}, {1.0, Hex(0x9ad8b0)}});
    SunDisc(cr, 96, 120, 42, false);
    Hills(cr, 0, kW, 330, kH, Hex(0x3f8f4a), 11, 4);
    Hills(cr, 0, kW, 400, kH, Hex(0x5cb83a), 12, 6);
    // Darker ground so the pegs stay readable.
    cairo_rectangle(cr, 0, 0, kW, kH);
    SetColor(cr, Hex(0x0a1830), 0.4);
    cairo_fill(cr);

    // Pegs: two rising arcs, a ring in the middle and a row along the bottom, painted faint: the
    // panels' text lies over them.
    cairo_push_group(cr);
    auto peg = [&](double x, double y, int index) {
        const Rgb color = index == 21 ? kPegGreen : index % 5 == 2 ? kPegOrange : kPegBlue;
        WithShadow(cr, kW, kH, [&](cairo_t* c) { GlossyBall(c, x, y, 9, color, 1); });
    };
    int index = 0;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 9; ++i) {
            const double a = kPi * (0.1 + 0.8 * i / 8.0);
            peg(kW / 2.0 + side * (170 + 130 * std::cos(a)), 150 + 100 * std::sin(a), index++);
        }
    }
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12;
        peg(kW / 2.0 + 62 * std::cos(a), 330 + 62 * std::sin(a), index++);
    }
    for (int i = 0; i < 11; ++i) peg(73 + 50 * i, 440 - 12 * std::sin(kPi * i / 10), index++);

    // The bucket at the bottom.
    GlossyRoundRect(cr, kW / 2.0 - 50, kH - 26, 100, 22, 8, kWood, 1.5);
    BrassBar(cr, kW / 2.0 - 54, kH - 28, 108, 6);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.3);
    cairo_destroy(cr);
    return surface;
}

}  // namespace Content::Screen
