/*
 * Gives a stage's levels by index, turning an index outside the list into null.
 */
#include "glintmoor/playfield/StageInfo.h"

namespace Tovi {

StageInfo::StageInfo() = default;

StageInfo::~StageInfo() = default;

LevelInfo* StageInfo::GetLevel(int n) const {
    return n >= 0 && n < GetLevelCount() ? mLevels[size_t(n)].Get() : nullptr;
}

}  // namespace Tovi
