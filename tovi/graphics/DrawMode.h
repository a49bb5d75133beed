#pragma once

namespace Tovi {

// DRAW_NORMAL blends the source over the destination by its alpha;
// DRAW_ADDITIVE adds it, each channel saturating at 255.
using DrawMode = int;

constexpr DrawMode DRAW_NORMAL = 0;
constexpr DrawMode DRAW_ADDITIVE = 1;

}  // namespace Tovi
