#pragma once
// The transformed pixman sources the blitter benchmarks compare against.
#include <pixman.h>

#include <cmath>
#include <vector>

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

// Limits pixman's drawing into the destination to the pixels that the turned
// picture covers (with the angle above: source point U, V of destination
// pixel X, Y inside the picture, short of its last column and row), which are
// the pixels the framework's rotated blit writes; pixman alone would go over
// the whole destination.
inline void ClipToRotatedPicture(pixman_image_t* dst, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<pixman_box32_t> boxes;
    for (int y = 0; y < kH; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < kW; ++x) {
            const double dx = x - kW / 2.0, dy = y - kH / 2.0;
            const double u = c * dx - s * dy + kW / 2.0, v = s * dx + c * dy + kH / 2.0;
            if (u >= 0 && v >= 0 && u < kW - 1 && v < kH - 1) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) boxes.push_back({first, y, last + 1, y + 1});
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    pixman_image_set_clip_region32(dst, &region);
    pixman_region32_fini(&region);
}

}  // namespace BenchSprites
