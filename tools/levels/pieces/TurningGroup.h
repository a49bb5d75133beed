// Pegs and bricks that turn together about one centre, as one wheel: each rides a circle about
// the centre in the same time, and a brick turns as it goes round, so that the whole group keeps
// its shape (a snowflake, a windmill's sails, a wheel of spokes and rim).
#pragma once

#include "tools/levels/LevelBuilder.h"

namespace Levels {

class TurningGroup {
public:
    // One turn takes |period| updates; a negative period turns clockwise.
    TurningGroup(LevelBuilder& b, float cx, float cy, int period);

    // A peg r from the centre in the direction deg (degrees, counter-clockwise from the right); at
    // the centre itself it stands still.
    bool Peg(float r, float deg);
    bool PowerPeg(float r, float deg);
    // A curved brick of the ring of radius r about the centre, spanning span degrees about deg.
    bool Brick(float r, float deg, float span, float thickness = 18);
    // A straight brick along the direction deg, from r0 to r1 out from the centre.
    bool Spoke(float r0, float r1, float deg, float thickness = 14);
    // A straight brick between two points given from the centre (x right, y down).
    bool Bar(float dx0, float dy0, float dx1, float dy1, float thickness = 14);

private:
    // The path of a point r from the centre in the direction of a radians.
    Path PathAt(float r, float a, int type) const;
    bool PlaceTurning(Tovi::Brick* brick);

    LevelBuilder& b;
    float cx, cy;
    int period;
};

}  // namespace Levels
