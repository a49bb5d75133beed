/*
 * Records the room an object takes up as frames, one for a still object or several spread over a
 * cycle of its path, and answers questions about distance, contact and where a ball would rest or
 * roll. Footprint::Of moves the live object to take the frames and then puts it back; the later
 * questions use only the stored frames. A frame is a circle or an outline of points, with a
 * bounding box for quick rejection. Y grows downwards throughout, so "above" means a smaller y.
 */
#include "tools/levels/Footprint.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/Poly.h"
#include "tools/levels/FieldLimits.h"

namespace Levels {

namespace {

bool HoldsABall(const Tovi::Vector2& a, float ra, const Tovi::Vector2& b, float rb) {
    // The ball's centre where it would touch both from above, if it fits between them at all.
    const Tovi::Vector2 ab = b - a;
    const float d = ab.Length();
    const float reachA = ra + kBallRadius, reachB = rb + kBallRadius;
    // Coinciding centres give no direction and would divide by zero below.
    if (d == 0 || d >= reachA + reachB + kNestMargin) return false;
    // Along a-b to the foot of the ball's centre, then up from the line.
    const float along = (reachA * reachA - reachB * reachB + d * d) / (2 * d);
    // The ball's centre is a reach away from each circle's centre, which makes two right triangles
    // sharing one height. For two circles of radius 10 that lie 24 apart, both reaches are 16,
    // along is 12 and up2 is 256 - 144 = 112, so the ball sits about 10.6 above the line.
    const float up2 = reachA * reachA - along * along;
    // Negative when no point is at both reaches, as when a small circle lies deep within the reach
    // of a large one.
    if (up2 < 0) return false;
    const Tovi::Vector2 u = ab * (1 / d);
    Tovi::Vector2 n(u.y, -u.x);
    // Of the two normals, the one pointing up is wanted.
    if (n.y > 0) n = n * -1.0f;
    const Tovi::Vector2 centre = a + u * along + n * std::sqrt(up2);
    // It rests there when gravity presses it between the two: its centre lies between them.
    return std::fmin(a.x, b.x) < centre.x && centre.x < std::fmax(a.x, b.x);
}

}  // namespace

bool Footprint::HoldsABallWith(const Footprint& other) const {
    // Only pairs with a single frame each are judged.
    if (frames.size() != 1 || other.frames.size() != 1) return false;
    const Frame& a = frames[0];
    const Frame& b = other.frames[0];
    if (!a.circle || !b.circle) return false;
    return HoldsABall(Tovi::Vector2(a.x, a.y), a.r, Tovi::Vector2(b.x, b.y), b.r);
}

namespace {

using Tovi::Vector2;

Footprint::Frame FrameOf(Tovi::PhysObj& object) {
    Footprint::Frame f;
    if (auto* ball = dynamic_cast<Tovi::Ball*>(&object)) {
        f.circle = true;
        f.x = ball->x;
        f.y = ball->y;
        f.r = ball->radius;
        f.minX = f.x - f.r;
        f.maxX = f.x + f.r;
        f.minY = f.y - f.r;
        f.maxY = f.y + f.r;
        return f;
    }
    if (auto* poly = dynamic_cast<Tovi::Poly*>(&object)) {
        poly->EnsureEdgesCurrent();
        // Each edge gives its start only, since its end is the next edge's start.
        for (const auto& edge : poly->edges) f.outline.emplace_back(edge->startX, edge->startY);
    } else if (auto* line = dynamic_cast<Tovi::Line*>(&object)) {
        f.outline = {Vector2(line->startX, line->startY), Vector2(line->endX, line->endY)};
    } else if (auto* hole = dynamic_cast<Tovi::Hole*>(&object)) {
        // A hole counts as the full rectangle of its size: one of 70 by 14 reaches 35 to each side
        // and 7 up and down.
        const float hw = float(hole->width) / 2, hh = float(hole->height) / 2;
        const float cx = hole->centreX, cy = hole->centreY;
        f.outline = {Vector2(cx - hw, cy - hh), Vector2(cx + hw, cy - hh), Vector2(cx + hw, cy + hh),
                     Vector2(cx - hw, cy + hh)};
    }
    // An object of another kind, or a polygon without edges, becomes a single point, so that
    // outline[0] exists below.
    if (f.outline.empty()) f.outline.emplace_back(object.X(), object.Y());
    f.minX = f.maxX = f.outline[0].x;
    f.minY = f.maxY = f.outline[0].y;
    for (const Vector2& p : f.outline) {
        f.minX = std::min(f.minX, p.x);
        f.maxX = std::max(f.maxX, p.x);
        f.minY = std::min(f.minY, p.y);
        f.maxY = std::max(f.maxY, p.y);
    }
    return f;
}

float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // A segment of no length keeps t at 0 and is measured as the point a.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    auto side = [](const Vector2& p, const Vector2& q, const Vector2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    // The segments cross when each has its ends on different sides of the other. Segments lying
    // along one line give only zeros and do not count as crossing.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool InOutline(const std::vector<Vector2>& outline, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[j];
        // Counts the edges to the right of the point; an odd number means inside. The uneven
        // comparison counts a shared corner once and skips level edges, which would divide by
        // zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return outline.size() > 2 && in;
}

// The distance from a point to an outline's edges; 0 inside it.
float OutlineDistance(const std::vector<Vector2>& outline, const Vector2& p) {
    if (InOutline(outline, p.x, p.y)) return 0;
    float best = 1e9f;
    for (size_t i = 0; i < outline.size(); ++i) {
        best = std::min(best, SegmentDistance(p, outline[i], outline[(i + 1) % outline.size()]));
    }
    return best;
}

}  // namespace

float Footprint::Frame::Distance(float px, float py) const {
    // Inside a circle the distance is negative, down to -r at its centre, while inside an outline
    // it is 0.
    return circle ? std::hypot(x - px, y - py) - r : OutlineDistance(outline, Vector2(px, py));
}

bool Footprint::OnPath(const Tovi::PhysObj& object) {
    return object.mover && object.mover->type != 0 && object.mover->period > 0;
}

Footprint Footprint::Of(Tovi::PhysObj& object, int pathSamples) {
    Footprint print;
    Tovi::Mover* mover = object.mover.Get();
    print.solid = dynamic_cast<Tovi::Poly*>(&object) != nullptr;
    auto* ball = dynamic_cast<Tovi::Ball*>(&object);
    print.bumper = ball && !object.pegInfo && ball->bouncy > 1;
    if (!OnPath(object)) {
        print.frames.push_back(FrameOf(object));
        return print;
    }
    print.period = mover->period + mover->pause1 + mover->pause2;
    const int32_t saved = object.moverTick;
    // At most one frame a tick: a period of 40 with 60 samples asked for gives 40 frames.
    const int samples = std::min(pathSamples, print.period);
    for (int i = 0; i < samples; ++i) {
        // The product is taken in 64 bits so that it cannot overflow. A period of 900 in 60
        // samples gives ticks 0, 15, 30 up to 885; tick 900 would repeat the first.
        object.SetMoverTick(int32_t(int64_t(print.period) * i / samples));
        object.Update();  // brings the outline of a polygon along
        print.frames.push_back(FrameOf(object));
    }
    // The sampling moved the object itself, so it goes back to the tick it came with.
    PutOnPath(object, saved);
    return print;
}

void Footprint::PutOnPath(Tovi::PhysObj& object, int32_t tick) {
    object.SetMoverTick(tick);
    auto* poly = dynamic_cast<Tovi::Poly*>(&object);
    if (!poly || !object.mover) return;
    // The angle is taken straight from the path, without an Update, and the edges are rebuilt only
    // after it is set.
    poly->rotation = poly->drawAngle = object.mover->angle;
    poly->rotationStep = 0;
    poly->RebuildEdges();
}

bool Footprint::RollsABallInto(const Footprint& other) const {
    if (!solid || !other.bumper || frames.size() != 1 || other.frames.size() != 1) return false;
    const std::vector<Vector2>& outline = frames[0].outline;
    const Frame& bumper = other.frames[0];
    const Vector2 centre(bumper.x, bumper.y);
    // How near the bumper's centre may come to the rolling line: for a bumper of radius 10 it is
    // 10 + 6 + 2 = 18.
    const float reach = bumper.r + kBallRadius + kBumperMargin;
    const float least = std::sin(kLeastSlope * float(M_PI) / 180), steepest = std::sin(kSteepestSlope * float(M_PI) / 180);
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % outline.size()];
        const Vector2 along = b - a;
        const float length = along.Length();
        // Two equal corners in a row have no direction to divide by.
        if (length == 0) continue;
        // The edge's outward normal: the side its middle is not inside.
        Vector2 normal(along.y / length, -along.x / length);
        const Vector2 middle = (a + b) * 0.5f;
        // Probing half a unit off the edge's middle finds the outer side whichever way round the
        // outline is listed.
        if (InOutline(outline, middle.x + normal.x * 0.5f, middle.y + normal.y * 0.5f)) normal = normal * -1.0f;
        // An upper edge, neither flat nor steep: the normal's sideways part is the slope's sine.
        if (normal.y >= 0 || std::fabs(normal.x) < least || std::fabs(normal.x) > steepest) continue;
        // The line the ball's centre rolls down, from its upper end to past its lower end.
        Vector2 top = a + normal * kBallRadius, foot = b + normal * kBallRadius;
        if (top.y > foot.y) std::swap(top, foot);
        // Moving both ends by the same normal keeps the edge's length, so this is a unit vector.
        const Vector2 down = (foot - top) * (1 / length);
        const Vector2 beyond = foot + down * (2 * kBallRadius);
        // A bumper that the ball already touches at the slope's top sends it down and away.
        if ((top - centre).Length() >= reach && SegmentDistance(centre, top, beyond) < reach) return true;
    }
    return false;
}

bool Footprint::FramesTouch(const Frame& a, const Frame& b, float gap) {
    // Boxes further apart than the gap on either axis rule out contact before the costlier tests.
    if (a.maxX + gap < b.minX || b.maxX + gap < a.minX || a.maxY + gap < b.minY || b.maxY + gap < a.minY)
        return false;
    // Two pegs of radius 10 with a gap of 3 touch when their centres are less than 23 apart.
    if (a.circle && b.circle) return std::hypot(a.x - b.x, a.y - b.y) < a.r + b.r + gap;
    if (a.circle || b.circle) {
        const Frame& c = a.circle ? a : b;
        const Frame& o = a.circle ? b : a;
        // A circle centred inside the outline has distance 0 and so touches.
        return OutlineDistance(o.outline, Vector2(c.x, c.y)) < c.r + gap;
    }
    const auto& p = a.outline;
    const auto& q = b.outline;
    for (size_t i = 0; i < p.size(); ++i) {
        for (size_t j = 0; j < q.size(); ++j) {
            // Two crossed bars can overlap with all their corners far from each other, which the
            // corner tests below would miss.
            if (SegmentsCross(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()])) return true;
        }
    }
    // Where no edges cross, the nearest points include a corner of one outline, so the corners of
    // both are tried. This also finds an outline lying wholly within the other when the gap is
    // above 0.
    for (const Vector2& v : p) {
        if (OutlineDistance(q, v) < gap) return true;
    }
    for (const Vector2& v : q) {
        if (OutlineDistance(p, v) < gap) return true;
    }
    return false;
}

bool Footprint::Touches(const Footprint& other, float gap) const {
    // With equal periods and sample counts, frame i of both stands for the same tick, so one
    // object may pass through a place the other holds at another tick.
    if (period > 0 && period == other.period && frames.size() == other.frames.size()) {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (FramesTouch(frames[i], other.frames[i], gap)) return true;
        }
        return false;
    }
    // Otherwise, as with a still object or unequal periods, every position of one is held against
    // every position of the other.
    for (const Frame& a : frames) {
        for (const Frame& b : other.frames) {
            if (FramesTouch(a, b, gap)) return true;
        }
    }
    return false;
}

bool Footprint::Inside(float left, float top, float right, float bottom) const {
    // The limits themselves count as inside, and a footprint without frames passes.
    return std::all_of(frames.begin(), frames.end(), [&](const Frame& f) {
        return f.minX >= left && f.maxX <= right && f.minY >= top && f.maxY <= bottom;
    });
}

float Footprint::Clearance(float px, float py) const {
    // Stays at this large value when there are no frames; the result is negative for a point
    // inside a circle.
    float best = 1e9f;
    for (const Frame& f : frames) best = std::min(best, f.Distance(px, py));
    return best;
}

}  // namespace Levels
