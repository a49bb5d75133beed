/*
 * Reads the stage table into stages and levels, then answers lookups and random picks from them.
 * Load sends keys inside a Stage group to ReadStageKey and those outside to ReadTopKey. A level
 * sits both in its stage's list and in a map by name, as one shared object, so a mark set through
 * one shows through the other. Random picks go by two such marks: the exclusion flag and a stamp
 * taken from mPickCounter. Keys are applied as they are read, so a line that refers to a stage or
 * level has to come after it.
 */
#include "glintmoor/playfield/StageMgr.h"

#include "glintmoor/playfield/DataFileWalk.h"
#include "glintmoor/playfield/DataValueLists.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/ParserException.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

namespace {

// The position in this table is the value ParsePowerupType returns, so the order must match the
// kinds listed in the header.
const char* const kPowerupNames[kPowerupTypes] = {
    "None",    "Guide",        "Flippers",    "Multiball", "Pyramid",  "SpaceBlast", "SpookyBall",
    "ZenShot", "ShotExtender", "FlowerPower", "Nudge",     "TimeBomb", "Fireball",   "LuckySpin",
};

bool SameName(const std::string& a, const std::string& b) {
    return !CaseFoldLess()(a, b) && !CaseFoldLess()(b, a);
}

}  // namespace

std::string LevelFilePath(const std::string& name) {
    return "levels/" + name + ".dat";
}

bool LevelFileExists(const std::string& name) {
    return Platform::Paths::IsSimpleName(name + ".dat") && Platform::Files::Exists(LevelFilePath(name));
}

int ParsePowerupType(DataFileParser& parser, const std::string& name) {
    for (int kind = 0; kind < kPowerupTypes; ++kind) {
        if (SameName(name, kPowerupNames[kind])) return kind;
    }
    parser.Fail("Unknown powerup type", true, true);
    // Reached only when Fail returns instead of throwing. "None" gives 0 as well, so only the
    // parser's error tells the two apart.
    return 0;
}

StageMgr::StageMgr() = default;

StageMgr::~StageMgr() = default;

void StageMgr::Clear() {
    mPickCounter = 0;
    mStages.clear();
    mLevels.clear();
    mTips.clear();
}

bool StageMgr::Load(const std::string& path) {
    Clear();
    mError = WalkDataFile(path, mFileReader, "Stage error: ", [this](DataFileParser& parser) {
        // Null outside a Stage group. It decides where a key goes and makes a Stage inside a Stage
        // an error.
        StageInfo* stage = nullptr;
        while (parser.NextElement()) {
            switch (parser.ElementKind()) {
                case DataFileParser::kGroupStart:
                    if (stage || !parser.IsGroup("Stage", 1)) {
                        parser.FailUnexpectedGroup();
                        break;
                    }
                    mStages.emplace_back(new StageInfo);
                    stage = mStages.back().Get();
                    break;
                case DataFileParser::kKey:
                    if (stage) {
                        ReadStageKey(parser, *stage);
                    } else {
                        ReadTopKey(parser);
                    }
                    break;
                case DataFileParser::kGroupEnd:
                    stage = nullptr;
                    break;
                default:
                    break;
            }
        }
    });
    if (mError.empty()) return true;
    // Drops whatever was read before the fault. Clear leaves mError alone, so the text is still
    // there for GetError.
    Clear();
    return false;
}

void StageMgr::ReadStageKey(DataFileParser& parser, StageInfo& stage) {
    DataFileValueReader& reader = parser.ValueReader();
    if (parser.IsKey("Level")) {
        CountedRef<LevelInfo> level(new LevelInfo);
        level->mName = reader.ReadString(true, true);
        level->mTitle = reader.MatchChar(',') ? reader.ReadString(true, true) : level->mName;
        const bool exists = mLevelChecker ? mLevelChecker(level->mName) : LevelFileExists(level->mName);
        if (!exists) parser.Fail("Level file not found: " + level->mName, true, true);
        // Both numbers are 0-based places. The level is not in the list yet, so the count is its
        // index; the stage already is, so its index is the count less one. The first level of the
        // second Stage group gets level 0 and stage 1.
        level->mLevelNum = stage.GetLevelCount();
        level->mStageNum = GetStageCount() - 1;
        stage.mLevels.push_back(level);
        // When a name is listed twice, both entries stay in their stages, but the map keeps the
        // later one.
        mLevels[level->mName] = level;
    } else if (parser.IsKey("Dialog")) {
        const int32_t n = reader.ReadInt();
        reader.ExpectChar(',');
        std::string text;
        reader.ReadText(text);
        std::string title;
        if (reader.MatchChar(',')) title = reader.ReadString(true, true);
        // The file counts levels from 1 within the stage, so "Dialog: 1" reaches index 0. The
        // Level line must already have been read.
        LevelInfo* level = stage.GetLevel(n - 1);
        if (!level) {
            parser.Fail("Invalid level num.", true, true);
            return;
        }
        level->mIntroText = text;
        level->mIntroTitle = title;
    } else if (parser.IsKey("StageDialog")) {
        const int32_t n = reader.ReadInt();
        reader.ExpectChar(',');
        std::string text;
        reader.ReadText(text);
        if (n != 1 && n != 2) {
            parser.Fail("Invalid text num.", true, true);
            return;
        }
        stage.mStoryTexts[n - 1].push_back(text);
    } else {
        parser.FailUnexpectedKey();
    }
}

LevelInfo& StageMgr::NamedLevel(DataFileParser& parser, const std::string& name) {
    LevelInfo* level = FindLevel(name);
    if (!level) {
        parser.Fail("Level not found: " + name, true, true);
        // A reference cannot stand for a missing level, so the read is abandoned here even when
        // Fail returns.
        throw ParserException(parser.ErrorText());
    }
    return *level;
}

void StageMgr::ReadTopKey(DataFileParser& parser) {
    DataFileValueReader& reader = parser.ValueReader();
    if (parser.IsKey("ExcludeRandStages")) {
        std::vector<int32_t> stages;
        ReadIntValues(reader, stages, true);
        for (int32_t n : stages) {
            StageInfo* stage = GetStage(n - 1);
            if (!stage) {
                parser.Fail(FormatString("Stage not found: %d", n - 1), true, true);
                return;
            }
            for (auto& level : stage->mLevels) level->mExcluded = true;
        }
    } else if (parser.IsKey("ExcludeRandLevels") || parser.IsKey("IncludeRandLevels")) {
        const bool exclude = parser.IsKey("ExcludeRandLevels");
        std::vector<std::string> names;
        ReadStringValues(reader, names, true);
        for (const std::string& name : names) NamedLevel(parser, name).mExcluded = exclude;
    } else if (parser.IsKey("Tip")) {
        mTips.push_back(reader.ReadString(false, true));
    } else {
        parser.FailUnexpectedKey();
    }
}

StageInfo* StageMgr::GetStage(int n) const {
    return n >= 0 && n < GetStageCount() ? mStages[size_t(n)].Get() : nullptr;
}

LevelInfo* StageMgr::FindLevel(const std::string& name) const {
    auto it = mLevels.find(name);
    return it == mLevels.end() ? nullptr : it->second.Get();
}

std::string StageMgr::GetTip(int n) const {
    if (mTips.empty()) return std::string();
    // Unsigned keeps the index in range for a negative n: with 4 tips, 5 gives tip 1 and -1 gives
    // tip 3.
    return mTips[unsigned(n) % mTips.size()];
}

void StageMgr::StampLevelPicked(LevelInfo& level) {
    level.mPickStamp = ++mPickCounter;
}

void StageMgr::ResetLevelPicks() {
    mPickCounter = 0;
    for (auto& stage : mStages) {
        for (auto& level : stage->mLevels) level->mPickStamp = LevelInfo::kNeverPicked;
    }
}

void StageMgr::PickRandomLevel(int highStage, int highLevel, int& stage, int& level, bool honourExclusions,
                               int minGap, bool retry) {
    std::vector<LevelInfo*> candidates;
    for (auto& s : mStages) {
        for (auto& l : s->mLevels) {
            // Passing -1 for both rules out nothing, as places count from 0; PickRandomLevelInfo
            // relies on this.
            if (l->mStageNum == stage && l->mLevelNum == level) continue;
            // Stages compare first, then levels: with a limit of stage 2, level 1, all of stages 0
            // and 1 qualify, and levels 0 and 1 of stage 2.
            if (l->mStageNum > highStage || (l->mStageNum == highStage && l->mLevelNum > highLevel)) continue;
            if (honourExclusions && l->mExcluded) continue;
            // Widened: a stamp of -1000 against a large counter must not overflow.
            if (minGap > 0 && int64_t(mPickCounter) - l->mPickStamp < minGap) continue;
            candidates.push_back(l.Get());
        }
    }
    if (candidates.empty()) {
        if (!retry) return;
        ResetLevelPicks();
        // The retry flag goes in as false, so the recursion is one deep at most. If exclusions or
        // the reach limit emptied the list, forgetting the picks does not help and the outputs
        // stay untouched.
        PickRandomLevel(highStage, highLevel, stage, level, honourExclusions, minGap, false);
        return;
    }
    // The generator's value taken as unsigned, so the index is never negative.
    LevelInfo* picked = candidates[uint32_t(RandomInt()) % candidates.size()];
    // The stamp is the pick's running number. After 5 such picks a gap of 3 bars stamps 3, 4 and
    // 5, as 5 - 3 is below 3, and lets stamp 2 through. Picks without a gap do not advance the
    // counter.
    if (minGap > 0) StampLevelPicked(*picked);
    stage = picked->mStageNum;
    level = picked->mLevelNum;
}

void StageMgr::PickRandomLevelFor(const PlayerInfo& profile, int& stage, int& level, bool honourExclusions,
                                  int minGap) {
    PickRandomLevel(profile.mFurthestStage, profile.mFurthestLevel, stage, level, honourExclusions, minGap,
                    true);
}

LevelInfo* StageMgr::PickRandomLevelInfo(const PlayerInfo& profile, bool honourExclusions, int minGap) {
    int stage = -1, level = -1;
    PickRandomLevelFor(profile, stage, level, honourExclusions, minGap);
    StageInfo* picked = GetStage(stage);
    return picked ? picked->GetLevel(level) : nullptr;
}

}  // namespace Tovi
