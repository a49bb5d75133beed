// Where a play-field object lies, as the level builder's checks see it: a circle or an outline in
// play-field pixels, one frame per sampled tick for an object on a moving path.
#pragma once

#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/Vector2.h"

namespace Levels {

class Footprint {
public:
    struct Frame {
        bool circle = false;
        float x = 0, y = 0, r = 0;
        std::vector<Tovi::Vector2> outline;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;

        // How far the point lies from the frame's edge; 0 or less within it.
        float Distance(float px, float py) const;
    };

    // Whether the object moves on a path.
    static bool OnPath(const Tovi::PhysObj& object);
    // Puts an object where its path has it at the tick: a polygon also turned as its path turns it
    // there, at rest, as the game's reader turns one (moving the tick alone leaves the turn behind).
    static void PutOnPath(Tovi::PhysObj& object, int32_t tick);
    // Frames a moving object is sampled at over one cycle of its path, unless asked for more.
    static constexpr int kPathSamples = 24;
    // The object's footprint; a moving object is sampled at ticks spread evenly over one cycle of
    // its path, at most one a tick (and put back where it was).
    static Footprint Of(Tovi::PhysObj& object, int pathSamples = kPathSamples);

    // Whether the two come closer than gap pixels; two objects on paths of the same period are
    // compared tick by tick, anything else frame against frame.
    bool Touches(const Footprint& other, float gap) const;
    // Whether a ball can come to rest between the two, pressed into the notch between two still
    // circles by gravity: they stand closer than the ball is wide and it would sit above the gap.
    bool HoldsABallWith(const Footprint& other) const;
    // Whether a ball rolling down a slope of this still solid outline (an upper edge between
    // kLeastSlope and kSteepestSlope, or just past its lower end) comes into the still bumper
    // from above its contact: thrown back up the slope, it rolls down into the bumper again, and
    // can rock so until the rules' flight timer takes it.
    bool RollsABallInto(const Footprint& bumper) const;
    // Whether every frame lies inside the rectangle.
    bool Inside(float left, float top, float right, float bottom) const;
    // The smallest distance of any frame to the point, less the frame's reach (negative: inside).
    float Clearance(float px, float py) const;

    std::vector<Frame> frames;
    int period = 0;
    // A solid outline (a brick, a bar, a block), and a bumper (a round thing that throws the ball
    // back harder than it came).
    bool solid = false;
    bool bumper = false;

private:
    static bool FramesTouch(const Frame& a, const Frame& b, float gap);
};

}  // namespace Levels
