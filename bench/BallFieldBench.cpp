// One ball falling through a field of 300 round pegs between two walls, run to the bottom again
// and again, beside Box2D stepping the same scene (one dynamic circle, 300 static circles, two
// edges, the same gravity and step length, each thing bouncing the ball as the game's bounce
// does). Each call runs the same number of steps on both sides, so the speed ratio is the ratio of
// steps per second. The cases, by argument:
//   0  the physics step as the board runs it: the ball's update, the collision step and the
//      velocity move, the still pegs and walls asleep (they fell asleep in one update of every
//      object, as they do in the board's first step);
//   1  the board's whole step: the same with the update of every object (their paths, lights and
//      flashes), which costs nothing for the sleepers; Box2D has no counterpart of it;
//   2  the physics step with every peg and wall awake, as the board ran it before still objects
//      slept: the collision step then looks at every object's bounds each step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "Box2DBall.h"
#include "SideBySide.h"
#include "glintmoor/playfield/AwakeObjects.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PlayFieldState.h"

namespace {

constexpr int kStepsPerCall = 2000;
constexpr int kColumns = 15;
constexpr int kRows = 20;
constexpr float kWidth = 600;
constexpr float kBottom = 680;
constexpr float kPegRadius = 10;
constexpr float kBallRadius = 6;
// A ball that has not reached the bottom after this many steps is caught on something: restart.
constexpr int kDropLimit = 3000;
// Box2D in metres: 10 pixels to the metre, 10 ms steps; 0.05 pixels per step squared is 50 m/s².
constexpr float kScale = 0.1f;
constexpr float kStepSeconds = 0.01f;

float PegX(int row, int col) {
    return 20.0f + float(col) * 40 + float(row % 2) * 20 -
           (row % 2 != 0 && col == kColumns - 1 ? 40.0f : 0.0f);
}
float PegY(int row) {
    return 60.0f + float(row) * 30;
}
float DropX(int drop) {
    return 60.0f + float((drop * 37) % 480) + 0.5f;
}

enum Case { kPegsAsleep, kEveryObjectUpdated, kPegsAwake };

class ToviField {
public:
    explicit ToviField(Case which) : which(which) {
        Tovi::GetPlayFieldState().Reset();
        objects.emplace_back(new Tovi::Line(0, -100, 0, kBottom + 100));
        objects.emplace_back(new Tovi::Line(kWidth, -100, kWidth, kBottom + 100));
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                Tovi::CountedRef<Tovi::Ball> peg(new Tovi::Ball(1));
                peg->SetRadius(kPegRadius);
                peg->PlaceAt(PegX(row, col), PegY(row));
                objects.emplace_back(peg);
            }
        }
        ball = new Tovi::Ball(0);
        objects.emplace_back(ball);
        for (const auto& o : objects) mgr.AddObject(o.Get());
        if (which != kPegsAwake) awake.UpdateAll(objects, 0);
        Restart();
    }
    void Restart() {
        ball->PlaceAt(DropX(drop++), 20);
        ball->SetVelocity(0, 0);
        dropSteps = 0;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            if (which == kEveryObjectUpdated) {
                awake.UpdateAll(objects, 0);
            } else {
                ball->Update();
            }
            mgr.Update(true);
            if (!ball->movedThisStep) ball->ApplyVelocity();
            if (ball->y > kBottom || ++dropSteps > kDropLimit) Restart();
        }
    }

    Case which;
    Tovi::CollisionMgr mgr;
    std::vector<Tovi::CountedRef<Tovi::PhysObj>> objects;
    Tovi::AwakeObjects awake;
    Tovi::CountedRef<Tovi::Ball> ball;
    int drop = 0;
    int dropSteps = 0;
};

class Box2DField {
public:
    Box2DField() : world(b2Vec2(0, 0.05f * kScale / (kStepSeconds * kStepSeconds))) {
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        for (float x : {0.0f, kWidth}) {
            b2EdgeShape wall;
            wall.SetTwoSided(b2Vec2(x * kScale, -100 * kScale), b2Vec2(x * kScale, (kBottom + 100) * kScale));
            b2FixtureDef def;
            def.shape = &wall;
            def.restitution = 0.82f;  // a wall's bounce in the game
            ground->CreateFixture(&def);
        }
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                b2CircleShape peg;
                peg.m_radius = kPegRadius * kScale;
                peg.m_p.Set(PegX(row, col) * kScale, PegY(row) * kScale);
                b2FixtureDef def;
                def.shape = &peg;
                def.restitution = 2 * 0.9f - 1;  // a peg's bounce in the game
                ground->CreateFixture(&def);
            }
        }
        ball = BenchBox2D::AddBall(world, kBallRadius * kScale);
        Restart();
    }
    void Restart() {
        ball->SetTransform(b2Vec2(DropX(drop++) * kScale, 20 * kScale), 0);
        ball->SetLinearVelocity(b2Vec2(0, 0));
        ball->SetAngularVelocity(0);
        ball->SetAwake(true);
        dropSteps = 0;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kStepSeconds, 8, 3);
            if (ball->GetPosition().y > kBottom * kScale || ++dropSteps > kDropLimit) Restart();
        }
    }

    b2World world;
    b2Body* ball;
    int drop = 0;
    int dropSteps = 0;
};

void BM_BallThroughPegField(benchmark::State& state) {
    const Case which = Case(state.range(0));
    const char* const labels[] = {"physics step, pegs asleep", "whole step, every object updated, pegs asleep",
                                  "physics step, every peg awake"};
    state.SetLabel(labels[which]);
    ToviField tovi(which);
    Box2DField peer;
    BenchSideBySide::Run(
        state, [&] { tovi.Steps(kStepsPerCall); }, [&] { peer.Steps(kStepsPerCall); });
    state.counters["tovi_steps_per_s"] = kStepsPerCall / (state.counters["tovi_us"] * 1e-6);
    state.counters["box2d_steps_per_s"] = kStepsPerCall / (state.counters["peer_us"] * 1e-6);
    state.counters["drops_tovi"] = tovi.drop;
    state.counters["drops_box2d"] = peer.drop;
}
BENCHMARK(BM_BallThroughPegField)->DenseRange(0, 2)->ArgName("case")->Unit(benchmark::kMicrosecond);

}  // namespace
