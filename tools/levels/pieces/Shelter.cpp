/*
 * Lays the brick cap whether or not its peg was placed.
 */
#include "tools/levels/pieces/Shelter.h"

#include "tools/levels/pieces/Goals.h"

namespace Levels {

bool ShelteredPeg(LevelBuilder& b, float x, float y, float size, bool orange, float span) {
    // Taken before the peg, so that DealFirst covers it.
    const size_t mark = Mark(b);
    const bool placed = b.Peg(x, y);
    if (placed && orange) DealFirst(b, mark);
    b.Brick(x, y - 14 + size, size, 90, span, 16);
    return placed;
}

}  // namespace Levels
