// An oval as a path of its own on a cairo context, for the builders' painting (the levels' and the
// content's).
#pragma once

#include <cairo.h>

namespace Levels {

// Adds the oval about (cx, cy) with the half-sizes rx, ry as a new sub-path.
void OvalPath(cairo_t* cr, double cx, double cy, double rx, double ry);

}  // namespace Levels
