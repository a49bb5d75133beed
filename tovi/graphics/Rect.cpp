/*
 * Builds a bounding box from the smaller origins and the larger exclusive ends.
 */
#include "tovi/graphics/Rect.h"

namespace Tovi {

Rect Rect::Union(const Rect& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    const int64_t x0 = std::min(mX, other.mX), y0 = std::min(mY, other.mY);
    const int64_t x1 = std::max(int64_t{mX} + mWidth, int64_t{other.mX} + other.mWidth);
    const int64_t y1 = std::max(int64_t{mY} + mHeight, int64_t{other.mY} + other.mHeight);
    // Spans 0 to 10 and 20 to 25 give x 0 and width 25, gap included.
    return Rect(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
}

}  // namespace Tovi
