#pragma once

#include "tovi/graphics/PointF.h"
#include "tovi/graphics/Vector3.h"

namespace Tovi {

// Row-major 3 x 3 matrix; points are column vectors: (x, y) maps to
// (m00 x + m01 y + m02, m10 x + m11 y + m12). There is no perspective.
struct Matrix3x3 {
    float m[3][3];

    Matrix3x3() { SetIdentity(); }
    // Loads the identity only when asked; otherwise the values are left unset.
    explicit Matrix3x3(bool loadIdentity) {
        if (loadIdentity) SetIdentity();
    }

    void SetIdentity();
    // this x other
    Matrix3x3 Multiply(const Matrix3x3& other) const;
    PointF MapPoint(const PointF& p) const;
    Vector3 MapVector(const Vector3& v) const;

    // Each replaces this by O x this: the new operation applies after everything already here.
    void PreTranslate(float tx, float ty);
    // Row 0 is (cos a, sin a): a positive angle turns the x axis towards negative y.
    void PreRotate(float angle);
    void PreScale(float sx, float sy);
};

}  // namespace Tovi
