/*
 * Finds when and where a moving circle first touches circles, segments and polygon edges. Polygon
 * runs Segment on each edge; Segment looks for an overlap at the start and otherwise tries the
 * segment's body and its end points. The tests share best, which each accepted contact lowers, so
 * one object has to serve all the obstacles of a move. Sliding contacts also read and clear a flag
 * in the global play field state.
 */
#include "glintmoor/playfield/SweptContact.h"

#include <cmath>

#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"

namespace Tovi {

namespace {

// Overlap works with a radius smaller by this much, while a contact on a segment's flat side
// places the centre a full radius away, so a ball just placed there does not overlap again.
constexpr float kSkin = 0.01f;
// Boxes further apart than this are not tested at all.
constexpr float kBroadMargin = 20.0f;

// Only the starting place is looked at, so the margin has to cover the travel of one update. With
// r 10 and x2 100, a centre at x 131 is out, as 121 is above 120.
bool OutsideGrownBox(const Vector2& p, float r, float x1, float y1, float x2, float y2) {
    return p.x + r < x1 - kBroadMargin || p.x - r > x2 + kBroadMargin || p.y + r < y1 - kBroadMargin ||
           p.y - r > y2 + kBroadMargin;
}

// Whether the point lies within the line's bounds along its major axis (inclusive).
bool WithinMajorAxis(const Line& line, const Vector2& q) {
    return line.steep ? (line.y1 <= q.y && q.y <= line.y2) : (line.x1 <= q.x && q.x <= line.x2);
}

}  // namespace

SweptContact::SweptContact(const Vector2& centre, const Vector2& velocity, float radius, float bestTime)
    : p(centre), v(velocity), r(radius), best(bestTime) {}

bool SweptContact::Circle(const Vector2& m, float rc) {
    const float reach = rc - kSkin + r;
    const Vector2 d = p - m;
    const float dd = d.Dot(d);
    if (dd < reach * reach) {
        best = 0;
        position = p;
        return true;
    }
    // The path touches where the length of d + v * t equals reach, a quadratic in t. With d (-10,
    // 0), v (8, 0) and a reach of 6, the roots are 0.5 and 2, and the first is the touch.
    const float qa = v.Dot(v);
    if (qa == 0) return false;
    const float qb = 2 * d.Dot(v);
    const float qe = dd - reach * reach;
    const float disc = qb * qb - 4 * qa * qe;
    if (disc < 0) return false;
    const float root = std::sqrt(disc);
    float t = (-qb - root) / (2 * qa);
    if (t < 0) t = (root - qb) / (2 * qa);
    if (!(t >= 0 && t < best)) return false;
    best = t;
    position = p + v * t;
    return true;
}

bool SweptContact::Segment(const Line& line, bool endCap) {
    if (OutsideGrownBox(p, r, line.x1, line.y1, line.x2, line.y2)) return false;
    if (Overlap(line)) {
        best = 0;
        return true;
    }
    // No early return here: body and caps compete through best, and the last one accepted is the
    // earliest.
    bool found = Body(line);
    if (Cap(line, Vector2(line.startX, line.startY))) found = true;
    if (endCap && Cap(line, Vector2(line.endX, line.endY))) found = true;
    return found;
}

bool SweptContact::Overlap(const Line& line) {
    const float rr = r - kSkin;
    Vector2 n(line.normalX, line.normalY);
    float d = n.Dot(p) + line.planeOffset;
    if (std::fabs(d) > rr) return false;
    const float along = line.steep ? p.y : p.x;
    const float low = line.steep ? line.y1 : line.x1, high = line.steep ? line.y2 : line.x2;
    if (!(along + r >= low && along - r <= high)) return false;
    Vector2 first, second;
    const int crossings = line.CircleCrossings(p.x, p.y, rr, first, second);
    if (crossings == 0) return false;
    if (crossings == 1) {
        const Vector2 start(line.startX, line.startY), end(line.endX, line.endY);
        const Vector2 toStart = start - p, toEnd = end - p;
        const Vector2 e = toStart.Dot(toStart) < toEnd.Dot(toEnd) ? start : end;
        // Pushed straight away from the end it holds until it only touches it. (Sliding it along
        // the segment instead would let a ball pressed against the corner by something else
        // slip through a gap narrower than itself.)
        Vector2 away = p - e;
        if (away.Dot(away) == 0) {
            // On the end itself: out past it, along the segment.
            const Vector2 other = PointsEqual(e, start) ? end : start;
            away = e - other;
        }
        n = Vector2::Normalised(away);
        const Vector2 centre = e + n * rr;
        position = centre + n * kSkin;
    } else {
        if (!line.oneSided && d < 0) {
            n = n * -1.0f;
            d = -d;
        }
        // Leaves the centre a full radius in front. With r 10, a distance of 7 moves it by 3; on a
        // one-sided line d may be negative, and -2 moves it by 12.
        position = p + n * (r - d);
    }
    normal = n;
    surfaceVelocity = line.SurfaceVelocity(n);
    return true;
}

bool SweptContact::Body(const Line& line) {
    Vector2 n(line.normalX, line.normalY);
    float k = line.planeOffset;
    // A two-sided line is treated as facing the side the centre is on.
    if (!line.oneSided && (p - Vector2(line.startX, line.startY)).Dot(n) < 0) {
        n = n * -1.0f;
        k = -k;
    }
    const float s = n.Dot(v);
    if (s > 0.2f) return false;
    PlayFieldState& state = GetPlayFieldState();
    if (s == 0) {
        // Sliding along a wall: one resting contact per move keeps the ball against it.
        if (!state.restingContactAllowed || n.y != 0) return false;
        if (!WithinMajorAxis(line, p - n * r)) return false;
        if (!(std::fabs(n.Dot(p) + k) <= r)) return false;
        best = 0;
        position = p;
        normal = n;
        surfaceVelocity = Vector2();
        state.restingContactAllowed = false;
        return true;
    }
    const float t = (r - kSkin - (n.Dot(p) + k)) / s;
    if (!(t >= 0 && t < best)) return false;
    const Vector2 at = p + v * t;
    // The touching point must lie on the segment itself; past its ends Cap decides.
    if (!WithinMajorAxis(line, at - n * r)) return false;
    best = t;
    position = at + n * kSkin;
    normal = n;
    surfaceVelocity = line.SurfaceVelocity(n);
    return true;
}

bool SweptContact::Cap(const Line& line, const Vector2& e) {
    const float qa = v.Dot(v);
    if (qa == 0) return false;
    const float reach = r - kSkin;
    const Vector2 d = p - e;
    const float qb = 2 * d.Dot(v);
    const float qe = d.Dot(d) - reach * reach;
    const float disc = qb * qb - 4 * qa * qe;
    if (disc < 0) return false;
    // Only the earlier root counts: a centre already within reach gives a negative one and is left
    // to Overlap.
    float t = (-qb - std::sqrt(disc)) / (2 * qa);
    if (!(t >= 0 && t < best)) return false;
    // Steps back along the path by the skin, made a time by dividing by the speed: 0.002 at speed
    // 5. After a touch at the very start t falls below 0, hence the clamp for best.
    t -= kSkin / std::sqrt(qa);
    position = p + v * t;
    best = t > 0 ? t : 0;
    normal = Vector2::Normalised(position - e);
    surfaceVelocity = line.SurfaceVelocity(normal);
    return true;
}

bool SweptContact::Polygon(Poly& poly) {
    if (OutsideGrownBox(p, r, poly.x1, poly.y1, poly.x2, poly.y2)) return false;
    poly.EnsureEdgesCurrent();
    const bool insideTest = poly.closed && poly.normalDir == 1;
    bool found = false, inside = false;
    const Line* nearest = nullptr;
    float nearestDepth = 0;
    for (const auto& edgeRef : poly.edges) {
        const Line& edge = *edgeRef;
        if (Segment(edge, false)) found = true;
        if (!insideTest) continue;
        const Vector2 en(edge.normalX, edge.normalY);
        const float depth = -((p - Vector2(edge.startX, edge.startY)).Dot(en));
        if (poly.convex) {
            if (!nearest || depth < nearestDepth) {
                nearest = &edge;
                nearestDepth = depth;
            }
        } else {
            // Counts the edges crossed to the right of the centre; an odd number means inside. The
            // upper end is left out, so a corner between two stacked edges counts once and a level
            // edge never reaches the division.
            const float lowY = std::fmin(edge.startY, edge.endY), highY = std::fmax(edge.startY, edge.endY);
            if (lowY <= p.y && p.y < highY) {
                const float xAt =
                    edge.startX + (edge.endX - edge.startX) * (p.y - edge.startY) / (edge.endY - edge.startY);
                if (xAt > p.x) inside = !inside;
            }
            if (depth > 0 && (!nearest || depth < nearestDepth)) {
                nearest = &edge;
                nearestDepth = depth;
            }
        }
    }
    if (insideTest && poly.convex) inside = nearest && nearestDepth > 0;
    // An edge overlap has already set time 0, and its position is kept.
    if (inside && nearest && best != 0) {
        best = 0;
        const Vector2 en(nearest->normalX, nearest->normalY);
        // nearestDepth brings the centre onto the edge's line and r takes it clear: depth 3 with r
        // 10 moves it 13.
        position = p + en * (r + nearestDepth);
        normal = en;
        surfaceVelocity = nearest->SurfaceVelocity(en);
        found = true;
    }
    if (found) {
        const float w = poly.rotationStep;
        // At right angles to the offset from the pivot: 20 to the right with a step of 0.1 gives
        // (0, -2).
        turningVelocity = Vector2(w * (position.y - poly.pivotY), -w * (position.x - poly.pivotX));
    }
    return found;
}

}  // namespace Tovi
