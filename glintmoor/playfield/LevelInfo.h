#pragma once

#include <cstdint>
#include <string>

#include "tovi/core/RefCount.h"

namespace Tovi {

// One level of the stage table: where it stands in the adventure, its name (its file is
// "levels/" + name + ".dat"), the title shown for it, its intro dialog and whether random picks
// that honour exclusions leave it out. The stage's list and the table by name share the record.
class LevelInfo : public RefCount {
public:
    static constexpr int32_t kNeverPicked = -1000;
    static constexpr const char* kDefaultIntroTitle = "Zubo Wisdom";

    LevelInfo();
    ~LevelInfo() override;

    // The intro dialog's title: the file's, or the default one when it gives none.
    std::string GetIntroTitle() const;

    // The pick counter's value when the level was last picked at random.
    int32_t mPickStamp = kNeverPicked;
    // 0-based places in the stage and in the adventure.
    int32_t mLevelNum = 0;
    int32_t mStageNum = 0;
    std::string mName;
    // The name when the file gives no title.
    std::string mTitle;
    // Empty: the level has no intro dialog.
    std::string mIntroText;
    std::string mIntroTitle;
    bool mExcluded = false;
};

}  // namespace Tovi
