/*
 * Collects moves, turns and scalings in plain fields while a translation with one angle or one
 * scale can express them, and edits a matrix directly for other orders. In the field mode mStale
 * marks the matrix as out of date and GetMatrix rebuilds it on demand. Once SwitchToMatrix has
 * run, the matrix holds the state and the fields no longer count until Reset.
 */
#include "tovi/graphics/SpriteTransform.h"

namespace Tovi {

void SpriteTransform::Reset() {
    mStale = true;
    mMatrixMode = false;
    mRotated = false;
    mScaled = false;
    mTransX1 = mTransY1 = 0;
    mTransX2 = mTransY2 = 0;
    mScaleX = mScaleY = 1;
    mRot = 0;
}

void SpriteTransform::Translate(float tx, float ty) {
    if (mMatrixMode) {
        // mStale stays false here: a rebuild from the fields would wipe changes made straight to
        // the matrix.
        mMatrix.PreTranslate(tx, ty);
        return;
    }
    mStale = true;
    // Moves made after a turn or scale are kept apart, because RebuildMatrix applies them after
    // it.
    if (mRotated || mScaled) {
        mTransX2 += tx;
        mTransY2 += ty;
    } else {
        mTransX1 += tx;
        mTransY1 += ty;
    }
}

void SpriteTransform::Rotate(float angle) {
    if (mMatrixMode) {
        mMatrix.PreRotate(angle);
        return;
    }
    if (mScaled) {
        SwitchToMatrix();
        mMatrix.PreRotate(angle);
        return;
    }
    mRot += angle;
    mRotated = true;
    mStale = true;
}

void SpriteTransform::Scale(float sx, float sy) {
    if (mMatrixMode) {
        mMatrix.PreScale(sx, sy);
        return;
    }
    bool staysSimple =
        !mRotated && mTransX1 == 0 && mTransY1 == 0 && sy >= 0 && (sx >= 0 || sx * mScaleX == -1);
    if (staysSimple) {
        mScaleX *= sx;
        mScaleY *= sy;
        mScaled = true;
        mStale = true;
        return;
    }
    SwitchToMatrix();
    mMatrix.PreScale(sx, sy);
}

void SpriteTransform::SwitchToMatrix() {
    if (mMatrixMode) return;
    mMatrixMode = true;
    RebuildMatrix();
}

void SpriteTransform::RebuildMatrix() {
    if (!mStale) return;
    mStale = false;
    mMatrix.SetIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    if (mScaled) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mRotated) {
        mMatrix.PreRotate(mRot);
    }
    if (mTransX2 != 0 || mTransY2 != 0) mMatrix.PreTranslate(mTransX2, mTransY2);
}

const Matrix3x3& SpriteTransform::GetMatrix() {
    RebuildMatrix();
    return mMatrix;
}

}  // namespace Tovi
