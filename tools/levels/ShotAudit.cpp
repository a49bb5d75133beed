#include "tools/levels/ShotAudit.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tools/levels/FieldLimits.h"
#include "tovi/core/AllocationTracker.h"

namespace Levels {
namespace {

using Tovi::Ball;
using Tovi::CountedRef;
using Tovi::PhysObj;

// The board lets a ball go once its box is this far below the field (560 high).
constexpr float kLostY = 570;
// The rules take a ball whose stuck counter reaches this for a stuck one.
constexpr int32_t kStuckTicks = 50;
constexpr size_t kWedgeWindow = 30;
constexpr float kWedgeGain = 0.5f;
// The rules take the balls of a shot that lit no new peg for this many updates for stuck ones.
constexpr int32_t kNoNewPegSteps = 1500;

}  // namespace

void ShotAuditResult::Add(const ShotAuditResult& o) {
    shots += o.shots;
    unended += o.unended;
    caught += o.caught;
    rested += o.rested;
    if (timerEnded == 0 && o.timerEnded > 0) {
        timerAim = o.timerAim;
        timerX = o.timerX;
        timerY = o.timerY;
    }
    timerEnded += o.timerEnded;
    deepSteps += o.deepSteps;
    deepest = std::max(deepest, o.deepest);
    silentPasses += o.silentPasses;
    wedgedFast += o.wedgedFast;
    steps += o.steps;
}

ShotAuditResult AuditShots(const std::vector<CountedRef<PhysObj>>& levelObjects,
                           const std::vector<CountedRef<PhysObj>>& baseObjects, const ShotAuditOptions& options) {
    // Shots change what they touch (paths run on, holes flash): they are fired at copies.
    std::vector<CountedRef<PhysObj>> level, base;
    Tovi::LevelFile::Read(Tovi::LevelFile::Write(levelObjects), level);
    Tovi::LevelFile::Read(Tovi::LevelFile::Write(baseObjects), base);
    Tovi::PlayFieldState& state = Tovi::GetPlayFieldState();
    const auto savedCallback = state.collisionCallback;
    Tovi::CollisionMgr mgr;
    std::vector<PhysObj*> moving, stillPegs;
    auto take = [&](PhysObj* object) {
        if (object->mover) moving.push_back(object);
        if (object->collidable) mgr.AddObject(object);
    };
    for (const auto& ref : base) {
        PhysObj* object = ref.Get();
        // The walls, and the bucket as the level file has it, as the rules arm it: the hole catches,
        // the rims bounce, the body is only shown.
        if (object->id.empty() ? object->collidable : object->id == "freeball") take(object);
    }
    for (const auto& ref : level) {
        PhysObj* object = ref.Get();
        take(object);
        if (object->collidable && object->shapeKind == PhysObj::kShapeCircle && object->pegInfo && !object->mover)
            stillPegs.push_back(object);
    }

    ShotAuditResult result;
    // The launcher, registered as the board registers it: a ball comes back up onto it, and the
    // fired ball leaves its muzzle as in play.
    CountedRef<Tovi::Gun> gun(TOVI_NEW Tovi::Gun());
    gun->MoveTo(kLauncherX, kLauncherY);
    mgr.AddObject(gun.Get());
    int32_t clock = options.firstClock;
    for (int i = 0; i < options.aims; ++i) {
        gun->SetAimAngle(LaunchAim(i, options.aims), true);
        for (PhysObj* object : moving) object->SetMoverTick(clock);
        clock += options.clockStep;
        gun->LoadBall(TOVI_NEW Ball(0));
        const CountedRef<Ball> ball = gun->Fire(false);
        mgr.AddObject(ball.Get());
        std::set<PhysObj*> lit, touched;
        std::vector<Tovi::Vector2> path;
        std::vector<float> speeds;
        int32_t lastNewPeg = 0;
        std::vector<PhysObj*> cleared;
        bool ended = false, rested = false, timerEnded = false;
        for (int step = 0; step < options.maxSteps && !ended; ++step) {
            for (PhysObj* object : moving) object->Update();
            ball->Update();
            gun->Update();
            mgr.Update(true);
            if (!ball->movedThisStep) ball->ApplyVelocity();
            ++result.steps;
            touched.clear();
            for (const auto& [who, other] : mgr.Contacts()) {
                touched.insert(other.Get());
                if (other->pegInfo && lit.insert(other.Get()).second) lastNewPeg = step;
                if (other->shapeKind == PhysObj::kShapeHole && other->id == "freeball") {
                    ++result.caught;
                    ended = true;
                }
            }
            for (PhysObj* peg : stillPegs) {
                if (!peg->collidable) continue;
                const Ball& p = static_cast<const Ball&>(*peg);
                const float dx = ball->x - p.x, dy = ball->y - p.y;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float depth = ball->radius + p.radius - d;
                if (depth > 1) {
                    ++result.deepSteps;
                    result.deepest = std::max(result.deepest, depth);
                }
                if (d < p.radius && !touched.count(peg)) ++result.silentPasses;
            }
            // Wedged with speed piling up: the ball stays within a pixel for 30 updates while its
            // speed grows.
            path.emplace_back(ball->x, ball->y);
            speeds.push_back(std::sqrt(ball->vx * ball->vx + ball->vy * ball->vy));
            if (path.size() > kWedgeWindow) {
                const size_t from = path.size() - 1 - kWedgeWindow;
                float moved = 0;
                for (size_t k = from + 1; k < path.size(); ++k) moved = std::max(moved, (path[k] - path[from]).Length());
                if (moved < 1 && speeds.back() > speeds[from] + kWedgeGain) ++result.wedgedFast;
            }
            if (ball->y1 > kLostY) ended = true;
            const bool timedOut = step - lastNewPeg >= kNoNewPegSteps;
            if (ball->stuckTicks >= kStuckTicks || timedOut) {
                rested |= !timedOut;
                timerEnded |= timedOut;
                if (timedOut && result.timerAim < 0) {
                    result.timerAim = i;
                    result.timerX = ball->x;
                    result.timerY = ball->y;
                }
                lastNewPeg = step;
                // The rules clear the pegs this shot lit; with none, they take the ball away.
                if (lit.empty()) ended = true;
                for (PhysObj* peg : lit) {
                    peg->collidable = false;
                    mgr.RemoveObject(peg);
                    cleared.push_back(peg);
                }
                lit.clear();
                ball->stuckTicks = 0;
            }
        }
        mgr.RemoveObject(ball.Get());
        for (PhysObj* peg : cleared) {
            peg->collidable = true;
            mgr.AddObject(peg);
        }
        ++result.shots;
        result.unended += !ended;
        result.rested += rested;
        result.timerEnded += timerEnded;
    }
    state.collisionCallback = savedCallback;
    return result;
}

}  // namespace Levels
