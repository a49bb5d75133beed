#pragma once

namespace Tovi {

// The flags that a walk carries down the tree. Widgets at or in front of the
// base modal widget use mFlags, those behind it mBelowModalFlags; mPastModal
// tells which applies and, once set, stays set for the rest of the walk.
struct FlagsContext {
    int mFlags = 0;
    int mBelowModalFlags = 0;
    bool mPastModal = true;

    int Effective() const { return mPastModal ? mFlags : mBelowModalFlags; }
};

}  // namespace Tovi
