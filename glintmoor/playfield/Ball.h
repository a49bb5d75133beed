#pragma once

#include <string>

#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/Vector2.h"

namespace Tovi {

// The circular play-field object: with kind flag 0 the moving ball the launcher fires, with kind
// flag 1 a circular peg that balls bounce off. It falls under gravity within a speed cap, notices
// when it is stuck, can be warped to another object, carries the hat and its follower, and moves
// through an update without passing through anything (SweptMove), bouncing or rolling on what it
// meets.
class Ball : public PhysObj {
public:
    explicit Ball(int32_t kindFlag = 0);
    ~Ball() override;

    int32_t TypeCode() const override;
    void Sync(SyncStream& stream) override;
    void ReleaseLinks() override;
    void MoveTo(float x, float y) override;
    void MoveBy(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    bool UpdateIsIdle() const override;
    void SetDrawFraction(float fraction) override;
    void DrawShadow(Graphics& g) override;
    void Draw(Graphics& g) override;
    void ClearMotionHistory() override;
    PointF Centre() const override;
    float X() const override;
    float Y() const override;
    bool CanCollideWith(PhysObj* other) override;

    // Moves to (x, y) with no motion history: previous, draw and hat position there too.
    void PlaceAt(float x, float y);
    // Moves by the velocity without any collision.
    void ApplyVelocity();
    void SetRadius(float r);
    // Pass-through balls are bigger (10) and report pegs instead of bouncing off them.
    void SetPassThrough(bool on);
    // Places the ball at the target at once (delay below 1), else hides it for delay updates.
    void WarpTo(PhysObj* target, int32_t delay);
    // The hat, and with makeFollower the big follower ball that rides above it.
    void SetFollower(bool hat, bool makeFollower);
    // Whether the ball, moving by its velocity with its radius grown by margin, would touch target
    // before the fraction timeLimit of an update (circular pegs and polygons only).
    bool WouldHit(PhysObj* target, float timeLimit, float margin);

    // Moves the ball through one update against the candidates; true when it bounced. The first
    // hit point is set only when the first contact of the update bounced. Pass-through pegs are
    // taken out of the candidates as they are reported.
    bool SweptMove(std::vector<PhysObj*>& candidates, Vector2* firstHitPoint);
    // Settles a contact of two balls (a peg rule when one is static); false when they do not touch.
    static bool CollideBalls(Ball& a, Ball& b);

    int32_t stuckTicks = 0;
    int32_t ballIndex = 0;
    float x = 0, y = 0;
    float prevX = 0, prevY = 0;
    float vx = 0, vy = 0;
    float hatX = 0, hatY = 0;
    Vector2 stuckSamples[5];
    float drawX = 0, drawY = 0;
    float radius = 6.0f;
    bool isStatic = false;
    bool movedThisStep = false;
    bool hitThisStep = false;
    bool ruleFlag0 = false, ruleFlag1 = false, ruleFlag2 = false, ruleFlag3 = false;
    int32_t ticksSinceRoll = 1000000;
    int32_t warpTicks = 0;
    int32_t ruleCountdown = 0;
    int32_t ruleCount = 0;
    int32_t ruleTick = -1000;
    CountedRef<PhysObj> warpTarget;
    bool powerFlag = false;
    bool passThrough = false;
    bool collidesWithBalls = true;
    bool stuckSetBack = false;
    bool touched = false;
    float lastNormalX = 0, lastNormalY = 0;
    float impact = 0;
    CountedRef<Ball> follower;
    bool isFollower = false;
    bool hatOn = false;
    // How far the ball has gone since its last fever-trail dot.
    float trailDistance = 0;

protected:
    bool ExchangeProperty(const std::string& key, int mode) override;

private:
    void SampleStuck();
    // How much of limit the ball can move by v before its circle leaves the box (x1, x2, y1, y2).
    float TimeInside(const Vector2& v, float limit, const float box[4]) const;
    // A bounce or roll off a static circle (also a static ball).
    void PegRule(Ball& peg);
    // A bounce or roll off a line or polygon edge.
    void SurfaceRule(PhysObj& surface, const Vector2& contact, const Vector2& n, const Vector2& v,
                     const Vector2& sv, const Vector2& tv);
    static void BallRule(Ball& a, Ball& b);
    void DrawHat(Graphics& g, float px, float py);
};

// A reference to a moving ball, sharing the stream's numbering with every other object.
void SyncBallRef(SyncStream& stream, CountedRef<Ball>& ref);

// Reports a contact through the collision callback when one is set.
void ReportCollision(PhysObj* ball, PhysObj* other);

}  // namespace Tovi
