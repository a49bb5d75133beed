#pragma once

#include "glintmoor/playfield/Vector2.h"

namespace Tovi {

class Line;
class Poly;

// The earliest contact of a moving circle (centre p, velocity v, radius r) over the rest of one
// update. Times are fractions of v; each test accepts only a time below best and then lowers best,
// so after every candidate has been tried the outputs describe the first contact along the path.
class SweptContact {
public:
    SweptContact(const Vector2& centre, const Vector2& velocity, float radius, float bestTime);

    // Against a circle of centre m and radius rc; an overlap is a contact at time 0 whatever best is.
    bool Circle(const Vector2& m, float rc);
    // Against a segment with its start cap and, when endCap, its end cap.
    bool Segment(const Line& line, bool endCap);
    // Against every edge of a polygon, with the push-out of a centre that lies inside a closed
    // outline; sets the turning velocity of a turning polygon.
    bool Polygon(Poly& poly);

    Vector2 p, v;
    float r;
    float best;
    // Where the centre is at the contact, the unit normal from the surface towards the ball, the
    // surface's velocity along that normal and the velocity of a turning surface at the contact.
    Vector2 position, normal, surfaceVelocity, turningVelocity;

private:
    bool Overlap(const Line& line);
    bool Body(const Line& line);
    bool Cap(const Line& line, const Vector2& e);
};

}  // namespace Tovi
