#pragma once

#include <cstdint>

namespace Tovi {

// The game's modes. Saved games, replays and board states store these numbers, and a profile
// names its saved games by them (1 to 4): they never change.
enum GameModes : int32_t {
    kLevelMode = 0,        // a level loaded by itself (the level editor's, the developer's)
    kAdventureMode = 1,
    kQuickPlayMode = 2,
    kDuelMode = 3,
    kChallengeMode = 4,
    kReplayMode = 5,       // replay files viewed
    kScreenSaverMode = 6,  // the computer playing by itself (the screen saver, the demo)
};

}  // namespace Tovi
