// The bucket that sweeps the field's floor and the pyramid that stands on it while the Pyramid
// power runs: their outlines, which the level builder gives the base level's objects, and their
// glossy pictures ("images/levels/bucket" and ".../pyramid"), which the content builder paints
// over the same outlines.
#pragma once

#include <cairo.h>

namespace Content::Bucket {

// The outlines, about the middle of the bucket's mouth on the bucket's path (x 0, y 0).
// The body: a trapezoid from its mouth down to its floor.
inline constexpr double kMouthY = -8, kFloorY = 16, kMouthHalfWidth = 50, kFloorHalfWidth = 40;
// The rims that catch a ball's edge: their outer tops reach this far to each side.
inline constexpr double kRimHalfWidth = 52;
// The pyramid: a triangle from its base on the mouth up to its apex.
inline constexpr double kPyramidBaseY = -9, kPyramidApexY = -38, kPyramidHalfWidth = 46;

// The pictures' names in "images/levels" (the objects' image names).
inline constexpr const char* kBodyImage = "bucket";
inline constexpr const char* kPyramidImage = "pyramid";

// The pictures, each centred on the middle of its outline's bounding box (content builder only;
// the caller owns the surface).
cairo_surface_t* PaintBody();
cairo_surface_t* PaintPyramid();

}  // namespace Content::Bucket
