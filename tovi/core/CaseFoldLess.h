#pragma once
#include <string>

namespace Tovi {

// Orders byte strings as if their ASCII letters were all lower case.
struct CaseFoldLess {
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            unsigned char x = Fold(a[i]), y = Fold(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
    static unsigned char Fold(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
    }
};

}  // namespace Tovi
