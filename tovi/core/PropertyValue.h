#pragma once
#include <string>

namespace Tovi {

// A value that is both a number and a text: the form it was made from is kept,
// the other is made on first request and then kept too.
class PropertyValue {
public:
    // The number 0.
    PropertyValue() = default;
    static PropertyValue PropertyValueFromNumber(double number);
    static PropertyValue PropertyValueFromText(const std::string& text);

    // From a text: its leading decimal number (white space before it skipped,
    // anything after it ignored), or 0 when it has none.
    double GetNumber() const;
    // From a number: printed with "%g".
    const std::string& GetText() const;

private:
    mutable bool mHasText = false;
    mutable bool mHasNumber = true;
    mutable std::string mText;
    mutable double mNumber = 0;
};

}  // namespace Tovi
