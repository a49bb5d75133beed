#include <gtest/gtest.h>

// Checked here whatever the build: the macro as debug and sanitizer builds
// have it.
#undef TOVI_ASSERTS
#define TOVI_ASSERTS 1
#include "tovi/core/Assert.h"

namespace {

int Checked(int value) {
    TOVI_ASSERT(value > 0);
    return value;
}

}  // namespace

TEST(AssertDeathTest, AFalseInvariantNamesItselfAndAborts) {
    EXPECT_EQ(Checked(4), 4);
    EXPECT_DEATH(Checked(-1), "Assertion failed: value > 0 at .*AssertTest\\.cpp:[0-9]+");
}
