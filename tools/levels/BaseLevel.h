// The base level: the objects every level shares, which the rules find by their ids.
#pragma once

#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

// The side walls; the bucket ("freeball": the catching hole, its shown body and its solid rims)
// running along the bottom; its lid ("freeballcover") and the pyramid ("bumperhole", the shown
// one with sub-id 1, the solid one with sub-id 2) riding the same path; the five "fever" holes
// below the field that slide in at phase 0.5; and the two "flipper" paddles that rise at phase 0.5.
// Everything but the walls and the bucket starts switched off.
std::vector<Tovi::CountedRef<Tovi::PhysObj>> MakeBaseLevel();

// The bucket's path: a sweep of this radius about the middle of the field's bottom.
constexpr int kBucketRadius = 260;
constexpr int kBucketPeriod = 900;
constexpr float kBucketY = 540;

// The fever holes' picture, "images/levels/bonushole", and its size.
constexpr const char* kBonusHoleImage = "bonushole";
constexpr int kBonusHoleWidth = 124;
constexpr int kBonusHoleHeight = 38;

}  // namespace Levels
