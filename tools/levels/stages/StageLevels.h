// The game's levels, a file a stage: each stage's five adventure levels, and the hidden levels.
// A stage's function composes one of its levels into the builder and says how its orange pegs
// are chosen.
#pragma once

#include <string>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// How a level's orange pegs are chosen once its objects are placed (FixOranges).
struct Oranges {
    // How many in all, those the level fixed itself (MakeOrange) among them, the rest chosen
    // spread out over the field; 0: the rules deal them anew on every start (besides the level's
    // own).
    int count = 0;
    // Fixed oranges may lie anywhere; otherwise only where every shot has some in reach (none low
    // down by the walls or at the bottom).
    bool anywhere = false;
    // The bricks are oranges before any peg is.
    bool bricksFirst = false;
};
constexpr Oranges kRulesDeal{};
constexpr Oranges In(int n) {
    return {n, false, false};
}
constexpr Oranges Any(int n) {
    return {n, true, false};
}

// Level 0..4 of each stage.
Oranges ComposeMeadow(LevelBuilder& b, int level);
Oranges ComposeLake(LevelBuilder& b, int level);
Oranges ComposeForest(LevelBuilder& b, int level);
Oranges ComposeCanyon(LevelBuilder& b, int level);
Oranges ComposeBeach(LevelBuilder& b, int level);
Oranges ComposeSnow(LevelBuilder& b, int level);
Oranges ComposeVolcano(LevelBuilder& b, int level);
Oranges ComposeSkyCity(LevelBuilder& b, int level);
Oranges ComposeCrystals(LevelBuilder& b, int level);
Oranges ComposeRuins(LevelBuilder& b, int level);
Oranges ComposeNightGarden(LevelBuilder& b, int level);
// A hidden level by its name (std::runtime_error for another name).
Oranges ComposeHidden(LevelBuilder& b, const std::string& name);

}  // namespace Levels
