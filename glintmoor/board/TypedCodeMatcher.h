#pragma once

#include <string>

namespace Tovi {

// Watches the characters typed on the board for one code word.
class TypedCodeMatcher {
public:
    explicit TypedCodeMatcher(const std::string& code);
    // True when this character completes the code (letter case ignored). A wrong character starts
    // again from the beginning; it is not taken as the code's first letter, even when it is one.
    bool Feed(char ch);
    // A new code, watched from its first letter.
    void Reset(const std::string& code);
    const std::string& Code() const { return code; }

private:
    std::string code;
    size_t matched = 0;
};

}  // namespace Tovi
