/*
 * Judges a finished level and answers with the first fault in words, an empty string meaning that
 * none was found. CheckLevel runs the counts and footprint tests first, then the launcher's lanes,
 * then simulated shots at every peg, and last the shot audit, so a simple fault is told before the
 * long simulations start. ShootRounds works on the level's own objects, switching pegs off as they
 * are hit, and puts them back before it returns. Its contacts arrive through one file-wide pointer
 * and a callback in the shared play-field state, so two simulations must not run at once.
 */
#include "tools/levels/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "glintmoor/playfield/Ball.h"
#include "tovi/core/AllocationTracker.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tools/levels/FieldLimits.h"
#include "tools/levels/Footprint.h"
#include "tools/levels/LauncherLanes.h"
#include "tools/levels/ShotAudit.h"

namespace Levels {
namespace {

using Tovi::CountedRef;
using Tovi::PhysObj;

// Aims from just below the horizontal on the left to just below it on the right.
constexpr int kAims = 160;
// Ends the flight of a ball that never drops below kLostY. With 160 aims and 8 rounds,
// UnreachablePegs fires at most 1280 shots of up to 2500 steps each.
constexpr int kMaxSteps = 2500;
constexpr int kMaxRounds = 8;
constexpr float kLostY = 580;

// RecordHit is a plain function with no context of its own, so the set it fills is reached through
// this pointer. It points at a local of ShootRounds and must be null again before that returns.
std::set<PhysObj*>* gHits = nullptr;

// Walls, bumpers and holes without peg info are passed over, and a peg struck several times in one
// shot stays a single entry.
void RecordHit(PhysObj*, PhysObj* other) {
    if (gHits && other->pegInfo) gHits->insert(other);
}

// Aim i of the given number, as a designer reads it.
std::string DescribeAim(int i, int aims) {
    char text[64];
    // The sign becomes the word: -12.5 reads "12.5 degrees left of straight down", and exactly 0
    // reads as right.
    const float fromDown = AimFromDown(i, aims);
    std::snprintf(text, sizeof text, "%.1f degrees %s of straight down", double(std::fabs(fromDown)),
                  fromDown < 0 ? "left" : "right");
    return text;
}

std::string Describe(PhysObj& object) {
    char text[64];
    std::snprintf(text, sizeof text, "at (%.0f, %.0f)", double(object.X()), double(object.Y()));
    return text;
}

}  // namespace

namespace {

// Shoots from the launcher over the range of aims, with the game's own physics, round after round
// (at most rounds) with the pegs hit so far cleared away, as a player clears a level. Gives the pegs
// never hit, and how many aims of the first round hit each peg.
std::vector<PhysObj*> ShootRounds(const std::vector<CountedRef<PhysObj>>& level,
                                  const std::vector<CountedRef<PhysObj>>& base, int rounds,
                                  std::map<const PhysObj*, int>* firstRoundHits) {
    Tovi::PlayFieldState& state = Tovi::GetPlayFieldState();
    const auto savedCallback = state.collisionCallback;
    Tovi::CollisionMgr mgr;
    std::vector<PhysObj*> moving;
    std::set<PhysObj*> remaining;
    // What the shots change is put back: pegs switched off, holes flashing after a ball went in.
    std::vector<bool> savedCollidable;
    std::vector<int32_t> savedFlash;
    for (const auto& object : level) {
        savedCollidable.push_back(object->collidable);
        // Objects that are not holes save a 0, so that index i here, in savedCollidable and in
        // level means the same object.
        auto* hole = dynamic_cast<Tovi::Hole*>(object.Get());
        savedFlash.push_back(hole ? hole->flashCountdown : 0);
    }
    for (const auto& object : base) {
        // The walls only: the bucket and the rest lie below the pegs or start switched off.
        if (object->id.empty() && object->collidable) mgr.AddObject(object.Get());
    }
    for (const auto& object : level) {
        // A peg that is already switched off never enters remaining, so it is not reported as
        // unreached.
        if (!object->collidable) continue;
        mgr.AddObject(object.Get());
        if (object->mover && object->mover->period > 0) moving.push_back(object.Get());
        if (object->pegInfo) remaining.insert(object.Get());
    }
    Tovi::Gun gun;
    gun.MoveTo(kLauncherX, kLauncherY);
    std::set<PhysObj*> hits, aimHits;
    gHits = &aimHits;
    state.collisionCallback = RecordHit;
    int32_t clock = 0;
    for (int round = 0; round < rounds && !remaining.empty(); ++round) {
        hits.clear();
        for (int i = 0; i < kAims && !remaining.empty(); ++i) {
            const float aim = LaunchAim(i, kAims);
            gun.SetAimAngle(aim, true);
            CountedRef<Tovi::Ball> ball(TOVI_NEW Tovi::Ball(0));
            ball->collidesWithBalls = false;
            ball->PlaceAt(gun.muzzleX, gun.muzzleY);
            // The field's y grows downward, so the sine is negated: an aim of -90 degrees gives a
            // velocity of (0, launchSpeed), straight down.
            ball->SetVelocity(std::cos(aim) * gun.launchSpeed, -gun.launchSpeed * std::sin(aim));
            // Each shot meets the moving objects at another point of their paths: the first at
            // tick 97, the second at 194. The clock runs on over the rounds, so an aim fired again
            // usually finds them elsewhere.
            clock += 97;
            for (PhysObj* object : moving) object->SetMoverTick(clock);
            mgr.GatherNear(*ball);
            aimHits.clear();
            for (int step = 0; step < kMaxSteps && ball->y < kLostY; ++step) {
                // Movers go first, so that StepBall tests the ball against where they stand in
                // this step.
                for (PhysObj* object : moving) object->Update();
                ball->Update();
                mgr.StepBall(*ball, nullptr);
            }
            for (PhysObj* peg : aimHits) {
                hits.insert(peg);
                // aimHits is emptied for each shot, so this counts aims and not contacts: a peg
                // gains at most one per aim.
                if (round == 0 && firstRoundHits) ++(*firstRoundHits)[peg];
            }
        }
        // A round without a hit clears nothing, so the next would face the same pegs.
        if (hits.empty()) break;
        // Pegs are cleared only between rounds, so all aims of one round face the same level. A
        // peg hidden behind another is missed in round one and can be hit in round two, once the
        // front one is gone.
        for (PhysObj* peg : hits) {
            if (remaining.erase(peg)) peg->collidable = false;
        }
    }
    state.collisionCallback = savedCallback;
    gHits = nullptr;
    for (size_t i = 0; i < level.size(); ++i) {
        level[i]->collidable = savedCollidable[i];
        if (auto* hole = dynamic_cast<Tovi::Hole*>(level[i].Get())) hole->flashCountdown = savedFlash[i];
    }
    // Moving objects end at tick 0 of their paths, where AttachPath starts them, whatever tick
    // they had before the call.
    for (PhysObj* object : moving) Footprint::PutOnPath(*object, 0);
    std::vector<PhysObj*> left;
    // Walks the level and not the set, which is sorted by address, so the first peg reported is
    // the same on each run.
    for (const auto& object : level) {
        if (remaining.count(object.Get())) left.push_back(object.Get());
    }
    return left;
}

}  // namespace

std::vector<PhysObj*> UnreachablePegs(const std::vector<CountedRef<PhysObj>>& level,
                                      const std::vector<CountedRef<PhysObj>>& base) {
    return ShootRounds(level, base, kMaxRounds, nullptr);
}

// A peg that no aim hits has no entry at all; the others hold 1 to kAims.
std::map<const PhysObj*, int> AimsReaching(const std::vector<CountedRef<PhysObj>>& level,
                                           const std::vector<CountedRef<PhysObj>>& base) {
    std::map<const PhysObj*, int> hits;
    ShootRounds(level, base, 1, &hits);
    return hits;
}

// With kShare the rate of stuck-timer shots is not judged, see ShotFaults; FullAudit starts from
// these options and turns that test on.
ShotAuditOptions BuildAudit(const std::vector<int>& powers) {
    ShotAuditOptions options;
    options.aims = kAuditAims;
    options.wholeGames = kBuildWholeGames;
    options.powers = powers;
    options.seeds = kAuditSeeds;
    options.part = AuditPart::kShare;
    return options;
}

ShotAuditOptions FullAudit(const std::vector<int>& powers) {
    ShotAuditOptions options = BuildAudit(powers);
    options.wholeGames = options.aims;
    options.part = AuditPart::kWhole;
    return options;
}

// Stops at the first fault, so figures is written only when the audit was reached, but then even
// if the audit finds a fault.
std::string CheckLevel(const std::vector<CountedRef<PhysObj>>& level,
                       const std::vector<CountedRef<PhysObj>>& base, const ShotAuditOptions& audit,
                       ShotAuditResult* figures) {
    // The rules deal the orange, purple and green pegs among the variable pegs on every start; a
    // level may fix a few oranges of its own besides, never in their place.
    int variable = 0;
    for (const auto& object : level) variable += object->pegInfo && object->pegInfo->variable;
    if (variable < kMinVariablePegs) {
        return "only " + std::to_string(variable) + " pegs whose colour the rules deal (at least " +
               std::to_string(kMinVariablePegs) + ")";
    }
    std::vector<Footprint> prints;
    for (const auto& object : level) {
        prints.push_back(Footprint::Of(*object));
        if (!prints.back().Inside(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom))
            return "an object " + Describe(*object) + " leaves the field";
        if (prints.back().Clearance(kLauncherX, kLauncherY) < kLauncherRoom)
            return "an object " + Describe(*object) + " is in the launcher's way";
    }
    // Each pair is compared once, j starting after i, which also keeps an object from being tested
    // against itself.
    for (size_t i = 0; i < prints.size(); ++i) {
        for (size_t j = i + 1; j < prints.size(); ++j) {
            // The builder keeps a gap; the read-back check allows for rounding in the file.
            if (prints[i].Touches(prints[j], kGap / 2))
                return "objects " + Describe(*level[i]) + " and " + Describe(*level[j]) + " overlap";
        }
    }
    const LauncherLanes lanes(level, base, kLaneAims);
    for (const auto& object : level) {
        const int aim = lanes.AimCrossedBy(*object);
        // Negative for an object without a path as well as for one that stays clear of the lanes.
        if (aim < 0) continue;
        return "an object on a path, " + Describe(*object) +
               " at its start, crosses the launcher's lanes: the shot aimed " + DescribeAim(aim, kLaneAims) +
               " meets it before anything that stands still, so the guide would lie";
    }
    const std::vector<PhysObj*> left = UnreachablePegs(level, base);
    if (!left.empty()) {
        return std::to_string(left.size()) + " pegs no shot reaches, the first " + Describe(*left.front());
    }
    // With no aims asked for, the level passes on the tests above and figures stays as it was.
    if (audit.aims == 0) return "";
    const ShotAuditResult result = AuditShots(level, base, audit);
    if (figures) *figures = result;
    return CheckAudit(result, audit.part);
}

namespace {

// Where a shot was fired, for a designer to fire it again.
std::string Describe(const ShotAuditResult::ShotPlace& p) {
    // Begins with a semicolon because it continues a fault's sentence, and the callers add the
    // ending: "; the first aimed 12.5 degrees left of straight down, shot 3 of its game, power 2
    // (game 4 of seed 7), its ball at (310, 455)". The shot is named only after the first, the
    // power only above 0.
    char text[200];
    std::snprintf(text, sizeof text, "; the first aimed %.1f degrees %s of straight down", double(std::fabs(p.aim)),
                  p.aim < 0 ? "left" : "right");
    std::string where = text;
    if (p.shot > 1) where += ", shot " + std::to_string(p.shot) + " of its game";
    if (p.power > 0) where += ", power " + std::to_string(p.power);
    std::snprintf(text, sizeof text, " (game %d of seed %u), its ball at (%.0f, %.0f)", p.game, p.seed, double(p.x),
                  double(p.y));
    return where + text;
}

// The faults no shot may show, or empty; the stuck-timer shots' rate only when the audit is whole.
std::string ShotFaults(const ShotAuditResult& r, AuditPart part) {
    const std::string of = " of " + std::to_string(r.shots) + " shots";
    if (r.unended > 0) return std::to_string(r.unended) + of + " never end";
    if (r.deepSteps > 0 || r.silentPasses > 0) return "a ball passes into a peg";
    if (r.wedgedFast > 0) return "a wedged ball gains speed";
    if (r.nests > 0)
        return std::to_string(r.nests) + of +
               " hold the ball in one place until the rules' stuck timer takes it (a nest: rocking on a ledge, "
               "bouncing on a flat top, riding a block or a bumper, carried round by teleports)" +
               Describe(r.firstNest) + " then";
    // Multiplied out in 64 bits, so nothing is lost to integer division or overflow. If the limit
    // were 1 in 1000, then of 2500 shots 2 would pass (2000) and 3 would fail (3000).
    if (part == AuditPart::kWhole && int64_t(r.timerEnded) * kShotsPerStuckTimerShot > r.shots)
        return std::to_string(r.timerEnded) + of + " run until the rules' stuck timer takes the ball (at most 1 in " +
               std::to_string(kShotsPerStuckTimerShot) + ")" + Describe(r.firstTimer) + " when it ran out";
    // An audit that fired no shots ends here too, since nothing was caught.
    if (r.caught == 0) return "the bucket catches none" + of;
    return {};
}

std::string Percent(int part, int whole) {
    char text[32];
    // The 100.0 makes the division a floating one, and a whole of 0 counts as 1: 3 of 40 gives
    // "7.5 %", 0 of 0 gives "0.0 %".
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * part / std::max(whole, 1));
    return text;
}

}  // namespace

// The faults of any shot come before the rates of first shots. A rate exactly at its limit passes:
// if the limit were 5 percent, 10 of 200 would pass and 11 would fail. Without first shots both
// rates pass.
std::string CheckAudit(const ShotAuditResult& r, AuditPart part) {
    const std::string fault = ShotFaults(r, part);
    if (!fault.empty()) return fault;
    const std::string of = " of " + std::to_string(r.firstShots) + " first shots";
    if (r.firstRested * 100 > r.firstShots * kMostFirstRestingPercent)
        return std::to_string(r.firstRested) + of + " come to rest (" + Percent(r.firstRested, r.firstShots) +
               "; at most " + std::to_string(kMostFirstRestingPercent) + " %)";
    if (r.firstLong * 100 > r.firstShots * kMostFirstLongPercent)
        return std::to_string(r.firstLong) + of + " last over 10 s (" + Percent(r.firstLong, r.firstShots) +
               "; at most " + std::to_string(kMostFirstLongPercent) + " %)";
    return {};
}

// The share of oranges expected to be the same in two deals, if each deal draws evenly among the
// variable pegs. Fixed oranges always recur; of d dealt among v pegs, d * d / v recur on average.
// If kOrangesDealt were 25, 100 variable pegs and 5 fixed oranges would leave 20 to deal, 4 of
// them recurring, so 9 of 25 or 36 percent.
double KeptBetweenDeals(const std::vector<CountedRef<PhysObj>>& level) {
    int variable = 0, fixed = 0;
    for (const auto& object : level) {
        if (!object->pegInfo) continue;
        variable += object->pegInfo->variable;
        fixed += !object->pegInfo->variable && object->pegInfo->pegType == Tovi::PegInfo::kGoal;
    }
    const double dealt = std::max(0, kOrangesDealt - fixed);
    // Without variable pegs nothing is dealt and the division is skipped. With fewer variable pegs
    // than oranges the quotient exceeds dealt, as 20 among 10 gives 40, so it is capped at dealt.
    const double kept = std::min<double>(fixed, kOrangesDealt) + (variable > 0 ? std::min(dealt * dealt / variable, dealt) : 0);
    return 100.0 * kept / kOrangesDealt;
}

std::string CheckDeal(const std::vector<CountedRef<PhysObj>>& level) {
    const double kept = KeptBetweenDeals(level);
    if (kept <= kMostKeptPercent) return {};
    char text[200];
    std::snprintf(text, sizeof text,
                  "two deals share %.1f %% of their oranges (at most %d %%): deal the oranges among more "
                  "variable pegs, or fix fewer",
                  kept, kMostKeptPercent);
    return text;
}

// Both checks run whatever the first one finds, so a poor deal does not hide a fault in the
// layout; two problems are joined by a semicolon. CheckLevel by itself does not apply the deal's
// limit.
std::string CheckBuiltLevel(const std::vector<CountedRef<PhysObj>>& level,
                            const std::vector<CountedRef<PhysObj>>& base, const ShotAuditOptions& audit,
                            ShotAuditResult* figures) {
    std::string problem = CheckDeal(level);
    const std::string checked = CheckLevel(level, base, audit, figures);
    if (!checked.empty()) problem += (problem.empty() ? "" : "; ") + checked;
    return problem;
}

}  // namespace Levels
