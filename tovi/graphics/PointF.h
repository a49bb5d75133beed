/*
 * The single-precision counterpart of Point, also (0, 0) by default.
 */
#pragma once

namespace Tovi {

struct PointF {
    float mX = 0;
    float mY = 0;

    PointF() = default;
    PointF(float x, float y) : mX(x), mY(y) {}
};

}  // namespace Tovi
