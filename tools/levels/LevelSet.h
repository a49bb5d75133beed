// The levels the game ships, as the content folder's stage and challenge tables name them, and
// how each is made.
#pragma once

#include <string>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

struct LevelEntry {
    std::string name;
    // The background's theme (0..10); -1 for a hidden level, which the game paints itself.
    int theme = -1;
    // Stage and place of an adventure level; -1 for any other.
    int stage = -1;
    int level = -1;
};

// The hidden levels of the typed codes.
const std::vector<std::string>& HiddenLevelNames();

// The adventure levels of "levels/stages.cfg" in order, then every level "levels/trophy.cfg"
// names that is not one of them, then the hidden levels; read from the content folder through the
// game's readers. Empty, with the reason in error, when a table cannot be read.
std::vector<LevelEntry> ListLevels(const std::string& contentDir, std::string& error);

// The level's objects, the same on every run.
std::vector<Tovi::CountedRef<Tovi::PhysObj>> MakeLevel(const LevelEntry& entry);

}  // namespace Levels
