#pragma once

#include <gtest/gtest.h>

#include <cstddef>

namespace ZuboTest {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizers = true;
#else
constexpr bool kUnderSanitizers = false;
#endif
#else
constexpr bool kUnderSanitizers = false;
#endif

// Whether item `i` of a sweep over the shipped content (every level, every song) runs its
// whole-item simulation in this build. The normal build runs every item: that is the check
// that the shipped content passes. The sanitizers look for faults of the code, which one item
// in `every` reaches as well as all of them at a tenth of the speed; which share runs follows
// the run's shuffle seed, so that runs with other seeds cover the other items, and a seed
// CI prints gives the same share again.
inline bool InSanitizerShare(size_t i, size_t every) {
    if (!kUnderSanitizers || every <= 1) return true;
    return i % every == size_t(testing::UnitTest::GetInstance()->random_seed()) % every;
}

}  // namespace ZuboTest
