// The board's whole physics step on a shipped level, beside Box2D stepping the same scene. The
// board runs its physics step as a level plays it: the update of every object (paths, turning
// bricks, lit pegs, flashes), the launcher's, the collision step, the velocity move and the rules'
// handling of the contacts. Box2D gets every object of the level as a body: round pegs, lines,
// polygons and bricks (their outlines as chains), holes as sensors; an object on a path is a
// kinematic body driven along the same path (the velocities of the path as the board moved it,
// recorded beforehand), a still one a static body. Each side fires one ball from the launcher at a
// turning aim, and fires again at the next aim when the ball leaves the field. Every call runs the
// same number of steps on both sides from the level's state at its first aim (restored before the
// call, outside the timing), so the speed ratio is the ratio of steps per second. The second
// argument, 1, wakes every object before each step: the board's step as it was before still
// objects slept (every object updated each step), for comparison.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Box2DBall.h"
#include "ContentBoard.h"
#include "SideBySide.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/Paths.h"

namespace {

constexpr int kStepsPerCall = 1000;
// Box2D in metres: 10 pixels to the metre, 10 ms steps.
constexpr float kScale = 0.1f;
constexpr float kStepSeconds = 0.01f;
const char* const kLevels[] = {"beach_4", "canyon_3", "ruins_5"};

float AimOf(int shot) {
    // Downwards, over the launcher's range, a different aim each shot.
    return 1.5f * 3.14159265f + 0.09f * float((shot * 7) % 15 - 7);
}

class ToviSide : public ContentBoard {
public:
    explicit ToviSide(const std::string& level) {
        loaded = Load(level, Tovi::LogicMgr::kStateAiming);
        Tovi::LogicMgr& rules = *board->logicMgr;
        rules.balls[0] = 1000000;
        start = board->WriteState();
    }
    // The level's state at its first aim, the launcher turned to the shot's aim, and the shot.
    void Restart(int firstShot) {
        board->ReadState(start.data(), start.size());
        shot = firstShot;
        Tovi::LogicMgr& rules = *board->logicMgr;
        rules.BeginAim();
        rules.fireLock = 0;
        rules.aimAngle = AimOf(shot++);
        board->gun->SetAimAngle(rules.aimAngle, true);
        rules.OnClick(0, 0, 1, false, false);
        rules.Update();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            if (board->balls.empty()) FireAgain();
            if (wakeAll)
                for (const auto& object : board->objects) object->Wake();
            board->PhysicsStep(false);
        }
    }
    // A new ball from the launcher's muzzle at the next aim, as the launcher fires it.
    void FireAgain() {
        Tovi::Gun& gun = *board->gun;
        const float aim = AimOf(shot++);
        Tovi::Ball* ball = new Tovi::Ball(0);
        ball->PlaceAt(gun.muzzleX, gun.muzzleY);
        ball->SetVelocity(std::cos(aim) * gun.launchSpeed, -gun.launchSpeed * std::sin(aim));
        board->AddObject(ball);
    }

    std::vector<uint8_t> start;
    bool loaded = false;
    bool wakeAll = false;
    int shot = 0;
};

// Box2D's copy of the level: a body for each object as it stands at the first aim, and for each
// object on a path the velocity of every step of a call as the board moved it.
class Box2DSide {
public:
    explicit Box2DSide(ToviSide& tovi)
        : world(b2Vec2(0, Tovi::GetPlayFieldState().gravity * kScale / (kStepSeconds * kStepSeconds))) {
        Tovi::Board& board = *tovi.board;
        board.ReadState(tovi.start.data(), tovi.start.size());
        std::vector<Tovi::PhysObj*> moving;
        for (const auto& ref : board.objects) {
            Tovi::PhysObj* object = ref.Get();
            if (!object->collidable || object->shapeKind == Tovi::PhysObj::kShapeBall) continue;
            b2Body* body = AddBody(*object);
            if (!body) continue;
            ++bodies;
            if (object->mover) {
                moving.push_back(object);
                movingBodies.push_back(body);
            }
        }
        // The launcher, turned by the board each step, as a kinematic body that stays put.
        if (board.gun) {
            b2Body* launcher = AddBody(*board.gun);
            if (launcher) ++bodies;
        }
        // The paths: where each moving object stands after every step of a call.
        for (Tovi::PhysObj* object : moving) startPlaces.push_back(PlaceOf(*object));
        std::vector<Place> last = startPlaces;
        for (int step = 0; step < kStepsPerCall; ++step) {
            board.PhysicsStep(false);
            for (size_t i = 0; i < moving.size(); ++i) {
                const Place now = PlaceOf(*moving[i]);
                float turn = now.angle - last[i].angle;
                while (turn > 3.14159265f) turn -= 6.2831853f;
                while (turn < -3.14159265f) turn += 6.2831853f;
                velocities.push_back(
                    {b2Vec2((now.x - last[i].x) / kStepSeconds, (now.y - last[i].y) / kStepSeconds),
                     turn / kStepSeconds});
                last[i] = now;
            }
        }
        gunX = board.gun ? board.gun->muzzleX : 325;
        gunY = board.gun ? board.gun->muzzleY : 20;
        launchSpeed = board.gun ? board.gun->launchSpeed : 4;
        fieldW = float(board.field.mWidth);
        fieldH = float(board.field.mHeight);

        ball = BenchBox2D::AddBall(world, Tovi::GetPlayFieldState().defaultBallRadius * kScale);
    }
    void Restart(int firstShot) {
        for (size_t i = 0; i < movingBodies.size(); ++i) {
            movingBodies[i]->SetTransform(b2Vec2(startPlaces[i].x * kScale, startPlaces[i].y * kScale), 0);
            movingBodies[i]->SetLinearVelocity(b2Vec2(0, 0));
            movingBodies[i]->SetAngularVelocity(0);
        }
        shot = firstShot;
        step = 0;
        Fire();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i, ++step) {
            const Velocity* v = &velocities[size_t(step % kStepsPerCall) * movingBodies.size()];
            for (size_t k = 0; k < movingBodies.size(); ++k) {
                movingBodies[k]->SetLinearVelocity(v[k].linear);
                movingBodies[k]->SetAngularVelocity(v[k].angular);
            }
            world.Step(kStepSeconds, 8, 3);
            const b2Vec2 p = ball->GetPosition();
            if (p.y > (fieldH + 10) * kScale || p.x < -10 * kScale || p.x > (fieldW + 10) * kScale) Fire();
        }
    }
    void Fire() {
        const float aim = AimOf(shot++);
        ball->SetTransform(b2Vec2(gunX * kScale, gunY * kScale), 0);
        ball->SetLinearVelocity(b2Vec2(std::cos(aim) * launchSpeed * kScale / kStepSeconds,
                                       -std::sin(aim) * launchSpeed * kScale / kStepSeconds));
        ball->SetAngularVelocity(0);
        ball->SetAwake(true);
    }

    int bodies = 0;

private:
    struct Place {
        float x, y, angle;
    };
    struct Velocity {
        b2Vec2 linear;
        float angular;
    };

    static Place PlaceOf(Tovi::PhysObj& object) {
        if (object.shapeKind == Tovi::PhysObj::kShapePoly) {
            auto& poly = static_cast<Tovi::Poly&>(object);
            return {poly.pivotX, poly.pivotY, poly.rotation};
        }
        return {object.X(), object.Y(), 0};
    }

    // A body at the object's place (a polygon's pivot), its shape around it as it stands now.
    b2Body* AddBody(Tovi::PhysObj& object) {
        const Place at = PlaceOf(object);
        b2BodyDef def;
        def.type = object.mover || object.TypeCode() == 7 ? b2_kinematicBody : b2_staticBody;
        def.position.Set(at.x * kScale, at.y * kScale);
        auto local = [&](float x, float y) { return b2Vec2((x - at.x) * kScale, (y - at.y) * kScale); };
        b2FixtureDef fixture;
        fixture.restitution = 0.9f;
        auto attach = [&](const b2Shape& shape) {
            fixture.shape = &shape;
            b2Body* body = world.CreateBody(&def);
            body->CreateFixture(&fixture);
            return body;
        };
        switch (object.shapeKind) {
            case Tovi::PhysObj::kShapeCircle: {
                b2CircleShape circle;
                circle.m_radius = static_cast<Tovi::Ball&>(object).radius * kScale;
                return attach(circle);
            }
            case Tovi::PhysObj::kShapeLine: {
                auto& line = static_cast<Tovi::Line&>(object);
                b2EdgeShape edge;
                edge.SetTwoSided(local(line.startX, line.startY), local(line.endX, line.endY));
                return attach(edge);
            }
            case Tovi::PhysObj::kShapeHole: {
                auto& hole = static_cast<Tovi::Hole&>(object);
                b2PolygonShape box;
                box.SetAsBox(float(hole.width) * 0.5f * kScale, float(hole.height) * 0.5f * kScale);
                fixture.isSensor = true;
                return attach(box);
            }
            case Tovi::PhysObj::kShapePoly: {
                auto& poly = static_cast<Tovi::Poly&>(object);
                poly.EnsureEdgesCurrent();
                std::vector<b2Vec2> outline;
                for (const auto& edge : poly.edges) {
                    const b2Vec2 p = local(edge->startX, edge->startY);
                    // Box2D refuses points closer than its slop.
                    if (!outline.empty() && b2DistanceSquared(outline.back(), p) < 0.01f * 0.01f) continue;
                    outline.push_back(p);
                }
                if (!poly.closed && !poly.edges.empty())
                    outline.push_back(local(poly.edges.back()->endX, poly.edges.back()->endY));
                if (poly.closed && outline.size() > 1 &&
                    b2DistanceSquared(outline.front(), outline.back()) < 0.01f * 0.01f)
                    outline.pop_back();
                if (outline.size() < 2) return nullptr;
                if (outline.size() == 2) {
                    b2EdgeShape edge;
                    edge.SetTwoSided(outline[0], outline[1]);
                    return attach(edge);
                }
                b2ChainShape chain;
                if (poly.closed)
                    chain.CreateLoop(outline.data(), int32(outline.size()));
                else
                    chain.CreateChain(outline.data(), int32(outline.size()), outline.front(), outline.back());
                return attach(chain);
            }
            default:
                return nullptr;
        }
    }

    b2World world;
    b2Body* ball = nullptr;
    std::vector<b2Body*> movingBodies;
    std::vector<Place> startPlaces;
    std::vector<Velocity> velocities;
    float gunX = 0, gunY = 0, launchSpeed = 4, fieldW = 650, fieldH = 560;
    int shot = 0;
    int step = 0;
};

// Arguments: the level (beach_4, canyon_3, ruins_5); 1 to wake every object before each step.
void BM_BoardPhysicsStep(benchmark::State& state) {
    const std::string level = kLevels[state.range(0)];
    state.SetLabel(level + (state.range(1) ? " every object updated" : ""));
    ToviSide tovi(level);
    if (!tovi.loaded) {
        state.SkipWithError(
            ("cannot play " + level + " (build the content, or set ZUBO_CONTENT_DIR)").c_str());
        return;
    }
    Box2DSide peer(tovi);
    tovi.wakeAll = state.range(1) != 0;
    // Call n of each side fires the shots from 10 n on.
    int toviCalls = 0, peerCalls = 0;
    BenchSideBySide::Run(
        state, [&] { tovi.Steps(kStepsPerCall); }, [&] { peer.Steps(kStepsPerCall); },
        [&] { tovi.Restart(10 * toviCalls++); }, [&] { peer.Restart(10 * peerCalls++); });
    state.counters["tovi_steps_per_s"] = kStepsPerCall / (state.counters["tovi_us"] * 1e-6);
    state.counters["box2d_steps_per_s"] = kStepsPerCall / (state.counters["peer_us"] * 1e-6);
    int objects = 0, onPaths = 0;
    for (const auto& object : tovi.board->objects) {
        ++objects;
        onPaths += object->mover ? 1 : 0;
    }
    state.counters["objects"] = objects;
    state.counters["on_paths"] = onPaths;
    state.counters["box2d_bodies"] = peer.bodies;
}
BENCHMARK(BM_BoardPhysicsStep)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
