// The compositions of the game's levels: which pictures and patterns each level is made of, and
// what each stage adds to make it harder.
#pragma once

#include <string>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

inline constexpr int kStages = 11;
inline constexpr int kLevelsPerStage = 5;

// The adventure level of a stage (0..10) and place in it (0..4).
void ComposeAdventureLevel(LevelBuilder& b, int stage, int level);
// Any other level (the hidden levels, a challenge's own level): a composition chosen by its name.
void ComposeNamedLevel(LevelBuilder& b, const std::string& name);
// A seed of the name, the same on every run.
uint32_t NameSeed(const std::string& name);

}  // namespace Levels
