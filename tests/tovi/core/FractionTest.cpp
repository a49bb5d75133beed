/*
 * Checks reduction to lowest terms on common screen sizes and on zero inputs, as well as the 1:1
 * start value.
 */
#include <gtest/gtest.h>

#include "tovi/core/Fraction.h"

TEST(FractionTest, SetReducedDividesByTheGreatestCommonDivisor) {
    struct Case {
        int32_t a, b, numerator, denominator;
    };
    const Case cases[] = {
        {800, 600, 4, 3},    {1024, 768, 4, 3}, {1280, 1024, 5, 4}, {1680, 1050, 8, 5},
        {1920, 1080, 16, 9}, {7, 3, 7, 3},      {600, 800, 3, 4},   {5, 0, 1, 0},
    };
    // For 800:600 the divisor is 200, giving 4:3. For 5:0 it is 5, giving 1:0.
    for (const Case& c : cases) {
        Tovi::Fraction f;
        f.SetReduced(c.a, c.b);
        EXPECT_EQ(f.numerator, c.numerator) << c.a << ":" << c.b;
        EXPECT_EQ(f.denominator, c.denominator) << c.a << ":" << c.b;
    }
    Tovi::Fraction f;
    EXPECT_EQ(f.numerator, 1);
    EXPECT_EQ(f.denominator, 1);
    f.SetReduced(0, 0);  // no ratio: left as it was
    EXPECT_EQ(f.numerator, 1);
    EXPECT_EQ(f.denominator, 1);
}
