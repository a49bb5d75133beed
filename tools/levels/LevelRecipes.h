// The game's levels as the builder makes them: each stage's own compositions (tools/levels/stages)
// and the orange pegs each fixes.
#pragma once

#include <string>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

inline constexpr int kStages = 11;
inline constexpr int kLevelsPerStage = 5;

// The adventure level of a stage (0..10) and place in it (0..4).
void ComposeAdventureLevel(LevelBuilder& b, int stage, int level);
// Any other level by its name: the hidden levels (std::runtime_error for a name no level is made
// for).
void ComposeNamedLevel(LevelBuilder& b, const std::string& name);
// A seed of the name, the same on every run.
uint32_t NameSeed(const std::string& name);

}  // namespace Levels
