#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "glintmoor/playfield/HighScoreEntry.h"
#include "tovi/core/CaseFoldLess.h"

namespace Tovi {

class SyncStream;

// The high-score lists: per key (a level name, or "_adventure" for whole adventures; letter case
// ignored) at most ten entries, best first, kept in "userdata/highscores.dat". A list asked for
// while empty is filled with ten computer entries.
class HighScoreMgr {
public:
    using List = std::vector<HighScoreEntry>;

    static constexpr int32_t kVersion = 2;
    static constexpr size_t kListSize = 10;
    static constexpr int kComputerNames = 32;
    static constexpr const char* kFileName = "userdata/highscores.dat";
    static constexpr const char* kAdventureKey = "_adventure";

    HighScoreMgr();
    HighScoreMgr(const HighScoreMgr&) = delete;
    HighScoreMgr& operator=(const HighScoreMgr&) = delete;
    virtual ~HighScoreMgr();

    // Empties every list, then reads the file; true when it was read without error. What was read
    // before a fault stays, and the damaged file is moved aside (".unreadable") with the player
    // told, so that the next save destroys nothing.
    bool Load();
    // Writes every list; false when the file could not be written (noted with the run's save
    // failures).
    bool Save();
    // The file's contents. A list read from the file keeps its first ten entries.
    void Sync(SyncStream& stream);

    // Null for an empty key; else the key's list, filled with computer entries when empty. With
    // onlyWithPlayer, null unless an entry of the list was submitted during this run.
    List* GetScores(const std::string& key, bool onlyWithPlayer = false);
    // Whether score makes the key's list (equal scores stay above it). With insert, the entry is
    // added, the list cut to ten and the file written; with reloadFirst too, the file is read first
    // and the decision taken again on what it holds. position, when given, gets the new entry's
    // index (or -1).
    bool SubmitScore(const std::string& key, const std::string& name, int32_t score, bool insert,
                     bool reloadFirst, int* position = nullptr);
    // Replaces the list with ten computer entries, their names drawn by a plain generator seeded
    // from the key (not the game's random source: drawing them must not move a recorded run's
    // random numbers); the same key always gets the same names.
    void FillDefaults(List& list, const std::string& key);

    // The names the computer entries draw from.
    static const char* ComputerName(int index);

private:
    std::map<std::string, List, CaseFoldLess> mLists;
};

}  // namespace Tovi
