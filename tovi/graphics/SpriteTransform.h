#pragma once

#include "tovi/graphics/Matrix3x3.h"

namespace Tovi {

// A transform that keeps the common cases (translation, one rotation or one
// scale) in plain fields and builds a matrix only when one is needed.
struct SpriteTransform {
    Matrix3x3 mMatrix{false};
    bool mStale = true;
    bool mMatrixMode = false;
    bool mRotated = false;
    bool mScaled = false;
    float mTransX1 = 0;
    float mTransY1 = 0;
    float mTransX2 = 0;
    float mTransY2 = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mRot = 0;

    SpriteTransform() { Reset(); }

    void Reset();
    void Translate(float tx, float ty);
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void SwitchToMatrix();
    void RebuildMatrix();
    const Matrix3x3& GetMatrix();
};

}  // namespace Tovi
