#pragma once

#include "glintmoor/playfield/Ball.h"

namespace ZuboTest {

// A moving ball at (x, y) with the velocity (vx, vy).
inline Tovi::CountedRef<Tovi::Ball> MovingBall(float x, float y, float vx, float vy) {
    Tovi::CountedRef<Tovi::Ball> b(new Tovi::Ball(0));
    b->PlaceAt(x, y);
    b->SetVelocity(vx, vy);
    return b;
}

// A circular peg of radius r at (x, y).
inline Tovi::CountedRef<Tovi::Ball> Peg(float x, float y, float r) {
    Tovi::CountedRef<Tovi::Ball> p(new Tovi::Ball(1));
    p->SetRadius(r);
    p->PlaceAt(x, y);
    return p;
}

}  // namespace ZuboTest
