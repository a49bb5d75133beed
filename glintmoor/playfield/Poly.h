#pragma once

#include <memory>
#include <string>
#include <vector>

#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/ShadedShape.h"
#include "glintmoor/playfield/Vector2.h"

namespace Tovi {

// A play-field object outlined by straight edges: walls, ramps, rectangles, moving blocks and
// polygonal pegs. The outline is kept as points relative to a pivot; one Line per edge is handed
// to the collision code. Moving and turning only mark the edges stale; everything that reads the
// edges calls EnsureEdgesCurrent first.
class Poly : public PhysObj {
public:
    // Grow type bits.
    static constexpr int32_t kGrowShrinking = 0x100;
    static constexpr int32_t kGrowFlash = 0x1000;

    Poly();
    // A deep copy: the edges are new lines.
    Poly(const Poly& other);
    static Poly* PolyFromRect(float x, float y, float w, float h);

    ~Poly() override;
    int32_t TypeCode() const override;
    void Sync(SyncStream& stream) override;
    // The polygon's part of a body; withPoints is false for a brick (outside trials) and the
    // launcher, which build their outline from their own values.
    void SyncPoly(SyncStream& stream, bool withPoints);
    void DrawSelection(Graphics& g) override;
    void DrawHandles(Graphics& g) override;
    bool HitTest(float x, float y, bool wide) override;
    bool IntersectsRect(const Rect& rect) override;
    void BeginHandleDrag(float x, float y) override;
    void DragHandleTo(float x, float y) override;
    void Mirror(float x, float y, bool horizontal, bool flipShape) override;
    void MoveTo(float x, float y) override;
    void MoveBy(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    bool UpdateIsIdle() const override;
    bool RestsAt(float x, float y, float angle) const override;
    // Flashes for the given number of updates.
    void SetFlashCountdown(int32_t n) {
        flashCountdown = n;
        Wake();
    }
    void SetDrawFraction(float fraction) override;
    void DrawShadow(Graphics& g) override;
    void Draw(Graphics& g) override;
    void OnCollision(PhysObj* other) override;
    PointF Centre() const override;
    float X() const override;
    float Y() const override;
    void SetActive(bool on) override;

    void AddPoint(float x, float y);
    // A rectangle whose top-left pixel is (x, y), covering w by h pixels.
    void MakeRect(float x, float y, float w, float h);
    // Closes the outline: snaps the first point onto the last when they are closer than 10 pixels,
    // else repeats the first point.
    void ClosePath();
    void ReversePoints();
    // A closed outline gets normal direction 1 and a point order of non-positive signed area.
    void NormaliseWinding();
    void CentreOnPoints();
    // Moves the pivot while the outline, the image and the path stay in place.
    void MovePivotTo(float x, float y);
    void SetScale(float s);
    void SetRotation(float a);
    void SetNormalDir(int32_t d);
    void RebuildEdges();
    void EnsureEdgesCurrent();
    // Even-odd test against the current edges.
    bool ContainsPoint(float px, float py);
    // The rectangle a rotation-free rectangle outline covers; false for any other outline.
    bool GetAxisRect(Rect& rect);
    bool GetAxisRectF(double& x, double& y, double& w, double& h);
    // Fills and strokes the outline in packed 0xAARRGGBB colours (0 skips).
    void DrawShape(Graphics& g, uint32_t fill, uint32_t outline);
    // The hit sound (when not negative) and a few pieces of debris.
    void EmitShards(int32_t soundId);
    void RotateEdges(float a);
    void MoveEdgesTo(float x, float y);
    void BoundsFromEdges();
    void UpdateShapeFlags();

    std::vector<Vector2> points;
    std::vector<Vector2> edgeOffsets;
    std::vector<CountedRef<Line>> edges;
    float pivotX = 0, pivotY = 0;
    float rotation = 0;
    float rotationStep = 0;
    float scale = 1.0f;
    float drawAngle = 0;
    bool isRect = false;
    bool convex = true;
    bool closed = true;
    bool imageTile = false;
    bool imageMirror = false;
    int32_t normalDir = 1;
    int32_t growCountdown = 0;
    int32_t growType = 0;
    int32_t flashCountdown = 0;
    bool flashOnAppear = true;
    bool rotatePending = false;
    bool movePending = false;
    // Writes a velocity set since the edges' last into them (EnsureEdgesCurrent does it first).
    void ApplyPendingVelocity();

protected:
    bool ExchangeProperty(const std::string& key, int mode) override;

private:
    void BoundsFromRotatedPoints(float a);
    // The edges for drawing: as turned for the drawing fraction, else current.
    void EdgesForDrawing();
    void DrawImageFlash(Graphics& g, bool floatDraw);
    // A solid outline of one colour, shaded as the pegs are (the plain view only).
    void DrawShaded(Graphics& g);

    // The edges lie at the drawing angle rather than the rotation (set by SetDrawFraction); the
    // next EnsureEdgesCurrent turns them back.
    bool edgesAtDrawAngle = false;
    // The velocity last set, kept here until the edges are next read: a moving polygon sets it
    // every update, and the collision code reads it only from polygons a ball comes near.
    float pendingVx = 0, pendingVy = 0;
    bool velocityPending = false;
    // The shaded picture of a solid outline; a copy paints its own.
    std::unique_ptr<ShadedShape> shade;
};

// A count, then that many (x, y) pairs; a count above kMaxListCount is refused.
void SyncPointList(SyncStream& stream, std::vector<Vector2>& points);

}  // namespace Tovi
