// Shots fired at a level the way the board plays them (every object's update, the launcher's, the
// collision step, the velocity move), from the launcher registered as the board registers it and
// with the bucket armed as the rules arm it, watched for what a player must never see: a shot that
// does not end, a ball that rests on pegs, a ball deep inside a peg or through one without
// touching it. The level builder keeps levels whose shots rest rarely and whose bucket catches;
// the tests hold the shipped levels to the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

struct ShotAuditResult {
    int shots = 0;
    // Shots whose ball neither left the field nor was caught within the step limit, even with the
    // pegs it lit cleared away each time it came to rest or lit no new peg for 15 s (as the rules
    // clear a stuck ball's pegs, and take the ball when there are none).
    int unended = 0;
    // Shots caught by the bucket.
    int caught = 0;
    // Shots whose ball came to rest at least once (the rules' stuck counter reached its limit).
    int rested = 0;
    // Shots whose ball went on moving without lighting a new peg until the rules' flight timer
    // took it (rocking on a ledge, say); the first such shot's aim (its number among the aims) and
    // where its ball was when the timer took it.
    int timerEnded = 0;
    int timerAim = -1;
    float timerX = 0, timerY = 0;
    // Steps that ended with the ball more than a pixel inside a peg that does not move, and the
    // deepest such overlap.
    int deepSteps = 0;
    float deepest = 0;
    // Steps in which the ball's centre lay inside a peg's disc that reported no contact.
    int silentPasses = 0;
    // Steps that ended 30 updates in which the ball stayed within a pixel while its speed grew by
    // half a pixel per update or more (wedged, with the speed piling up).
    int wedgedFast = 0;
    int64_t steps = 0;

    // Counts the other's shots in with these.
    void Add(const ShotAuditResult& o);
};

struct ShotAuditOptions {
    // Aims spread evenly from just below the horizontal on the left to the right.
    int aims = 60;
    int maxSteps = 6000;
    // The bucket's path tick at the first shot, and how far it moves on between shots.
    int32_t firstClock = 0;
    int32_t clockStep = 97;
};

// Fires the aims at the level (as read back from its file) with the base level's walls and bucket.
// The objects themselves are left as they are: the shots are fired at copies.
ShotAuditResult AuditShots(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                           const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base,
                           const ShotAuditOptions& options = {});

}  // namespace Levels
