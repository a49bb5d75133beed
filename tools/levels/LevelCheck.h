// The level builder's checks of a finished level, on the objects as the game's reader gives them
// back: enough pegs whose colour the rules deal, every object inside the usable field and clear of
// the others, and every peg reachable by some shot.
#pragma once

#include <string>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

// What went wrong, or empty when the level passes. base is the shared base level (its walls
// bound the shots).
std::string CheckLevel(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                       const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base);

// Shoots from the launcher over the range of aims, with the game's own physics, again and again
// with the pegs hit so far cleared away, as a player clears a level; the pegs never hit.
std::vector<Tovi::PhysObj*> UnreachablePegs(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                                            const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base);

}  // namespace Levels
