/*
 * Chooses the computer player's shot by flying many trial balls through a copy of the field.
 * FindBestShot builds the copy and one AIBall for each candidate angle; Update then runs the
 * simulation in slices, lets ChooseShot weigh the results, turns the launcher for the thinking
 * time and finally requests the shot. Until FindBestShot has made the search active, Update does
 * nothing. The count stepCount serves as the clock throughout: up to totalSteps it counts
 * simulation steps, beyond that logic steps. Trials read the step, power and skill from the
 * context shared with AIBall.
 */
#include "glintmoor/board/AIMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/ObjectSyncMode.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2 * kPi;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kSuperGuide = 1;
constexpr int kShotExtender = 8;
constexpr int kTimeBomb = 11;
constexpr int kFireball = 12;

int PowerCounterOf(const LogicMgr& rules, int kind) {
    // A kind outside the table counts as not held.
    return kind >= 0 && kind < LogicMgr::kPowerKinds ? rules.PowerCounter(kind) : 0;
}

float StepToward(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

// Bonuses and factors are applied in 64 bits; the result is clamped to 32 bits rather than
// wrapping to a negative score.
int32_t Saturate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void ReleaseAll(std::list<CountedRef<PhysObj>>& list) {
    for (auto& object : list) object->ReleaseLinks();
    list.clear();
}

}  // namespace

AIMgr::AIMgr(Board* owner) : board(owner), collisions(TOVI_NEW CollisionMgr()) {
    ResetSearch();
}

AIMgr::~AIMgr() {
    // ResetSearch moves the best trial into previousBest and still uses the collision manager, so
    // it has to run before both are let go.
    ResetSearch();
    previousBest.Reset();
    delete collisions;
}

void AIMgr::ResetSearch() {
    active = runAtOnce = choiceMade = false;
    stepCount = 0;
    // Without a new best trial the older one stays in previousBest.
    if (bestTrial) previousBest = bestTrial;
    bestTrial.Reset();
    currentAimTrial.Reset();
    bestPartner.Reset();
    for (auto& trial : trials) {
        // The partner pointers are not counted, so they are cleared before the trials go;
        // previousBest outlives the list and must not keep one.
        trial->partner = nullptr;
        for (auto& object : trial->own) object->ReleaseLinks();
        trial->own.clear();
        trial->launcher.Reset();
        trial->ReleaseLinks();
    }
    if (previousBest) previousBest->partner = nullptr;
    trials.clear();
    buckets.clear();
    ReleaseAll(world);
    ReleaseAll(statics);
    sharedMovers.clear();
    logicBytes.clear();
    collisions->Clear();
}

// A trial needs all three places: trials for judging, world for its Update and the collision
// manager for contacts. Clones made in mid-search enter here too.
void AIMgr::AddTrial(AIBall* trial) {
    trials.emplace_back(trial);
    world.emplace_back(trial);
    collisions->AddObject(trial);
}

void AIMgr::FindBestShot(bool repeat, float baseAngle, int searchMode) {
    PlayFieldState& state = GetPlayFieldState();
    // The sync mode, the ban on loading images and the simulating flag cover only the building of
    // the search. The previous image setting is put back, since the caller may have had it on
    // already.
    ObjectSyncMode syncMode(PhysObj::kSyncTrial);
    const bool noImages = PhysObj::NoImageLoad();
    PhysObj::SetNoImageLoad(true);
    state.simulating = true;
    mode = searchMode;
    SearchShots(repeat, baseAngle);
    state.simulating = false;
    PhysObj::SetNoImageLoad(noImages);
}

void AIMgr::SearchShots(bool repeat, float baseAngle) {
    LogicMgr& rules = *board->logicMgr;
    Gun* gun = board->gun.Get();
    // Starts at the coming logic step, because AdvanceBuckets depends on whether the tick is odd
    // or even.
    bucketTick = board->stepCount + M(1);
    bucketRadius = rules.bucketRadiusTarget;
    if (repeat) {
        if (!bestTrial) return;
        // Read before ResetSearch drops the best trial. A repeat with no best trial returns above
        // and leaves the current state alone.
        baseAngle = bestTrial->angle;
    }
    ResetSearch();
    active = true;
    totalSteps = 500;
    if (mode == 2) totalSteps = M(500);
    // Comes before the field is written out, so the copy shows the board as this call leaves it.
    if (repeat) board->PlayReplay(3, false);

    AIBall::SearchContext& context = AIBall::Context();
    context.search = this;
    context.step = 0;
    context.powerKind = rules.CurrentPower();
    context.powerHeld = PowerCounterOf(rules, context.powerKind) > 0;
    context.skill = searchSkill;
    superGuideHeld = PowerCounterOf(rules, kSuperGuide) > 0;
    fireballHeld = PowerCounterOf(rules, kFireball) > 0;
    const bool bombHeld = PowerCounterOf(rules, kTimeBomb) > 0;

    const float limit = GetAimAngleLimit();
    minAimDeg = 90 - limit;
    maxAimDeg = 90 + limit;
    minAimRad = minAimDeg * kRadiansPerDegree;
    maxAimRad = maxAimDeg * kRadiansPerDegree;

    // The copy of the field: the board's objects through a board state of their own.
    RegisterPlayFieldObjects();
    // Writing the board's objects and reading them back gives a separate copy, so trials can move
    // and hit things without changing the game. Both streams must use the same version.
    std::vector<uint8_t> bytes;
    {
        SyncStream out;
        DataWriter& writer = out.WriteToMemory(32);
        out.SetVersion(kStateVersion);
        SyncObjectList(out, board->objects);
        out.ResolvePendingRefs();
        bytes.assign(writer.Data(), writer.Data() + writer.Size());
        out.Detach();
    }
    {
        SyncStream in;
        in.ReadFromMemory(bytes.data(), bytes.size());
        in.SetVersion(kStateVersion);
        // Collects the objects made while reading, so that after a failure the links of those not
        // yet in world can be released too. The log is a local, hence the reset to null
        // afterwards.
        std::vector<CountedRef<PhysObj>> log;
        PhysObj::SetReadLog(&log);
        try {
            SyncObjectList(in, world);
            in.ResolvePendingRefs();
        } catch (const DataReaderException&) {
            for (auto& object : log) object->ReleaseLinks();
            world.clear();
        }
        PhysObj::SetReadLog(nullptr);
        in.Detach();
    }
    // If the copy failed, the search stays active without trials. Update still runs its course,
    // and ChooseShot falls back to AimAtDensestOranges.
    if (world.empty() && !board->objects.empty()) return;

    bool greenLeft = false;
    for (const auto& peg : rules.otherPegs)
        if (peg->pegInfo && peg->pegInfo->pegType == PegInfo::kPowerUp) greenLeft = true;
    // A bomb can go off late in the flight, so a bomb that is held, or can still be won from a
    // green peg, doubles the simulated time.
    if ((greenLeft && context.powerKind == kTimeBomb) || bombHeld) totalSteps = 1000;

    // Logic steps that pass before the ball is fired: those spent simulating plus those spent
    // aiming. With 500 steps at 10 per tick and 100 thinking steps this is 50 - 1 + 100 + 1 = 150.
    // A repeat simulates everything in one call and gets no lead.
    int32_t leadSteps = totalSteps / std::max(stepsPerTick, 1) - 1 + thinkSteps + (thinkSteps > 0 ? 1 : 0);
    if (leadSteps < 0 || repeat) leadSteps = 0;

    // Moving balls go; objects with logic are copied per trial; the rest stay, moved on by the
    // logic steps that pass before the shot leaves the launcher.
    std::vector<CountedRef<PhysObj>> logicObjects;
    // Opened before the loop because the movers met there have to be registered in this stream
    // before the objects are written.
    SyncStream logicOut;
    DataWriter& logicWriter = logicOut.WriteToMemory(32);
    logicOut.SetVersion(kStateVersion);
    std::set<const PhysObj*> seen;
    for (auto it = world.begin(); it != world.end();) {
        PhysObj* object = it->Get();
        // An object listed twice is kept once, or it would be updated twice in each step.
        if (object->shapeKind == PhysObj::kShapeBall || !seen.insert(object).second) {
            it = world.erase(it);
            continue;
        }
        if (!object->logic.empty()) {
            // Only the parents of an object's own mover are shared among the trials. They are
            // stored in the order of registration, which LoadLogicObjects repeats when reading.
            for (Mover* m = object->mover ? object->mover->parent.Get() : nullptr; m; m = m->parent.Get()) {
                sharedMovers.emplace_back(m);
                logicOut.RegisterObject(m);
            }
            logicObjects.push_back(*it);
            it = world.erase(it);
            continue;
        }
        // Objects without a mover only need to be hit. Leaving world spares them the Update calls,
        // and statics keeps them alive.
        if (!object->mover) {
            statics.push_back(*it);
            collisions->AddObject(object);
            it = world.erase(it);
            continue;
        }
        if (object->id == "freeballcover" || object->id == "freeball" || object->id == "bumperhole")
            buckets.push_back(*it);
        // Moved ahead to where the object will be when the real ball leaves the launcher.
        if (object->moving && leadSteps > 0) object->SetMoverTick(object->moverTick + leadSteps);
        collisions->AddObject(object);
        ++it;
    }
    if (bucketRadius != 0) AdvanceBuckets(leadSteps);
    if (!logicObjects.empty()) {
        // Written once and read again for each trial, so that one trial's hits do not change the
        // logic objects of another.
        SyncObjectList(logicOut, logicObjects);
        logicOut.ResolvePendingRefs();
        logicBytes.assign(logicWriter.Data(), logicWriter.Data() + logicWriter.Size());
    }
    logicOut.Detach();
    // The trials hold their own copies; the originals of the logic objects are not kept.
    for (auto& object : logicObjects) object->ReleaseLinks();
    logicObjects.clear();

    const float speed = gun ? gun->launchSpeed : 4.0f;
    const int radius = gun && gun->loadedBall ? int(gun->loadedBall->radius) : 6;
    const float gx = gun ? gun->pivotX : 0, gy = gun ? gun->pivotY : 0;
    // Summed as the launcher places its muzzle, so that a trial starts exactly where the ball does.
    float launchX = gx + float(radius) + (gun ? gun->muzzleGap : 26.0f);
    launchX += gun ? gun->barrelOffset : 60.0f;
    const float launchY = gy + float(M(1));
    const int orangeCount = int(rules.orangePegs.size());
    chosenAngle = gun ? gun->aim : 0;
    runAtOnce = repeat;

    int offset0 = -1;
    const std::vector<float> angles = CandidateAngles(repeat, baseAngle, orangeCount, &offset0);
    for (size_t i = 0; i < angles.size(); ++i) {
        const float a = angles[i];
        // The muzzle is laid out for angle 0 and then turned about the pivot.
        float px = launchX, py = launchY;
        RotatePoint(px, py, gx, gy, a);
        CountedRef<AIBall> trial(TOVI_NEW AIBall());
        if (int(i) == offset0) currentAimTrial = trial;
        trial->angle = a;
        trial->orangeLeft = orangeCount;
        trial->SetRadius(float(radius));
        if (fireballHeld) trial->SetPassThrough(true);
        // Zero arms the bomb; -1, the default, leaves it off.
        if (bombHeld) trial->bombStep = 0;
        trial->MoveTo(px, py);
        // Angles grow upwards while y grows downwards, hence the minus: straight down, at minus a
        // quarter turn, gives a positive y speed.
        trial->SetVelocity(std::cos(a) * speed, -std::sin(a) * speed);
        AddTrial(trial.Get());
        if (gun) {
            CountedRef<Gun> copy(TOVI_NEW Gun(nullptr));
            copy->barrelOffset = gun->barrelOffset;
            copy->muzzleGap = gun->muzzleGap;
            copy->tipLength = gun->tipLength;
            copy->halfWidth = gun->halfWidth;
            copy->pivotX = gun->pivotX;
            copy->pivotY = gun->pivotY;
            copy->aim = a;
            // Has to follow the aim and the sizes, from which the shape is built.
            copy->RebuildShape();
            trial->launcher = copy;
        }
        if (!logicBytes.empty()) {
            trial->LoadLogicObjects(logicBytes, sharedMovers);
            // The private copies were written before any lead was applied, so they are moved ahead
            // here like the shared objects above.
            for (auto& object : trial->own)
                if (object->moving && object->mover && leadSteps > 0)
                    object->SetMoverTick(object->moverTick + leadSteps);
        }
    }
}

std::vector<float> AIMgr::CandidateAngles(bool repeat, float baseAngle, int orangeCount, int* offset0) {
    const LogicMgr& rules = *board->logicMgr;
    std::vector<float> angles;
    if (offset0) *offset0 = -1;
    // Modes 1 and 2 fan out around the given angle, also in a repeat. With these values, mode 1
    // tries 241 angles up to 0.12 radians to either side, and mode 2 only 7, up to 0.003.
    if (mode == 1 || mode == 2) {
        int n = M(120);
        float d = M(0.001f);
        if (mode == 2) {
            n = M(3);
            d = M(0.001f);
        }
        for (int j = -n; j <= n; ++j) {
            if (j == 0 && offset0) *offset0 = int(angles.size());
            angles.push_back(ClampAimAngle(baseAngle + float(j) * d));
        }
        return angles;
    }
    if (repeat) {
        angles.push_back(ClampAimAngle(baseAngle));
        return angles;
    }
    int randomCount = 30;
    // With few oranges left, each is aimed at directly, and the last ones get closer attention: a
    // single orange has k = 5, which spreads its angles up to 0.04 radians either way. From 4 to 9
    // oranges the direct aims replace random ones, so 9 oranges leave 21.
    if (orangeCount < 10) {
        const int k = orangeCount == 1 ? 5 : orangeCount == 2 ? 2 : orangeCount == 3 ? 1 : 0;
        for (const auto& peg : rules.orangePegs) {
            const float a = AimAtPeg(*peg);
            angles.push_back(a);
            for (int i = 0; i < k; ++i) {
                angles.push_back(ClampAimAngle(a - 0.01f * float(i)));
                angles.push_back(ClampAimAngle(a + 0.01f * float(i)));
            }
        }
        if (k == 0) randomCount -= orangeCount;
    }
    for (const auto& peg : rules.otherPegs)
        if (peg->pegInfo && peg->pegInfo->pegType == PegInfo::kPowerUp) angles.push_back(AimAtPeg(*peg));
    // Guards the division below.
    if (randomCount >= 1) {
        // Sectors from the arc's right end downwards across straight down to its left end.
        const float width = 360 - (maxAimDeg - minAimDeg);
        // Spreads the random shots evenly instead of letting them bunch. If the limit is 10
        // degrees, 340 degrees in 30 sectors make 11.33 each and j = 12; the second sector then
        // starts at 80 - 11.33 = 68.67 and is lowered by 0 to 11 whole degrees, with a fraction
        // added back.
        const float sector = width / float(randomCount);
        const int j = std::max(1, int(std::ceil(sector)));
        for (int k = 0; k < randomCount; ++k) {
            const int jitter = RandomInt() % j;
            const int fraction = RandomInt() % 1000;
            const float degrees = minAimDeg - float(k) * sector - float(jitter) + float(fraction) * 0.001f;
            angles.push_back(ClampAimAngle(degrees * kRadiansPerDegree));
        }
    }
    return angles;
}

// The launcher's arc runs from 90 + L degrees through straight down to 450 - L degrees; an angle
// in the forbidden arc around straight up snaps to its nearer end (90 itself to 90 - L). Angles
// right of straight down come back below 0 (a - 2 pi).
float AIMgr::ClampAimAngle(float angle) const {
    // With a limit of 10 degrees, 85 becomes 80, 95 becomes 100, and 300 comes back as -60.
    const float a = WrapRadians(angle);
    if (a <= kPi / 2) return std::min(a, minAimRad);
    if (a < 3 * kPi / 2) return std::max(a, maxAimRad);
    return a - kTwoPi;
}

float AIMgr::AimAtPeg(const PhysObj& peg) const {
    const Gun* gun = board->gun.Get();
    const float gx = gun ? gun->pivotX : 0, gy = gun ? gun->pivotY : 0;
    const float px = peg.X(), py = peg.Y();
    const float dx = px - gx, dy = py - gy;
    // The direct line to the peg; y is subtracted the other way round because it grows downwards.
    const float base = std::atan2(gy - py, dx);
    // Far pegs, and pegs far to the side, need the aim turned up against gravity.
    float lift = std::min(M(0.0000013f) * std::fabs(std::atan2(dx, dy)) * (dx * dx + dy * dy), 1.0f);
    // Up means a larger angle on the right and a smaller one on the left. A peg 300 right and 300
    // below gets 0.0000013 * 0.785 * 180000, about 0.18 radians, and one straight below gets none.
    if (dx < 0) lift = -lift;
    return ClampAimAngle(base + lift);
}

// The order matters: the shared step is set before anything moves, objects move before collisions
// are looked for, and contacts are handed out last. A trial that ends in its contact is therefore
// taken out in the next step.
void AIMgr::SimulateStep() {
    ++stepCount;
    AIBall::Context().step = stepCount;
    if (bucketRadius != 0) AdvanceBuckets(1);
    for (auto& object : world) object->Update();
    collisions->Update(true);
    for (auto& trial : trials) {
        if (trial->finished == 1) {
            collisions->RemoveObject(trial.Get());
            // Marks the ball as removed, so it leaves the collision manager only once.
            trial->finished = 2;
        } else if (trial->finished == 0 && !trial->movedThisStep) {
            trial->ApplyVelocity();
        }
    }
    // Copied and emptied first, because a contact can split a ball and so change the collision
    // manager while the list is walked.
    const CollisionMgr::ContactQueue contacts = collisions->Contacts();
    collisions->Contacts().clear();
    for (const auto& [object, other] : contacts) object->OnCollision(other.Get());
}

void AIMgr::AdvanceBuckets(int32_t n) {
    // Called with 1, this gives one unit on odd ticks and none on even ones, so the radius changes
    // at half speed.
    const int32_t steps = n / 2 + (bucketTick % 2 != 0 ? 1 : 0);
    bucketTick += n;
    // Without this return an even tick would find nothing changed and end the movement too early.
    if (steps <= 0) return;
    bool changed = false;
    for (auto& object : buckets) {
        Mover* m = object->mover.Get();
        if (!m || m->radius == bucketRadius) continue;
        changed = true;
        m->radius = m->radius < bucketRadius ? std::min(m->radius + steps, bucketRadius)
                                             : std::max(m->radius - steps, bucketRadius);
    }
    // Zero means that all buckets have arrived, and callers then stop calling.
    if (!changed) bucketRadius = 0;
}

void AIMgr::Update() {
    if (!active) return;
    AIBall::Context().search = this;
    AIBall::Context().skill = searchSkill;
    if (stepCount < totalSteps) {
        int32_t n = totalSteps - stepCount;
        // Spreads the simulation over several logic steps, so that the game keeps running
        // meanwhile; a repeat does it in one go.
        if (!runAtOnce) n = std::min(n, stepsPerTick);
        for (int32_t i = 0; i < n; ++i) SimulateStep();
    }
    if (stepCount < totalSteps || board->partialStep) return;
    // The choice falls in the logic step in which the simulation completes; only the steps after
    // it count on, so that the firing comes exactly thinkSteps logic steps later.
    if (!choiceMade) {
        choiceMade = true;
        ChooseShot();
    } else {
        ++stepCount;
        UpdateAiming();
    }
    if (stepCount < totalSteps + thinkSteps) return;
    LogicMgr& rules = *board->logicMgr;
    const float angle = WrapRadians(chosenAngle);
    // Sets the exact angle even if the turning has not reached it, for instance when there is no
    // thinking time.
    if (board->gun) board->gun->SetAimAngle(angle, true);
    rules.aimAngle = angle;
    active = false;
    // Raised last, once the aim is in place and the search has ended.
    rules.fireRequest = true;
}

void AIMgr::ChooseShot() {
    LogicMgr& rules = *board->logicMgr;
    const int power = AIBall::Context().powerKind;
    const bool duel = rules.duel;
    const int me = rules.currentPlayer == 1 ? 1 : 0;
    int32_t guideLength = 0, guideHit = 0;
    bool guideHitMoving = false;
    if (mode == 2 && board->gun) {
        Gun& gun = *board->gun;
        gun.SimulateGuide();
        guideLength = gun.GuideLength();
        // No hit along the guide is stored as one past its length, which the comparison with
        // guideLength below recognises.
        guideHit = gun.firstHitTick < 0 ? guideLength + 1 : gun.firstHitTick;
        guideHitMoving = gun.guideHitMoving;
    }
    AIBall* best = nullptr;
    int32_t bestScore = 0;
    for (auto& ref : trials) {
        AIBall& t = *ref;
        // A clone's gains are already part of its partner's score.
        if (t.isClone) continue;
        bool notPegFirst = t.firstPegStep != t.firstContactStep;
        bool orangeFirst = t.firstPegStep == t.firstOrangeStep;
        bool orangeEarly = t.firstOrangeStep <= t.secondPegStep && t.firstOrangeStep < t.firstPegStep + 25;
        const bool greenEarly = t.firstGreenStep >= 0 && t.firstGreenStep <= t.secondPegStep &&
                                t.firstGreenStep < t.firstPegStep + 20;
        if (fireballHeld && t.firstOrangeStep >= 0 && t.firstOrangeStep < t.firstContactStep + 200) {
            orangeFirst = orangeEarly = true;
            t.orangesHit = 1;
        }
        // An orange hit earlier in this shot, or an early green peg with this power, satisfies the
        // need for an orange. The count of 1 gets the trial past the duel test below.
        if (rules.orangeHitThisShot || (power == kShotExtender && greenEarly)) {
            orangeFirst = orangeEarly = true;
            t.orangesHit = 1;
        }
        if (superGuideHeld) {
            notPegFirst = false;
            if (!orangeFirst)
                orangeFirst = t.firstOrangeStep <= t.secondPegStep && t.firstOrangeStep < t.firstPegStep + 50;
        }
        // The bomb replaces the plain result only when strictly better. Otherwise bombStep is
        // cleared, so that no click is planned for it.
        if (t.bestBombScore > t.score) {
            t.score = t.bestBombScore;
            t.orangeLeft = t.bombOrangeLeft;
            if (t.orangesHit <= 0) t.orangesHit = 1;
        } else {
            t.bombStep = -1;
        }
        int64_t score = t.score;
        if (t.orangeLeft == 0 && t.orangesHit > 0 && !rules.clearAllGoal) {
            int64_t bonus = M(25000);
            // In a duel, clearing the last orange is worth most when it can decide the game: 40000
            // against 49000 qualifies, since 40000 + 10000 is more.
            if (duel && int64_t(rules.score[me]) + 10000 > rules.score[1 - me]) bonus = M(100000);
            if (searchSkill < 10 && !orangeFirst && !orangeEarly) bonus /= 10;
            score += bonus;
        } else if (!duel && best && searchSkill >= 10 && t.orangesHit < best->orangesHit) {
            if (!(score >= 25000 || (score >= 8000 && double(score) >= M(1.5) * double(best->score))))
                score = 0;
        }
        // Below master the first contacts weigh more than points: 1000 points with an orange peg
        // hit first become 1000 * 2 * 10 = 20000. A trial without any contact also meets these
        // tests, but zero stays zero.
        if (searchSkill < 10) {
            if (!notPegFirst) score *= 2;
            if (orangeFirst) {
                score *= 10;
            } else if (orangeEarly) {
                score *= 5;
            }
        }
        if (duel && t.orangesHit <= 0) score = 0;
        // Drops trials that disagree with the guide. If the guide hits at step 80, a first contact
        // at 84 is kept. Larger differences pass only where moving objects can explain them.
        if (mode == 2 && score > 0) {
            bool kept;
            if (guideHit > guideLength) {
                kept = t.firstContactStep > guideLength || t.firstContactMoving;
            } else if (std::abs(t.firstContactStep - guideHit) <= 5) {
                kept = true;
            } else if (guideHitMoving) {
                kept = !(t.firstContactStep < guideHit && !t.firstContactMoving);
            } else {
                kept = t.firstContactMoving && t.firstContactStep <= guideHit;
            }
            if (!kept) score = 0;
        }
        // The weighted score goes back into the trial, since later trials are compared with
        // best->score.
        t.score = Saturate(score);
        // A score of zero cannot win, and among equals the earlier angle stays, which puts direct
        // aims before random ones.
        if (t.score > bestScore) {
            bestScore = t.score;
            best = &t;
        }
    }
    int32_t bombClick = 0;
    if (best) {
        chosenAngle = best->angle;
        bestTrial = CountedRef<AIBall>(best);
        bestPartner = CountedRef<AIBall>(best->partner);
        if (best->bombStep > 0) bombClick = best->bombStep;
    } else {
        bestTrial.Reset();
        bestPartner.Reset();
        AimAtDensestOranges();
    }
    // A small error of aim at normal skill, left out when a bomb is timed because its click step
    // belongs to the exact angle. With the super guide 70 of 100 shots stay exact.
    if (searchSkill < 1 && bombClick == 0) {
        float jitter = M(0.0001f);
        if (RandomInt() % 2 != 0) jitter = -jitter;
        if (superGuideHeld && RandomInt() % 100 < 70) jitter = 0;
        chosenAngle += jitter;
    }
    // The virtual mouse moves in board coordinates, like its target; the figure's look-at point is
    // on the screen.
    if (board->characterMgr) {
        cursorX = board->characterMgr->lookAt.x - float(board->field.mX);
        cursorY = board->characterMgr->lookAt.y - float(board->field.mY);
    } else {
        cursorX = rules.gazeX;
        cursorY = rules.gazeY;
    }
    const float gx = board->gun ? board->gun->pivotX : 0, gy = board->gun ? board->gun->pivotY : 0;
    // A point 200 units from the pivot along the chosen aim, for the virtual mouse to move to.
    cursorTargetX = gx + 200 * std::cos(chosenAngle);
    cursorTargetY = gy - 200 * std::sin(chosenAngle);
    if (bombClick > 0) rules.computerClickStep = bombClick;
}

void AIMgr::AimAtDensestOranges() {
    const LogicMgr& rules = *board->logicMgr;
    if (mode == 1 || mode == 2) {
        // These modes only refine an existing aim, so without a winner that aim is kept.
        chosenAngle = rules.aimAngle;
        return;
    }
    const PhysObj* densest = nullptr;
    int most = 0;
    for (const auto& peg : rules.orangePegs) {
        const PointF c = peg->Centre();
        int count = 0;
        for (const auto& other : rules.orangePegs) {
            const PointF o = other->Centre();
            const float dx = o.mX - c.mX, dy = o.mY - c.mY;
            // Counts oranges closer than 100 units, the peg itself included, so any orange gives a
            // result and ties go to the first. With no oranges chosenAngle stays as it was.
            if (dx * dx + dy * dy < 10000) ++count;
        }
        if (count > most) {
            most = count;
            densest = peg.Get();
        }
    }
    if (densest) chosenAngle = AimAtPeg(*densest);
}

void AIMgr::UpdateAiming() {
    Gun* gun = board->gun.Get();
    // The launcher waits 20 logic steps before it begins to turn.
    if (gun && stepCount - totalSteps >= M(20) && gun->aim != WrapRadians(chosenAngle)) {
        float target = chosenAngle, g = gun->aim;
        // Below a quarter turn counts a whole turn on, so the launcher turns through straight down.
        if (target < kPi / 2) target += kTwoPi;
        if (g < kPi / 2) g += kTwoPi;
        // A tenth of the remaining angle within limits, so the turn slows near its end but still
        // arrives: 2 radians left give 0.2, while 0.1 left gives the minimum of 0.02.
        const float step = ClampFloat(M(0.1f) * std::fabs(target - g), M(0.02f), M(0.4f));
        if (g < target) {
            g += step;
            if (g >= target) g = target;
        } else if (g > target) {
            g -= step;
            if (g <= target) g = target;
        }
        g = WrapRadians(g);
        gun->SetAimAngle(g, true);
        // The rules keep their own aim, which has to follow the launcher's.
        board->logicMgr->aimAngle = g;
    }
    cursorX = StepToward(cursorX, cursorTargetX, 10);
    cursorY = StepToward(cursorY, cursorTargetY, 10);
}

bool AIMgr::GetCursor(float& x, float& y) const {
    // Before the choice there is no cursor position to show; x and y are then left untouched.
    if (!active || stepCount <= totalSteps) return false;
    x = cursorX;
    y = cursorY;
    return true;
}

void AIMgr::DrawAim(Graphics& g) {
    DrawTrialPaths(g);
}

void AIMgr::DrawTrialPaths(Graphics& g) {
    if (!showPath || !bestTrial) return;
    // The second line belongs to the multiball clone and is missing when the best shot did not
    // split.
    const AIBall* lines[2] = {bestTrial.Get(), bestPartner.Get()};
    const uint32_t colours[2] = {uint32_t(M(0xFFFF)), uint32_t(M(0xFFFF))};
    for (int i = 0; i < 2; ++i) {
        if (!lines[i]) continue;
        g.SetColor(Color::ColorFromRGBAndAlpha(colours[i], 255));
        for (const auto& [px, py] : lines[i]->path) g.FillRect(int32_t(px), int32_t(py), 1, 1);
    }
}

}  // namespace Tovi
