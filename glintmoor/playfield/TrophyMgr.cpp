/*
 * Reads the challenge table into pages of trophies and an index by id. Load hands each Page group
 * to ReadPage, which reads on to that page's end, passing a trophy's keys to ReadTrophyKey and
 * closing the trophy with EndTrophy. Only there does a trophy enter the index, so its id can stand
 * anywhere in the group. Page and index refer to the same object. A failed load leaves both empty,
 * with the text in mError.
 */
#include "glintmoor/playfield/TrophyMgr.h"

#include "glintmoor/playfield/DataFileWalk.h"
#include "glintmoor/playfield/DataValueLists.h"
#include "glintmoor/playfield/StageMgr.h"
#include "tovi/core/TextUtil.h"

namespace Tovi {

TrophyMgr::TrophyMgr(CharacterFinder findCharacter) : mFindCharacter(std::move(findCharacter)) {}

TrophyMgr::~TrophyMgr() = default;

void TrophyMgr::Clear() {
    mPages.clear();
    mTrophies.clear();
}

bool TrophyMgr::NamesLevelFile(const std::string& entry) {
    // Only the first four letters count for "rand", so a level called "random_hill" is taken as a
    // random one and its file is not looked for.
    return !StartsWithIgnoringCase(entry, "rand", 4) && !EqualsIgnoringCase(entry, "pick");
}

bool TrophyMgr::Load(const std::string& path) {
    Clear();
    mError = WalkDataFile(path, mFileReader, "Trophy error: ", [this](DataFileParser& parser) {
        while (parser.NextElement()) {
            if (parser.ElementKind() == DataFileParser::kGroupStart && parser.IsGroup("Page", 1)) {
                ReadPage(parser);
            } else if (parser.ElementKind() == DataFileParser::kGroupStart) {
                parser.FailUnexpectedGroup();
            } else {
                // Outside a page only groups are expected; a stray key ends up here.
                parser.Fail("Unexpected stuff", true, true);
            }
        }
    });
    if (mError.empty()) return true;
    Clear();
    return false;
}

void TrophyMgr::ReadPage(DataFileParser& parser) {
    mPages.emplace_back();
    const size_t pageIndex = mPages.size() - 1;
    mPages[pageIndex].mLabel = parser.CurrentGroup()->label;
    // Set while a Trophy group is open, null at page level; it tells whose key or group end comes
    // next.
    CountedRef<TrophyInfo> trophy;
    while (parser.NextElement()) {
        TrophyPage& page = mPages[pageIndex];
        switch (parser.ElementKind()) {
            case DataFileParser::kGroupStart:
                if (trophy || !parser.IsGroup("Trophy", 2)) {
                    parser.FailUnexpectedGroup();
                    return;
                }
                trophy = new TrophyInfo;
                trophy->mLabel = parser.CurrentGroup()->label;
                // The page holds the trophy from its first line, before its id is known; EndTrophy
                // adds the second holder.
                page.mTrophies.push_back(trophy);
                break;
            case DataFileParser::kKey:
                if (trophy) {
                    ReadTrophyKey(parser, *trophy);
                } else if (parser.IsKey("Desc")) {
                    page.mDesc = parser.ValueReader().ReadString(false, true);
                } else if (parser.IsKey("SmallDesc")) {
                    page.mSmallDesc = parser.ValueReader().ReadString(false, true);
                } else {
                    parser.FailUnexpectedKey();
                }
                break;
            case DataFileParser::kGroupEnd:
                // Group ends come inside out: the first after a Trophy closes it and resets
                // trophy, the next finds it null and ends the page.
                if (!trophy) return;
                EndTrophy(parser, page, *trophy);
                trophy.Reset();
                break;
            default:
                break;
        }
    }
}

void TrophyMgr::EndTrophy(DataFileParser& parser, TrophyPage& page, TrophyInfo& trophy) {
    // A trophy starts with 0, so writing "Id: 0" counts as having none.
    if (trophy.mId == 0) {
        parser.Fail("Must specifty trophy id.", false, true);
        return;
    }
    // emplace never replaces: for a repeated id the first trophy keeps its place and second is
    // false.
    if (!mTrophies.emplace(trophy.mId, CountedRef<TrophyInfo>(&trophy)).second) {
        parser.Fail(FormatString("Id already exists: %d", trophy.mId), false, true);
        return;
    }
    // Filled in when the trophy ends, so a page's SmallDesc reaches only the trophies that end
    // after it.
    if (trophy.mSmallDesc.empty()) trophy.mSmallDesc = page.mSmallDesc;
}

void TrophyMgr::ReadTrophyKey(DataFileParser& parser, TrophyInfo& trophy) {
    DataFileValueReader& reader = parser.ValueReader();
    if (parser.IsKey("Levels")) {
        ReadStringValues(reader, trophy.mLevels, true);
        for (const std::string& entry : trophy.mLevels) {
            if (!NamesLevelFile(entry)) continue;
            const bool exists = mLevelChecker ? mLevelChecker(entry) : LevelFileExists(entry);
            if (!exists) parser.Fail("Level file not found: " + entry, true, true);
        }
    } else if (parser.IsKey("Opponents")) {
        std::vector<std::string> names;
        ReadStringValues(reader, names, true);
        for (const std::string& name : names) {
            TrophyInfo::Opponent opponent;
            if (EqualsIgnoringCase(name, "None")) {
                // Set without the check below, which is for looked-up names: -2 would fail it.
                opponent.character = TrophyInfo::kNoOpponent;
            } else if (EqualsIgnoringCase(name, "Rand")) {
                opponent.character = TrophyInfo::kRandomOpponent;
            } else {
                opponent.character = mFindCharacter ? mFindCharacter(name) : -1;
                if (opponent.character < 0) parser.Fail("Character not found: " + name, true, true);
            }
            trophy.mOpponents.push_back(opponent);
        }
    } else if (parser.IsKey("OpponentDifficulty")) {
        std::vector<int32_t> skills;
        ReadIntValues(reader, skills, true);
        // Skills pair with opponents by position, so the Opponents key must come first: two
        // opponents with "0, 2" make the first normal and the second master.
        if (skills.size() != trophy.mOpponents.size()) {
            parser.Fail(
                "OpponentDifficulty must have same number of entries as the number of opponents.  And be "
                "specified "
                "second.",
                true, true);
            return;
        }
        for (size_t i = 0; i < skills.size(); ++i) trophy.mOpponents[i].skill = skills[i];
    } else if (parser.IsKey("Id")) {
        trophy.mId = reader.ReadInt();
    } else if (parser.IsKey("Balls")) {
        trophy.mBalls = reader.ReadInt();
    } else if (parser.IsKey("NumOrange")) {
        trophy.mNumOrange = reader.ReadInt();
    } else if (parser.IsKey("Lives")) {
        trophy.mLives = reader.ReadInt();
    } else if (parser.IsKey("ScoreReset")) {
        trophy.mScoreReset = reader.ReadBool();
    } else if (parser.IsKey("ClearLevel")) {
        trophy.mClearLevel = reader.ReadBool();
    } else if (parser.IsKey("ScoreReq")) {
        trophy.mScoreReq = reader.ReadInt();
        // Order matters: a ScoreReset key after ScoreReq overrides this, while one before it is
        // overridden when the requirement is above 0.
        if (trophy.mScoreReq > 0) trophy.mScoreReset = false;
    } else if (parser.IsKey("Desc")) {
        trophy.mDesc = reader.ReadString(false, true);
    } else if (parser.IsKey("SmallDesc")) {
        trophy.mSmallDesc = reader.ReadString(false, true);
    } else {
        parser.FailUnexpectedKey();
    }
}

TrophyPage* TrophyMgr::GetPage(int n) {
    // The pointer goes into the vector, so Clear or another Load makes it invalid.
    return n >= 0 && n < GetPageCount() ? &mPages[size_t(n)] : nullptr;
}

TrophyInfo* TrophyMgr::FindTrophy(int32_t id) const {
    auto it = mTrophies.find(id);
    return it == mTrophies.end() ? nullptr : it->second.Get();
}

}  // namespace Tovi
