/*
 * Holds one player's profile: adventure progress, settings, hint counts, records and shot
 * statistics. Changes made through the setters raise mChanged, which SaveIfChanged uses to skip
 * needless writes and Save clears once the write has been accepted. Load and Save pass the profile
 * through Sync, whose call order is the file layout, while the name, last-use stamp and file
 * number travel separately through SyncListEntry. The file number must be set before any file
 * operation, because every path is built from it.
 */
#include "glintmoor/playfield/PlayerInfo.h"

#include <algorithm>

#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

PlayerInfo::PlayerInfo() {
    Reset(false);
}

PlayerInfo::~PlayerInfo() = default;

// The name, last-use stamp and file number are left alone, so a reset profile still refers to its
// own files. With keepRecords the best totals, finished challenges, challenge bests, cleared
// levels and all-time statistics survive.
void PlayerInfo::Reset(bool keepRecords) {
    mFurthestStage = 0;
    mFurthestLevel = 0;
    // RestartAdventure sets 0 instead; IsAdventureAtStart accepts both values, IsAdventureFinished
    // only 0.
    mAdventureStage = -1;
    mAdventureLevel = 0;
    mChallengePage = 0;
    mLevelScreenStage = 0;
    mCharacter = 0;
    mDuelOpponentCharacter = 1;
    mAdventuresCompleted = 0;
    mDuelVsComputer = true;
    mComputerSkill = 0;
    mFlipHintCount = 0;
    mLeaveNoticeCount = 0;
    mColorblindMode = false;
    mStoryDue = false;
    mTipsShown = 0;
    mHintsGiven = 0;
    mStageHintsGiven = 0;
    std::fill(std::begin(mCharacterHintsGiven), std::end(mCharacterHintsGiven), 0);
    mDuelPlayer1Name.clear();
    mDuelPlayer2Name.clear();
    mChanged = true;
    mReservedFlag = true;
    mShowDuelRules = true;
    mReplaysByDate = false;
    mReservedCounters[0] = mReservedCounters[1] = 0;
    mCurrentStats.Reset();
    mAdventureTotal = 0;
    mLevelAttempts = 0;
    mRetries = 0;
    if (!keepRecords) {
        mBestAdventureTotals.clear();
        mFinishedChallenges.clear();
        mChallengeBests.clear();
        mLevelsCleared.clear();
        mAllTimeStats.Reset();
    }
}

void PlayerInfo::ResetProgress() {
    // This marks the profile as changed but does not write it; the saved games go at once, since
    // they belong to the progress just dropped.
    Reset(true);
    DeleteSaveGames();
}

void PlayerInfo::Sync(SyncStream& stream) {
    // Fields that an older file lacks keep these defaults, and a refused version leaves a fresh
    // profile rather than a mixture.
    if (stream.IsReading()) Reset(false);
    int32_t version = kVersion;
    stream.SyncInt32(version);
    // The layout below is known only for this range, so nothing more is read outside it.
    if (version < kOldestVersion || version > kVersion) return;

    stream.SyncInt32(mFurthestStage);
    stream.SyncInt32(mFurthestLevel);
    stream.SyncInt32(mLevelScreenStage);
    stream.SyncInt32(mAdventureStage);
    stream.SyncInt32(mAdventureLevel);
    stream.SyncInt32(mCharacter);
    stream.SyncInt32(mDuelOpponentCharacter);
    stream.SyncString(mDuelPlayer2Name);
    stream.SyncInt32(mChallengePage);
    SyncIntSet(stream, mFinishedChallenges);
    SyncIntMultiset(stream, mBestAdventureTotals);
    SyncIntMap(stream, mChallengeBests);
    stream.SyncString(mLastReplayName);

    // Two filler bits bring the group to eight; whatever a read puts into them is ignored.
    bool zero = false;
    stream.SyncBit(mReservedFlag);
    stream.SyncBit(mDuelVsComputer);
    stream.SyncBit(mShowDuelRules);
    stream.SyncBit(mColorblindMode);
    stream.SyncBit(mStoryDue);
    stream.SyncBit(mReplaysByDate);
    stream.SyncBit(zero);
    zero = false;
    stream.SyncBit(zero);
    stream.SyncEndBits();

    stream.SyncInt32(mComputerSkill);
    stream.SyncUInt8(mFlipHintCount);
    stream.SyncUInt8(mReservedCounters[0]);
    stream.SyncUInt8(mReservedCounters[1]);
    SyncStringSet(stream, mLevelsCleared);
    stream.SyncInt32(mAdventuresCompleted);
    stream.SyncUInt8(mLeaveNoticeCount);
    // The stream exchanges signed integers, so the bit mask goes through a signed copy; when
    // writing, the copy back changes nothing.
    int32_t tips = int32_t(mTipsShown);
    stream.SyncInt32(tips);
    mTipsShown = uint32_t(tips);
    stream.SyncInt32(mAdventureTotal);
    stream.SyncInt32(mLevelAttempts);
    stream.SyncInt32(mRetries);
    mCurrentStats.Sync(stream);
    mAllTimeStats.Sync(stream);

    // Later additions stand at the end behind version checks, so that older files still line up. A
    // version 21 file, for instance, holds the character counts but leaves mStageHintsGiven at 0.
    if (version >= 21) {
        stream.SyncUInt16(mHintsGiven);
        for (int32_t& n : mCharacterHintsGiven) stream.SyncUInt8(n);
    }
    if (version >= 22) stream.SyncUInt16(mStageHintsGiven);
}

void PlayerInfo::SyncListEntry(SyncStream& stream) {
    stream.SyncString(mName);
    int32_t stamp = int32_t(mLastUseStamp);
    stream.SyncInt32(stamp);
    mLastUseStamp = uint32_t(stamp);
    stream.SyncInt32(mFileNumber);
}

std::string PlayerInfo::GetFilePath() const {
    return FormatString("userdata/user%d.dat", mFileNumber);
}

void PlayerInfo::Load() {
    std::string bytes, error;
    const std::string path = GetFilePath();
    const std::string what = "The progress of " + mName,
                      outcome = mName + " starts again from the beginning.";
    if (!GetProgressFiles().Read(path, bytes, kProgressFileLimit, &error)) {
        // Not there: the profile stays as it is. There but not a profile's file: kept aside.
        if (error.empty()) return;
        Reset(false);
        SetFileAside(path, kUnreadableSuffix, what, outcome, mFileToSetAside, error);
        return;
    }
    // The version first: only a later version's number makes the file newer; any other file that
    // cannot be read is damaged.
    const int32_t version = LeadingVersion(bytes);
    if (version >= kOldestVersion && version <= kVersion && SyncFromBytes(*this, bytes)) return;
    // A read that failed part way may have left some fields filled, so the profile is emptied
    // again before its file is set aside.
    Reset(false);
    SetFileAside(path, IsNewerVersion(version, kVersion) ? kNewerSuffix : kUnreadableSuffix, what, outcome,
                 mFileToSetAside);
}

bool PlayerInfo::Save() {
    // The flag stays set when the write cannot be made, so the next save tries again; a write that
    // fails later is tried again by the files themselves.
    const std::string path = GetFilePath();
    // The file that Load may have recorded in mFileToSetAside is dealt with before its path is
    // written to; on failure nothing is written and mChanged stays set.
    if (!ClearToWrite(path, mFileToSetAside)) return false;
    if (!GetProgressFiles().WriteLater(path, SyncToBytes(*this))) return false;
    mChanged = false;
    return true;
}

bool PlayerInfo::SaveIfChanged() {
    // An unchanged profile counts as a success without touching the files.
    return !mChanged || Save();
}

void PlayerInfo::DeleteFiles() {
    GetProgressFiles().Erase(GetFilePath());
    DeleteSaveGames();
}

std::string PlayerInfo::GetSaveGamePath(int mode) const {
    switch (mode) {
        case kAdventureMode:
            return FormatString("userdata/stage%d.sav", mFileNumber);
        case kQuickPlayMode:
            return FormatString("userdata/arcade%d.sav", mFileNumber);
        case kDuelMode:
            return FormatString("userdata/duel%d.sav", mFileNumber);
        case kChallengeMode:
            return FormatString("userdata/trophy%d.sav", mFileNumber);
        default:
            // An empty path means the mode has no saved game, and DeleteSaveGame stops on it.
            return std::string();
    }
}

void PlayerInfo::DeleteSaveGame(int mode) {
    std::string path = GetSaveGamePath(mode);
    if (path.empty()) return;
    GetProgressFiles().Erase(path);
    // A game of this mode held aside while it was continued goes with it.
    GetProgressFiles().Erase(path + kResumedSuffix);
}

void PlayerInfo::DeleteSaveGames() {
    // A new mode with a saved game must be added both here and in GetSaveGamePath, or its file
    // outlives the profile.
    for (int mode : {kAdventureMode, kQuickPlayMode, kChallengeMode, kDuelMode}) DeleteSaveGame(mode);
}

namespace {

// Raises the flag only for a real change, so choosing the same setting again causes no write. Both
// value parameters must have the member's exact type for T to be deduced.
template <class T>
void SetAndMark(T& member, T value, bool& changed) {
    if (member == value) return;
    member = value;
    changed = true;
}

}  // namespace

void PlayerInfo::SetCharacter(int32_t character) {
    SetAndMark(mCharacter, character, mChanged);
}

void PlayerInfo::SetDuelCharacters(int32_t player1, int32_t player2) {
    // Player 1's choice goes into the same member that SetCharacter sets, so it replaces that
    // choice too.
    SetAndMark(mCharacter, player1, mChanged);
    SetAndMark(mDuelOpponentCharacter, player2, mChanged);
}

void PlayerInfo::SetDuelVsComputer(bool on) {
    SetAndMark(mDuelVsComputer, on, mChanged);
}

void PlayerInfo::SetDuelSkill(int32_t skill) {
    SetAndMark(mComputerSkill, skill, mChanged);
}

void PlayerInfo::SetLevelScreenStage(int32_t stage) {
    SetAndMark(mLevelScreenStage, stage, mChanged);
}

void PlayerInfo::SetColorblindMode(bool on) {
    SetAndMark(mColorblindMode, on, mChanged);
}

bool PlayerInfo::HasReachedLevel(int32_t stage, int32_t level) const {
    // Strictly past the level: with the furthest point at stage 3, level 2, the answer is true for
    // (3, 1) and (2, 9) but false for (3, 2) itself.
    if (mFurthestStage != stage) return mFurthestStage > stage;
    return mFurthestLevel > level;
}

int32_t PlayerInfo::GetFurthestLevelIndex() const {
    // Computed unsigned, so that extreme values from a file wrap instead of overflowing a signed
    // integer.
    return int32_t(uint32_t(mFurthestStage) * kLevelsPerStage + uint32_t(mFurthestLevel));
}

bool PlayerInfo::IsAdventureAtStart() const {
    // One attempt at the first level is enough to make this false.
    return mAdventureStage <= 0 && mAdventureLevel == 0 && mLevelAttempts == 0;
}

bool PlayerInfo::IsAdventureFinished() const {
    // The position alone looks like a new adventure; the completion count tells the two apart.
    return mAdventuresCompleted > 0 && mAdventureStage == 0 && mAdventureLevel == 0 && mLevelAttempts == 0;
}

// Completions, the furthest point and the all-time statistics stay, so after a completed adventure
// IsAdventureFinished is true again here.
void PlayerInfo::RestartAdventure() {
    mAdventureTotal = 0;
    mLevelAttempts = 0;
    mRetries = 0;
    mAdventureStage = 0;
    mAdventureLevel = 0;
    mStoryDue = false;
    mCurrentStats.Reset();
    mChanged = true;
}

int32_t PlayerInfo::GetAdventureBonus() const {
    // With the values as written, 4 retries leave 29000000 and 119 leave 250000; from 120 on the
    // floor of 100000 applies. The product is formed in 64 bits, so a large retry count cannot
    // overflow it.
    int64_t bonus = int64_t(M(30000000)) - int64_t(M(250000)) * mRetries;
    int64_t floor = M(100000);
    // Retries read from a damaged file cannot push the sum past 32 bits.
    return int32_t(std::clamp<int64_t>(std::max(bonus, floor), INT32_MIN, INT32_MAX));
}

void PlayerInfo::AddAdventureTotal(int32_t total) {
    // Inserted first and trimmed afterwards, so the new total competes with the kept ones. Equal
    // totals each take a place.
    mBestAdventureTotals.insert(total);
    if (mBestAdventureTotals.size() <= size_t(kBestTotals)) {
        mChanged = true;
        return;
    }
    // The multiset is sorted upwards, so its first entry is the lowest.
    auto lowest = mBestAdventureTotals.begin();
    int32_t dropped = *lowest;
    mBestAdventureTotals.erase(lowest);
    // If the value dropped equals the new total, the list holds the same values as before and
    // needs no save.
    if (dropped != total) mChanged = true;
}

void PlayerInfo::AddShotStats(const ShotStats& stats) {
    // Kept twice because RestartAdventure clears the current figures while the all-time ones carry
    // on.
    mCurrentStats.Add(stats);
    mAllTimeStats.Add(stats);
    mChanged = true;
}

bool PlayerInfo::FlagTipShown(int n) {
    // The number is reduced to 0..31, so tip 33 shares bit 1 with tip 1. The result is true only
    // on the first call for a bit.
    uint32_t bit = 1u << (unsigned(n) & 31u);
    if (mTipsShown & bit) return false;
    mTipsShown |= bit;
    mChanged = true;
    return true;
}

bool PlayerInfo::WasTipShown(int n) const {
    return (mTipsShown >> (unsigned(n) & 31u)) & 1u;
}

// Raises the overall hint count and one part count: the character's when kind is a character
// index, otherwise the stage count, as for -1.
void PlayerInfo::CountLevelResult(int kind) {
    ++mHintsGiven;
    if (kind >= 0 && kind < kCharacters) {
        ++mCharacterHintsGiven[kind];
    } else {
        ++mStageHintsGiven;
    }
    mChanged = true;
}

// Takes back one CountLevelResult, so it needs the same kind; each count stops at 0.
void PlayerInfo::UncountLevelResult(int kind) {
    auto down = [](int32_t& n) {
        if (n > 0) --n;
    };
    down(mHintsGiven);
    if (kind >= 0 && kind < kCharacters) {
        down(mCharacterHintsGiven[kind]);
    } else {
        down(mStageHintsGiven);
    }
}

int32_t PlayerInfo::GetChallengeBest(int32_t id) const {
    auto it = mChallengeBests.find(id);
    // UpdateChallengeBest refuses scores of 0 or less, so 0 can stand for no best yet.
    return it == mChallengeBests.end() ? 0 : it->second;
}

void PlayerInfo::UpdateChallengeBest(int32_t id, int32_t score) {
    if (score <= 0) return;
    // An existing entry is not overwritten by emplace, so the old best can be compared: against
    // 500, a score of 400 or 500 changes nothing and 700 replaces it.
    auto [it, added] = mChallengeBests.emplace(id, score);
    if (!added) {
        if (it->second >= score) return;
        it->second = score;
    }
    mChanged = true;
}

void PlayerInfo::AddFinishedChallenge(int32_t id) {
    // The insertion reports false for a challenge already in the set, which then causes no save.
    if (mFinishedChallenges.insert(id).second) mChanged = true;
}

}  // namespace Tovi
