#pragma once
// The transformed pixman sources the blitter benchmarks compare against.
#include <pixman.h>

#include <cmath>

#include "SpriteSheet.h"

namespace BenchSprites {

// Bilinear sampling of the source enlarged by the factor.
inline void SetPixmanStretch(pixman_image_t* src, double factor) {
    pixman_transform_t m;
    pixman_transform_init_scale(&m, pixman_double_to_fixed(1 / factor), pixman_double_to_fixed(1 / factor));
    pixman_image_set_transform(src, &m);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

// Bilinear sampling of the source turned by the angle about the picture's centre.
inline void SetPixmanRotation(pixman_image_t* src, double angle) {
    pixman_f_transform_t f;
    pixman_f_transform_init_identity(&f);
    pixman_f_transform_translate(&f, nullptr, -kW / 2.0, -kH / 2.0);
    pixman_f_transform_rotate(&f, nullptr, std::cos(angle), std::sin(angle));
    pixman_f_transform_translate(&f, nullptr, kW / 2.0, kH / 2.0);
    pixman_transform_t m;
    pixman_transform_from_pixman_f_transform(&m, &f);
    pixman_image_set_transform(src, &m);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

}  // namespace BenchSprites
