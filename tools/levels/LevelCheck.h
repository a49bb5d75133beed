// The level builder's checks of a finished level, on the objects as the game's reader gives them
// back: enough pegs whose colour the rules deal, every object inside the usable field and clear of
// the others, no object on a path in the launcher's lanes (LauncherLanes), every peg reachable by
// some shot, and the shots fired at it sound (CheckShots).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tools/levels/ShotAudit.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

// The shot audit of the build: 2000 first shots spread over the launcher's range, one game in ten
// played to its end, with the powers given (StagePowers), the games spread over five seeds. It is
// the build's share of the full form, which plays every game to its end (the builder's
// --audit 2000; the build's share and the shipped levels' test together): the build holds its
// share to every limit but the stuck-timer shots' rate, which only the whole can judge.
constexpr int kAuditAims = 2000;
constexpr int kBuildWholeGames = 200;
inline const std::vector<uint32_t> kAuditSeeds{1, 7, 17, 19, 23};
ShotAuditOptions BuildAudit(const std::vector<int>& powers);
ShotAuditOptions FullAudit(const std::vector<int>& powers);
// No shots at all: a level's other checks only (for a run whose bytes the shots do not change).
inline ShotAuditOptions NoShots() {
    ShotAuditOptions options;
    options.aims = 0;
    return options;
}
// The launcher's lanes checked for objects on paths.
constexpr int kLaneAims = 400;

// The audit of a level checked on its own (the tests' small levels): 400 first shots, none played
// on, with no power; the builder and the shipped levels' checks give the build's.
constexpr int kQuickAuditAims = 400;
inline ShotAuditOptions QuickAudit() {
    ShotAuditOptions options;
    options.aims = kQuickAuditAims;
    return options;
}

// What went wrong, or empty when the level passes. base is the shared base level (its walls
// bound the shots). The shots are those of audit, their figures left in *figures when given.
std::string CheckLevel(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                       const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base,
                       const ShotAuditOptions& audit = QuickAudit(), ShotAuditResult* figures = nullptr);

// The oranges the rules deal a level on each start, among its variable pegs beside those it fixes.
constexpr int kOrangesDealt = 25;
// Two deals of a level share at most this share of their oranges (percent).
constexpr int kMostKeptPercent = 60;
// The share of a level's oranges two deals have in common on average (percent): its F fixed
// oranges, and of the D = 25 - F dealt among its V variable pegs each peg's chance to be dealt
// orange both times, (F + D * D / V) / 25.
double KeptBetweenDeals(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level);
// What is wrong with the level's deal, or empty: two deals sharing over kMostKeptPercent.
std::string CheckDeal(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level);

// What the builder finds wrong with a level it made, or empty: its deal (CheckDeal), then the
// level's checks and the audit's shots (CheckLevel), the faults one after the other. The builder
// refuses a level for any of them.
std::string CheckBuiltLevel(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                            const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base, const ShotAuditOptions& audit,
                            ShotAuditResult* figures = nullptr);

// The shot audit's limits: of a level's first shots at most this many in a hundred come to rest,
// and at most this many last over 10 s; of all its shots at most one in this many runs until the
// rules' stuck timer takes the ball, and none of them is a nest.
constexpr int kMostFirstRestingPercent = 15;
constexpr int kMostFirstLongPercent = 10;
constexpr int kShotsPerStuckTimerShot = 10000;
// What is wrong with the audit's shots at a level (ShotAuditOptions: first shots spread over the
// launcher's range, whole games, powers), or empty: a shot that never ends, a ball in a peg or
// gaining speed while wedged, a nest (a ball held in one place until the rules' stuck timer takes
// it), more stuck-timer shots than the rate allows (a whole audit only), a bucket that catches
// nothing, or too many first shots coming to rest or lasting over 10 s.
std::string CheckAudit(const ShotAuditResult& result, AuditPart part = AuditPart::kWhole);

// Shoots from the launcher over the range of aims, with the game's own physics, again and again
// with the pegs hit so far cleared away, as a player clears a level; the pegs never hit.
std::vector<Tovi::PhysObj*> UnreachablePegs(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                                            const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base);

// How many of the same aims hit each peg of the level as it stands (pegs no aim hits are left out):
// how easy a peg is to reach.
std::map<const Tovi::PhysObj*, int> AimsReaching(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                                                 const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base);

}  // namespace Levels
