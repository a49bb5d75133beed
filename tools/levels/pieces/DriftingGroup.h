// Pegs, bricks and blocks that drift together along one path, side by side as they were laid: a
// plank row gliding, a mound of snow drifting, a flock bobbing on the waves. Each rides a copy of
// the same path about its own place, in step with the others.
#pragma once

#include <vector>

#include "tools/levels/LevelBuilder.h"

namespace Levels {

class DriftingGroup {
public:
    // The group's motion (a path that moves without turning: bobbing, sliding, circling ...).
    DriftingGroup(LevelBuilder& b, const Path& path);

    bool Peg(float x, float y);
    bool PowerPeg(float x, float y);
    bool Brick(float cx, float cy, float radius, float angle, float span, float thickness = 18);
    bool Bar(float x0, float y0, float x1, float y1, float thickness = 16);
    bool Block(const std::vector<Tovi::Vector2>& points, uint32_t colour, float cx, float cy);

private:
    bool PlaceDrifting(Tovi::Brick* brick);

    LevelBuilder& b;
    Path path;
};

}  // namespace Levels
