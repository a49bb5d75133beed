/*
 * Compares each typed character with the next one expected and keeps only the count matched so
 * far, which returns to 0 on completion, on a mismatch and on Reset.
 */
#include "glintmoor/board/TypedCodeMatcher.h"

#include <cctype>

namespace Tovi {

TypedCodeMatcher::TypedCodeMatcher(const std::string& word) {
    Reset(word);
}

bool TypedCodeMatcher::Feed(char ch) {
    if (code.empty()) return false;
    // The cast matters because tolower is undefined for negative char values.
    const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    if (lower(ch) == lower(code[matched])) {
        if (++matched == code.size()) {
            matched = 0;
            return true;
        }
        return false;
    }
    matched = 0;
    return false;
}

void TypedCodeMatcher::Reset(const std::string& word) {
    code = word;
    matched = 0;
}

}  // namespace Tovi
