// The orange pegs a level fixes itself, where its picture wants them: the pegs and bricks placed
// after a mark become oranges, which FixOranges keeps and counts among the planned ones.
#pragma once

#include <cstddef>
#include <functional>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

// Where the objects placed from now on begin.
inline size_t Mark(LevelBuilder& b) {
    return b.Objects().size();
}
// Makes every step-th peg or brick placed since the mark (the first included) a fixed orange;
// returns how many became orange.
int MakeOrange(LevelBuilder& b, size_t mark, int step = 1);
// Makes the pegs and bricks placed since the mark whose centre the test accepts fixed oranges.
int MakeOrangeWhere(LevelBuilder& b, size_t mark, const std::function<bool(float x, float y)>& test);

}  // namespace Levels
