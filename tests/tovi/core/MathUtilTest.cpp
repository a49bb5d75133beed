#include <gtest/gtest.h>

#include <cmath>

#include "tovi/core/MathUtil.h"

using namespace Tovi;

TEST(MathUtil, WrapTable) {
    EXPECT_FLOAT_EQ(WrapDegrees(-90), 270);
    EXPECT_FLOAT_EQ(WrapDegrees(720), 0);
    EXPECT_FLOAT_EQ(WrapDegrees(-360), 360);
    EXPECT_FLOAT_EQ(WrapDegrees(359.5f), 359.5f);
    EXPECT_FLOAT_EQ(WrapRadians(-1), 6.2831855f - 1);
}

TEST(MathUtil, PausedTriangleWave) {
    // pause 10, ramp 5: 0 for t in [0, 10), up to 1 at 15, back to 0 at 20.
    EXPECT_FLOAT_EQ(PausedTriangleWave(3, 5, 10), 0);
    EXPECT_FLOAT_EQ(PausedTriangleWave(12, 5, 10), 0.4f);
    EXPECT_FLOAT_EQ(PausedTriangleWave(15, 5, 10), 1);
    EXPECT_FLOAT_EQ(PausedTriangleWave(18, 5, 10), 0.4f);
    EXPECT_FLOAT_EQ(PausedTriangleWave(32, 5, 10), 0.4f);
    // No ramp or no period answers 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(PausedTriangleWave(7, 0, 0), 0);
    EXPECT_FLOAT_EQ(PausedTriangleWave(7, 0, 3), 0);
}

TEST(MathUtil, LerpsAndRotation) {
    EXPECT_FLOAT_EQ(LerpBySteps(5, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(LerpBySteps(12, 10, 0, 100), 100);
    EXPECT_FLOAT_EQ(LerpBySteps(0, 0, 3, 7), 7);
    EXPECT_FLOAT_EQ(Lerp(0.25f, 8, 4), 5);  // end before start
    float x = 2, y = 1;
    RotatePoint(x, y, 1, 1, float(M_PI / 2));
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
}
