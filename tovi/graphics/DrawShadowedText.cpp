/*
 * Draws the text twice through one context, shadow first so that the text covers it, and leaves
 * the colour as found.
 */
#include "tovi/graphics/DrawShadowedText.h"

#include "tovi/graphics/Graphics.h"

namespace Tovi {

void DrawShadowedText(Graphics* g, const std::string& text, int32_t x, int32_t y, uint32_t shadowColor,
                      int32_t offset) {
    Color current = g->GetColor();
    g->SetColor(Color::ColorFromARGB(shadowColor));
    g->DrawText(text, x + offset, y + offset);
    g->SetColor(current);
    g->DrawText(text, x, y);
}

}  // namespace Tovi
