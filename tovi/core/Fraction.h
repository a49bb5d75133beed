#pragma once
#include <cstdint>

namespace Tovi {

// A ratio of two ints, such as an aspect ratio; 1/1 when made.
struct Fraction {
    int32_t numerator = 1;
    int32_t denominator = 1;

    // a/b reduced by their greatest common divisor. With both zero the
    // fraction is left as it was.
    void SetReduced(int32_t a, int32_t b);
    // This ratio is narrower than the other (4:3 against 16:10), in
    // truncating integer arithmetic; a zero denominator is never narrower.
    bool IsNarrowerThan(const Fraction& other) const;
};

}  // namespace Tovi
