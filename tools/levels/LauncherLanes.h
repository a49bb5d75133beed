// The launcher's lanes on a level: where a shot flies from the muzzle until it first meets
// something that stands still (or leaves the field), for aims spread over the launcher's range,
// flown by the launcher's own guide on the level as it stands at its first shot. The guide shows
// the first contact with every object where it stands at the aim; an object on a path that enters
// a lane at some tick of its path can stand in the ball's way where the guide saw nothing, or in
// the guide's where the ball will find nothing, and the hit marker lies. So no object on a path
// may come within the ball's reach of a lane, at any tick of its path's period.
#pragma once

#include <cstdint>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

class LauncherLanes {
public:
    // Flies the lanes of the aims on the level's still objects and the base level's walls.
    LauncherLanes(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                  const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base, int aims);

    // The first aim whose lane the object on a path comes within the ball's reach of, at any tick
    // of its path; -1 for none (or for an object that does not move).
    int AimCrossedBy(Tovi::PhysObj& object) const;

private:
    // The lanes as the pixels within the ball's reach of them: each holds the first aim whose
    // lane passes it, plus one (0: none); and their running sums, to find a box with none fast.
    bool Marked(int x, int y) const { return lane[size_t(y) * kWidth + size_t(x)] != 0; }
    int MarkedIn(int x0, int y0, int x1, int y1) const;

    static constexpr int kWidth = 650, kHeight = 600;
    std::vector<int16_t> lane;
    std::vector<int32_t> sums;
};

}  // namespace Levels
