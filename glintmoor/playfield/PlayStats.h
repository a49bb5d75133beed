#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/LevelStats.h"
#include "tovi/core/CaseFoldLess.h"

namespace Tovi {

class SyncStream;

// The installation's play statistics: totals per level (letter case of names ignored), games per
// character, levels won and lost per power kind, plays, and the wins and losses of every
// challenge. The default file is "userdata/stats_<name>_<started in hex>.dat"; at start-up the
// first file matching "userdata/stats*.dat" is read.
class PlayStats {
public:
    static constexpr int32_t kVersion = 2;
    static constexpr int kCharacters = 12;
    static constexpr int kPowerKinds = 16;
    static constexpr const char* kSearchPattern = "userdata/stats*.dat";
    static constexpr const char* kEditorFileName = "LevelEditor/stats_cheat.dat";
    // Seconds since 1970.
    using Clock = std::function<int64_t()>;
    using ChallengeResults = std::pair<int32_t, int32_t>;

    // clock gives the time a reset stamps as started; the system's clock when empty.
    explicit PlayStats(Clock clock = {});

    // Empties the level totals and the name, zeroes the counters and stamps started with the
    // current time. The challenge results stay.
    void Reset();
    // The level's totals, made zeroed when absent.
    LevelStats& GetLevelStats(const std::string& levelName);
    // Each ignores values outside its counter's range.
    void CountCharacter(int character);
    void CountClear(int powerKind);
    void CountFailure(int powerKind);
    // The challenge's (wins, losses), made (0, 0) when absent; the caller adds to it.
    ChallengeResults& GetChallengeResults(int32_t id);
    void CountPlay() { mPlays = WrapAdd(mPlays, 1); }

    // The file's contents; the challenge results are read from version 2 on.
    void Sync(SyncStream& stream);
    // Reads the file at path, or with an empty path the first match of the search; true when a
    // file was read without error. Starts from a reset; a damaged file leaves the store reset,
    // and one found by the search is deleted.
    bool Load(const std::string& path = {});
    // Writes the file at path, or with an empty path under the default name; false when the write
    // failed (noted with the run's save failures).
    bool Save(const std::string& path = {});
    // "userdata/stats_" + the name's ASCII letters and digits + "_" + started in lower-case hex +
    // ".dat".
    std::string GetDefaultPath() const;

    const std::map<std::string, LevelStats, CaseFoldLess>& GetLevels() const { return mLevels; }
    const std::map<int32_t, ChallengeResults>& GetChallenges() const { return mChallenges; }

    std::string mName;
    int32_t mStarted = 0;
    int32_t mCharacterGames[kCharacters];
    int32_t mPowerWins[kPowerKinds];
    int32_t mPowerLosses[kPowerKinds];
    int32_t mPlays = 0;

private:
    Clock mClock;
    std::map<std::string, LevelStats, CaseFoldLess> mLevels;
    std::map<int32_t, ChallengeResults> mChallenges;
};

}  // namespace Tovi
