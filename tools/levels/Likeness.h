// How far one level repeats another: the objects the two have in common. Two objects are the same
// when they are of the same kind and shape and their centres lie within 3 px of each other; the
// share of two levels is the part of the smaller level's objects (the one with fewer) that have
// such a twin in the other. A level drawn again under another name, or with a few objects added
// or taken away, shares most of its objects; a mirrored, rescaled or re-spaced copy shares little
// by this count, so the builder's limit is kept low.
#pragma once

#include <string>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

// The most two levels may share, in percent of the smaller one's objects.
constexpr int kMostSharedPercent = 20;
// How far apart two objects' centres may lie and still be the same object.
constexpr float kSameObjectDistance = 3;

class Likeness {
public:
    // What the comparison keeps of each object: its kind and shape as a key (a peg or a bumper of
    // its radius; a brick or a block of its outline about its centre, turn included; a hole of its
    // size and whether it carries the ball elsewhere; any of them moving on a path or not; a peg's
    // colour aside) and its centre, where an object on a path stands at its start.
    static Likeness Of(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& objects);

    struct Share {
        // The objects of the smaller level with a twin in the other, and how many it has.
        int shared = 0;
        int smaller = 0;
        float Percent() const { return smaller > 0 ? 100.0f * float(shared) / float(smaller) : 0.0f; }
        // Over the limit.
        bool TooMuch() const { return shared * 100 > smaller * kMostSharedPercent; }
    };
    Share With(const Likeness& other) const;

    size_t Size() const { return objects.size(); }

private:
    struct Object {
        std::string key;
        float x = 0, y = 0;
    };
    // The objects of this level with a twin in the other.
    int TwinsIn(const Likeness& other) const;

    std::vector<Object> objects;
};

}  // namespace Levels
