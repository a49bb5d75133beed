#pragma once
// The ball of the Box2D scenes beside the play field's physics: a dynamic circle of the given
// radius (in metres) with no restitution of its own, so that each thing it meets bounces it with
// the restitution that thing was given (Box2D takes the larger of the two).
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
    def.restitution = 0;
    def.friction = 0.1f;
    ball->CreateFixture(&def);
    return ball;
}

}  // namespace BenchBox2D
