#pragma once

#include <cstdint>

#include "tovi/core/EditValObj.h"

namespace Tovi {

class Graphics;
class PhysObj;

// The peg data of a play-field object: an object that has it is a peg. Holds the peg's kind and
// the flags the editor's filters read.
class PegInfo : public EditValObj {
public:
    PegInfo() = default;
    PegInfo(const PegInfo& other) = default;

    // The per-update step of the peg that owner carries.
    virtual void Update(PhysObj& owner);
    // The peg's hit effects over owner.
    virtual void DrawEffects(Graphics& g, PhysObj& owner);

    // 1 normal, 2 goal, 3 score, 4 power-up.
    int32_t pegType = 1;
    // The rules may change the peg's type when they deal the peg colours.
    bool variable = true;
    // The peg is switched off after its third hit.
    bool crumble = false;
};

}  // namespace Tovi
