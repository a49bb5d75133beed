#include "tools/levels/pieces/DriftingBlock.h"

namespace Levels {

bool DriftingBlock(LevelBuilder& b, const std::vector<Tovi::Vector2>& outline, uint32_t colour, float cx,
                   float cy, const Drift& drift) {
    // A horizontal cosine: at the right end at phase 0, at the left end half a period on; a stop
    // at each.
    Path path{2, int32_t(drift.reach), 0, 2 * drift.slide, drift.startLeft ? 0.5f : 0.0f, 0};
    path.pause1 = drift.rest;
    path.phase1 = 0;
    path.pause2 = drift.rest;
    path.phase2 = 50;
    return b.Block(outline, colour, &path, cx, cy);
}

}  // namespace Levels
