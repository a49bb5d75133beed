#pragma once

#include <cstdint>
#include <string>

namespace Tovi {

class Graphics;

// Draws the text offset by (offset, offset) in the shadow colour (0xAARRGGBB,
// opaque when the top byte is 0), then at (x, y) in the colour that was current.
void DrawShadowedText(Graphics* g, const std::string& text, int32_t x, int32_t y, uint32_t shadowColor,
                      int32_t offset);

}  // namespace Tovi
