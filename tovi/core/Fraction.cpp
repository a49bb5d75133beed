#include "tovi/core/Fraction.h"

namespace Tovi {

void Fraction::SetReduced(int32_t a, int32_t b) {
    // 64-bit, so that the lowest int divided by -1 cannot overflow.
    int64_t x = a;
    int64_t y = b;
    while (y != 0) {
        int64_t r = x % y;
        x = y;
        y = r;
    }
    if (x == 0) return;
    numerator = int32_t(a / x);
    denominator = int32_t(b / x);
}

bool Fraction::IsNarrowerThan(const Fraction& other) const {
    if (denominator == 0 || other.denominator == 0) return false;
    int64_t n = numerator, d = denominator, on = other.numerator, od = other.denominator;
    return n * od / d < on || n < on * d / od;
}

}  // namespace Tovi
