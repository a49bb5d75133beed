#pragma once

#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/Vector2.h"

namespace Tovi {

// A straight segment: a wall or ramp of its own, and every edge of a polygon and of the
// launcher. It keeps the geometry the collision tests need each step: direction, unit normal,
// plane offset and major axis.
class Line : public PhysObj {
public:
    Line();
    Line(float sx, float sy, float ex, float ey);
    Line(const Line& other) = default;

    ~Line() override;
    int32_t TypeCode() const override;
    void Sync(SyncStream& stream) override;
    void DrawSelection(Graphics& g) override;
    void DrawHandles(Graphics& g) override;
    bool HitTest(float x, float y, bool large) override;
    bool IntersectsRect(const Rect& rect) override;
    void BeginHandleDrag(float x, float y) override;
    void DragHandleTo(float x, float y) override;
    void Mirror(float x, float y, bool horizontal, bool flipShape) override;
    void MoveTo(float x, float y) override;
    void MoveBy(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Draw(Graphics& g) override;
    float X() const override;
    float Y() const override;

    void SetEnds(float sx, float sy, float ex, float ey);
    // The distance from a point to the segment as the collision code measures it.
    float Distance(float x, float y) const;
    // The crossings (0, 1 or 2) of the segment with a circle; the first found goes to first.
    int CircleCrossings(float mx, float my, float r, Vector2& first, Vector2& second) const;
    bool SegmentIntersectsRect(int32_t x, int32_t y, int32_t w, int32_t h) const;
    // The line's velocity projected onto the unit vector n.
    Vector2 SurfaceVelocity(const Vector2& n) const;

    float dx = 0, dy = 0;
    float startX = 0, endX = 0;
    float startY = 0, endY = 0;
    float vx = 0, vy = 0;
    float normalX = 0, normalY = 0;
    float planeOffset = 0;
    bool steep = false;
    bool oneSided = false;

private:
    void UpdateBounds();
};

// The most entries a point or line list read from a stream may hold.
constexpr int32_t kMaxListCount = 100000;

// A reference to a line; a new one is made as a plain Line.
void SyncLineRef(SyncStream& stream, CountedRef<Line>& ref);
// A count, then that many line references; a count above kMaxListCount, or an entry of none, is
// refused.
void SyncLineList(SyncStream& stream, std::vector<CountedRef<Line>>& list);

}  // namespace Tovi
