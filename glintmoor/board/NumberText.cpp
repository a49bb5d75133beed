/*
 * Keeps the last text made and hands out a reference to it, so a later call with other numbers
 * changes what an earlier caller still holds.
 */
#include "glintmoor/board/NumberText.h"

#include <cstdio>

#include "tovi/core/TextUtil.h"

namespace Tovi {

const std::string& NumberText::WithCommas(int32_t value) {
    if (!mMade || mFormat || value != mA) {
        mText = FormatWithCommas(value);
        mMade = true;
        mFormat = nullptr;
        mA = value;
    }
    return mText;
}

const std::string& NumberText::Format(const char* format, int32_t a, int32_t b) {
    // The format is compared by its address, not its characters: pass a literal or another string
    // that stays unchanged.
    if (!mMade || format != mFormat || a != mA || b != mB) {
        char text[64];
        std::snprintf(text, sizeof text, format, a, b);
        mText = text;
        mMade = true;
        mFormat = format;
        mA = a;
        mB = b;
    }
    return mText;
}

}  // namespace Tovi
