/*
 * Keeps a segment's ends and the geometry derived from them in step, measures distances and
 * crossings, and draws, edits and streams the segment. SetEnds derives everything from two ends;
 * MoveTo shifts the segment and renews only what depends on its position. Dragging, mirroring,
 * moving and reading end in one of these two, so code that writes startX or endX directly leaves
 * the normal, plane offset and bounds stale.
 */
#include "glintmoor/playfield/Line.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

Line::Line() {
    shapeKind = kShapeLine;
}

Line::Line(float sx, float sy, float ex, float ey) : Line() {
    SetEnds(sx, sy, ex, ey);
}

Line::~Line() = default;

int32_t Line::TypeCode() const {
    return 2;
}

void Line::UpdateBounds() {
    BoundsChanging();
    x1 = std::min(startX, endX);
    x2 = std::max(startX, endX);
    y1 = std::min(startY, endY);
    y2 = std::max(startY, endY);
}

void Line::SetEnds(float sx, float sy, float ex, float ey) {
    startX = sx;
    startY = sy;
    endX = ex;
    endY = ey;
    dx = ex - sx;
    dy = ey - sy;
    UpdateBounds();
    steep = std::fabs(sx - ex) < std::fabs(sy - ey);
    // The direction turned a quarter: (0,5) to (10,5) gives the normal (0,1) and planeOffset -5,
    // so the plane expression is 0 on the line and 3 at (4,8).
    const Vector2 n = Vector2::Normalised(Vector2(sy - ey, ex - sx));
    normalX = n.x;
    normalY = n.y;
    planeOffset = -(startY * normalY + startX * normalX);
}

float Line::Distance(float x, float y) const {
    const float toStart = Vector2(x - startX, y - startY).Length();
    // A line of no length is its one point.
    if (dx == 0 && dy == 0) return toStart;
    // Beside the segment, judged on its longer axis alone, the distance is to the endless line;
    // past an end it is to the nearer end. For (0,5) to (10,5), the point (4,8) gives 3 and (13,9)
    // gives 5.
    const bool within = steep ? (y1 <= y && y <= y2) : (x1 <= x && x <= x2);
    if (within) return std::fabs(normalX * x + normalY * y + planeOffset);
    return std::min(toStart, Vector2(x - endX, y - endY).Length());
}

// Solves the circle's equation for t, which is 0 at the start and 1 at the end. For (0,0) to
// (10,0) and radius 2 about (5,0), disc is 1600 and root 40, so s1 is 0.7 and s2 0.3: first
// becomes (7,0) and second (3,0). A line that just touches has disc 0 and can report the same
// point twice. An output without a crossing is left as it was.
int Line::CircleCrossings(float mx, float my, float r, Vector2& first, Vector2& second) const {
    const Vector2 d(dx, dy), s(startX - mx, startY - my);
    const float qa = d.Dot(d);
    if (qa == 0) return 0;
    const float qb = 2 * d.Dot(s);
    const float qe = s.Dot(s) - r * r;
    const float disc = qb * qb - 4 * qa * qe;
    if (disc < 0) return 0;
    const float root = std::sqrt(disc);
    const float s1 = (root - qb) / (2 * qa), s2 = (-qb - root) / (2 * qa);
    int count = 0;
    for (float t : {s1, s2}) {
        if (t < 0 || t > 1) continue;
        const Vector2 p(startX + t * dx, startY + t * dy);
        (count == 0 ? first : second) = p;
        ++count;
    }
    return count;
}

bool Line::SegmentIntersectsRect(int32_t x, int32_t y, int32_t w, int32_t h) const {
    const float rx = float(x), ry = float(y), rw = float(w), rh = float(h);
    auto outcode = [&](float px, float py) {
        int code = 0;
        if (rx > px) code |= 1;
        if (ry > py) code |= 2;
        if (rx + rw < px) code |= 4;
        if (py > ry + rh) code |= 8;
        return code;
    };
    const int a = outcode(startX, startY), b = outcode(endX, endY);
    if (a == 0 || b == 0) return true;
    if (a & b) return false;
    // Ends beyond different sides can still pass a corner by, which the third axis, the segment's
    // normal, settles. For the rectangle 0, 0, 10, 10 and (-5,8) to (8,20), the segment projects
    // to 164 and the corners reach only 130.
    const Vector2 axes[3] = {Vector2(1, 0), Vector2(0, 1), Vector2(startY - endY, endX - startX)};
    const Vector2 corners[4] = {Vector2(rx, ry), Vector2(rx + rw, ry), Vector2(rx, ry + rh),
                                Vector2(rx + rw, ry + rh)};
    for (const Vector2& axis : axes) {
        float rectMin = corners[0].Dot(axis), rectMax = rectMin;
        for (const Vector2& c : corners) {
            rectMin = std::min(rectMin, c.Dot(axis));
            rectMax = std::max(rectMax, c.Dot(axis));
        }
        const float p = Vector2(startX, startY).Dot(axis), q = Vector2(endX, endY).Dot(axis);
        if (rectMin > std::max(p, q) || rectMax < std::min(p, q)) return false;
    }
    return true;
}

Vector2 Line::SurfaceVelocity(const Vector2& n) const {
    return n * Vector2(vx, vy).Dot(n);
}

void Line::DrawSelection(Graphics& g) {
    if (dragHandle != 0) return;
    const Vector2 u = Vector2::Normalised(Vector2(dx, dy));
    const float ox = 3 * u.y, oy = -3 * u.x;
    auto line = [&](float ax, float ay, float bx, float by) {
        g.DrawLine(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by));
    };
    line(startX + ox, startY + oy, endX + ox, endY + oy);
    line(endX + ox, endY + oy, endX - ox, endY - oy);
    line(endX - ox, endY - oy, startX - ox, startY - oy);
    line(startX - ox, startY - oy, startX + ox, startY + oy);
}

void Line::DrawHandles(Graphics& g) {
    g.FillRect(int32_t(startX - 1), int32_t(startY - 1), 3, 3);
    g.FillRect(int32_t(endX - 1), int32_t(endY - 1), 3, 3);
}

bool Line::HitTest(float x, float y, bool large) {
    return Distance(x, y) < (large ? 20.0f : 5.0f);
}

bool Line::IntersectsRect(const Rect& rect) {
    return SegmentIntersectsRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Line::BeginHandleDrag(float x, float y) {
    const float toStart = Vector2(x - startX, y - startY).Length();
    const float toEnd = Vector2(x - endX, y - endY).Length();
    // A tie picks the end, so a line of no length is pulled out from its start.
    dragHandle = toEnd > toStart ? 1 : 2;
}

void Line::DragHandleTo(float x, float y) {
    if (dragHandle == 1)
        SetEnds(x, y, endX, endY);
    else
        SetEnds(startX, startY, x, y);
}

void Line::Mirror(float x, float y, bool horizontal, bool flipShape) {
    const float sx = startX, sy = startY, ex = endX, ey = endY;
    PhysObj::Mirror(x, y, horizontal, flipShape);
    if (!flipShape) return;
    // The ends swap as they are reflected, so the normal is mirrored with the shape and does not
    // flip sides: (0,0) to (10,0) about x = 20 becomes (30,0) to (40,0) and keeps the normal
    // (0,1).
    if (horizontal)
        SetEnds(2 * x - ex, ey, 2 * x - sx, sy);
    else
        SetEnds(ex, 2 * y - ey, sx, 2 * y - sy);
}

void Line::MoveTo(float x, float y) {
    startX = x;
    startY = y;
    endX = x + dx;
    endY = y + dy;
    // A shift leaves direction, normal and steep valid; only the offset and the bounds depend on
    // where the start now is.
    planeOffset = -(startY * normalY + startX * normalX);
    UpdateBounds();
}

void Line::MoveBy(float ddx, float ddy) {
    MoveTo(startX + ddx, startY + ddy);
}

void Line::SetVelocity(float velocityX, float velocityY) {
    vx = velocityX;
    vy = velocityY;
}

void Line::Draw(Graphics& g) {
    g.SetColor(Color::ColorFromARGB(uint32_t(outlineColor)));
    g.DrawLine(int32_t(startX), int32_t(startY), int32_t(endX), int32_t(endY));
}

float Line::X() const {
    return startX;
}

float Line::Y() const {
    return startY;
}

void Line::Sync(SyncStream& stream) {
    PhysObj::Sync(stream);
    const bool trial = SyncMode() == kSyncTrial;
    bool hasVx = vx != 0, hasVy = vy != 0;
    stream.SyncBit(hasVx);
    stream.SyncBit(hasVy);
    stream.SyncBit(oneSided);
    stream.SyncEndBits();
    for (float* v : {&startX, &startY, &endX, &endY}) SyncFiniteFloat(stream, *v);
    // A zero component is absent from the stream, so an old velocity has to be cleared first.
    if (stream.IsReading()) vx = vy = 0;
    if (hasVx) SyncFiniteFloat(stream, vx);
    if (hasVy) SyncFiniteFloat(stream, vy);
    if (trial) {
        for (float* v : {&dx, &dy, &normalX, &normalY}) SyncFiniteFloat(stream, *v);
        stream.SyncBit(steep);
        stream.SyncEndBits();
    }
    if (!stream.IsReading()) return;
    // A trial stream carries direction and normal, so MoveTo keeps them as stored and rebuilds the
    // end from dx and dy. The other modes carry only the ends, and SetEnds derives the rest.
    if (trial)
        MoveTo(startX, startY);
    else
        SetEnds(startX, startY, endX, endY);
}

void SyncLineRef(SyncStream& stream, CountedRef<Line>& ref) {
    Line* result = stream.SyncFixedReference(ref.Get());
    if (stream.IsReading()) ref.Assign(result);
}

void SyncLineList(SyncStream& stream, std::vector<CountedRef<Line>>& list) {
    if (stream.IsReading()) {
        list.clear();
        const int32_t count = stream.SyncCount(0);
        // Tested before any entry is made. The old entries are already gone, so a throw here or
        // below leaves the list empty or cut short.
        if (count > kMaxListCount) throw DataReaderException();
        for (int32_t i = 0; i < count; ++i) {
            list.emplace_back();
            SyncLineRef(stream, list.back());
            if (!list.back()) throw DataReaderException();
        }
        return;
    }
    stream.SyncCount(list.size());
    for (auto& ref : list) SyncLineRef(stream, ref);
}

}  // namespace Tovi
