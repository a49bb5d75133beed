/*
 * Gives a circle its motion, its collision response, its drawing and its stream format, as a
 * launched ball or as a peg depending on shapeKind and isStatic. For a moving ball, Update must
 * run first: it records the previous place, adds gravity and widens the box. SweptMove then spends
 * the update's time contact by contact and hands each bounce to PegRule or SurfaceRule, which
 * change place and velocity and report the contact. CollideBalls settles pairs of balls
 * separately. Drawing reads drawX and drawY, which lie between the previous and the present place,
 * while MoveTo keeps the box tight around the centre.
 */
#include "glintmoor/playfield/Ball.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "glintmoor/playfield/BlendedImage.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/SweptContact.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

// Limits how many contacts one update may settle. A pass-through peg uses up one of these turns
// too, although the ball is not moved by it.
constexpr int kMaxSubSteps = 20;

}  // namespace

// The bounce rules call this last, so the callback sees the outgoing velocity and the corrected
// place. SweptMove calls it for a pass-through peg while the ball is still short of that peg.
void ReportCollision(PhysObj* ball, PhysObj* other) {
    if (CollisionCallback callback = GetPlayFieldState().collisionCallback) callback(ball, other);
}

// Any nonzero flag makes a peg. The radius has to be set before the body runs, because MoveTo
// derives the box from it.
Ball::Ball(int32_t kindFlag)
    : ballIndex(objectNumber), radius(GetPlayFieldState().defaultBallRadius), isStatic(kindFlag != 0) {
    // shapeKind and isStatic start out in step but are separate: Sync loads isStatic by itself, so
    // an object of ball shape can also be static.
    shapeKind = kindFlag == 0 ? kShapeBall : kShapeCircle;
    MoveTo(0, 0);
    SetVelocity(0, 0);
}

Ball::~Ball() = default;

int32_t Ball::TypeCode() const {
    return shapeKind == kShapeBall ? 4 : 5;
}

void Ball::MoveTo(float px, float py) {
    // A resting peg's update takes its new place as the previous one.
    Wake();
    x = px;
    y = py;
    // Rebuilt from the radius on each call, which also undoes the widened box that Update leaves
    // behind.
    x1 = x - radius;
    x2 = x + radius;
    y1 = y - radius;
    y2 = y + radius;
}

void Ball::MoveBy(float dx, float dy) {
    Wake();
    x += dx;
    y += dy;
    PhysObj::MoveBy(dx, dy);
}

void Ball::SetVelocity(float velocityX, float velocityY) {
    vx = velocityX;
    vy = velocityY;
}

// Counts updates without real progress. Each tenth one compares the place with the earlier
// samples: 2 units from one of them (squared 4) restarts the count, while 0.2 to 2 units sets it
// back by 5. At count 20 a drift of 1 unit gives 15; five updates later the count is 20 again, and
// the flag lets it run on to 30. A creeping ball therefore counts more slowly than a resting one
// but still counts up.
void Ball::SampleStuck() {
    ++stuckTicks;
    if (stuckTicks % 10 != 0) return;
    const int32_t n = ClampInt(stuckTicks / 10, 1, 6);
    // Only five samples are kept; the sixth would never be compared.
    if (n <= 5) stuckSamples[n - 1] = Vector2(x, y);
    // Remembers whether the last check set the count back, so the same multiple of ten cannot hold
    // the count for ever.
    bool setBack = stuckSetBack;
    stuckSetBack = false;
    for (int32_t i = 0; i <= n - 2; ++i) {
        const Vector2 d = Vector2(x, y) - stuckSamples[i];
        const float dd = d.Dot(d);
        if (dd >= 4.0f) {
            stuckTicks = 0;
            break;
        }
        // The loop goes on after setting the count back, so a later sample at least 2 units away
        // can still reset it to 0.
        if (dd >= 0.04f && !setBack) {
            stuckTicks -= 5;
            stuckSetBack = true;
            setBack = true;
        }
    }
}

void Ball::Update() {
    // A follower is carried by its owner's Update, so it takes no gravity and no box. Its tick
    // count feeds the delay in CanCollideWith.
    if (isFollower) {
        ++moverTick;
        return;
    }
    if (isStatic) {
        prevX = x;
        prevY = y;
        PhysObj::Update();
        movedThisStep = true;
        return;
    }
    PhysObj::Update();
    ++ticksSinceRoll;
    // The test for nonzero comes first so that a stopped countdown stays at 0 instead of going
    // negative.
    if (ruleCountdown != 0 && --ruleCountdown == 0) ruleCount = 0;
    SampleStuck();
    // Taken before the warp and before gravity, so that SetDrawFraction blends from where this
    // update began.
    prevX = x;
    prevY = y;
    // With a delay of 3, two updates return here with the ball hidden, and the third shows it and
    // places it at the target. The target's place is read on arrival, so a target that moved
    // meanwhile is still met. That third update then goes on to gravity and the box as usual.
    if (warpTicks > 0) {
        stuckTicks = 0;
        if (--warpTicks > 0) {
            movedThisStep = true;
            return;
        }
        SetCollidableAndVisible(true);
        if (warpTarget) {
            PlaceAt(warpTarget->X(), warpTarget->Y());
            warpTarget.Reset();
        }
    }
    vy += GetPlayFieldState().gravity;
    if (hatOn) {
        // y grows downward, so this keeps the hat at most 2 below the ball's centre. The hat then
        // closes a quarter of the gap in each update: 100 away becomes 75, then 56.25.
        if (y + 2 < hatY) hatY = y + 2;
        hatX += (x - hatX) * 0.25f;
        hatY += (y - hatY) * 0.25f;
        if (follower) follower->MoveTo(hatX + float(M(0)), hatY - float(M(21)));
    }
    const float cap = M(15.0f);
    const float speed2 = vx * vx + vy * vy;
    // Compares squares, so the root is needed just for a ball over the cap. A velocity of (18, 24)
    // has length 30 and becomes (9, 12), keeping its direction.
    if (cap * cap < speed2) {
        const Vector2 u = Vector2::Normalised(Vector2(vx, vy));
        vx = u.x * cap;
        vy = u.y * cap;
    }
    // The box covers everything the ball can reach in this update whichever way a bounce turns
    // it: the collision manager pairs it with every object there.
    const float reach = radius + std::sqrt(vx * vx + vy * vy);
    BoundsChanging();
    x1 = x - reach;
    x2 = x + reach;
    y1 = y - reach;
    y2 = y + reach;
    drawX = x;
    drawY = y;
    // Cleared here and set again by SweptMove, so until then the flags say that the ball has not
    // yet moved or hit anything in this update.
    movedThisStep = false;
    hitThisStep = false;
}

// Comparing the bits lets a NaN place equal itself, which a float comparison would deny, and tells
// 0 from -0.
bool Ball::UpdateIsIdle() const {
    // Only a ball that rests where it rested at its last update (the same bits) and was marked
    // moved: a resting update copies the place into the previous place and marks it moved.
    return shapeKind != kShapeBall && isStatic && !isFollower && movedThisStep &&
           std::bit_cast<uint32_t>(prevX) == std::bit_cast<uint32_t>(x) &&
           std::bit_cast<uint32_t>(prevY) == std::bit_cast<uint32_t>(y) && PhysObj::UpdateIsIdle();
}

void Ball::SetDrawFraction(float fraction) {
    PhysObj::SetDrawFraction(fraction);
    if (isStatic) return;
    drawX = (1 - fraction) * prevX + fraction * x;
    drawY = (1 - fraction) * prevY + fraction * y;
}

void Ball::ClearMotionHistory() {
    prevX = drawX = x;
    prevY = drawY = y;
}

PointF Ball::Centre() const {
    return PointF(x, y);
}

float Ball::X() const {
    return x;
}

float Ball::Y() const {
    return y;
}

// A follower is made with collidable off, so its case is decided before that flag is tested. It
// ignores everything for its first 10 updates and then meets unlit, collidable pegs. A static
// circle pairs with launched balls alone, so pegs are not tested against each other or against
// walls.
bool Ball::CanCollideWith(PhysObj* other) {
    if (isFollower) {
        if (moverTick <= 10) return false;
        return other->pegInfo && !other->pegInfo->lit && other->collidable;
    }
    if (isStatic && other->shapeKind != kShapeBall) return false;
    if (!collidable) return false;
    // A ball leaving the muzzle passes the launcher that fired it: it sits over the tip when it
    // is loaded and goes where the launcher aimed it.
    if (other->TypeCode() == Gun::kTypeCode && static_cast<Gun&>(*other).CoversTip(*this)) return false;
    return other->collidable;
}

void Ball::PlaceAt(float px, float py) {
    MoveTo(px, py);
    prevX = drawX = hatX = px;
    prevY = drawY = hatY = py;
}

void Ball::ApplyVelocity() {
    MoveBy(vx, vy);
}

// Going through MoveTo makes the box match the new radius.
void Ball::SetRadius(float r) {
    radius = r;
    MoveTo(x, y);
}

// Turning it off restores the default radius, not whatever radius the ball had before.
void Ball::SetPassThrough(bool on) {
    passThrough = on;
    radius = on ? 10.0f : GetPlayFieldState().defaultBallRadius;
}

// For an immediate warp the target must not be null. With a delay, Update does the arrival, and a
// ball without a target reappears where it vanished.
void Ball::WarpTo(PhysObj* target, int32_t delay) {
    if (delay < 1) {
        PlaceAt(target->X(), target->Y());
        return;
    }
    SetCollidableAndVisible(false);
    warpTicks = delay;
    warpTarget = target;
}

void Ball::SetFollower(bool hat, bool makeFollower) {
    hatOn = hat;
    GameServices* services = GetGameServices();
    // The follower lives on the board; without one there is nowhere to put it.
    const bool board = services && services->GetBoard();
    // An existing follower is kept, so repeated calls do not add a second one.
    if (hat && makeFollower && !follower && board) {
        Ball* f = TOVI_NEW Ball(0);
        // Being pass-through makes the follower report pegs without bouncing off them. With
        // collidable off, other objects' own tests turn it down. The radius comes after the flags
        // and sets the box as well.
        f->isFollower = true;
        f->passThrough = true;
        f->collidable = false;
        f->SetRadius(float(M(20)));
        follower = f;
        services->AddBoardObject(f);
    }
    // The hat starts 200 above the ball and 200 to the side with more room, and Update then draws
    // it in: x 400 starts it at 200, x 300 at 500.
    if (hat) {
        hatX = x > 325 ? x - 200 : x + 200;
        hatY = y - 200;
    } else if (follower) {
        // Taken off the board before the reference is dropped, since the pointer comes from that
        // reference.
        if (board) services->RemoveBoardObject(follower.Get());
        follower.Reset();
    }
}

// A pure test: the ball is not moved and nothing is reported.
bool Ball::WouldHit(PhysObj* target, float timeLimit, float margin) {
    SweptContact c(Vector2(x, y), Vector2(vx, vy), radius + margin, timeLimit);
    if (target->shapeKind == kShapeCircle) {
        const Ball& peg = static_cast<Ball&>(*target);
        return c.Circle(Vector2(peg.x, peg.y), peg.radius);
    }
    if (target->shapeKind == kShapePoly) return c.Polygon(static_cast<Poly&>(*target));
    return false;
}

// The centre must stay one radius inside each edge. With radius 6, right edge 100, x 90 and v.x 8,
// the centre may reach 94, so the limit is 4 / 8 = 0.5. The lower bound of 0 stops a ball already
// past an edge from getting a negative time. An axis without speed is skipped, which also avoids
// dividing by zero.
float Ball::TimeInside(const Vector2& v, float limit, const float box[4]) const {
    const float x0 = box[0] + radius, x1b = box[1] - radius, y0 = box[2] + radius, y1b = box[3] - radius;
    if (v.x > 0) limit = std::min(limit, std::max(0.0f, (x1b - x) / v.x));
    if (v.x < 0) limit = std::min(limit, std::max(0.0f, (x0 - x) / v.x));
    if (v.y > 0) limit = std::min(limit, std::max(0.0f, (y1b - y) / v.y));
    if (v.y < 0) limit = std::min(limit, std::max(0.0f, (y0 - y) / v.y));
    return limit;
}

// Works in fractions of the update. Each turn looks for the first contact along the present
// velocity, moves the ball there, lets the rule change its velocity and repeats with the time
// left.
bool Ball::SweptMove(std::vector<PhysObj*>& candidates, Vector2* firstHitPoint) {
    if (isStatic || (!collidable && !isFollower)) return false;
    movedThisStep = true;
    // The candidates are everything whose box meets the ball's box: the ball stays inside it (a
    // bounce that sends it faster than it came, or a push out of a surface, ends its move at the
    // box's edge rather than taking it past objects nobody tested).
    const float reach = radius + std::sqrt(vx * vx + vy * vy);
    // Copied before the loop, because MoveTo shrinks the members to the ball at the first contact
    // while the limit must hold for the whole update.
    const float box[4] = {std::min(x1, x - reach), std::max(x2, x + reach), std::min(y1, y - reach),
                          std::max(y2, y + reach)};
    // remaining is the time not yet used, and best is the latest time at which a contact still
    // counts in this turn.
    float remaining = 1, best = 1;
    GetPlayFieldState().restingContactAllowed = true;
    bool result = false;
    const Vector2 start(x, y);
    int i = 0;
    for (; i < kMaxSubSteps; ++i) {
        const Vector2 v(vx, vy);
        const float inside = TimeInside(v, remaining, box);
        if (inside < best) best = inside;
        SweptContact c(Vector2(x, y), v, radius, best);
        PhysObj* hit = nullptr;
        Vector2 turning;
        // The last test that succeeds supplies hit, so finding the nearest object rests on
        // SweptContact accepting just those contacts that come before its best so far.
        for (PhysObj* object : candidates) {
            switch (object->shapeKind) {
                case kShapeLine:
                    if (c.Segment(static_cast<Line&>(*object), true)) {
                        hit = object;
                        // Clears the turning velocity of a polygon found earlier in the same
                        // search, which the nearer line has now replaced.
                        turning = Vector2();
                    }
                    break;
                case kShapePoly:
                    if (c.Polygon(static_cast<Poly&>(*object))) {
                        hit = object;
                        turning = c.turningVelocity;
                    }
                    break;
                case kShapeCircle: {
                    const Ball& peg = static_cast<Ball&>(*object);
                    if (c.Circle(Vector2(peg.x, peg.y), peg.radius)) hit = object;
                    break;
                }
                // Launched balls among the candidates are passed over here; CollideBalls settles
                // those pairs.
                default:
                    break;
            }
        }
        best = c.best;
        if (!hit) {
            // Nothing is in the way: the ball goes to the end of its time or to the box's edge,
            // whichever is first. With 0.6 remaining and 0.5 inside, it moves by half its
            // velocity.
            const float t = std::min(remaining, inside);
            MoveBy(t * v.x, t * v.y);
            break;
        }
        // The ball is neither moved nor charged any time. Erasing the peg keeps the next search
        // from finding it again, and the time limit is restored because the peg had lowered it.
        // The caller's list loses the peg too.
        if (passThrough && hit->pegInfo) {
            ReportCollision(this, hit);
            candidates.erase(std::find(candidates.begin(), candidates.end(), hit));
            best = remaining;
            continue;
        }
        hitThisStep = touched = true;
        result = true;
        if (i == 0 && firstHitPoint) *firstHitPoint = c.position;
        if (hit->shapeKind == kShapeCircle) {
            MoveTo(c.position.x, c.position.y);
            PegRule(static_cast<Ball&>(*hit));
        } else {
            SurfaceRule(*hit, c.position, c.normal, v, c.surfaceVelocity, turning);
        }
        // If the drawn place is not blended again, the ball shows at its last contact.
        drawX = x;
        drawY = y;
        // Times count from the present turn's start: a hit at 0.25 leaves 0.75, and another at 0.5
        // after it leaves 0.25.
        remaining -= best;
        best = remaining;
    }
    if (i == kMaxSubSteps) {
        // Every contact of the update used up: the ball is caught between surfaces, and goes on
        // no faster than it actually moved.
        const Vector2 moved = Vector2(x, y) - start;
        if (moved.Dot(moved) < vx * vx + vy * vy) {
            vx = moved.x;
            vy = moved.y;
        }
    }
    return result;
}

// The normal n points from ball to peg, and u is the closing speed along it, scaled by the bounce
// value. At a closing speed of 10 and the default 0.9, u is 9; over the roll limit it doubles to
// 18, and the ball leaves at 8. At 0.5, u is 0.45 and stays single, so nearly the whole closing
// speed is cancelled and the ball rolls.
void Ball::PegRule(Ball& peg) {
    const Vector2 n = Vector2::Normalised(Vector2(peg.x - x, peg.y - y));
    lastNormalX = -n.x;
    lastNormalY = -n.y;
    // A stored 0 means that the peg has no value of its own and takes the default.
    const float bouncyValue = peg.bouncy != 0 ? peg.bouncy : 0.9f;
    const float rollyValue = peg.rolly != 0 ? peg.rolly : M(1.0f);
    float u = (Vector2(vx - peg.vx, vy - peg.vy)).Dot(n) * bouncyValue;
    if (std::fabs(u) > rollyValue)
        u = 2 * u;
    else
        ticksSinceRoll = 0;
    impact = std::fabs(u);
    // A pass-through ball still bounces off a circle that carries no peg info.
    if (!(passThrough && peg.pegInfo)) {
        vx -= u * n.x;
        vy -= u * n.y;
        // Puts the centres exactly one radius sum apart. With radii 6 and 10 and a distance of 15,
        // the ball backs off by 1, so it does not start its next move inside the peg.
        const float push = radius + peg.radius - Vector2(x - peg.x, y - peg.y).Length();
        MoveBy(-push * n.x, -push * n.y);
        if (peg.ballStopReset) stuckTicks = 0;
    }
    ReportCollision(this, &peg);
}

// Here n points out of the surface, start is the velocity before the contact, sv the surface's
// velocity and turning the part due to its rotation. Unlike PegRule, a bounce scales the sliding
// part of the velocity as well.
void Ball::SurfaceRule(PhysObj& surface, const Vector2& contact, const Vector2& n, const Vector2& start,
                       const Vector2& sv, const Vector2& turning) {
    lastNormalX = n.x;
    lastNormalY = n.y;
    MoveTo(contact.x, contact.y);
    float a = -((start - sv - turning).Dot(n));
    // The ball is already parting from the surface: it is moved to the contact point but keeps its
    // velocity, and no contact is reported.
    if (a < 0) {
        impact = 0;
        return;
    }
    // Stored before the wall factor below, so the impact stays the true approach speed.
    impact = a;
    const float bouncyValue = surface.bouncy != 0 ? surface.bouncy : M(0.82f);
    const float rollyValue = surface.rolly != 0 ? surface.rolly : M(1.4f);
    // Walls are met at a glancing angle; they bounce at a fifth of the speed.
    if (std::fabs(n.x) > 0.99f) a = 5 * a;
    Vector2 v = start;
    // Reflects, then damps. With v (3, 5) and n (0, -1), d is -5 and the mirrored velocity (3, -5)
    // becomes (2.46, -4.1) at 0.82. A surface moving outward adds its own speed and shifts the
    // ball ahead, so that it does not catch up with it at once.
    if (a > rollyValue) {
        const float d = v.Dot(n);
        if (d < 0) v = (v - n * (2 * d)) * bouncyValue;
        const Vector2 s = (sv + turning) * (1 + bouncyValue);
        if (s.Dot(n) > 0) MoveBy(s.x, s.y);
        v = v + s;
        // A limit of 0 or less means that the surface does not cap the speed.
        const float m = surface.maxBounceVel;
        if (m > 0 && m * m < v.Dot(v)) v = Vector2::Normalised(v) * m;
    } else {
        ticksSinceRoll = 0;
        // Rolling removes the part along n and keeps the slide: (3, 1) on a floor with n (0, -1)
        // becomes (3, 0). The surface's velocity carries the ball along, but its turning counts
        // just when it pushes outward.
        const float d = v.Dot(n);
        const float e = turning.Dot(n);
        const Vector2 push = e > 0 ? n * e : Vector2();
        v = sv + push + (v - n * d);
    }
    vx = v.x;
    vy = v.y;
    if (surface.ballStopReset) stuckTicks = 0;
    ReportCollision(this, &surface);
}

// The 0.01 of slack keeps balls that were just pushed apart to touching distance from colliding
// again. The negated test also turns down NaN places. Two static balls that overlap return true
// with nothing changed.
bool Ball::CollideBalls(Ball& a, Ball& b) {
    const float reach = a.radius + b.radius - 0.01f;
    const Vector2 d(a.x - b.x, a.y - b.y);
    if (!(reach * reach >= d.Dot(d))) return false;
    if (a.isStatic) {
        if (!b.isStatic) b.PegRule(a);
    } else if (b.isStatic) {
        a.PegRule(b);
    } else {
        BallRule(a, b);
    }
    return true;
}

// Treats both balls as equally heavy, whatever their radii. If a runs at 10 into a resting b, h is
// 9.5: a keeps 0.5, b leaves at 9.5, and both impacts are 19. An overlap is shared, so 2 units
// move each ball by 1.
void Ball::BallRule(Ball& a, Ball& b) {
    const Vector2 n = Vector2::Normalised(Vector2(b.x - a.x, b.y - a.y));
    const float h = Vector2(a.vx - b.vx, a.vy - b.vy).Dot(n) * 0.95f;
    a.impact = b.impact = std::fabs(2 * h);
    b.vx += h * n.x;
    b.vy += h * n.y;
    a.vx -= h * n.x;
    a.vy -= h * n.y;
    const float pen = a.radius + b.radius - Vector2(a.x - b.x, a.y - b.y).Length();
    if (pen > 0) {
        b.MoveBy(pen / 2 * n.x, pen / 2 * n.y);
        a.MoveBy(-pen / 2 * n.x, -pen / 2 * n.y);
    }
    ReportCollision(&a, &b);
}

void Ball::DrawHat(Graphics& g, float px, float py) {
    Image* image = ServicesImage(follower ? "IMAGE_MAGICHAT" : "IMAGE_HAT");
    if (!image) return;
    // Leans with the sideways speed, up to 45 degrees at 3 or more; 1.5 gives 22.5 degrees.
    const float tilt = ClampFloat(vx / M(3.0f), -1, 1) * 0.7853982f;
    // hatX and hatY belong to the ball's true place, so their distance from it is applied to the
    // drawn place to keep hat and ball together between updates.
    const float cx = px + hatX - x, cy = py + hatY - y - float(M(20));
    g.DrawImageRotatedCenteredFloat(image, cx - float(image->GetWidth()) / 2,
                                    cy - float(image->GetHeight()) / 2, double(tilt));
}

void Ball::Draw(Graphics& g) {
    if (shapeKind == kShapeCircle) {
        if (pegInfo) {
            pegInfo->DrawRoundPeg(g, *this, radius);
        } else if (image) {
            DrawOwnImage(g, x, y, 0, g.mIs3D || drawFloat, false);
        } else {
            // The inner part is drawn in its own colours and the outer ring tinted with the
            // outline colour, whose alpha is forced to full. The caller's colour and tint are put
            // back afterwards.
            DrawImageInCircle(g, x, y, radius, ServicesImage<"IMAGE_DEFINNERPEG">(), nullptr, 0);
            const bool tint = g.GetTintImages();
            const Color colour = g.GetColor();
            g.SetColor(Color::ColorFromARGB(0xFF000000u | uint32_t(outlineColor)));
            g.SetTintImages(true);
            DrawImageInCircle(g, x, y, radius, ServicesImage<"IMAGE_DEFOUTERPEG">(), nullptr, 0);
            g.SetTintImages(tint);
            g.SetColor(colour);
        }
        return;
    }
    if (isFollower) {
        if (M(0) != 0) DrawImageInCircle(g, x, y, radius, ServicesImage<"IMAGE_BIGBALL">(), nullptr, 0);
        return;
    }
    const float px = isStatic ? x : drawX, py = isStatic ? y : drawY;
    if (passThrough) {
        if (hatOn) DrawHat(g, px, py);
        if (Image* fire = ServicesImage<"IMAGE_FIREBALL">()) {
            GameServices* services = GetGameServices();
            const float ticks = float(services ? services->BoardUpdateCount() : 0);
            g.DrawImageRotatedCenteredFloat(fire, px - radius, py - radius, double(M(0.05f) * ticks));
        }
        return;
    }
    // The small picture is used at its natural size, so it fits a radius of exactly 6. Any other
    // radius takes the big picture, scaled.
    if (radius == 6.0f) {
        if (hatOn) DrawHat(g, px, py);
        const bool tint = g.GetTintImages();
        const Color colour = g.GetColor();
        if (Image* shadow = ServicesImage<"IMAGE_BALLSHADOW">()) {
            g.SetColor(Color::ColorRGBA(0, 0, 0, 0x60));
            g.SetTintImages(true);
            g.DrawImageFloat(shadow, px - radius - 2, py - radius + 2);
            g.SetTintImages(tint);
            g.SetColor(colour);
        }
        if (Image* ball = ServicesImage<"IMAGE_BALL">()) g.DrawImageFloat(ball, px - radius, py - radius);
        return;
    }
    DrawImageInCircle(g, px - 2, py + 2, radius, ServicesImage<"IMAGE_BIGBALLSHADOW">(), nullptr, 0);
    DrawImageInCircle(g, px, py, radius, ServicesImage<"IMAGE_BIGBALL">(), nullptr, 0);
}

// Serves pegs alone; a launched ball draws its shadow in Draw.
void Ball::DrawShadow(Graphics& g) {
    if (shapeKind != kShapeCircle) return;
    const bool tint = g.GetTintImages();
    const Color colour = g.GetColor();
    g.SetColor(Color::ColorRGBA(0, 0, 0, M(144)));
    g.SetTintImages(true);
    Image* shadow = ServicesImage<"IMAGE_PEGSHADOW">();
    if (radius != 10.0f) {
        DrawImageInCircle(g, x - 3, y + 3, radius, ServicesImage<"IMAGE_BIGBALLSHADOW">(), nullptr, 0);
    } else if (g.mIs3D) {
        if (shadow) {
            const float sx = x - 3 - radius, sy = y + 3 - radius;
            // Both ways put the picture in the same place. The still peg cuts away a one-pixel
            // border, while the moving one draws the whole picture a pixel up and left, keeping
            // the border for fractional positions.
            if (mover)
                g.DrawImageFloat(shadow, sx - 1, sy - 1);
            else
                g.DrawImageRegionFloat(shadow, sx, sy,
                                       Rect(1, 1, shadow->GetWidth() - 2, shadow->GetHeight() - 2));
        }
    } else if (mover) {
        GameServices* services = GetGameServices();
        PlayFieldImages* images = services ? services->GetPlayFieldImages() : nullptr;
        BlendedImage* blended =
            images ? images->mPegBlendedImages[PlayFieldImages::kPegShadow].get() : nullptr;
        const float sx = x - 3 - radius, sy = y + 3 - radius;
        // Its copy is as large as its part of the picture.
        if (blended && g.Reaches(sx, sy, sx + float(blended->GetSourceRect().mWidth) + 1,
                                 sy + float(blended->GetSourceRect().mHeight) + 1))
            blended->Draw(g, sx, sy);
    } else if (shadow) {
        const float sx = x - 3 - radius, sy = y + 3 - radius;
        if (g.Reaches(sx, sy, sx + float(shadow->GetWidth()), sy + float(shadow->GetHeight())))
            g.DrawImageRegion(shadow, int32_t(sx), int32_t(sy),
                              Rect(1, 1, shadow->GetWidth() - 2, shadow->GetHeight() - 2));
    }
    // Restored before the glow, which would otherwise be drawn in the shadow's colour.
    g.SetTintImages(tint);
    g.SetColor(colour);
    if (pegInfo) pegInfo->DrawHitGlow(g, *this);
}

// Null passes as a reference to nothing. The shape is checked before the assignment, so a refused
// number leaves ref as it was.
void SyncBallRef(SyncStream& stream, CountedRef<Ball>& ref) {
    Ball* result = stream.SyncFixedReference(ref.Get());
    if (!stream.IsReading()) return;
    // The numbering is shared with every other object: a number may name a peg or a line.
    if (result && result->shapeKind != PhysObj::kShapeBall) throw DataReaderException();
    ref.Assign(result);
}

// The order of the calls is the stream format. Flags come first and say which values follow; when
// reading, the defaults set beforehand stand for those left out.
void Ball::Sync(SyncStream& stream) {
    PhysObj::Sync(stream);
    const bool reading = stream.IsReading();
    if (reading) {
        ticksSinceRoll = 1000000;
        powerFlag = false;
        warpTicks = ruleCountdown = ruleCount = 0;
        ruleTick = -1000;
        warpTarget.Reset();
        hitThisStep = ruleFlag0 = false;
        impact = 0;
    }
    // Computed for writing; when reading, SyncBit replaces them.
    bool hasPosition = !mover, hasRoll = ticksSinceRoll < 1000000, hasWarp = warpTicks != 0;
    bool hasWarpTarget = bool(warpTarget);
    for (bool* bit : {&isStatic, &hasPosition, &hasRoll, &powerFlag, &collidesWithBalls, &hasWarp,
                      &hasWarpTarget, &passThrough})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    // An object on a mover stores no place and takes the mover's, so the base Sync has to come
    // first to supply the mover.
    if (hasPosition) {
        SyncFiniteFloat(stream, x);
        SyncFiniteFloat(stream, y);
    } else if (reading) {
        if (!mover) throw DataReaderException();
        x = mover->x;
        y = mover->y;
    }
    SyncFiniteFloat(stream, radius);
    if (reading) radius = std::clamp(radius, 2.0f, 200.0f);
    if (shapeKind == kShapeBall) {
        for (float* v : {&prevX, &prevY, &vx, &vy, &drawX, &drawY}) SyncFiniteFloat(stream, *v);
        stream.SyncInt32(stuckTicks);
        // Streams before version 12 carry a single sample.
        const int32_t samples = stream.Version() >= 12 ? 5 : 1;
        for (int32_t i = 0; i < samples; ++i) {
            SyncFiniteFloat(stream, stuckSamples[i].x);
            SyncFiniteFloat(stream, stuckSamples[i].y);
        }
        bool hasCountdown = ruleCountdown != 0, hasTick = ruleTick != -1000, hasCount = ruleCount != 0;
        if (stream.Version() >= 13) {
            for (bool* bit : {&stuckSetBack, &touched, &hasCountdown, &hasTick, &hasCount, &hitThisStep,
                              &ruleFlag1, &ruleFlag2})
                stream.SyncBit(*bit);
            stream.SyncEndBits();
        } else {
            // Older streams have no such flags, so the three values below are neither written nor
            // expected.
            hasCountdown = hasTick = hasCount = false;
        }
        if (stream.Version() >= 24) stream.SyncInt32(ballIndex);
        if (stream.Version() >= 30) {
            stream.SyncBit(ruleFlag3);
            stream.SyncBit(hatOn);
            stream.SyncBit(isFollower);
            stream.SyncEndBits();
        }
        if (hasRoll) stream.SyncInt32(ticksSinceRoll);
        if (hasWarp) stream.SyncInt32(warpTicks);
        if (hasWarpTarget) SyncObjectRef(stream, warpTarget);
        if (hasCountdown) stream.SyncInt32(ruleCountdown);
        if (hasTick) stream.SyncInt32(ruleTick);
        if (hasCount) stream.SyncInt32(ruleCount);
        if (hatOn) {
            CountedRef<Ball> read = follower;
            SyncBallRef(stream, read);
            // A ball cannot follow itself.
            if (reading && read.Get() == this) throw DataReaderException();
            if (reading) follower = read;
        }
    }
    if (reading) {
        // The hat's place is not stored: it restarts at the ball. MoveTo then rebuilds the box
        // from the loaded place and radius.
        hatX = x;
        hatY = y;
        Ball::MoveTo(x, y);
    }
}

// False means that the key is not handled here. The range 2 to 200 is the one Sync enforces, and a
// radius that is not finite is dropped.
bool Ball::ExchangeProperty(const std::string& key, int mode) {
    // A launched ball follows no path.
    if (shapeKind == kShapeBall && KeyHasPrefix(key, "mover_")) return false;
    if (PhysObj::ExchangeProperty(key, mode)) return true;
    if (key != "ball_radius") return false;
    float r = radius;
    ExchangeFloatClamped(r, 2, 200);
    if (mode == kSetMode && std::isfinite(r)) SetRadius(r);
    return true;
}

// Counted references that lead back to this ball would keep the objects in the ring alive, so both
// are let go here.
void Ball::ReleaseLinks() {
    warpTarget.Reset();
    follower.Reset();
}

}  // namespace Tovi
