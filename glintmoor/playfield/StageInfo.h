#pragma once

#include <string>
#include <vector>

#include "glintmoor/playfield/LevelInfo.h"
#include "tovi/core/CountedRef.h"
#include "tovi/core/RefCount.h"

namespace Tovi {

// One stage of the adventure: its levels in file order and its two lists of story texts, which
// the story screen shows.
class StageInfo : public RefCount {
public:
    StageInfo();
    ~StageInfo() override;

    // Level n (0-based), or null when out of range.
    LevelInfo* GetLevel(int n) const;
    int GetLevelCount() const { return int(mLevels.size()); }

    std::vector<std::string> mStoryTexts[2];
    std::vector<CountedRef<LevelInfo>> mLevels;
};

}  // namespace Tovi
