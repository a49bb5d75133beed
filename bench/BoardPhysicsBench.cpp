// The board's whole physics step on a shipped level, beside Box2D stepping the same scene. The
// board runs its physics step as a level plays it: the update of every object (paths, turning
// bricks, lit pegs, flashes), the launcher's, the collision step, the velocity move and the rules'
// handling of the contacts. Box2D gets every object of the level as a body, in metres (10 pixels to
// the metre): round pegs as circles, lines as two-sided edges, closed polygons and bricks as solid
// shapes (their outlines cut into convex pieces), open polygons as one-sided chains facing the
// way their edges face in the game, holes as sensors, and the launcher as a solid triangle turned
// to each shot's aim, which a ball leaving its muzzle passes as in the game. An object on a path is
// a kinematic body driven along the same path (the velocities of the path as the board moved it,
// recorded beforehand, in metres per second), a still one a static body. Each side fires one ball
// from the launcher at a turning aim, and fires again at the next aim when the ball leaves the
// field or has lain still for 3 s (the rules would take it). Every call runs the same number of
// steps on both sides from the level's state at its first aim (restored before the call, outside
// the timing), so the speed ratio is the ratio of steps per second. Beside the speeds each side
// counts, per call, the shots it fired, the steps in which its ball touched something, the steps
// in which its ball lay still, and (Box2D) the steps in which its ball slept. The second argument,
// 1, wakes every object before each step: the board's step as it was before still objects slept
// (every object updated each step), for comparison.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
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
// A ball that moved less than this in a step (pixels) lay still in it; one that lay still this
// many steps in a row is taken away and the next one fired.
constexpr float kStill = 0.01f;
constexpr int kStillSteps = 300;
// The three scenes: the first adventure level of round pegs only, of bricks or blocks, and of
// objects on paths.
const ContentBoard::Kind kKinds[] = {ContentBoard::Kind::kPegsOnly, ContentBoard::Kind::kBricksOrBlocks,
                                     ContentBoard::Kind::kMoving};

float AimOf(int shot) {
    // Downwards, over the launcher's range, a different aim each shot.
    return 1.5f * 3.14159265f + 0.09f * float((shot * 7) % 15 - 7);
}

// What one side's ball did over the calls.
struct BallCounts {
    int shots = 0;
    int touching = 0;
    int still = 0;
    int asleep = 0;
    // Lay still in the steps just before.
    int stillRun = 0;

    // After a step in which the ball moved by (dx, dy); true when it has lain still long enough to
    // be taken away.
    bool Step(float dx, float dy, bool touched) {
        touching += touched;
        const bool lay = dx * dx + dy * dy < kStill * kStill;
        still += lay;
        stillRun = lay ? stillRun + 1 : 0;
        return stillRun >= kStillSteps;
    }
};

class ToviSide : public ContentBoard {
public:
    explicit ToviSide(Kind kind) : level(FirstLevelOf(kind)) {
        loaded = !level.empty() && Load(level, Tovi::LogicMgr::kStateAiming);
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
        ++counts.shots;
        Follow();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            if (board->balls.empty()) FireAgain();
            if (wakeAll)
                for (const auto& object : board->objects) object->Wake();
            board->PhysicsStep(false);
            if (board->balls.empty()) continue;
            Tovi::Ball& ball = *board->balls.front();
            if (counts.Step(ball.x - lastX, ball.y - lastY, ball.hitThisStep)) {
                board->RemoveObject(&ball);
                continue;
            }
            Follow();
        }
    }
    // The launcher turned to the next aim fires a new ball, as in play.
    void FireAgain() {
        Tovi::Gun& gun = *board->gun;
        gun.SetAimAngle(AimOf(shot++), true);
        gun.LoadBall(new Tovi::Ball(0));
        board->AddObject(gun.Fire(false).Get());
        ++counts.shots;
        Follow();
    }

    const std::string level;
    std::vector<uint8_t> start;
    bool loaded = false;
    bool wakeAll = false;
    int shot = 0;
    BallCounts counts;

private:
    void Follow() {
        counts.stillRun = 0;
        if (board->balls.empty()) return;
        lastX = board->balls.front()->x;
        lastY = board->balls.front()->y;
    }

    float lastX = 0, lastY = 0;
};

// Convex pieces of a simple polygon given in order (either winding), each of 3 to
// b2_maxPolygonVertices points wound anticlockwise as Box2D winds them: ear clipping, then
// neighbouring pieces joined while they stay convex and small enough.
std::vector<std::vector<b2Vec2>> ConvexPieces(std::vector<b2Vec2> outline) {
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    // Points closer than a thousandth of a pixel, and points in line with their neighbours, go.
    for (size_t i = 0; outline.size() >= 3 && i < outline.size();) {
        const b2Vec2 prev = outline[(i + outline.size() - 1) % outline.size()];
        const b2Vec2 next = outline[(i + 1) % outline.size()];
        if (b2DistanceSquared(prev, outline[i]) < 1e-10f || std::fabs(cross(prev, outline[i], next)) < 1e-9f) {
            outline.erase(outline.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    if (outline.size() < 3) return {};
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) area += b2Cross(outline[i], outline[(i + 1) % outline.size()]);
    if (area < 0) std::reverse(outline.begin(), outline.end());
    auto convex = [&](const std::vector<b2Vec2>& p) {
        for (size_t i = 0; i < p.size(); ++i)
            if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
        return true;
    };
    std::vector<std::vector<b2Vec2>> pieces;
    if (convex(outline) && outline.size() <= size_t(b2_maxPolygonVertices)) {
        pieces.push_back(outline);
        return pieces;
    }
    // Ears: a corner turning anticlockwise with no other point inside its triangle.
    std::vector<b2Vec2> rest = outline;
    while (rest.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < rest.size() && !clipped; ++i) {
            const b2Vec2 a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], c = rest[(i + 1) % rest.size()];
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (const b2Vec2& p : rest) {
                if (p == a || p == b || p == c) continue;
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) empty = false;
            }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            rest.erase(rest.begin() + long(i));
            clipped = true;
        }
        if (!clipped) break;  // not a simple polygon: what is left is dropped
    }
    if (rest.size() == 3) pieces.push_back(rest);
    // Joins two pieces along an edge one runs a to b and the other b to a.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < pieces.size() && !joined; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                const std::vector<b2Vec2>&p = pieces[i], &q = pieces[j];
                for (size_t e = 0; e < p.size() && !joined; ++e) {
                    const b2Vec2 a = p[e], b = p[(e + 1) % p.size()];
                    for (size_t f = 0; f < q.size() && !joined; ++f) {
                        if (!(q[f] == b && q[(f + 1) % q.size()] == a)) continue;
                        std::vector<b2Vec2> both;
                        for (size_t k = 0; k < p.size(); ++k) both.push_back(p[(e + 1 + k) % p.size()]);
                        for (size_t k = 2; k < q.size(); ++k) both.push_back(q[(f + k) % q.size()]);
                        if (both.size() > size_t(b2_maxPolygonVertices) || !convex(both)) continue;
                        pieces[i] = both;
                        pieces.erase(pieces.begin() + long(j));
                        joined = true;
                    }
                }
            }
        }
    }
    // Slivers thinner than Box2D's welding would leave without an inside.
    std::vector<std::vector<b2Vec2>> kept;
    for (const auto& piece : pieces) {
        float twice = 0;
        for (size_t i = 0; i < piece.size(); ++i) twice += b2Cross(piece[i], piece[(i + 1) % piece.size()]);
        if (twice > 2e-4f) kept.push_back(piece);
    }
    return kept;
}

// Box2D's copy of the level: a body for each object as it stands at the first aim, and for each
// object on a path the velocity of every step of a call as the board moved it.
class Box2DSide : public b2ContactListener {
public:
    explicit Box2DSide(ToviSide& tovi)
        : world(b2Vec2(0, Tovi::GetPlayFieldState().gravity * kScale / (kStepSeconds * kStepSeconds))) {
        world.SetContactListener(this);
        Tovi::Board& board = *tovi.board;
        // The launcher's muzzle and barrel tip at each aim the shots take.
        for (int a = 0; a < kAims; ++a) {
            board.gun->SetAimAngle(AimOf(a), true);
            board.gun->EnsureEdgesCurrent();
            muzzles[a] = Metres(board.gun->muzzleX, board.gun->muzzleY);
            tips[a] = Metres(board.gun->edges[0]->startX, board.gun->edges[0]->startY);
        }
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
        // The launcher, turned about its pivot to each shot's aim.
        Tovi::Gun& gun = *board.gun;
        pivot = Metres(gun.pivotX, gun.pivotY);
        builtAim = gun.aim;
        launcher = AddBody(gun);
        ++bodies;
        radius = Tovi::GetPlayFieldState().defaultBallRadius * kScale;
        launchSpeed = gun.launchSpeed * kScale / kStepSeconds;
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
                // Box2D turns anticlockwise in its own axes, the game anticlockwise on the screen
                // (y down): the same turn has the other sign.
                velocities.push_back({b2Vec2((now.x - last[i].x) * kScale / kStepSeconds,
                                             (now.y - last[i].y) * kScale / kStepSeconds),
                                      -turn / kStepSeconds});
                last[i] = now;
            }
        }
        fieldW = float(board.field.mWidth) * kScale;
        fieldH = float(board.field.mHeight) * kScale;
        ball = BenchBox2D::AddBall(world, radius);
    }
    void Restart(int firstShot) {
        for (size_t i = 0; i < movingBodies.size(); ++i) {
            movingBodies[i]->SetTransform(Metres(startPlaces[i].x, startPlaces[i].y), 0);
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
            const b2Vec2 before = ball->GetPosition();
            world.Step(kStepSeconds, 8, 3);
            const b2Vec2 p = ball->GetPosition();
            counts.asleep += !ball->IsAwake();
            bool touched = false;
            for (b2ContactEdge* edge = ball->GetContactList(); edge; edge = edge->next)
                touched |= edge->contact->IsTouching() && edge->contact->IsEnabled() &&
                           !edge->contact->GetFixtureA()->IsSensor() && !edge->contact->GetFixtureB()->IsSensor();
            const bool lay = counts.Step((p.x - before.x) / kScale, (p.y - before.y) / kScale, touched);
            if (lay || p.y > fieldH + 10 * kScale || p.x < -10 * kScale || p.x > fieldW + 10 * kScale) Fire();
        }
    }
    // The launcher turned to the next aim, a ball at its muzzle along the aim.
    void Fire() {
        const int a = shot++ % kAims;
        aim = a;
        launcher->SetTransform(pivot, -(AimOf(a) - builtAim));
        ball->SetTransform(muzzles[a], 0);
        ball->SetLinearVelocity(launchSpeed * b2Vec2(std::cos(AimOf(a)), -std::sin(AimOf(a))));
        ball->SetAngularVelocity(0);
        ball->SetAwake(true);
        counts.stillRun = 0;
        ++counts.shots;
    }

    // A ball leaving the muzzle passes over the launcher's tip.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const b2Body* a = contact->GetFixtureA()->GetBody();
        const b2Body* b = contact->GetFixtureB()->GetBody();
        if (!((a == ball && b == launcher) || (a == launcher && b == ball))) return;
        if (b2DistanceSquared(ball->GetPosition(), tips[aim]) < radius * radius) contact->SetEnabled(false);
    }

    int bodies = 0;
    BallCounts counts;

private:
    struct Place {
        float x, y, angle;
    };
    struct Velocity {
        b2Vec2 linear;
        float angular;
    };
    static constexpr int kAims = 15;

    static b2Vec2 Metres(float x, float y) { return b2Vec2(x * kScale, y * kScale); }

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
        def.type = object.mover || object.TypeCode() == Tovi::Gun::kTypeCode ? b2_kinematicBody : b2_staticBody;
        def.position = Metres(at.x, at.y);
        b2Body* body = world.CreateBody(&def);
        auto local = [&](float x, float y) { return Metres(x - at.x, y - at.y); };
        // The ball keeps of its speed into the object what the game's bounce leaves it: a peg's
        // 2 x 0.9 - 1 (a bumper's 2 x 1.15 - 1), a surface's 0.82 or its own bounciness.
        b2FixtureDef fixture;
        if (object.shapeKind == Tovi::PhysObj::kShapeCircle)
            fixture.restitution = 2 * (object.bouncy != 0 ? object.bouncy : 0.9f) - 1;
        else
            fixture.restitution = object.bouncy != 0 ? object.bouncy : 0.82f;
        auto attach = [&](const b2Shape& shape, bool sensor = false) {
            fixture.shape = &shape;
            fixture.isSensor = sensor;
            body->CreateFixture(&fixture);
        };
        switch (object.shapeKind) {
            case Tovi::PhysObj::kShapeCircle: {
                b2CircleShape circle;
                circle.m_radius = static_cast<Tovi::Ball&>(object).radius * kScale;
                attach(circle);
                break;
            }
            case Tovi::PhysObj::kShapeLine: {
                auto& line = static_cast<Tovi::Line&>(object);
                b2EdgeShape edge;
                edge.SetTwoSided(local(line.startX, line.startY), local(line.endX, line.endY));
                attach(edge);
                break;
            }
            case Tovi::PhysObj::kShapeHole: {
                auto& hole = static_cast<Tovi::Hole&>(object);
                b2PolygonShape box;
                box.SetAsBox(float(hole.width) * 0.5f * kScale, float(hole.height) * 0.5f * kScale);
                attach(box, true);
                break;
            }
            case Tovi::PhysObj::kShapePoly: {
                auto& poly = static_cast<Tovi::Poly&>(object);
                poly.EnsureEdgesCurrent();
                std::vector<b2Vec2> outline;
                for (const auto& edge : poly.edges) outline.push_back(local(edge->startX, edge->startY));
                if (!poly.edges.empty()) outline.push_back(local(poly.edges.back()->endX, poly.edges.back()->endY));
                if (poly.closed) {
                    outline.pop_back();
                    for (const auto& piece : ConvexPieces(outline)) {
                        b2PolygonShape shape;
                        shape.Set(piece.data(), int32(piece.size()));
                        attach(shape);
                    }
                } else if (poly.normalDir != 0) {
                    // One-sided edges: Box2D's chain faces right of its way in its axes, the game's
                    // edges left of theirs on the screen, which is the same side taken backwards.
                    std::vector<b2Vec2> chain(outline.rbegin(), outline.rend());
                    chain.erase(std::unique(chain.begin(), chain.end(),
                                            [](b2Vec2 a, b2Vec2 b) { return b2DistanceSquared(a, b) < 1e-6f; }),
                                chain.end());
                    if (chain.size() < 2) break;
                    b2ChainShape shape;
                    shape.CreateChain(chain.data(), int32(chain.size()), chain.front(), chain.back());
                    attach(shape);
                } else {
                    for (size_t i = 0; i + 1 < outline.size(); ++i) {
                        if (b2DistanceSquared(outline[i], outline[i + 1]) < 1e-6f) continue;
                        b2EdgeShape edge;
                        edge.SetTwoSided(outline[i], outline[i + 1]);
                        attach(edge);
                    }
                }
                break;
            }
            default:
                break;
        }
        if (!body->GetFixtureList()) {
            world.DestroyBody(body);
            return nullptr;
        }
        return body;
    }

    b2World world;
    b2Body* ball = nullptr;
    b2Body* launcher = nullptr;
    b2Vec2 pivot;
    float builtAim = 0;
    b2Vec2 muzzles[kAims];
    b2Vec2 tips[kAims];
    int aim = 0;
    float radius = 0.6f, launchSpeed = 40;
    std::vector<b2Body*> movingBodies;
    std::vector<Place> startPlaces;
    std::vector<Velocity> velocities;
    float fieldW = 65, fieldH = 56;
    int shot = 0;
    int step = 0;
};

// Arguments: the scene (0 pegs only, 1 bricks or blocks, 2 objects on paths; the level's name is
// the label); 1 to wake every object before each step.
void BM_BoardPhysicsStep(benchmark::State& state) {
    ToviSide tovi(kKinds[state.range(0)]);
    state.SetLabel(tovi.level + (state.range(1) ? " every object updated" : ""));
    if (!tovi.loaded) {
        state.SkipWithError("no level of this kind to play (build the content, or set ZUBO_CONTENT_DIR)");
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
    // What each ball did, per call of 1000 steps.
    const double calls = std::max(toviCalls, 1);
    state.counters["tovi_shots"] = tovi.counts.shots / calls;
    state.counters["box2d_shots"] = peer.counts.shots / calls;
    state.counters["tovi_touching"] = tovi.counts.touching / calls;
    state.counters["box2d_touching"] = peer.counts.touching / calls;
    state.counters["tovi_still"] = tovi.counts.still / calls;
    state.counters["box2d_still"] = peer.counts.still / calls;
    state.counters["box2d_asleep"] = peer.counts.asleep / calls;
}
BENCHMARK(BM_BoardPhysicsStep)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
