#pragma once

#include <algorithm>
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
    // In the header: every drawing operation clips with it.
    Rect Intersection(const Rect& other) const {
        // 64-bit sums so that far-away rectangles cannot overflow.
        const int64_t left = std::max<int64_t>(mX, other.mX);
        const int64_t right = std::min<int64_t>(int64_t{mX} + mWidth, int64_t{other.mX} + other.mWidth);
        const int64_t top = std::max<int64_t>(mY, other.mY);
        const int64_t bottom = std::min<int64_t>(int64_t{mY} + mHeight, int64_t{other.mY} + other.mHeight);
        if (right - left < 0 || bottom - top < 0) return Rect();
        return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                    static_cast<int32_t>(bottom - top));
    }
    // The smallest rectangle holding both; one without width or height adds nothing.
    Rect Union(const Rect& other) const;
    bool Empty() const { return mWidth <= 0 || mHeight <= 0; }
    // Whether the other lies wholly within this one.
    bool Contains(const Rect& inner) const {
        return inner.mX >= mX && inner.mY >= mY && int64_t{inner.mX} + inner.mWidth <= int64_t{mX} + mWidth &&
               int64_t{inner.mY} + inner.mHeight <= int64_t{mY} + mHeight;
    }

    bool operator==(const Rect& o) const {
        return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
    }
};

}  // namespace Tovi
