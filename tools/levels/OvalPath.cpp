/*
 * Adds an ellipse to a cairo path by scaling a unit circle.
 */
#include "tools/levels/OvalPath.h"

#include <cmath>

namespace Levels {

void OvalPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path stays, and a later stroke keeps an even width.
    cairo_restore(cr);
}

}  // namespace Levels
