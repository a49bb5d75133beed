#pragma once

#include <string>

namespace Tovi {

// Watches the characters typed on the board for one code word.
class TypedCodeMatcher {
public:
    explicit TypedCodeMatcher(const std::string& code);
    // True when this character completes the code (letter case ignored); a wrong character starts
    // again (with this character as the first when it begins the code).
    bool Feed(char ch);
    const std::string& Code() const { return code; }

private:
    std::string code;
    size_t matched = 0;
};

}  // namespace Tovi
