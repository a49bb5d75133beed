#pragma once

namespace Tovi {

// A point in homogeneous form has z = 1.
struct Vector3 {
    float mX = 0;
    float mY = 0;
    float mZ = 0;

    Vector3() = default;
    Vector3(float x, float y, float z) : mX(x), mY(y), mZ(z) {}
};

}  // namespace Tovi
