/*
 * Converts between number and text on demand. The const getters store their result in mutable
 * members, so threads that share a value need a lock even for reading.
 */
#include "tovi/core/PropertyValue.h"

#include <cstdlib>

#include "tovi/core/TextUtil.h"

namespace Tovi {

PropertyValue PropertyValue::PropertyValueFromNumber(double number) {
    PropertyValue value;
    value.mNumber = number;
    return value;
}

PropertyValue PropertyValue::PropertyValueFromText(const std::string& text) {
    PropertyValue value;
    value.mText = text;
    value.mHasText = true;
    // A default value counts as having a number, which would hide the text from GetNumber.
    value.mHasNumber = false;
    return value;
}

double PropertyValue::GetNumber() const {
    if (!mHasNumber) {
        // The "%lf" scan: strtod takes the same longest leading number.
        const char* start = mText.c_str();
        char* end = nullptr;
        double number = std::strtod(start, &end);
        mNumber = end == start ? 0.0 : number;
        mHasNumber = true;
    }
    return mNumber;
}

const std::string& PropertyValue::GetText() const {
    if (!mHasText) {
        // Six significant digits: 1234567 reads "1.23457e+06", while GetNumber still returns the
        // exact value.
        mText = FormatString("%g", mNumber);
        mHasText = true;
    }
    return mText;
}

}  // namespace Tovi
