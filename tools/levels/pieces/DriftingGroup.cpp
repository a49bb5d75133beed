/*
 * Gives each piece the one stored path, either through the builder's own path argument or, for
 * bricks and bars, by attaching it before they are placed.
 */
#include "tools/levels/pieces/DriftingGroup.h"

#include "glintmoor/playfield/Brick.h"

namespace Levels {

// The path is copied, but the builder is held by reference and must outlive the group.
DriftingGroup::DriftingGroup(LevelBuilder& builder, const Path& motion) : b(builder), path(motion) {}

bool DriftingGroup::Peg(float x, float y) {
    return b.Peg(x, y, &path);
}

bool DriftingGroup::PowerPeg(float x, float y) {
    return b.PowerPeg(x, y, &path);
}

bool DriftingGroup::PlaceDrifting(Tovi::Brick* brick) {
    // Centred on the brick's own position, which keeps the spacing between pieces.
    AttachPath(*brick, path, brick->X(), brick->Y());
    return b.Place(brick);
}

bool DriftingGroup::Brick(float cx, float cy, float radius, float angle, float span, float thickness) {
    return PlaceDrifting(MakeBrick(cx, cy, radius, angle, span, thickness));
}

bool DriftingGroup::Bar(float x0, float y0, float x1, float y1, float thickness) {
    return PlaceDrifting(MakeBar(x0, y0, x1, y1, thickness));
}

bool DriftingGroup::Block(const std::vector<Tovi::Vector2>& points, uint32_t colour, float cx, float cy) {
    return b.Block(points, colour, &path, cx, cy);
}

}  // namespace Levels
