#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "glintmoor/playfield/ShotStats.h"
#include "tovi/core/CaseFoldLess.h"

namespace Tovi {

class SyncStream;

// One user profile: name and file number (kept by the user list), adventure progress, the
// player's own options, tips and hints already shown, challenge results and shot statistics. The
// profile's own fields live in "userdata/user<file number>.dat". Every operation that alters a
// saved field sets mChanged; a successful save clears it.
class PlayerInfo {
public:
    // The format version written.
    static constexpr int32_t kVersion = 22;
    // The oldest version read.
    static constexpr int32_t kOldestVersion = 19;
    static constexpr int kCharacters = 10;
    static constexpr int kBestTotals = 10;
    static constexpr int kLevelsPerStage = 5;

    PlayerInfo();
    PlayerInfo(const PlayerInfo& other) = default;
    PlayerInfo& operator=(const PlayerInfo& other) = default;
    virtual ~PlayerInfo();

    // Every member back to its start value except the name, stamp, file number and last replay
    // name; keepRecords keeps the best totals, challenge results, levels cleared and the all-time
    // statistics. Sets changed.
    void Reset(bool keepRecords);
    // Reset(true), then the saved games go. The profile file is not written.
    void ResetProgress();

    // The profile file's contents. Reading resets first; a version outside 19..22 stops after the
    // version and leaves the reset values.
    void Sync(SyncStream& stream);
    // Name, last-use stamp and file number, as the user list stores them.
    void SyncListEntry(SyncStream& stream);
    // Reads the profile file. A missing file leaves the profile as it is. A damaged one, or one
    // of a version this game does not read, resets it and is moved aside (".unreadable",
    // ".newer") with the player told, so that the next save destroys nothing.
    void Load();
    // Writes the profile file whole; changed is cleared only when the write succeeded. A file
    // that Load could not move aside is never written over: the save fails until it can be moved.
    bool Save();
    // Save when changed; true when nothing is left unsaved.
    bool SaveIfChanged();
    std::string GetFilePath() const;
    // Erases the profile file and the saved games.
    void DeleteFiles();
    // The saved-game file of a game mode (GameModes: adventure, quick play, duel, challenge);
    // empty for any other mode.
    std::string GetSaveGamePath(int mode) const;
    void DeleteSaveGame(int mode);
    void DeleteSaveGames();

    void SetCharacter(int32_t character);
    void SetDuelCharacters(int32_t player1, int32_t player2);
    void SetDuelVsComputer(bool on);
    void SetDuelSkill(int32_t skill);
    void SetLevelScreenStage(int32_t stage);
    void SetColorblindMode(bool on);

    // True when (stage, level) comes strictly before the furthest level reached.
    bool HasReachedLevel(int32_t stage, int32_t level) const;
    int32_t GetFurthestLevelIndex() const;
    bool IsAdventureAtStart() const;
    // An adventure was completed and no new one has begun.
    bool IsAdventureFinished() const;
    void RestartAdventure();
    // The completion bonus, falling with every retry down to a floor.
    int32_t GetAdventureBonus() const;
    // Keeps total among the ten best adventure totals.
    void AddAdventureTotal(int32_t total);
    // Adds a level's statistics to the current and the all-time blocks.
    void AddShotStats(const ShotStats& stats);
    // Sets bit n (modulo 32) of the tips shown; true when it was clear.
    bool FlagTipShown(int n);
    bool WasTipShown(int n) const;
    // One more hint given: of character kind 0..9, or a stage hint for any other kind.
    void CountLevelResult(int kind);
    // The reverse, each counter stopping at 0; changed is left as it is.
    void UncountLevelResult(int kind);
    int32_t GetChallengeBest(int32_t id) const;
    // Keeps the higher of the stored best and score (scores of 0 or less are ignored).
    void UpdateChallengeBest(int32_t id, int32_t score);
    void AddFinishedChallenge(int32_t id);

    // Kept in the user list.
    std::string mName;
    uint32_t mLastUseStamp = 0;
    int32_t mFileNumber = 0;

    int32_t mFurthestStage = 0;
    int32_t mFurthestLevel = 0;
    // -1: no adventure was ever begun.
    int32_t mAdventureStage = -1;
    int32_t mAdventureLevel = 0;
    int32_t mChallengePage = 0;
    int32_t mLevelScreenStage = 0;
    int32_t mCharacter = 0;
    int32_t mDuelOpponentCharacter = 1;
    int32_t mAdventuresCompleted = 0;
    bool mDuelVsComputer = true;
    // 0 normal, 1 hard, 2 master.
    int32_t mComputerSkill = 0;
    int32_t mFlipHintCount = 0;
    int32_t mLeaveNoticeCount = 0;
    bool mColorblindMode = false;
    bool mStoryDue = false;
    uint32_t mTipsShown = 0;
    int32_t mHintsGiven = 0;
    int32_t mStageHintsGiven = 0;
    int32_t mCharacterHintsGiven[kCharacters] = {};
    // Not saved: empty means the profile's name.
    std::string mDuelPlayer1Name;
    std::string mDuelPlayer2Name;
    std::string mLastReplayName;
    bool mChanged = true;
    bool mReservedFlag = true;
    bool mShowDuelRules = true;
    bool mReplaysByDate = false;
    std::multiset<int32_t> mBestAdventureTotals;
    std::set<int32_t> mFinishedChallenges;
    std::map<int32_t, int32_t> mChallengeBests;
    std::set<std::string, CaseFoldLess> mLevelsCleared;
    int32_t mReservedCounters[2] = {};
    ShotStats mCurrentStats;
    ShotStats mAllTimeStats;
    int32_t mAdventureTotal = 0;
    int32_t mLevelAttempts = 0;
    int32_t mRetries = 0;
    // Not saved: the suffix the profile file still has to be moved aside under before it is
    // written (empty: none).
    std::string mFileToSetAside;
};

}  // namespace Tovi
