#pragma once
// The ball of the Box2D scenes beside the play field's physics: a dynamic circle of the given
// radius (in metres) that bounces as the game's ball does off a peg (restitution 0.8, which
// Box2D mixes with a peg's 0.9 into 0.9).
#include <box2d/box2d.h>

namespace BenchBox2D {

inline b2Body* AddBall(b2World& world, float radius) {
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    ballDef.bullet = false;
    b2Body* ball = world.CreateBody(&ballDef);
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.restitution = 0.8f;
    def.friction = 0.1f;
    ball->CreateFixture(&def);
    return ball;
}

}  // namespace BenchBox2D
