/*
 * Builds and combines 3 x 3 transforms; each Pre function fills an identity with its operation and
 * multiplies it from the left.
 */
#include "tovi/graphics/Matrix3x3.h"

#include <cmath>

namespace Tovi {

void Matrix3x3::SetIdentity() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

Matrix3x3 Matrix3x3::Multiply(const Matrix3x3& other) const {
    // Left unset because the loops write all nine values.
    Matrix3x3 result(false);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r][c] = m[r][0] * other.m[0][c] + m[r][1] * other.m[1][c] + m[r][2] * other.m[2][c];
    return result;
}

// Takes the third coordinate as 1, so the translation applies; MapVector applies it in proportion
// to mZ.
PointF Matrix3x3::MapPoint(const PointF& p) const {
    return PointF(m[0][0] * p.mX + m[0][1] * p.mY + m[0][2], m[1][0] * p.mX + m[1][1] * p.mY + m[1][2]);
}

Vector3 Matrix3x3::MapVector(const Vector3& v) const {
    return Vector3(m[0][0] * v.mX + m[0][1] * v.mY + m[0][2] * v.mZ,
                   m[1][0] * v.mX + m[1][1] * v.mY + m[1][2] * v.mZ,
                   m[2][0] * v.mX + m[2][1] * v.mY + m[2][2] * v.mZ);
}

// Order matters: PreTranslate(10, 0) and then PreScale(2, 2) on an identity maps (1, 1) to (22,
// 2).
void Matrix3x3::PreTranslate(float tx, float ty) {
    Matrix3x3 op;
    op.m[0][2] = tx;
    op.m[1][2] = ty;
    *this = op.Multiply(*this);
}

void Matrix3x3::PreRotate(float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix3x3 op;
    op.m[0][0] = c;
    op.m[0][1] = s;
    op.m[1][0] = -s;
    op.m[1][1] = c;
    *this = op.Multiply(*this);
}

void Matrix3x3::PreScale(float sx, float sy) {
    Matrix3x3 op;
    op.m[0][0] = sx;
    op.m[1][1] = sy;
    *this = op.Multiply(*this);
}

}  // namespace Tovi
