// Shots fired at a level through the game's own board and rules: the level and the base level on
// a board, the rules' level start dealing the pegs' colours, the launcher turned to each aim and
// fired as a click fires it, and every update of the board until the rules end the shot; a game
// goes on, ball after ball, until the rules end it, with the power the audit gives its player.
// Holes take the ball as they do in play (a teleport carries it to its way out, a bonus hole keeps
// it), and the rules' own stuck checks end it. Watched for what a player must never see: a shot
// that the rules' stuck timer has to end, a shot that does not end, a ball that rests on pegs or
// runs long, a ball deep inside a peg or through one without touching it. The level builder holds
// its levels to limits on these (LevelCheck).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

// A nest holds the ball for 3 s of the last 5 s before the stuck timer inside a box of at most
// this many square pixels: as much as a square 50 px across (two and a half balls), or a strip a
// ball wide and 125 px long.
constexpr float kNestArea = 2500;

struct ShotAuditResult {
    // Every shot fired, and the games they were fired in.
    int shots = 0;
    int games = 0;
    // Shots the rules had not ended within the step limit.
    int unended = 0;
    // Shots whose ball the bucket caught.
    int caught = 0;
    // Shots whose ball came to rest at least once (its stuck counter reached the rules' limit).
    int rested = 0;
    // The first shots of the games (one an aim), those of them whose ball came to rest at least
    // once, and those that lasted over 10 s.
    int firstShots = 0;
    int firstRested = 0;
    int firstLong = 0;
    // The longest shot, in board updates (100 a second).
    int longestSteps = 0;
    // Shots that ran until the rules' stuck timer took them as stuck (15 s of flight, a new peg
    // setting it back to 10 s, so the last 5 s lit no new peg): a ball rocking on a ledge, riding a
    // block, carried round and round by teleports, or one still travelling the field. Of them, the
    // nests: a ball held in one place (a ball of the shot that, within those last 5 s, stayed for
    // 3 s in a row with its centre inside an upright box of at most kNestArea square pixels).
    int timerEnded = 0;
    int nests = 0;
    // Where a shot of the audit was fired: its game (the seed it was played from and its place
    // among the aims), its place in the game (1 for the first), its aim (degrees from straight
    // down, negative to the left), the power the game was played with, and where its ball was:
    // when the timer ran out, or for a nest the middle of the box that held it.
    struct ShotPlace {
        uint32_t seed = 0;
        int game = 0, shot = 0, power = 0;
        float aim = 0, x = 0, y = 0;
    };
    // The first stuck-timer shot, and the first nest.
    ShotPlace firstTimer, firstNest;
    // Steps of any shot that ended with a ball more than a pixel inside a peg that does not move,
    // and the deepest such overlap.
    int deepSteps = 0;
    float deepest = 0;
    // Steps of any shot in which a ball's centre lay inside a peg's disc that reported no contact.
    int silentPasses = 0;
    // Steps that ended 30 updates in which the ball stayed within a pixel while its speed grew by
    // half a pixel per update or more (wedged, with the speed piling up).
    int wedgedFast = 0;
    int64_t steps = 0;
    // The audit's own time: seconds of processor time (one processor, as a worker runs it), which
    // other work on the machine does not lengthen.
    double seconds = 0;

    // Counts the other's shots in with these.
    void Add(const ShotAuditResult& o);
    // The figures as bytes, to hand from a worker process to the builder (Workers), and back.
    std::string Bytes() const;
    static ShotAuditResult FromBytes(const std::string& bytes);
};

// Whether an audit is whole, or a share of one whose stuck-timer shots are counted with the rest
// (the build's share, which the full audit test completes): a share is held to every limit but
// the rate of those shots.
enum class AuditPart { kWhole, kShare };

struct ShotAuditOptions {
    // The first shots: one in each of as many equal slices of the launcher's range, at a place in
    // its slice drawn from the seed. Each starts a game of its own, on a board of its own, with
    // numbers drawn from the seed and the game's place alone: a game plays the same whatever the
    // audit plays beside it.
    int aims = 2000;
    // How many of those games go on to their end, every ball fired as a player aims it, near an
    // orange still left drawn from the seed (spread evenly among the aims; the others end after
    // their first shot), so that later shots meet the level half cleared.
    int wholeGames = 0;
    // The share of an audit of the same aims and seed already played and checked: that audit fired
    // every first shot and played this many games whole. This audit then plays on only the games
    // it plays whole and that one did not, counting their later shots alone (their first shots,
    // fired again to reach them, were that audit's). -1: none, every shot counts here.
    int wholeBefore = -1;
    // Of the aims, only every this many (the first of each run) start a game here: a sample of the
    // same games as the whole audit, as quick as it needs to be.
    int gameStride = 1;
    // The players' power, game after game in turn; none leaves the rules' own.
    std::vector<int> powers;
    // The board updates a shot may take before it counts as never ending (the rules' timer ends
    // every shot well within them).
    int maxSteps = 12000;
    // The seeds of the games, game i played from seeds[i % seeds.size()]: with the game's place
    // among the aims a seed gives its random numbers and its aims' places, so that the colours the
    // rules deal, and so the shots, are the same on every run with the same seeds. A game plays
    // the same in every audit that plays it from the same seed.
    std::vector<uint32_t> seeds{1};
    // What the audit is of the whole, for the judgement of its shots (CheckAudit).
    AuditPart part = AuditPart::kWhole;
};

// Whether the audit plays game i (of aims) to its end when it plays whole games of them.
bool PlayedWhole(int i, int wholeGames, int aims);

// Fires at the level with the base level (its walls, bucket and the rest the rules look up). Each
// game starts afresh, its colours dealt anew; objects on paths run on from shot to shot. The objects
// themselves are left as they are: the shots are fired at copies.
ShotAuditResult AuditShots(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                           const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base,
                           const ShotAuditOptions& options = {});

}  // namespace Levels
