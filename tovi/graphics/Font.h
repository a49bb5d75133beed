#pragma once

#include <cstdint>
#include <string>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Graphics;

// The abstract font of the drawing context: four metrics, measuring and
// drawing. Texts are byte strings; the y given to RenderText is the baseline.
class Font {
public:
    Font() = default;
    Font(const Font& other) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    virtual int32_t GetAscent() { return mAscent; }
    virtual int32_t GetAscentPadding() { return mAscentPadding; }
    virtual int32_t GetDescent() { return mHeight - mAscent; }
    virtual int32_t GetHeight() { return mHeight; }
    virtual int32_t GetLineSpacingOffset() { return mLineSpacingOffset; }
    virtual int32_t GetLineSpacing() { return mHeight + mLineSpacingOffset; }
    virtual int32_t MeasureText(const std::string& text);
    virtual int32_t MeasureChar(char ch);
    // The previous character may change the advance (kerning); here it is ignored.
    virtual int32_t MeasureCharAfter(char ch, char previous);
    virtual void RenderText(Graphics* g, int32_t x, int32_t y, const std::string& text, const Color& color,
                            const Rect& clip);
    virtual Font* Clone() = 0;

    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;
};

}  // namespace Tovi
