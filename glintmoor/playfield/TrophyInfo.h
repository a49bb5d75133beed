#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovi/core/RefCount.h"

namespace Tovi {

// One challenge of the challenge table: its id (which the profiles record), texts, the levels it
// is played on, its computer opponents and its rules.
class TrophyInfo : public RefCount {
public:
    // Opponent characters that are not places in the character table.
    static constexpr int32_t kNoOpponent = -2;
    static constexpr int32_t kRandomOpponent = 10;

    struct Opponent {
        int32_t character = 0;
        // 0 normal, 1 hard, 2 master.
        int32_t skill = 0;
    };

    TrophyInfo();
    ~TrophyInfo() override;

    // Null when there are no opponents or n is negative; the last one when n is beyond them.
    const Opponent* GetOpponent(int n) const;

    int32_t mId = 0;
    std::string mLabel;
    std::string mDesc;
    // The page's short description when the challenge gives none.
    std::string mSmallDesc;
    // Won during this run; not saved.
    bool mWon = false;
    // Balls at the first level (later levels carry over what is left); 0: the normal number.
    int32_t mBalls = 0;
    // Orange pegs at the first level; 0 or less: the normal count.
    int32_t mNumOrange = 0;
    // 0 or less: one life.
    int32_t mLives = 0;
    // The score each level must reach; a value above 0 makes the score carry over.
    int32_t mScoreReq = 0;
    // The score starts again at each level.
    bool mScoreReset = true;
    // The level is won only when the second list of pegs to clear is empty too.
    bool mClearLevel = false;
    // Level names; a name beginning "rand" is a random level reached ("rand2" also honours the
    // stage table's exclusions) and "pick" the level the player chooses.
    std::vector<std::string> mLevels;
    std::vector<Opponent> mOpponents;
};

}  // namespace Tovi
