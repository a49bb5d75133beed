#pragma once

#include <cstdint>
#include <string>

namespace Tovi {

class SyncStream;

// One line of a high-score list.
class HighScoreEntry {
public:
    HighScoreEntry();
    HighScoreEntry(std::string name, int32_t score, bool isPlayer = false);

    // Name, then score; the player mark is not stored.
    void Sync(SyncStream& stream);

    std::string mName;
    int32_t mScore = 0;
    // Submitted during this run.
    bool mIsPlayer = false;
};

}  // namespace Tovi
