/*
 * Lays three pegs per body point, the outer two 33 pixels aside and 12 higher, and counts those
 * placed.
 */
#include "tools/levels/pieces/Birds.h"

namespace Levels {

int BirdPegs(LevelBuilder& b, const std::vector<Tovi::Vector2>& bodies) {
    int placed = 0;
    for (const Tovi::Vector2& p : bodies) {
        placed += b.Peg(p.x - 33, p.y - 12);
        placed += b.Peg(p.x, p.y);
        placed += b.Peg(p.x + 33, p.y - 12);
    }
    return placed;
}

}  // namespace Levels
