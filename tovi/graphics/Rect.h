#pragma once

#include <cstdint>

namespace Tovi {

// Covers x .. x + width - 1 and y .. y + height - 1.
struct Rect {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;

    Rect() = default;
    Rect(int32_t x, int32_t y, int32_t width, int32_t height)
        : mX(x), mY(y), mWidth(width), mHeight(height) {}

    // The overlap; (0, 0, 0, 0) when apart, a 0-wide rectangle when the two only touch.
    Rect Intersection(const Rect& other) const;

    bool operator==(const Rect& o) const {
        return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
    }
};

}  // namespace Tovi
