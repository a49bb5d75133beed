#pragma once

#include <cstdint>
#include <string>

namespace Tovi {

// The text of one or two numbers, made again only when the numbers or the way of writing them
// change: the in-game display draws its numbers every frame, and most frames they are the same.
class NumberText {
public:
    // The number with its thousands parted by commas.
    const std::string& WithCommas(int32_t value);
    // printf's text of the format with the two numbers (a format with fewer takes the first ones).
    const std::string& Format(const char* format, int32_t a, int32_t b = 0);

private:
    // The format the text was made with; null for commas, and before the first text.
    const char* mFormat = nullptr;
    bool mMade = false;
    int32_t mA = 0, mB = 0;
    std::string mText;
};

}  // namespace Tovi
