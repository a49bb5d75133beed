/*
 * Defaults for fonts that override nothing: texts measure 0 and draw nothing, and character widths
 * come from MeasureText.
 */
#include "tovi/graphics/Font.h"

namespace Tovi {

int32_t Font::MeasureText(const std::string&) {
    return 0;
}

int32_t Font::MeasureChar(char ch) {
    return MeasureText(std::string(1, ch));
}

int32_t Font::MeasureCharAfter(char ch, char) {
    return MeasureChar(ch);
}

void Font::RenderText(Graphics*, int32_t, int32_t, const std::string&, const Color&, const Rect&) {}

}  // namespace Tovi
