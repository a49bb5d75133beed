// Outlines for solid blocks (LevelBuilder::Block), about their own middle: slabs, regular
// polygons, crystal shards. Turned adds a turn to any of them.
#pragma once

#include <vector>

#include "glintmoor/playfield/Vector2.h"

namespace Levels {

// A w by h rectangle turned by angle degrees (counter-clockwise, y up).
std::vector<Tovi::Vector2> SlabOutline(float w, float h, float angle = 0);
// A w by h slab whose top rises by rise pixels to a ridge in its middle, so that nothing rests on
// it.
std::vector<Tovi::Vector2> RidgedSlabOutline(float w, float h, float rise);
// A regular polygon of the given corners on a circle of radius r, the first corner at angle
// degrees.
std::vector<Tovi::Vector2> RegularOutline(int corners, float r, float angle = 90);
// A crystal shard standing on a flat foot: w wide, h tall, its point tip pixels high.
std::vector<Tovi::Vector2> ShardOutline(float w, float h, float tip);
// The outline turned by angle degrees about its origin.
std::vector<Tovi::Vector2> Turned(std::vector<Tovi::Vector2> outline, float angle);

}  // namespace Levels
