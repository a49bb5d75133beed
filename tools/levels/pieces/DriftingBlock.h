// A solid block that drifts side to side along a level line and rests at each end: while it
// rests the lane under it stays shut (or open) long enough to aim for, and the aim guide shows it
// where it is.
#pragma once

#include <cstdint>
#include <vector>

#include "glintmoor/playfield/Vector2.h"
#include "tools/levels/LevelBuilder.h"

namespace Levels {

struct Drift {
    // How far either way of its middle the block goes.
    float reach = 60;
    // Ticks for the way from one end to the other, and the rest at each end.
    int slide = 240;
    int rest = 400;
    // It starts resting at the left end (else at the right).
    bool startLeft = false;
};

// The block of the outline (about its own middle) drifting about (cx, cy).
bool DriftingBlock(LevelBuilder& b, const std::vector<Tovi::Vector2>& outline, uint32_t colour, float cx,
                   float cy, const Drift& drift);

}  // namespace Levels
