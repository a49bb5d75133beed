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
// A dome: a flat foot w wide and a half ellipse h high over it (a cloud, a bush, a mound).
std::vector<Tovi::Vector2> DomeOutline(float w, float h);
// A regular polygon of the given corners on a circle of radius r, the first corner at angle
// degrees.
std::vector<Tovi::Vector2> RegularOutline(int corners, float r, float angle = 90);
// A crystal shard standing on a flat foot: w wide, h tall, its point tip pixels high.
std::vector<Tovi::Vector2> ShardOutline(float w, float h, float tip);
// A beam of the given thickness from one point to another, in field coordinates (place it about
// (0, 0)).
std::vector<Tovi::Vector2> BeamOutline(Tovi::Vector2 from, Tovi::Vector2 to, float thickness);
// A curved band, like a curved brick: from radius r to r + thickness about the origin, from
// angle a0 to a1 degrees (counter-clockwise from the right, y up).
std::vector<Tovi::Vector2> BandOutline(float r, float thickness, float a0, float a1);
// The outline turned by angle degrees about its origin.
std::vector<Tovi::Vector2> Turned(std::vector<Tovi::Vector2> outline, float angle);

}  // namespace Levels
