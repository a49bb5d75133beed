// The pegs a level wants among those the rules deal the oranges from, where its picture wants
// them (eyes, a smile, the seeds of a flower): the pegs and bricks placed after a mark join the
// variable pegs first, before LeaveToTheDeal spreads the rest of them over the field. A level
// whose idea needs a peg to stay orange on every try (a keystone) keeps it fixed instead.
#pragma once

#include <cstddef>
#include <functional>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// Where the objects placed from now on begin.
inline size_t Mark(LevelBuilder& b) {
    return b.Objects().size();
}
// Puts every step-th peg or brick placed since the mark (the first included) among the pegs the
// rules deal the colours from; returns how many.
int DealFirst(LevelBuilder& b, size_t mark, int step = 1);
// The same for the pegs and bricks placed since the mark whose centre the test accepts.
int DealFirstWhere(LevelBuilder& b, size_t mark, const std::function<bool(float x, float y)>& test);
// Makes every peg and brick placed since the mark a fixed orange, orange on every try and counted
// among the rules' oranges; returns how many.
int KeepOrange(LevelBuilder& b, size_t mark);

}  // namespace Levels
