/*
 * Holds a polygon or open chain as points relative to a pivot, and derives from them the Line
 * edges that carry its place on the field. Points are stored scaled but unturned; edges include
 * the turn and the pivot. Moves, turns from the mover and velocities update the pivot, angle and
 * box at once but only flag the edges as stale, so code that reads edges first calls
 * EnsureEdgesCurrent, or EdgesForDrawing when painting. Drawing may leave the edges at an
 * in-between angle, which edgesAtDrawAngle records until they are turned back. After points are
 * edited, RebuildEdges has to run, because it matches the edge count, box and shape flags to them.
 */
#include "glintmoor/playfield/Poly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;

// RotatePoint changes its arguments in place, so copies are turned about the origin and p stays as
// it is.
Vector2 Rotated(const Vector2& p, float a) {
    float x = p.x, y = p.y;
    RotatePoint(x, y, 0, 0, a);
    return Vector2(x, y);
}

// The result stays squared, so callers compare it with 100 to test for a distance of 10.
float SquaredDistance(double ax, double ay, double bx, double by) {
    return float((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

}  // namespace

Poly::Poly() {
    shapeKind = kShapePoly;
}

// The edges are held by pointer, so each Line is cloned and the copy can move without disturbing
// the original. A member added to the class must be added to this list too, or copies start it
// from its default.
Poly::Poly(const Poly& other)
    : PhysObj(other),
      points(other.points),
      edgeOffsets(other.edgeOffsets),
      pivotX(other.pivotX),
      pivotY(other.pivotY),
      rotation(other.rotation),
      rotationStep(other.rotationStep),
      scale(other.scale),
      drawAngle(other.drawAngle),
      isRect(other.isRect),
      convex(other.convex),
      closed(other.closed),
      imageTile(other.imageTile),
      imageMirror(other.imageMirror),
      normalDir(other.normalDir),
      growCountdown(other.growCountdown),
      growType(other.growType),
      flashCountdown(other.flashCountdown),
      flashOnAppear(other.flashOnAppear),
      rotatePending(other.rotatePending),
      movePending(other.movePending),
      edgesAtDrawAngle(other.edgesAtDrawAngle),
      pendingVx(other.pendingVx),
      pendingVy(other.pendingVy),
      velocityPending(other.velocityPending) {
    for (const auto& edge : other.edges) edges.emplace_back(TOVI_NEW Line(*edge));
}

// The caller receives a newly allocated polygon and has to take ownership of it.
Poly* Poly::PolyFromRect(float x, float y, float w, float h) {
    Poly* poly = TOVI_NEW Poly();
    poly->convex = poly->closed = poly->isRect = true;
    poly->MakeRect(x, y, w, h);
    return poly;
}

Poly::~Poly() = default;

int32_t Poly::TypeCode() const {
    return 3;
}

void Poly::AddPoint(float x, float y) {
    points.emplace_back(x, y);
}

// Takes the top left corner and a size in pixels, so opposite corners lie w - 1 and h - 1 apart: x
// = 10 and w = 21 give hw = 10, a pivot at 20 and sides at 10 and 30. The first corner is repeated
// at the end to close the path, and GetAxisRectF relies on points 0 and 2 being opposite corners.
// A present rotation is kept and applied by the rebuild.
void Poly::MakeRect(float x, float y, float w, float h) {
    std::vector<Vector2>().swap(points);
    const float hw = (w - 1) * 0.5f, hh = (h - 1) * 0.5f;
    points = {Vector2(-hw, -hh), Vector2(-hw, hh), Vector2(hw, hh), Vector2(hw, -hh), Vector2(-hw, -hh)};
    isRect = true;
    pivotX = x + hw;
    pivotY = y + hh;
    RebuildEdges();
}

// Ends less than 10 apart are joined by moving the first point onto the last; otherwise a closing
// edge is added. A gap of (6, 7) gives 85 and snaps, while (10, 0) gives exactly 100 and adds an
// edge.
void Poly::ClosePath() {
    if (points.size() < 2) return;
    const Vector2 gap = points.back() - points.front();
    if (gap.Dot(gap) < 100)
        points.front() = points.back();
    else
        points.push_back(points.front());
    RebuildEdges();
}

// Reversing the order swaps the side each edge faces. A closed path stays closed, since its first
// and last points are equal.
void Poly::ReversePoints() {
    std::reverse(points.begin(), points.end());
    RebuildEdges();
}

// Gives a closed path one fixed direction; open paths are left alone. The normal is set first
// because changing it from -1 to 1 reverses the points itself, which would undo an order chosen
// earlier.
void Poly::NormaliseWinding() {
    if (points.size() < 2 || !PointsEqual(points.back(), points.front())) return;
    SetNormalDir(1);
    float area = 0;
    // The sum is twice the signed area. A rectangle from MakeRect with corners at -10 and 10 adds
    // -200 for each side, -800 in all, so it already has the order kept here.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        area += points[i].x * points[i + 1].y - points[i].y * points[i + 1].x;
    if (area > 0) ReversePoints();
}

void Poly::CentreOnPoints() {
    size_t count = points.size();
    // The closing point repeats the first one and would otherwise weigh twice in the mean.
    if (count > 0 && PointsEqual(points.back(), points.front())) --count;
    // A lone point equals itself and counts as nothing: the pivot stays.
    if (count == 0) return;
    Vector2 sum;
    for (size_t i = 0; i < count; ++i) sum = sum + points[i];
    const float inverse = 1.0f / float(count);
    MovePivotTo(pivotX + sum.x * inverse, pivotY + sum.y * inverse);
}

// The points shift by the opposite of the pivot's step, so point plus pivot keeps its value: with
// the pivot going from 20 to 25, an offset of 10 becomes 5 and the sum stays 30. The image offset
// is shifted back likewise, and the mover's path goes along with the pivot.
void Poly::MovePivotTo(float x, float y) {
    const Vector2 d(x - pivotX, y - pivotY);
    for (Vector2& p : points) p = p - d;
    pivotX += d.x;
    pivotY += d.y;
    imageDx -= d.x;
    imageDy -= d.y;
    if (mover) mover->ShiftBy(d.x, d.y);
    RebuildEdges();
}

// The points already contain the current scale, so only the ratio is applied: going from 2 to 3
// multiplies them by 1.5. Writing the test as !(s > 0) also turns away NaN, which would spoil the
// points for good.
void Poly::SetScale(float s) {
    if (!(s > 0) || !std::isfinite(s)) return;
    const float factor = s / scale;
    for (Vector2& p : points) p = p * factor;
    scale = s;
    RebuildEdges();
}

void Poly::SetRotation(float a) {
    if (a == rotation || !std::isfinite(a)) return;
    const float r = WrapRadians(a);
    // rotation has to be set before RotateEdges, which compares its argument with it to decide
    // whether the edges stand at a mere drawing angle.
    drawAngle = rotation = r;
    if (mover) mover->rotation = r;
    RotateEdges(r);
}

// A direct change between 1 and -1 reverses the points; 0 makes the edges two-sided and leaves the
// order alone. The reversal rebuilds edges while normalDir still has its old value, so the loop
// over the edges comes after it.
void Poly::SetNormalDir(int32_t d) {
    if ((normalDir == 1 && d == -1) || (normalDir == -1 && d == 1)) ReversePoints();
    for (auto& edge : edges) edge->oneSided = d != 0;
    normalDir = d;
}

// Brings the edges, offsets, box and shape flags into line with the points; n points give n - 1
// edges, and fewer than two give none.
void Poly::RebuildEdges() {
    // New edges start still, as they always did.
    ApplyPendingVelocity();
    const size_t count = points.size() < 2 ? 0 : points.size() - 1;
    // When the count still matches, the Line objects are reused and keep what SetEnds does not
    // touch. Otherwise they are all replaced, and pointers to the old edges dangle.
    if (edges.size() != count) {
        edges.clear();
        edgeOffsets.clear();
        for (size_t i = 0; i < count; ++i) {
            Line* edge = TOVI_NEW Line(0, 0, 0, 0);
            edge->oneSided = normalDir != 0;
            edges.emplace_back(edge);
            edgeOffsets.emplace_back();
        }
    }
    if (rotation == 0) {
        for (size_t i = 0; i < count; ++i) {
            edges[i]->SetEnds(points[i].x + pivotX, points[i].y + pivotY, points[i + 1].x + pivotX,
                              points[i + 1].y + pivotY);
            edgeOffsets[i] = Vector2(edges[i]->startX - pivotX, edges[i]->startY - pivotY);
        }
        // The edges were just written from the current pivot without a turn, so no earlier move or
        // turn is left to apply.
        rotatePending = movePending = edgesAtDrawAngle = false;
        BoundsFromEdges();
    } else {
        RotateEdges(rotation);
    }
    UpdateShapeFlags();
}

// Without edges the box stays inverted, from 1e12 to -1e12, so the box check in HitTest turns
// points away.
void Poly::BoundsFromEdges() {
    BoundsChanging();
    x1 = y1 = 1e12f;
    x2 = y2 = -1e12f;
    for (const auto& edge : edges) {
        x1 = std::min(x1, edge->x1);
        y1 = std::min(y1, edge->y1);
        x2 = std::max(x2, edge->x2);
        y2 = std::max(y2, edge->y2);
    }
}

// Finds the box of the turned shape without touching the edges, which lets Update put off the
// dearer edge work until someone reads them.
void Poly::BoundsFromRotatedPoints(float a) {
    BoundsChanging();
    x1 = y1 = 1e12f;
    x2 = y2 = -1e12f;
    for (const Vector2& p : points) {
        const Vector2 r = Rotated(p, a);
        x1 = std::min(x1, r.x + pivotX);
        y1 = std::min(y1, r.y + pivotY);
        x2 = std::max(x2, r.x + pivotX);
        y2 = std::max(y2, r.y + pivotY);
    }
}

// A closed shape counts as convex when its successive edges turn the same way throughout. With
// fewer than three points both flags keep their values.
void Poly::UpdateShapeFlags() {
    const size_t n = points.size();
    if (n < 3) return;
    closed = PointsEqual(points.back(), points.front());
    if (!closed) {
        convex = false;
        return;
    }
    convex = true;
    // The last point equals the first, so n - 2 is the corner before it and prev starts as the
    // closing edge. That way the turn at point 0 is checked as well.
    Vector2 prev = points[0] - points[n - 2];
    int sign = 0;
    for (size_t i = 1; i < n; ++i) {
        const Vector2 e = points[i] - points[i - 1];
        // The sign of the cross product tells the turning direction, and 0 (a straight run or a
        // doubled point) is passed over. For the square with corners at -10 and 10 in MakeRect's
        // order, (-20, 0) then (0, 20) gives -400, and so do the other corners.
        const float k = prev.x * e.y - prev.y * e.x;
        if (k != 0) {
            const int s = k > 0 ? 1 : -1;
            if (sign == 0) {
                sign = s;
            } else if (s != sign) {
                convex = false;
                return;
            }
        }
        prev = e;
    }
}

// Writes the edges from the unturned points, so repeated turns do not pile up rounding errors. It
// uses the current pivot and therefore settles a pending move too. There must be one edge fewer
// than points, since point i + 1 is read for edge i.
void Poly::RotateEdges(float a) {
    if (points.size() < 2) return;
    rotatePending = movePending = false;
    edgesAtDrawAngle = a != rotation;
    Vector2 start = Rotated(points[0], a);
    for (size_t i = 0; i < edges.size(); ++i) {
        const Vector2 end = Rotated(points[i + 1], a);
        edges[i]->SetEnds(start.x + pivotX, start.y + pivotY, end.x + pivotX, end.y + pivotY);
        edgeOffsets[i] = Vector2(edges[i]->startX - pivotX, edges[i]->startY - pivotY);
        // The end just computed serves as the next start, so neighbouring edges meet at exactly
        // the same values.
        start = end;
    }
    BoundsFromEdges();
}

// Places the edges from the offsets stored at their last turn, with no trigonometry. MoveTo marks
// the move as pending, so the flag is cleared after that call and not before.
void Poly::MoveEdgesTo(float x, float y) {
    Poly::MoveTo(x, y);
    movePending = false;
    for (size_t i = 0; i < edges.size(); ++i)
        edges[i]->MoveTo(pivotX + edgeOffsets[i].x, pivotY + edgeOffsets[i].y);
}

// Call this before using edges for anything but drawing. A turn already places the edges at the
// current pivot, so a pending move needs its own step only when there is no turn to apply.
void Poly::EnsureEdgesCurrent() {
    ApplyPendingVelocity();
    if (rotatePending || edgesAtDrawAngle)
        RotateEdges(rotation);
    else if (movePending)
        MoveEdgesTo(pivotX, pivotY);
}

// Edges that SetDrawFraction has turned for this picture are kept at that angle and at most moved;
// EnsureEdgesCurrent would turn them back to rotation. A newer turn from Update overrides them.
void Poly::EdgesForDrawing() {
    if (edgesAtDrawAngle && !rotatePending) {
        if (movePending) MoveEdgesTo(pivotX, pivotY);
        return;
    }
    EnsureEdgesCurrent();
}

// Counts the edges crossed to the right of the point; an odd number means inside. In a square from
// 10 to 30, the point (20, 20) has only the side at x = 30 to its right, so one crossing puts it
// inside.
bool Poly::ContainsPoint(float px, float py) {
    EnsureEdgesCurrent();
    bool inside = false;
    for (const auto& edge : edges) {
        const float ax = edge->startX, ay = edge->startY, bx = edge->endX, by = edge->endY;
        // Each edge includes its upper or lower end but not both, so a corner shared by two edges
        // is not counted twice. Level edges fail both tests, which also keeps the division by (by
        // - ay) from being one by zero.
        if ((ay <= py && py < by) || (by <= py && py < ay)) {
            if (ax + (bx - ax) * (py - ay) / (by - ay) > px) inside = !inside;
        }
    }
    return inside;
}

// Succeeds only for an unturned rectangle of four edges; on failure the outputs are not written.
// The start of edge 0 and the start of edge 2 are opposite corners, also after the points are
// reversed. The size is the distance between them, so one made with w = 21 reports 20.
bool Poly::GetAxisRectF(double& x, double& y, double& w, double& h) {
    if (!isRect || edges.size() != 4 || rotation != 0) return false;
    EnsureEdgesCurrent();
    const Line& first = *edges[0];
    const Line& corner = *edges[edges.size() - 2];
    x = first.startX;
    y = first.startY;
    w = double(corner.startX) - x;
    h = double(corner.startY) - y;
    return true;
}

// Each value is cut towards zero on its own: a left side at 10.7 becomes 10.
bool Poly::GetAxisRect(Rect& rect) {
    double x, y, w, h;
    if (!GetAxisRectF(x, y, w, h)) return false;
    rect = Rect(int32_t(x), int32_t(y), int32_t(w), int32_t(h));
    return true;
}

// Shifts the pivot and box at once and leaves the edges for later, so several moves between two
// reads cost one edge update.
void Poly::MoveTo(float x, float y) {
    const float dx = x - pivotX, dy = y - pivotY;
    pivotX = x;
    pivotY = y;
    BoundsChanging();
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
    movePending = true;
}

void Poly::MoveBy(float dx, float dy) {
    MoveTo(pivotX + dx, pivotY + dy);
}

// Only the latest velocity is kept; the edges receive it in ApplyPendingVelocity, which
// EnsureEdgesCurrent and RebuildEdges both call.
void Poly::SetVelocity(float vx, float vy) {
    pendingVx = vx;
    pendingVy = vy;
    velocityPending = true;
}

void Poly::ApplyPendingVelocity() {
    if (!velocityPending) return;
    velocityPending = false;
    for (auto& edge : edges) edge->SetVelocity(pendingVx, pendingVy);
}

void Poly::Update() {
    PhysObj::Update();
    if (Mover* m = mover.Get()) {
        const float angle = m->angle;
        // The mover's angle is taken over as it is, while the step is reduced to the short way
        // round. Going from 3.0 to -3.0 gives -6.0, and one whole turn added makes it about 0.28.
        if (angle != rotation && std::isfinite(angle)) {
            float step = angle - rotation;
            // A huge step would take for ever to reduce by whole turns.
            if (std::fabs(step) > 8 * kPi) step = std::fmod(step, kTwoPi);
            while (step > kPi) step -= kTwoPi;
            while (step < -kPi) step += kTwoPi;
            rotationStep = step;
            drawAngle = rotation = angle;
            BoundsFromRotatedPoints(angle);
            rotatePending = true;
        } else {
            rotationStep = 0;
        }
    }
    // The test is for equality, so the flip happens on the one tick when the stop timer passes
    // this count. The image offset changes sign with the mirroring, here and in OnCollision.
    if (logic == "movetoggle" && stopMovingTicks == M(40)) {
        imageMirror = !imageMirror;
        imageDx = -imageDx;
        GameServices* services = GetGameServices();
        EmitShards(services ? services->SoundId("SOUND_FLIP") : -1);
    }
    if (growCountdown > 0) {
        --growCountdown;
        // While shrinking, the polygon stays visible until the countdown reaches 0. With the flash
        // flag the flash count is refilled on every growing tick, so it only begins to run out
        // once the growth has ended.
        if (growType & kGrowShrinking)
            visible = growCountdown != 0;
        else if ((growType & kGrowFlash) && flashOnAppear)
            flashCountdown = M(100);
    }
    if (flashCountdown > 0) --flashCountdown;
}

bool Poly::RestsAt(float x, float y, float angle) const {
    // What the update's move to (x, y), its velocity of a mover standing still and its turn would
    // write. The move marks the edges stale; moved to the same place again they come out the same,
    // unless a turn is still to be applied to them.
    const float dx = x - pivotX, dy = y - pivotY;
    if (!Unchanged(pivotX, x) || !Unchanged(pivotY, y) || !BoundsUnchangedBy(dx, dy)) return false;
    if (rotatePending || edgesAtDrawAngle || !(angle == rotation) || !Unchanged(rotationStep, 0.0f)) return false;
    // A velocity still waiting would overwrite what the edges hold, so it is the one compared;
    // without edges it has nothing to change. x - x is 0 for a finite x but NaN for an infinite
    // one.
    if (velocityPending)
        return edges.empty() || (Unchanged(pendingVx, x - x) && Unchanged(pendingVy, y - y));
    for (const auto& edge : edges)
        if (!Unchanged(edge->vx, x - x) || !Unchanged(edge->vy, y - y)) return false;
    return true;
}

bool Poly::UpdateIsIdle() const {
    // A "movetoggle" polygon turns round on a tuned count of its stop timer: never taken for idle.
    return growCountdown <= 0 && flashCountdown <= 0 && logic != "movetoggle" && PhysObj::UpdateIsIdle();
}

// Takes the angle the mover holds after the base call for drawing only, then puts the mover's own
// angle back, so that the next Update does not mistake it for a real turn. The edges and box stay
// at the drawing angle until EnsureEdgesCurrent turns them back.
void Poly::SetDrawFraction(float fraction) {
    Mover* m = mover.Get();
    if (!m) return;
    const float savedAngle = m->angle;
    PhysObj::SetDrawFraction(fraction);
    drawAngle = m->angle;
    m->angle = savedAngle;
    if (drawAngle != rotation && std::isfinite(drawAngle)) RotateEdges(drawAngle);
}

void Poly::SetActive(bool on) {
    // A polygon that is still shrinking is visible but already counts as off, so switching it on
    // again starts a new growth.
    const bool shown = visible && !(growCountdown != 0 && (growType & kGrowShrinking));
    collidable = visible = on;
    if (shown == on) return;
    Wake();
    if (on) {
        growType &= ~kGrowShrinking;
    } else {
        growType |= kGrowShrinking;
        // Collisions stop at once, but the polygon has to stay visible for the shrinking to be
        // seen; Update hides it when the countdown ends.
        visible = true;
    }
    growCountdown = M(20);
}

// A hit sends a resting "movetoggle" polygon to the other end of its path. With a period of 100,
// tick 205 gives r = 5, so it runs to the half-way phase; tick 250 gives 50 and it returns to
// phase 0. The check on the period also prevents a remainder by zero.
void Poly::OnCollision(PhysObj*) {
    if (logic != "movetoggle" || moving || !mover || mover->period <= 0) return;
    const int32_t r = moverTick % mover->period;
    if (r < 10) {
        // The offset is negated only when the mirror flag really changes; doing it on every hit
        // would put the image on the wrong side.
        if (imageMirror) {
            imageMirror = false;
            imageDx = -imageDx;
        }
        RunMoverToPhase(0.5f, false);
    } else {
        if (!imageMirror) {
            imageMirror = true;
            imageDx = -imageDx;
        }
        RunMoverToPhase(0, false);
    }
    GameServices* services = GetGameServices();
    EmitShards(services ? services->SoundId("SOUND_BUBBLES") : -1);
}

// A negative soundId plays nothing but still lets the shards appear. They start around the box's
// left side, or its right side when the image is mirrored, at the height of the pivot.
void Poly::EmitShards(int32_t soundId) {
    GameServices* services = GetGameServices();
    if (silent || !services || !GetBoard()) return;
    if (soundId >= 0) services->PlayBoardSound(soundId, 0, 0, 0, 30, -1.0f);
    const int32_t x = int32_t(imageMirror ? x2 : x1), y = int32_t(pivotY);
    const int32_t n = M(2) + RandomInt() % M(3);
    for (int32_t i = 0; i < n; ++i) {
        // The two draws are separate statements because C++ does not fix the order in which
        // arguments are evaluated; inside the call, x and y could take their numbers in either
        // order.
        const int32_t r1 = RandomInt();
        const int32_t r2 = RandomInt();
        services->AddBoardShard(float(x + r1 % 21 - 10), float(y + r2 % 21 - 10),
                                [] { return -(RandomInt() % M(20)); });
    }
}

// A colour of 0 leaves out the fill or the outline. The filled corners are the edges' start
// points, so a closed path does not repeat its first corner, and at most 100 are used.
void Poly::DrawShape(Graphics& g, uint32_t fill, uint32_t outline) {
    if (M(1) != 0) EdgesForDrawing();
    if (fill != 0) {
        g.SetColor(Color::ColorFromARGB(fill));
        Rect rect;
        if (GetAxisRect(rect)) {
            g.FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
        } else if (edges.size() >= 2) {
            const size_t count = std::min<size_t>(edges.size(), 100);
            // The room is kept from one shape to the next.
            thread_local std::vector<int32_t> corners;
            corners.clear();
            for (size_t i = 0; i < count; ++i) {
                corners.push_back(int32_t(edges[i]->startX));
                corners.push_back(int32_t(edges[i]->startY));
            }
            g.FillPolygon(corners.data(), int32_t(count), convex);
        }
    }
    if (outline != 0) {
        g.SetColor(Color::ColorFromARGB(outline));
        for (const auto& edge : edges)
            g.DrawLine(int32_t(edge->startX), int32_t(edge->startY), int32_t(edge->endX),
                       int32_t(edge->endY));
    }
}

void Poly::DrawShadow(Graphics& g) {
    if (!pegInfo || !image || GetPlayFieldState().shapeViewMode == 2 || !g.mIs3D) return;
    const bool tint = g.GetTintImages();
    g.SetTintImages(true);
    g.SetColor(Color::ColorRGBA(0, 0, 0, M(255)));
    DrawImageAt(g, image, pivotX - 3, pivotY + 3, drawAngle, true, imageMirror);
    // The tint switch is put back, but the colour set for the shadow stays in g.
    g.SetTintImages(tint);
}

void Poly::DrawImageFlash(Graphics& g, bool floatDraw) {
    // Makes the flash blink by drawing only while the quotient is even. With the value written
    // here, counts 80 to 99 draw, 60 to 79 do not, 40 to 59 draw again, and the last 19 draw too.
    if (flashCountdown <= 0 || (flashCountdown / M(20)) % 2 != 0) return;
    const DrawMode mode = g.mDrawMode;
    const Color color = g.mColor;
    const bool tint = g.GetTintImages();
    g.SetDrawMode(DRAW_ADDITIVE);
    g.SetTintImages(true);
    g.SetColor(Color::ColorFromARGB(uint32_t(M(0x808080))));
    DrawImageAt(g, image, pivotX, pivotY, drawAngle, floatDraw, imageMirror);
    g.SetDrawMode(mode);
    g.SetColor(color);
    g.SetTintImages(tint);
}

// Without an image, view 0 shades any fill colour whose red, green and blue are not all zero;
// other shapes without an image, and every shape in view 2, are drawn flat. View 1 adds the
// outline on top of the image.
void Poly::Draw(Graphics& g) {
    const int32_t view = GetPlayFieldState().shapeViewMode;
    if (!image && view == 0 && (solidColor & 0xFFFFFF) != 0) {
        DrawShaded(g);
        return;
    }
    if (!image || view == 2) {
        DrawShape(g, uint32_t(solidColor), uint32_t(outlineColor));
        return;
    }
    Rect rect;
    // Tiling needs an unturned rectangle; any other polygon draws its image once about the pivot.
    if (imageTile && GetAxisRect(rect)) {
        const int32_t iw = image->GetWidth(), ih = image->GetHeight();
        // A tile size of 0 would never advance the loops. The last column and row are cropped: a
        // width of 50 with 20-wide tiles draws 20, 20 and 10.
        if (iw > 0 && ih > 0) {
            for (int32_t y = rect.mY; y < rect.mY + rect.mHeight; y += ih)
                for (int32_t x = rect.mX; x < rect.mX + rect.mWidth; x += iw)
                    g.DrawImageRegion(image, x, y,
                                      Rect(0, 0, std::min(iw, rect.mX + rect.mWidth - x),
                                           std::min(ih, rect.mY + rect.mHeight - y)));
        }
    } else {
        const bool floatDraw = !background && (g.mIs3D || drawFloat);
        if (growCountdown != 0 && growType != 0) {
            // The fraction passed on falls from 1 towards 0 as the countdown runs, for growing and
            // shrinking alike; growType tells the two apart.
            DrawImageGrow(g, pivotX, pivotY, drawAngle, floatDraw, growType, float(growCountdown) / M(20.0f));
        } else {
            DrawImageAt(g, image, pivotX, pivotY, drawAngle, floatDraw, imageMirror);
            DrawImageFlash(g, floatDraw);
        }
    }
    if (view == 1) DrawShape(g, 0, 0xFFFFFF);
}

void Poly::DrawShaded(Graphics& g) {
    EdgesForDrawing();
    if (edges.size() < 3) {
        DrawShape(g, uint32_t(solidColor), uint32_t(outlineColor));
        return;
    }
    thread_local std::vector<Vector2> corners;
    corners.clear();
    for (const auto& edge : edges) corners.emplace_back(edge->startX, edge->startY);
    // Created on the first shaded drawing and kept for later ones.
    if (!shade) shade.reset(TOVI_NEW ShadedShape());
    shade->Draw(g, corners, pivotX, pivotY, uint32_t(solidColor));
}

PointF Poly::Centre() const {
    return PointF(pivotX, pivotY);
}

float Poly::X() const {
    return pivotX;
}

float Poly::Y() const {
    return pivotY;
}

void Poly::DrawSelection(Graphics& g) {
    EnsureEdgesCurrent();
    Rect rect;
    if (GetAxisRect(rect)) {
        g.DrawRect(rect.mX - 3, rect.mY - 3, rect.mWidth + 6, rect.mHeight + 6);
        return;
    }
    for (const auto& edge : edges) {
        // The outline is each edge shifted by 3 at right angles to its direction. In MakeRect's
        // order this is outwards: the left side runs down with u = (0, 1) and moves 3 to the left.
        const Vector2 u = Vector2::Normalised(Vector2(edge->dx, edge->dy));
        g.DrawLine(int32_t(edge->startX - 3 * u.y), int32_t(edge->startY + 3 * u.x),
                   int32_t(edge->endX - 3 * u.y), int32_t(edge->endY + 3 * u.x));
    }
}

void Poly::DrawHandles(Graphics& g) {
    EnsureEdgesCurrent();
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    // A pivot far from the middle of the box and outside the shape is hard to match to its
    // polygon, so a row of dots joins the two. With n = 5 they lie at 0.1, 0.3, 0.5, 0.7 and 0.9
    // of the way.
    if ((std::fabs(pivotX - cx) > 10 || std::fabs(pivotY - cy) > 10) && !ContainsPoint(pivotX, pivotY)) {
        const int32_t n = M(5);
        for (int32_t i = 0; i < n; ++i) {
            const float f = (float(i) + 0.5f) / float(n);
            g.FillRect(int32_t(pivotX + (cx - pivotX) * f), int32_t(pivotY + (cy - pivotY) * f), 1, 1);
        }
        g.FillRect(int32_t(cx), int32_t(cy), 1, 1);
    }
    g.FillRect(int32_t(pivotX - 1), int32_t(pivotY - 1), 3, 3);
    for (const auto& edge : edges) g.FillRect(int32_t(edge->startX - 1), int32_t(edge->startY - 1), 3, 3);
}

bool Poly::HitTest(float x, float y, bool wide) {
    const float t = wide ? 20.0f : 5.0f;
    EnsureEdgesCurrent();
    // A rectangle with its normal turned to -1 can be picked only near its first corner, so a
    // click within it can reach other objects. A wide test skips this rule.
    if (isRect && normalDir == -1 && !wide && !edges.empty())
        return std::fabs(x - edges[0]->startX) <= 5 && std::fabs(y - edges[0]->startY) <= 5;
    // Tested before the box, because the pivot may lie outside it.
    if (std::fabs(x - pivotX) <= 5 && std::fabs(y - pivotY) <= 5) return true;
    if (x < x1 - t || x > x2 + t || y < y1 - t || y > y2 + t) return false;
    for (const auto& edge : edges) {
        if (edge->Distance(x, y) < t) return true;
    }
    return closed && ContainsPoint(x, y);
}

// The inward rectangle is again represented by a 10 by 10 square about its first corner. For other
// polygons the box check is a quick refusal and an edge has to be hit: a rect inside the shape
// that meets no edge gives false.
bool Poly::IntersectsRect(const Rect& rect) {
    EnsureEdgesCurrent();
    if (isRect && normalDir == -1 && !edges.empty()) {
        const int32_t bx = int32_t(edges[0]->startX) - 5, by = int32_t(edges[0]->startY) - 5;
        return rect.mX < bx + 10 && rect.mY < by + 10 && bx < rect.mX + rect.mWidth &&
               by < rect.mY + rect.mHeight;
    }
    if (!PhysObj::IntersectsRect(rect)) return false;
    for (const auto& edge : edges) {
        if (edge->IntersectsRect(rect)) return true;
    }
    return false;
}

// Chooses what DragHandleTo will move: 0 is nothing and -1 the pivot. A rectangle numbers its
// corners and side middles 1 to 8, row by row; other polygons use the point's index plus one.
void Poly::BeginHandleDrag(float x, float y) {
    double rx, ry, rw, rh;
    if (GetAxisRectF(rx, ry, rw, rh)) {
        struct Candidate {
            double cx, cy;
            bool nearOnly;
            int32_t handle;
        };
        const Candidate candidates[] = {
            {pivotX, pivotY, true, normalDir == -1 ? 0 : -1},
            {rx, ry, true, 1},
            {rx + rw / 2, ry, false, 2},
            {rx + rw, ry, true, 3},
            {rx, ry + rh / 2, false, 4},
            {rx + rw, ry + rh / 2, false, 5},
            {rx, ry + rh, true, 6},
            {rx + rw / 2, ry + rh, false, 7},
            {rx + rw, ry + rh, true, 8},
        };
        float best = 1e30f;
        dragHandle = 0;
        for (const Candidate& c : candidates) {
            const float d = SquaredDistance(x, y, c.cx, c.cy);
            // Corners and the pivot must be within 10, while side middles have no limit, so a
            // click well inside a rectangle takes the nearest side. On equal distances the earlier
            // entry stays.
            if (c.nearOnly && d >= 100) continue;
            if (d < best) {
                best = d;
                dragHandle = c.handle;
            }
        }
        return;
    }
    EnsureEdgesCurrent();
    float best = SquaredDistance(x, y, pivotX, pivotY);
    int32_t handle = -1;
    for (size_t i = 0; i < edges.size(); ++i) {
        const float d = SquaredDistance(x, y, edges[i]->startX, edges[i]->startY);
        if (d < best) {
            best = d;
            handle = int32_t(i) + 1;
        }
    }
    // Points are found through the edges' starts, and the last point of an open chain starts none,
    // so it is tested by itself.
    if (!closed && !edges.empty()) {
        const float d = SquaredDistance(x, y, edges.back()->endX, edges.back()->endY);
        if (d < best) {
            best = d;
            handle = int32_t(points.size());
        }
    }
    if (best > 100) handle = 0;
    const int32_t mode = GetPlayFieldState().pointEditMode;
    // In these modes the click edits the chain instead of starting a drag: mode 2 removes the
    // point, and mode 1 inserts one half-way to the next, with the last point wrapping to the
    // first. The handle becomes 0 because the numbering has changed.
    if ((mode == 1 || mode == 2) && handle >= 1 && size_t(handle) <= points.size()) {
        const size_t index = size_t(handle) - 1;
        if (mode == 2) {
            points.erase(points.begin() + std::ptrdiff_t(index));
        } else {
            const Vector2 next = points[(index + 1) % points.size()];
            points.insert(points.begin() + std::ptrdiff_t(index) + 1, (points[index] + next) * 0.5f);
        }
        RebuildEdges();
        handle = 0;
    }
    dragHandle = handle;
}

void Poly::DragHandleTo(float x, float y) {
    if (dragHandle == 0) return;
    if (dragHandle == -1) {
        MovePivotTo(x, y);
        return;
    }
    double rx, ry, rw, rh;
    if (GetAxisRectF(rx, ry, rw, rh)) {
        float left = float(rx), top = float(ry), right = float(rx + rw), bottom = float(ry + rh);
        switch (dragHandle) {
            case 1:
                left = x, top = y;
                break;
            case 2:
                top = y;
                break;
            case 3:
                right = x, top = y;
                break;
            case 4:
                left = x;
                break;
            case 5:
                right = x;
                break;
            case 6:
                left = x, bottom = y;
                break;
            case 7:
                bottom = y;
                break;
            case 8:
                right = x, bottom = y;
                break;
            default:
                return;
        }
        // Dragging a side past its opposite swaps the two: with sides at 10 and 30, pulling the
        // right one to 4 gives 4 to 10. MakeRect then gets a width of 7, since the 1 added here
        // makes up for the 1 it takes off.
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        MakeRect(left, top, std::max(right - left + 1, 1.0f), std::max(bottom - top + 1, 1.0f));
        return;
    }
    if (dragHandle < 1 || size_t(dragHandle) > points.size()) return;
    float px = x, py = y;
    // Points are stored unturned, so the mouse position is turned back about the pivot before it
    // becomes an offset.
    RotatePoint(px, py, pivotX, pivotY, -rotation);
    // Has to be found out before the point is overwritten. The closing copy must follow point 1,
    // or moving that point would open the path.
    const bool wasClosed = points.size() >= 2 && PointsEqual(points.back(), points.front());
    points[size_t(dragHandle) - 1] = Vector2(px - pivotX, py - pivotY);
    if (dragHandle == 1 && wasClosed) points.back() = points.front();
    RebuildEdges();
}

void Poly::Mirror(float x, float y, bool horizontal, bool flipShape) {
    PhysObj::Mirror(x, y, horizontal, flipShape);
    if (!flipShape) return;
    // Negating one axis reverses the winding; ReversePoints restores it, so one-sided edges still
    // face the same side of the shape, and rebuilds the edges.
    for (Vector2& p : points) (horizontal ? p.x : p.y) = -(horizontal ? p.x : p.y);
    ReversePoints();
}

// Reading replaces the list and throws when the count exceeds the limit, before any point is
// stored. Should a later value fail, the points read so far remain in the list.
void SyncPointList(SyncStream& stream, std::vector<Vector2>& points) {
    if (stream.IsReading()) {
        points.clear();
        const int32_t count = stream.SyncCount(0);
        if (count > kMaxListCount) throw DataReaderException();
        for (int32_t i = 0; i < count; ++i) {
            Vector2 p;
            SyncFiniteFloat(stream, p.x);
            SyncFiniteFloat(stream, p.y);
            points.push_back(p);
        }
        return;
    }
    stream.SyncCount(points.size());
    for (Vector2& p : points) {
        stream.SyncFloat(p.x);
        stream.SyncFloat(p.y);
    }
}

void Poly::Sync(SyncStream& stream) {
    SyncPoly(stream, true);
}

// Writes bits that say which fields differ from their defaults, then only those fields; both
// directions must run through the same order. With withPoints false, neither points nor edges are
// read or rebuilt, which leaves both to the caller.
void Poly::SyncPoly(SyncStream& stream, bool withPoints) {
    PhysObj::Sync(stream);
    const bool reading = stream.IsReading();
    const int32_t mode = SyncMode();
    // A field whose bit is clear is not in the stream, so these defaults are what it ends up with.
    if (reading) {
        rotation = rotationStep = 0;
        scale = 1;
        normalDir = 1;
        isRect = imageTile = imageMirror = false;
        growCountdown = growType = flashCountdown = 0;
        flashOnAppear = true;
        pivotX = pivotY = 0;
    }
    // A turned polygon keeps its turn whether or not it moves; its points are stored unturned.
    bool hasNormal = normalDir != 1, hasRotation = rotation != 0, hasStep = rotationStep != 0;
    // A mover holds the position itself, so the pivot is stored only without one.
    bool hasPivot = !mover, hasScale = scale != 1 && mode == kSyncLevel;
    for (bool* bit :
         {&isRect, &hasNormal, &hasRotation, &hasStep, &hasPivot, &hasScale, &imageTile, &imageMirror})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    bool hasGrowCountdown = growCountdown != 0, hasGrowType = growType != 0, hasFlash = flashCountdown != 0;
    if (stream.Version() >= 35) {
        for (bool* bit : {&hasGrowCountdown, &hasGrowType, &hasFlash, &flashOnAppear}) stream.SyncBit(*bit);
        stream.SyncEndBits();
    } else {
        // Older streams do not contain this group of bits, so the three fields must be skipped as
        // well.
        hasGrowCountdown = hasGrowType = hasFlash = false;
    }
    if (hasRotation) SyncFiniteFloat(stream, rotation);
    if (hasStep) SyncFiniteFloat(stream, rotationStep);
    if (hasScale) {
        SyncFiniteFloat(stream, scale);
        // SetScale divides by the current scale, so zero must not get in.
        if (reading && !(scale > 0)) throw DataReaderException();
    }
    if (hasNormal) {
        stream.SyncInt8(normalDir);
        if (reading) normalDir = ClampInt(normalDir, -1, 1);
    }
    if (hasPivot) {
        SyncFiniteFloat(stream, pivotX);
        SyncFiniteFloat(stream, pivotY);
    }
    if (withPoints) SyncPointList(stream, points);
    // In this mode the edges are stored as they stand instead of being rebuilt on reading, so the
    // writer first applies anything pending.
    if (mode == kSyncTrial && withPoints) {
        if (!reading) EnsureEdgesCurrent();
        if (reading) {
            BoundsChanging();
            // The edges read carry their own velocity.
            velocityPending = false;
        }
        for (float* v : {&x1, &x2, &y1, &y2}) SyncFiniteFloat(stream, *v);
        SyncPointList(stream, edgeOffsets);
        SyncLineList(stream, edges);
        // MoveEdgesTo and RotateEdges index the offsets by edge, so a shorter list would be read
        // or written past its end.
        if (reading && edgeOffsets.size() != edges.size()) throw DataReaderException();
    }
    if (hasGrowCountdown) stream.SyncUInt8(growCountdown);
    if (hasGrowType) stream.SyncInt32(growType);
    if (hasFlash) stream.SyncUInt16(flashCountdown);
    if (!reading) return;
    // With a mover its angle and position win, even over a rotation read above. This comes before
    // RebuildEdges, which places the edges from these values.
    if (mover) {
        rotation = mover->angle;
        pivotX = mover->x;
        pivotY = mover->y;
    }
    drawAngle = rotation;
    if (withPoints && mode != kSyncTrial) RebuildEdges();
}

// The base class gets the key first, and false means that nobody knew it. Where a change affects
// the edges, a local copy is exchanged and then handed to the setter in set mode only, so reading
// a property rebuilds nothing.
bool Poly::ExchangeProperty(const std::string& key, int mode) {
    const bool setting = mode == kSetMode;
    const bool hadMover = bool(mover);
    if (PhysObj::ExchangeProperty(key, mode)) {
        // A new path starts at the polygon's turn.
        if (!hadMover && mover && KeyHasPrefix(key, "mover_")) mover->rotation = rotation;
        return true;
    }
    if (key == "poly_convex") return ExchangeBool(convex);
    if (key == "poly_imagetile") return ExchangeBool(imageTile);
    if (key == "poly_imagemirror") return ExchangeBool(imageMirror);
    if (key == "poly_growtype") return ExchangeInt(growType);
    if (key == "poly_width" || key == "poly_height") {
        if (!isRect || points.size() != 5) return false;
        // Undoes MakeRect's subtraction: corners at -10 and 10 give a width of 21. The corner
        // passed back is worked out from the pivot, so the rectangle grows or shrinks evenly about
        // it.
        float w = std::fabs(points[2].x - points[0].x) + 1;
        float h = std::fabs(points[2].y - points[0].y) + 1;
        ExchangeFloatClamped(key == "poly_width" ? w : h, 1, 100000);
        if (setting && std::isfinite(w) && std::isfinite(h))
            MakeRect(pivotX - (w - 1) / 2, pivotY - (h - 1) / 2, w, h);
        return true;
    }
    if (key == "poly_normaldir") {
        int32_t d = normalDir;
        ExchangeIntClamped(d, -1, 1);
        if (setting) SetNormalDir(d);
        return true;
    }
    if (key == "poly_rotation") {
        float r = rotation;
        // The property is in degrees and the member in radians, so the factors are pi / 180 and
        // its inverse: 90 is stored as about 1.5708.
        ExchangeFloatScaled(r, 0.017453292, 57.29578);
        if (setting) SetRotation(r);
        return true;
    }
    if (key == "poly_scale") {
        float s = scale;
        ExchangeFloatScaled(s, 1, 1);
        if (setting) SetScale(s);
        return true;
    }
    return false;
}

}  // namespace Tovi
