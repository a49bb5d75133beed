#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovi {

// The start of a saved game, enough to offer it to the player: the level or
// challenge it was in, how far the game had come and, from version 52 on,
// the duel's second player. The rest of the file is the board's.
struct SavedGameHeader {
    static constexpr uint32_t kNewestVersion = 53;
    static constexpr uint32_t kDuelVersion = 52;
    // The largest saved game read: one board, a level's objects (LevelFile::kMaxFileSize at most)
    // and the game's state around them.
    static constexpr size_t kMaxFileSize = size_t(4) << 20;

    uint32_t version = 0;
    bool valid = false;
    int32_t levelInChallenge = 0;
    int32_t shots = 0;
    int32_t score = 0;
    int32_t ballsLeft = 0;
    int32_t challengeId = 0;
    std::string levelName;
    bool duel = false;
    int32_t player2Score = 0;
    std::string player1Name;
    std::string player2Name;
    // Set by Read when the bytes ended early or made no sense.
    bool damaged = false;

    // False for a short or damaged file, a version newer than this program's
    // (a negative one counts as newer) or a game not marked valid.
    bool Read(std::string_view bytes);
};

}  // namespace Tovi
