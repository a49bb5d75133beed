#include "glintmoor/playfield/Gun.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// Tuning of the launcher.
constexpr float kMuzzleSideOffset = 1;
constexpr int32_t kExtendedGuideUpdates = 300;
constexpr int32_t kGuideUpdates = 200;
constexpr int32_t kGuideHits = 1;
constexpr int32_t kUpdatesAfterMovingHit = 5;
constexpr int32_t kUpdatesAfterLongGuideHit = 100;
constexpr float kTurnStep = 0.2f;
// Updates of aim changes that make the turn rate; updates unchanged that make a rest.
constexpr int32_t kTurnRateUpdates = 20;
constexpr int32_t kRestUpdates = 30;
constexpr int32_t kRestAimUpdates = 10;

int32_t Sign(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

Gun::Gun(Board* owner) : board(owner) {
    normalDir = 1;
    RebuildShape();
}

Gun::~Gun() = default;

int32_t Gun::TypeCode() const {
    return 7;
}

void Gun::RebuildShape() {
    convex = true;
    closed = true;
    if (edges.size() != 3) {
        edges.clear();
        edgeOffsets.clear();
        for (int i = 0; i < 3; ++i) {
            Line* edge = TOVI_NEW Line(0, 0, 0, 0);
            edge->oneSided = true;
            edges.emplace_back(edge);
            edgeOffsets.emplace_back();
        }
    }
    const float px = pivotX, py = pivotY;
    const float r = loadedBall ? loadedBall->radius : GetPlayFieldState().defaultBallRadius;
    float p[4][2] = {{px + tipLength, py},
                     {px, py - halfWidth},
                     {px, py + halfWidth},
                     {px + r + muzzleGap, py + kMuzzleSideOffset}};
    for (auto& q : p) {
        q[0] += barrelOffset;
        RotatePoint(q[0], q[1], px, py, aim);
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        edges[size_t(i)]->SetEnds(p[i][0], p[i][1], p[j][0], p[j][1]);
        edgeOffsets[size_t(i)] = Vector2(p[i][0] - px, p[i][1] - py);
    }
    if (loadedBall) loadedBall->PlaceAt(p[3][0], p[3][1]);
    muzzleX = p[3][0];
    muzzleY = p[3][1];
    x1 = x2 = p[0][0];
    y1 = y2 = p[0][1];
    for (int i = 1; i < 3; ++i) {
        x1 = std::min(x1, p[i][0]);
        x2 = std::max(x2, p[i][0]);
        y1 = std::min(y1, p[i][1]);
        y2 = std::max(y2, p[i][1]);
    }
}

bool Gun::SetAimAngle(float angle, bool immediate) {
    if (angle == aim) return false;
    if (immediate) {
        aimHistory.clear();
        restTick = tick - 1000;
        aim = targetAim = angle;
        RebuildShape();
        return true;
    }
    if (angle != targetAim) {
        float delta = std::remainder(angle - aim, kTwoPi);
        if (delta <= -kPi) delta += kTwoPi;
        // Kept as the launcher always did: a change in the same direction as the newest one
        // starts the history again.
        if (!aimHistory.empty() && Sign(aimHistory.back().first) == Sign(delta)) aimHistory.clear();
        aimHistory.emplace_back(delta, tick);
        targetAim = angle;
    }
    return true;
}

float Gun::TurnRate() {
    auto stale = std::find_if(aimHistory.begin(), aimHistory.end(), [this](const auto& entry) {
        return tick - entry.second < kTurnRateUpdates + 1;
    });
    aimHistory.erase(aimHistory.begin(), stale);
    if (aimHistory.empty()) return 0;
    float sum = 0;
    for (const auto& entry : aimHistory) sum += entry.first;
    return sum / float(std::max(1, tick - aimHistory.front().second));
}

void Gun::TrackRest() {
    if (aim != lastAim) {
        lastAim = aim;
        aimStillTicks = 0;
        return;
    }
    if (++aimStillTicks >= kRestUpdates) {
        restAim = aim;
        restTick = tick;
    }
}

void Gun::Update() {
    Poly::Update();
    ++tick;
    const float ex = edges.empty() ? 0 : edges[0]->vx, ey = edges.empty() ? 0 : edges[0]->vy;
    const float omega = TurnRate();
    if (loadedBall) {
        loadedBall->SetVelocity(10 * omega * std::cos(aim + kPi / 2) + ex,
                                ey - 10 * omega * std::sin(aim + kPi / 2));
    }
    rotationStep = omega;
    TrackRest();
    if (aim != targetAim) {
        float a = aim, t = targetAim;
        if (a < kPi / 2) a += kTwoPi;
        if (t < kPi / 2) t += kTwoPi;
        if (a < t) {
            aim = a + kTurnStep;
            if (t <= a + kTurnStep) aim = targetAim = WrapRadians(t);
        } else {
            aim = a - kTurnStep;
            if (t >= a - kTurnStep) aim = targetAim = WrapRadians(t);
        }
        RebuildShape();
    }
}

void Gun::SetDrawFraction(float fraction) {
    Poly::SetDrawFraction(fraction);
    TrackRest();
}

void Gun::LoadBall(Ball* ball) {
    loadedBall = ball;
    if (ball) ball->isStatic = true;
    passThroughShot = false;
    RebuildShape();
}

void Gun::SetPassThroughShot(bool on) {
    if (!loadedBall) return;
    loadedBall->SetPassThrough(on);
    passThroughShot = on;
    RebuildShape();
}

CountedRef<Ball> Gun::Fire(bool useRestAim) {
    if (!loadedBall) return {};
    const float saved = aim;
    if (useRestAim && tick - restTick >= 0 && tick - restTick < kRestAimUpdates) {
        aim = restAim;
        RebuildShape();
        if (longGuide) SimulateGuide();
    }
    CountedRef<Ball> ball = loadedBall;
    loadedBall.Reset();
    shotAim = aim;
    shotX = muzzleX;
    shotY = muzzleY;
    shotSpeed = launchSpeed;
    ball->isStatic = false;
    ball->SetVelocity(std::cos(aim) * launchSpeed, -launchSpeed * std::sin(aim));
    if (aim != saved) {
        aim = saved;
        RebuildShape();
    }
    return ball;
}

void Gun::Reset() {
    loadedBall.Reset();
    guidePath.clear();
    aimHistory.clear();
    tick = 0;
    longGuide = passThroughShot = extendedGuide = false;
}

void Gun::SetLongGuide(bool on) {
    longGuide = on;
    guidePath.clear();
}

bool Gun::IsHitBeyondGuide() const {
    if (!longGuide && firstHitTick < 0) return true;
    return GuideLength() < firstHitTick;
}

void Gun::SimulateGuide() {
    guidePath.clear();
    firstHitTick = -1;
    if (!collisionMgr) return;
    CountedRef<Ball> ghost(TOVI_NEW Ball(0));
    ghost->MoveTo(muzzleX, muzzleY);
    ghost->radius = loadedBall ? loadedBall->radius : GetPlayFieldState().defaultBallRadius;
    ghost->collidesWithBalls = false;
    ghost->SetVelocity(std::cos(aim) * launchSpeed, -launchSpeed * std::sin(aim));
    const int32_t n = extendedGuide ? kExtendedGuideUpdates : kGuideUpdates;
    CollisionMgr& mgr = *collisionMgr;
    mgr.teleported = false;
    mgr.passThroughPreview = loadedBall && loadedBall->passThrough;
    if (mgr.passThroughPreview) ghost->radius = 10;
    PlayFieldState& state = GetPlayFieldState();
    const CollisionCallback savedCallback = state.collisionCallback;
    state.collisionCallback = nullptr;
    mgr.GatherNear(*ghost);
    guideHitMoving = false;
    const int32_t maxHits = kGuideHits;
    int32_t hits = 0, stop = 0;
    for (int32_t i = 0; i < n; ++i) {
        ghost->Update();
        Vector2 hit;
        if (mgr.StepBall(*ghost, &hit)) {
            if (hits == 0) {
                firstHitTick = i;
                firstHitX = hit.x;
                firstHitY = hit.y;
                for (PhysObj* near : mgr.NearList()) {
                    if (near->mover && near->moving) {
                        guideHitMoving = true;
                        stop = stop != 0 ? std::min(stop, kUpdatesAfterMovingHit) : kUpdatesAfterMovingHit;
                        break;
                    }
                }
            }
            if (++hits == maxHits && stop == 0) stop = longGuide ? kUpdatesAfterLongGuideHit : 1;
        }
        if (hits > maxHits || ghost->y > guideBottom) break;
        guidePath.emplace_back(ghost->x, ghost->y);
        if (stop != 0 && --stop == 0) break;
    }
    guideClear = !mgr.teleported;
    mgr.passThroughPreview = false;
    state.collisionCallback = savedCallback;
}

void Gun::Sync(SyncStream& stream) {
    SyncPoly(stream, false);
    const bool reading = stream.IsReading();
    if (reading) tick = 0;
    bool hasTick = tick != 0, hasShot = shotSpeed != 0;
    for (bool* bit : {&hasTick, &longGuide, &hasShot, &guideClear, &passThroughShot, &extendedGuide})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    if (hasTick) stream.SyncInt32(tick);
    if (hasShot) {
        for (float* v : {&shotAim, &shotX, &shotY, &shotSpeed}) SyncFiniteFloat(stream, *v);
    } else if (reading) {
        shotAim = shotX = shotY = shotSpeed = 0;
    }
    SyncFiniteFloat(stream, aim);
    SyncBallRef(stream, loadedBall);
    if (!reading) return;
    RebuildShape();
    targetAim = aim;
}

}  // namespace Tovi
