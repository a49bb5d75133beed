/*
 * Reduces each level to a list of text keys with centres, sorted by key, then counts the objects
 * of one list that have a match in the other. Of builds the sorted list; With picks the shorter
 * list and has TwinsIn look up its objects in the longer one by binary search, which relies on the
 * order Of leaves.
 */
#include "tools/levels/Likeness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Poly.h"
#include "tools/levels/Footprint.h"

namespace Levels {
namespace {

// Whole pixels, and half pixels for radii: what a designer would call the same size.
std::string Rounded(float value, float step) {
    char text[24];
    // The leading space keeps neighbouring numbers apart in a key. With step 0.5 a radius of 7.3
    // gives 14.6, rounds to 15 and is written as 7.5.
    std::snprintf(text, sizeof text, " %g", double(std::round(value / step) * step));
    return text;
}

std::string KeyOf(Tovi::PhysObj& object, float cx, float cy) {
    std::string key;
    if (auto* ball = dynamic_cast<Tovi::Ball*>(&object)) {
        key = object.pegInfo ? "peg" : ball->bouncy > 1 ? "bumper" : "ball";
        key += Rounded(ball->radius, 0.5f);
    } else if (auto* poly = dynamic_cast<Tovi::Poly*>(&object)) {
        // A brick's band or a block's outline, as it lies (turned, scaled) about its centre.
        key = object.pegInfo ? "brick" : "block";
        poly->EnsureEdgesCurrent();
        // Taking the centre off each start point keeps the key free of where the piece stands.
        for (const auto& edge : poly->edges) key += Rounded(edge->startX - cx, 1) + Rounded(edge->startY - cy, 1);
    } else if (auto* hole = dynamic_cast<Tovi::Hole*>(&object)) {
        key = hole->linked ? "teleport" : object.collidable ? "hole" : "way-out";
        key += Rounded(float(hole->width), 1) + Rounded(float(hole->height), 1) + (hole->circular ? " round" : "");
    } else if (auto* line = dynamic_cast<Tovi::Line*>(&object)) {
        key = "line" + Rounded(line->endX - line->startX, 1) + Rounded(line->endY - line->startY, 1);
    } else {
        key = "object " + std::to_string(object.TypeCode());
    }
    if (Footprint::OnPath(object)) key += " moving";
    return key;
}

}  // namespace

Likeness Likeness::Of(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& levelObjects) {
    Likeness likeness;
    for (const auto& object : levelObjects) {
        const Tovi::PointF c = object->Centre();
        likeness.objects.push_back({KeyOf(*object, c.mX, c.mY), c.mX, c.mY});
    }
    std::sort(likeness.objects.begin(), likeness.objects.end(),
              [](const Object& a, const Object& b) { return a.key < b.key; });
    return likeness;
}

int Likeness::TwinsIn(const Likeness& other) const {
    int twins = 0;
    auto byKey = [](const Object& a, const Object& b) { return a.key < b.key; };
    for (const Object& mine : objects) {
        // The order here must match the sort in Of, or equal_range may miss matches.
        const auto [from, to] = std::equal_range(other.objects.begin(), other.objects.end(), mine, byKey);
        // Adds at most 1 however many candidates lie near; one object of the other level may be
        // the twin of several here.
        twins += std::any_of(from, to, [&](const Object& theirs) {
            return std::hypot(theirs.x - mine.x, theirs.y - mine.y) <= kSameObjectDistance;
        });
    }
    return twins;
}

Likeness::Share Likeness::With(const Likeness& other) const {
    // On equal sizes this level counts as the smaller.
    const Likeness& smaller = other.Size() < Size() ? other : *this;
    const Likeness& larger = &smaller == this ? other : *this;
    return {smaller.TwinsIn(larger), int(smaller.Size())};
}

}  // namespace Levels
