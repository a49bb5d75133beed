// The picture behind a level: a calm, painted-looking scene of the stage's theme from gradients
// and silhouettes, 646 by 543 like the play field it fills.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace Levels {

inline constexpr int kBackgroundWidth = 646;
inline constexpr int kBackgroundHeight = 543;

// The theme's index (0..10) of a stage's name ("meadow", "lake", ...); -1 when unknown.
int ThemeIndex(const std::string& theme);
// Paints the theme's scene; variant changes the details (each level of a stage its own). The
// caller owns the surface.
cairo_surface_t* PaintBackground(int theme, uint32_t variant);

}  // namespace Levels
