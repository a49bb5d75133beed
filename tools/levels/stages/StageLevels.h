// The game's levels, a file a stage: each stage's five adventure levels, and the hidden levels.
// A stage's function composes one of its levels into the builder and says which pegs the rules
// deal its colours among.
#pragma once

#include <string>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// Which pegs the rules deal a level's oranges among (LeaveToTheDeal): on every start they choose
// its 25 orange pegs at random among them, so that no two tries of a level are alike, and then its
// purple peg and its greens among the blue ones left (the greens among those high on the field).
// The level's own choice (DealFirst) comes first, then the rest; every other peg stays blue. Where
// a recipe says its greens sit, it means the pegs where the character's power pays (PowerPeg):
// they join the deal first, and the greens the rules deal land among the pegs of its picture.
struct Deal {
    // How many pegs in all the rules deal among (at least kMinVariablePegs).
    int pool = 0;
    // They may lie anywhere; otherwise only where every shot has some in reach (none low down by
    // the walls or at the bottom).
    bool anywhere = false;
    // How the rest of them are chosen: 0 spread out over the field; 1 the pegs the fewest shots
    // reach, so that the oranges hide; -1 the pegs the most shots reach, so that they stand in
    // the open.
    int lean = 0;
};
constexpr Deal In(int n) {
    return {n, false, 0};
}
constexpr Deal Any(int n) {
    return {n, true, 0};
}
constexpr Deal Open(int n) {
    return {n, true, -1};
}
constexpr Deal Hidden(int n) {
    return {n, true, 1};
}

// Level 0..4 of each stage.
Deal ComposeMeadow(LevelBuilder& b, int level);
Deal ComposeLake(LevelBuilder& b, int level);
Deal ComposeForest(LevelBuilder& b, int level);
Deal ComposeCanyon(LevelBuilder& b, int level);
Deal ComposeBeach(LevelBuilder& b, int level);
Deal ComposeSnow(LevelBuilder& b, int level);
Deal ComposeVolcano(LevelBuilder& b, int level);
Deal ComposeSkyCity(LevelBuilder& b, int level);
Deal ComposeCrystals(LevelBuilder& b, int level);
Deal ComposeRuins(LevelBuilder& b, int level);
Deal ComposeNightGarden(LevelBuilder& b, int level);
// A hidden level by its name (std::runtime_error for another name).
Deal ComposeHidden(LevelBuilder& b, const std::string& name);

}  // namespace Levels
