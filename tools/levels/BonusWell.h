// The picture of a bonus hole that a level places among its pegs: the hole's own mouth, an oval
// well glowing violet at its floor in a glossy brass rim, the same family as the fever holes'
// picture. One picture for each size of hole, "images/levels/<BonusWellImage(w, h)>".
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace Levels {

// The picture's name for a hole of the size, without folder and extension.
std::string BonusWellImage(int32_t width, int32_t height);
// The picture, kBonusWellRim pixels wider than the hole on every side, the hole's middle at its middle.
cairo_surface_t* PaintBonusWell(int32_t width, int32_t height);
constexpr int kBonusWellRim = 5;

}  // namespace Levels
