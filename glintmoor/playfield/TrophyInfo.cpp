/*
 * Looks up a trophy's opponents; with two listed, indexes 1, 2 and 7 all give the second.
 */
#include "glintmoor/playfield/TrophyInfo.h"

namespace Tovi {

TrophyInfo::TrophyInfo() = default;

TrophyInfo::~TrophyInfo() = default;

const TrophyInfo::Opponent* TrophyInfo::GetOpponent(int n) const {
    if (mOpponents.empty() || n < 0) return nullptr;
    return size_t(n) < mOpponents.size() ? &mOpponents[size_t(n)] : &mOpponents.back();
}

}  // namespace Tovi
