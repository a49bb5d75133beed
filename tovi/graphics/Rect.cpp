#include "tovi/graphics/Rect.h"

#include <algorithm>

namespace Tovi {

Rect Rect::Intersection(const Rect& other) const {
    // 64-bit sums so that far-away rectangles cannot overflow.
    int64_t left = std::max<int64_t>(mX, other.mX);
    int64_t right = std::min<int64_t>(int64_t{mX} + mWidth, int64_t{other.mX} + other.mWidth);
    int64_t top = std::max<int64_t>(mY, other.mY);
    int64_t bottom = std::min<int64_t>(int64_t{mY} + mHeight, int64_t{other.mY} + other.mHeight);
    if (right - left < 0 || bottom - top < 0) return Rect();
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                static_cast<int32_t>(bottom - top));
}

}  // namespace Tovi
