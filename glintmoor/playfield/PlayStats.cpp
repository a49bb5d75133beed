/*
 * Keeps the play statistics in counters and two maps and moves them to and from a file. One Sync
 * routine serves both directions, so the order of its calls is the file's layout. Load resets the
 * store, picks a file and reads it through Sync; Save writes the same bytes back. The start time
 * and the name together form the default file name, so a reset also changes where the next default
 * save goes.
 */
#include "glintmoor/playfield/PlayStats.h"

#include <ctime>

#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TextUtil.h"

namespace Tovi {

PlayStats::PlayStats(Clock clock) : mClock(std::move(clock)) {
    // Also gives the three counter arrays their first values, as they have no initialisers of
    // their own.
    Reset();
}

void PlayStats::Reset() {
    mLevels.clear();
    mName.clear();
    mStarted = int32_t(mClock ? mClock() : int64_t(std::time(nullptr)));
    for (int32_t& count : mCharacterGames) count = 0;
    for (int32_t& count : mPowerWins) count = 0;
    for (int32_t& count : mPowerLosses) count = 0;
    mPlays = 0;
}

LevelStats& PlayStats::GetLevelStats(const std::string& levelName) {
    // The reference stays valid while other levels are added, but not past a Reset or a read,
    // which clear the map.
    return mLevels[levelName];
}

void PlayStats::CountCharacter(int character) {
    if (character >= 0 && character < kCharacters)
        mCharacterGames[character] = WrapAdd(mCharacterGames[character], 1);
}

void PlayStats::CountClear(int powerKind) {
    if (powerKind >= 0 && powerKind < kPowerKinds) mPowerWins[powerKind] = WrapAdd(mPowerWins[powerKind], 1);
}

void PlayStats::CountFailure(int powerKind) {
    if (powerKind >= 0 && powerKind < kPowerKinds)
        mPowerLosses[powerKind] = WrapAdd(mPowerLosses[powerKind], 1);
}

PlayStats::ChallengeResults& PlayStats::GetChallengeResults(int32_t id) {
    return mChallenges[id];
}

void PlayStats::Sync(SyncStream& stream) {
    int32_t version = kVersion;
    stream.SyncInt32(version);
    stream.SyncInt32(mStarted);
    stream.SyncString(mName);
    stream.SyncInt32(mPlays);
    for (int32_t& count : mCharacterGames) stream.SyncInt32(count);
    for (int i = 0; i < kPowerKinds; ++i) {
        stream.SyncInt32(mPowerWins[i]);
        stream.SyncInt32(mPowerLosses[i]);
    }
    if (stream.IsReading()) {
        mLevels.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            std::string name;
            stream.SyncString(name);
            LevelStats& stats = mLevels[name];
            // Names that differ only in letter case share one entry, so a second such record
            // replaces the first instead of mixing with it.
            stats.Reset();
            stats.Sync(stream);
        }
    } else {
        stream.SyncCount(mLevels.size());
        for (auto& [key, stats] : mLevels) {
            // Map keys are const and the stream takes a changeable string, so a copy is passed.
            std::string name = key;
            stream.SyncString(name);
            stats.Sync(stream);
        }
    }
    // Writing always uses kVersion and goes on; a version 1 file ends here and leaves the
    // challenge results as they were.
    if (version < 2) return;
    if (stream.IsReading()) {
        mChallenges.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            int32_t id = 0;
            stream.SyncInt32(id);
            ChallengeResults& results = mChallenges[id];
            stream.SyncInt32(results.first);
            stream.SyncInt32(results.second);
        }
    } else {
        stream.SyncCount(mChallenges.size());
        for (auto& [key, results] : mChallenges) {
            int32_t id = key;
            stream.SyncInt32(id);
            stream.SyncInt32(results.first);
            stream.SyncInt32(results.second);
        }
    }
}

std::string PlayStats::GetDefaultPath() const {
    std::string name;
    for (char c : mName) {
        // Dropping everything else keeps separators and dots out of the path: the name "Al_9!"
        // with a start of 255 gives "userdata/stats_Al9_ff.dat".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
    }
    return FormatString("userdata/stats_%s_%x.dat", name.c_str(), uint32_t(mStarted));
}

bool PlayStats::Load(const std::string& path) {
    Reset();
    std::string file = path;
    ProgressFiles& files = GetProgressFiles();
    if (file.empty()) {
        const std::vector<std::string> found = files.List(kSearchPattern);
        if (found.empty()) return false;
        // The search yields bare file names, so the folder is put back in front.
        file = "userdata/" + found.front();
    }
    std::string bytes;
    if (!files.Read(file, bytes)) return false;
    if (SyncFromBytes(*this, bytes)) return true;
    // A damaged store starts again; the one the search found goes, so that it is not read again.
    if (path.empty()) files.Erase(file);
    // A failed read may have filled part of the store already.
    Reset();
    return false;
}

bool PlayStats::Save(const std::string& path) {
    return GetProgressFiles().WriteLater(path.empty() ? GetDefaultPath() : path, SyncToBytes(*this));
}

}  // namespace Tovi
