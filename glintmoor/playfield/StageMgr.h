#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "tovi/core/CaseFoldLess.h"
#include "tovi/core/CountedRef.h"
#include "tovi/core/DataFileParser.h"

namespace Tovi {

class PlayerInfo;

// The adventure's stages and levels as "levels/stages.cfg" lists them, with the level intros, the
// stages' story texts, the hints shown between levels and the levels that random picks leave out.
// It finds levels by place and by name (letter case ignored) and picks random levels among those
// a player has reached, keeping away from recent picks.
//
//     Stage {
//         Level: meadow_1, "First Steps"             a level (its file must exist) and its title
//         Dialog: 1, "Welcome!", "Hello"             level 1's intro text and title
//         StageDialog: 2, Story text to the end.     story list 1 or 2
//     }
//     ExcludeRandStages: 1, 2                        every level of those stages (1-based)
//     ExcludeRandLevels: meadow_3                    IncludeRandLevels takes a level back
//     Tip: A short hint.
class StageMgr {
public:
    static constexpr const char* kFileName = "levels/stages.cfg";
    // Whether the level of a name has its file.
    using LevelChecker = std::function<bool(const std::string& name)>;

    StageMgr();
    StageMgr(const StageMgr&) = delete;
    StageMgr& operator=(const StageMgr&) = delete;
    virtual ~StageMgr();

    void Clear();
    // Reads the table; every error (which GetError gives as "Stage error: " and the parser's text,
    // file and line) leaves it empty and answers false. The caller shows the error.
    bool Load(const std::string& path = kFileName);
    const std::string& GetError() const { return mError; }
    // Reads files through reader instead of the file system.
    void SetFileReader(DataFileParser::FileReader reader) { mFileReader = std::move(reader); }
    // Asks checker instead of looking for the level files.
    void SetLevelChecker(LevelChecker checker) { mLevelChecker = std::move(checker); }

    int GetStageCount() const { return int(mStages.size()); }
    // Stage n (0-based), or null.
    StageInfo* GetStage(int n) const;
    // The level of the name, letter case ignored, or null.
    LevelInfo* FindLevel(const std::string& name) const;
    // The number of distinct level names.
    int GetLevelTotal() const { return int(mLevels.size()); }
    // Hint n modulo the hint count (n taken as unsigned); empty when there are none.
    std::string GetTip(int n) const;
    int GetTipCount() const { return int(mTips.size()); }

    void StampLevelPicked(LevelInfo& level);
    void ResetLevelPicks();
    // Picks a level other than (stage, level) among those up to (highStage, highLevel), leaving out
    // excluded levels when asked and, with a gap above 0, the levels picked within the last gap
    // picks. With nothing to pick and retry set, the picks are forgotten and the pick is tried once
    // more; with nothing to pick then, stage and level are left as they were.
    void PickRandomLevel(int highStage, int highLevel, int& stage, int& level, bool honourExclusions,
                         int minGap, bool retry);
    // PickRandomLevel up to the profile's furthest level, with retry.
    void PickRandomLevelFor(const PlayerInfo& profile, int& stage, int& level, bool honourExclusions,
                            int minGap);
    // A pick where no level counts as current; null when nothing was picked.
    LevelInfo* PickRandomLevelInfo(const PlayerInfo& profile, bool honourExclusions, int minGap);

    int GetPickCounter() const { return mPickCounter; }

private:
    void ReadStageKey(DataFileParser& parser, StageInfo& stage);
    void ReadTopKey(DataFileParser& parser);
    LevelInfo& NamedLevel(DataFileParser& parser, const std::string& name);

    int32_t mPickCounter = 0;
    std::vector<CountedRef<StageInfo>> mStages;
    std::map<std::string, CountedRef<LevelInfo>, CaseFoldLess> mLevels;
    std::vector<std::string> mTips;
    std::string mError;
    DataFileParser::FileReader mFileReader;
    LevelChecker mLevelChecker;
};

// The power kinds by name, letter case ignored: "None" 0, "Guide" 1, "Flippers" 2, "Multiball" 3,
// "Pyramid" 4, "SpaceBlast" 5, "SpookyBall" 6, "ZenShot" 7, "ShotExtender" 8, "FlowerPower" 9,
// "Nudge" 10, "TimeBomb" 11, "Fireball" 12, "LuckySpin" 13. Any other name fails the parser with
// "Unknown powerup type" (raised when it throws) and gives 0.
int ParsePowerupType(DataFileParser& parser, const std::string& name);
constexpr int kPowerupTypes = 14;

// The file of a named level: "levels/" + name + ".dat".
std::string LevelFilePath(const std::string& name);
// Whether that file exists; false for a name that is not a plain file name.
bool LevelFileExists(const std::string& name);

}  // namespace Tovi
