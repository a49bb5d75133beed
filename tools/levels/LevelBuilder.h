// Collects one level's objects, refusing any that would leave the usable field, crowd the
// launcher, touch an object already placed, leave a nest where a ball rests between two round
// things, or make a slope that rolls the ball into a bumper, so that compositions may overlap
// freely and the level still has every object clear of the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/Vector2.h"
#include "tools/levels/Footprint.h"
#include "tovi/core/CountedRef.h"
#include "tovi/core/MersenneTwister.h"

namespace Tovi {
class Brick;
}

namespace Levels {

// A moving path as the level file keeps it ("mover_" keys).
struct Path {
    int32_t type = 0;
    int32_t radius = 0;
    int32_t radius2 = 0;
    int32_t period = 0;
    float phase = 0;
    float maxAngle = 0;
    // The turn (radians) added to the shape's angle on paths that turn it (a spin, a wheel).
    float rotation = 0;
    // The turn (radians, counter-clockwise) of the whole path about its centre.
    float turn = 0;
    // Two stops on the way: pause ticks at phase percent of the period each (no stops when
    // pause1 is 0).
    int32_t pause1 = 0;
    int32_t phase1 = 0;
    int32_t pause2 = 0;
    int32_t phase2 = 0;
};

class LevelBuilder {
public:
    explicit LevelBuilder(uint32_t seed);

    // An integer in [0, n).
    int Pick(int n);

    // A round peg centred at (x, y); with a path, (x, y) is the path's centre.
    bool Peg(float x, float y, const Path* path = nullptr);
    // A peg where the character's power pays: it joins the pegs the rules deal the colours among
    // first (LeaveToTheDeal), as a green, an orange, the purple or a blue, whatever each try deals.
    bool PowerPeg(float x, float y, const Path* path = nullptr);
    // A curved brick peg: the band from radius to radius + thickness about (cx, cy), spanning
    // span degrees around the direction angle (degrees, counter-clockwise from the right).
    bool Brick(float cx, float cy, float radius, float angle, float span, float thickness = 18);
    // A straight brick peg from (x0, y0) to (x1, y1).
    bool Bar(float x0, float y0, float x1, float y1, float thickness = 16);
    // A solid obstacle outlined by points (in order), in a colour of the stage; with a path, the
    // points are relative to the path's centre (cx, cy).
    bool Block(const std::vector<Tovi::Vector2>& points, uint32_t colour, const Path* path = nullptr,
               float cx = 0, float cy = 0);
    // A round bumper that throws the ball back harder than it came; never where a slope rolls the
    // ball into it (nor a slope placed so later), where a ball would rock between the two.
    bool Bumper(float x, float y, float radius);
    // A bonus hole that catches the ball for score points, drawn under its score's label over a
    // well of its own size.
    bool BonusHole(float x, float y, int32_t w, int32_t h, int32_t score);
    // A teleport: a round hole of the given diameter at (x, y) that carries a ball falling into it
    // to the way out at (outX, outY), a ring the ball leaves with the speed it came in at and never
    // falls into. The hole is a dark well (fill) in a bright rim, the way out the same colours the
    // other way round. Nothing is placed unless both fit.
    bool Teleport(float x, float y, float outX, float outY, int32_t size, uint32_t fill, uint32_t rim);

    // Keeps an object made elsewhere when it fits; otherwise drops it.
    bool Place(Tovi::PhysObj* object);

    std::vector<Tovi::CountedRef<Tovi::PhysObj>>& Objects() { return objects; }

private:

    Tovi::MersenneTwister rng;
    std::vector<Tovi::CountedRef<Tovi::PhysObj>> objects;
    std::vector<Footprint> prints;
};

// A solid polygon of the points moved by (cx, cy), its pivot in their middle, in a packed RGB colour.
Tovi::Poly* MakeOutline(const std::vector<Tovi::Vector2>& points, uint32_t colour, float cx = 0,
                        float cy = 0);

// A curved brick peg and a straight one, as LevelBuilder::Brick and Bar lay them, not yet placed.
Tovi::Brick* MakeBrick(float cx, float cy, float radius, float angle, float span, float thickness);
Tovi::Brick* MakeBar(float x0, float y0, float x1, float y1, float thickness);

// A moving path attached to an object centred at (cx, cy).
void AttachPath(Tovi::PhysObj& object, const Path& path, float cx, float cy);

}  // namespace Levels
