// The powers the shot audit plays each level with: an adventure level before the last stage with
// its stage's character's power, any other level (the last stage's, a challenge's, a hidden one)
// with every character's power in turn, as the player may bring any of them there.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/LevelSet.h"

namespace Levels {

// The power of each character of the content folder's "characters/characters.cfg", in order, read
// through the game's parser; empty, with the reason in error, when the table cannot be read.
std::vector<int> CharacterPowers(std::string& error);

// The powers of the level's games, in turn.
std::vector<int> StagePowers(const LevelEntry& entry, const std::vector<int>& characterPowers);

}  // namespace Levels
