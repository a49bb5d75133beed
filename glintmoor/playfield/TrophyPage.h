#pragma once

#include <string>
#include <vector>

#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

// One page of the challenge screen: its texts and its challenges in file order.
struct TrophyPage {
    std::string mLabel;
    std::string mDesc;
    std::string mSmallDesc;
    std::vector<CountedRef<TrophyInfo>> mTrophies;
};

}  // namespace Tovi
