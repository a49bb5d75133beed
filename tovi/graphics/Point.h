/*
 * An integer coordinate pair that starts at (0, 0) by default.
 */
#pragma once

#include <cstdint>

namespace Tovi {

struct Point {
    int32_t mX = 0;
    int32_t mY = 0;

    Point() = default;
    Point(int32_t x, int32_t y) : mX(x), mY(y) {}
};

}  // namespace Tovi
