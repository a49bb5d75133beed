#pragma once
#include <vector>

#include "tools/music/Song.h"

namespace Tovi::Music {

// The game's eleven tracks, by track number: 0 the fever theme, 1 the title,
// 2 the main menu, 3 the level screens, 4 to 10 the songs played in levels.
class SongBook {
public:
    static const std::vector<Song>& All();
};

}  // namespace Tovi::Music
