#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyPage.h"
#include "tovi/core/CountedRef.h"
#include "tovi/core/DataFileParser.h"

namespace Tovi {

// The challenges as "levels/trophy.cfg" lists them: pages of challenges, and every challenge by
// its id.
//
//     Page "First Steps" {
//         Desc: The page's description.
//         SmallDesc: What its challenges say when they say nothing.
//         Trophy "Sharp Eye" {
//             Id: 1
//             Levels: meadow_2, rand2, pick
//             Opponents: Pim, Rand
//             OpponentDifficulty: 1, 2
//             ScoreReq: 50000
//         }
//     }
class TrophyMgr {
public:
    static constexpr const char* kFileName = "levels/trophy.cfg";
    // The place of a character in the character table by name (letter case ignored), or -1.
    using CharacterFinder = std::function<int(const std::string& name)>;
    using LevelChecker = std::function<bool(const std::string& name)>;

    explicit TrophyMgr(CharacterFinder findCharacter);
    TrophyMgr(const TrophyMgr&) = delete;
    TrophyMgr& operator=(const TrophyMgr&) = delete;
    virtual ~TrophyMgr();

    void Clear();
    // Reads the table; every error (which GetError gives as "Trophy error: " and the parser's text,
    // file and line) leaves it empty and answers false. The caller shows the error.
    bool Load(const std::string& path = kFileName);
    const std::string& GetError() const { return mError; }
    void SetFileReader(DataFileParser::FileReader reader) { mFileReader = std::move(reader); }
    // Asks checker instead of looking for the level files.
    void SetLevelChecker(LevelChecker checker) { mLevelChecker = std::move(checker); }

    int GetPageCount() const { return int(mPages.size()); }
    // Page n (0-based), or null.
    TrophyPage* GetPage(int n);
    // The challenge of the id, or null.
    TrophyInfo* FindTrophy(int32_t id) const;
    int GetTrophyCount() const { return int(mTrophies.size()); }
    const std::map<int32_t, CountedRef<TrophyInfo>>& GetTrophies() const { return mTrophies; }

    // Whether a level entry names a level file ("rand..." and "pick", in any case, do not).
    static bool NamesLevelFile(const std::string& entry);

private:
    void ReadPage(DataFileParser& parser);
    void ReadTrophyKey(DataFileParser& parser, TrophyInfo& trophy);
    void EndTrophy(DataFileParser& parser, TrophyPage& page, TrophyInfo& trophy);

    CharacterFinder mFindCharacter;
    std::vector<TrophyPage> mPages;
    std::map<int32_t, CountedRef<TrophyInfo>> mTrophies;
    std::string mError;
    DataFileParser::FileReader mFileReader;
    LevelChecker mLevelChecker;
};

}  // namespace Tovi
