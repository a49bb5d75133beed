/*
 * Flies one simulated ball for the computer player's shot search and adds up what the shot would
 * earn. AIMgr places the ball and fills the shared context; Update then moves it step by step and
 * keeps its pairs with private objects current, while contacts arrive through OnCollision and go
 * on to Hit and ScorePeg. Powers started by a green peg hand further pegs to Hit, or split off a
 * second ball that reports its gains to the first. The hits map decides both what may still score
 * and, for some pegs, what the ball still bounces off.
 */
#include "glintmoor/board/AIBall.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

namespace {

// Power kinds the trial plays out itself.
constexpr int kGuide = 1;
constexpr int kFlippers = 2;
constexpr int kMultiball = 3;
constexpr int kPyramid = 4;
constexpr int kSpaceBlast = 5;
constexpr int kSpooky = 6;
constexpr int kZenShot = 7;
constexpr int kShotExtender = 8;
constexpr int kFlowerPower = 9;
constexpr int kTimeBomb = 11;
constexpr int kFireball = 12;
constexpr int kLuckySpin = 13;

bool BoxesTouch(const PhysObj& a, const PhysObj& b) {
    // Equality is included, so boxes that merely share an edge touch.
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

float DistanceSquared(const PointF& a, const PointF& b) {
    const float dx = a.mX - b.mX, dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

LogicMgr* Rules() {
    // Null without a search or its board; callers then skip the power, or count with a multiplier
    // of 1.
    AIMgr* search = AIBall::Context().search;
    return search && search->board ? search->board->logicMgr : nullptr;
}

}  // namespace

AIBall::SearchContext& AIBall::Context() {
    // One context serves the whole program, so AIMgr puts itself and its skill back in before it
    // steps its trials.
    static SearchContext context;
    return context;
}

AIBall::AIBall() : Ball(0) {
    collidesWithBalls = false;
}

AIBall::~AIBall() = default;

void AIBall::Update() {
    if (finished != 0) return;
    const int32_t s = Context().step;
    // A bombStep of 0 or more means armed. The bomb is tried every 20 steps, at the position the
    // ball had before this step's move.
    if (bombStep >= 0 && s % 20 == 0) EvaluateBomb();
    // A trial ball is never taken for a stuck one.
    stuckTicks = 0;
    Ball::Update();
    path.emplace_back(x, y);
    // Without a bomb a flight ends at step 501, even when the search runs to 1000 steps for the
    // sake of armed trials.
    if (s > 500 && bombStep < 0) finished = 1;
    // Far below the field nothing can be hit or blasted any more.
    AIMgr* search = Context().search;
    if (search && search->board && y1 > float(search->board->field.mHeight) + 100) finished = 1;
    // A clone shares these objects with the ball it split from. Updating them here as well would
    // move them twice in one step.
    if (!isClone)
        for (auto& object : own) object->Update();
    UpdateOwnContacts();
}

// The private objects and the launcher copy are not added to the collision manager, where other
// trials would meet them. Instead their pairs with this ball are added and removed by hand. The
// contact flags remember which pairs exist, so a pair is added once when the boxes meet and
// removed once when they part.
void AIBall::UpdateOwnContacts() {
    AIMgr* search = Context().search;
    if (!search) return;
    if (launcher) {
        // The base class test is named explicitly, so the trial's rules about pegs and partners
        // play no part for the launcher.
        const bool overlap = BoxesTouch(*this, *launcher) && Ball::CanCollideWith(launcher.Get());
        if (overlap != launcherContact) {
            if (overlap) {
                search->collisions->AddPair(this, launcher.Get());
            } else {
                search->collisions->RemovePair(this, launcher.Get());
            }
            launcherContact = overlap;
        }
    }
    for (size_t i = 0; i < own.size(); ++i) {
        PhysObj* object = own[i].Get();
        const bool overlap = BoxesTouch(*this, *object) && CanCollideWith(object);
        if (overlap == bool(ownContact[i])) continue;
        if (overlap) {
            search->collisions->AddPair(this, object);
        } else {
            search->collisions->RemovePair(this, object);
        }
        ownContact[i] = overlap ? 1 : 0;
    }
}

void AIBall::LoadLogicObjects(const std::vector<uint8_t>& bytes,
                              std::vector<CountedRef<Mover>>& sharedMovers) {
    own.clear();
    ownContact.clear();
    SyncStream stream;
    stream.ReadFromMemory(bytes.data(), bytes.size());
    stream.SetVersion(AIMgr::kStateVersion);
    try {
        // The registration order must match the order in which SearchShots registered the movers
        // while writing, or references in the bytes would resolve to the wrong ones.
        for (auto& mover : sharedMovers) stream.RegisterObject(mover.Get());
        std::vector<CountedRef<PhysObj>> read;
        SyncObjectList(stream, read);
        stream.ResolvePendingRefs();
        // Taken over only after a complete read, so an exception cannot leave a half-filled list.
        own.swap(read);
    } catch (const DataReaderException&) {
        own.clear();
    }
    stream.Detach();
    ownContact.assign(own.size(), 0);
}

void AIBall::OnCollision(PhysObj* other) {
    Hit(other, true);
}

void AIBall::Hit(PhysObj* o, bool reactLogic) {
    if (o == launcher.Get()) return;
    const SearchContext& context = Context();
    const int32_t s = context.step;
    LogicMgr* rules = Rules();
    // Only the first two contacts are dated, for ChooseShot. Pegs handed over by a power pass
    // through here too and can fill the second date.
    if (contacts < 2) {
        if (contacts == 0) {
            firstContactStep = s;
            firstContactMoving = o->mover && o->moving;
        } else {
            secondContactStep = s;
        }
        ++contacts;
    }
    if (reactLogic && !o->logic.empty()) o->OnCollision(this);
    if (o->shapeKind == kShapePoly) {
        if (o->id == "freeball") {
            if (context.skill < 10) {
                if (passThrough) {
                    score += M(5000);
                } else {
                    finished = 1;
                }
            }
            if (unpredictable) finished = 1;
        } else if (o->id == "flipper") {
            finished = 1;
        } else if (o->id == "freeballcover" && !coverBonusGiven) {
            coverBonusGiven = true;
            if (passThrough) score += M(5000);
        }
    }
    if (o->shapeKind == kShapeHole) {
        Hole* hole = static_cast<Hole*>(o);
        // A linked hole carries the ball on to its partner hole; any other hole ends the flight.
        if (hole->linked) {
            WarpTo(hole->linked.Get(), hole->outDelay);
        } else {
            finished = 1;
        }
        if (o->id == "freeball" && context.skill >= 10 && rules && !rules->duel && score > 0 &&
            !unpredictable)
            score += M(2500);
        return;
    }
    if (!o->pegInfo || o->pegInfo->lit) return;
    ScorePeg(o);
}

void AIBall::ScorePeg(PhysObj* o) {
    const SearchContext& context = Context();
    const int32_t s = context.step;
    const PegInfo* info = o->pegInfo.Get();
    // Dated before the check for repeats, so touching the same peg again also sets secondPegStep.
    if (firstPegStep < 0) {
        firstPegStep = s;
    } else if (secondPegStep < 0) {
        secondPegStep = s;
    }
    auto entry = hits.find(info);
    // A crumble peg counts down from 0. The first touch gives -1 and scores, the second gives -2,
    // and the third reaches -3, which is replaced by the current step. That positive value makes
    // later touches return at once and starts the delay tested in CanCollideWith.
    if (info->crumble) {
        if (entry == hits.end()) entry = hits.emplace(info, 0).first;
        if (entry->second > 0) return;
        if (--entry->second == -3) entry->second = s;
        if (entry->second != -1) return;
    } else {
        if (entry != hits.end()) return;
        hits.emplace(info, s);
    }
    const int32_t type = info->pegType;
    if (type == PegInfo::kGoal) {
        if (orangeHits == 0) {
            firstOrangeStep = s;
        } else if (orangeHits == 1) {
            secondOrangeStep = s;
        }
        ++orangeHits;
    } else if (type == PegInfo::kPowerUp && firstGreenStep < 0) {
        firstGreenStep = s;
    }
    // Must be read before orangeLeft drops below, so an orange peg is valued with the multiplier
    // in force before it was hit.
    const int32_t v = PegValue(type);
    // The powers run before this peg's own value is added, but after it was entered in hits. Pegs
    // they light therefore add to valueSum first, and a multiball clone starts without the green
    // peg's value.
    if (type == PegInfo::kPowerUp) {
        switch (context.powerKind) {
            case kMultiball:
                SplitMultiball(o);
                break;
            case kSpaceBlast:
                BlastAround(o);
                break;
            case kFlowerPower:
                LightNearestOranges(o);
                break;
            case kTimeBomb:
                bombStep = 0;
                break;
            default:
                break;
        }
    }
    valueSum += v;
    // Keeps score equal to the sum of values times the number of pegs. Values 10 and then 100 give
    // gains of 10 and 110 + 100 * 1 = 210, together 220 = 110 * 2.
    const int32_t gain = valueSum + v * (int32_t(hits.size()) - 1);
    score += gain;
    if (type == PegInfo::kGoal) {
        ++orangesHit;
        --orangeLeft;
        if (isClone && partner) {
            ++partner->orangesHit;
            --partner->orangeLeft;
        }
    }
    // ChooseShot ignores clones, so their gains must reach the original ball to count.
    if (isClone && partner) {
        partner->valueSum += v;
        partner->score += gain;
    }
}

// Besides returning the value, this can mark the trial unpredictable when the power is not held,
// so it must be called once per counted peg.
int32_t AIBall::PegValue(int32_t pegType) {
    const SearchContext& context = Context();
    int32_t v = 10;
    if (pegType == PegInfo::kGoal) {
        v = 100;
    } else if (pegType == PegInfo::kScore) {
        v = 500;
    } else if (pegType == PegInfo::kPowerUp) {
        switch (context.powerKind) {
            case kGuide:
            case kSpooky:
            case kShotExtender:
            case kFireball:
                v = 300;
                break;
            case kFlippers:
            case kPyramid:
                v = 300;
                if (!context.powerHeld) unpredictable = true;
                break;
            case kZenShot:
                v = context.skill <= 10 ? 300 : 10;
                break;
            case kLuckySpin:
                // Not multiplied and not capped.
                return 5000;
            default:
                v = 100;
                break;
        }
    }
    LogicMgr* rules = Rules();
    const int32_t m = rules ? rules->GetMultiplier(orangeLeft) : 1;
    return std::min<int32_t>(v * m, 10000);
}

bool AIBall::CanCollideWith(PhysObj* o) {
    // After a split the only moving ball this one may touch is its partner; other trials fly
    // through the same space.
    if (partner && o->shapeKind == kShapeBall && !static_cast<Ball*>(o)->isStatic) return o == partner;
    if (!Ball::CanCollideWith(o)) return false;
    const PegInfo* info = o->pegInfo.Get();
    if (!info) return true;
    const bool green = info->pegType == PegInfo::kPowerUp && Context().powerKind == kMultiball;
    if (!green && !info->crumble && !passThrough) return true;
    const auto entry = hits.find(info);
    if (entry == hits.end()) return true;
    if (green || passThrough) return false;
    // A crumble peg stays solid for 97 steps after its third touch: touched at step 200, it still
    // stops the ball at 296 and lets it through from 297.
    return !(entry->second >= 0 && Context().step - entry->second >= 97);
}

// Works out on local copies what exploding here would add, without touching hits or the trial's
// score. The falling count of oranges is carried along, so later pegs in the walk may get a
// different multiplier.
void AIBall::EvaluateBomb() {
    LogicMgr* rules = Rules();
    if (!rules) return;
    const int32_t r = M(80);
    int32_t left = orangeLeft, sum = valueSum, total = score, n = int32_t(hits.size());
    bool hadOrange = orangesHit > 0;
    const PointF centre = Centre();
    for (const auto& peg : rules->pegs) {
        const PegInfo* info = peg->pegInfo.Get();
        if (!info || info->lit || !peg->visible || hits.count(info)) continue;
        if (DistanceSquared(peg->Centre(), centre) > float(r * r)) continue;
        const int32_t m = rules->GetMultiplier(left);
        int32_t value = 10;
        if (info->pegType == PegInfo::kScore) {
            value = 500;
        } else if (info->pegType == PegInfo::kGoal) {
            value = 100;
            --left;
            hadOrange = true;
        }
        const int32_t v = value * m;
        sum += v;
        total += sum + v * n;
        ++n;
    }
    // A blast must bring, or follow, at least one orange. Among equal totals the latest moment
    // wins, and its step becomes the click that sets off the bomb.
    if (hadOrange && total >= bestBombScore) {
        bestBombScore = total;
        bombStep = Context().step;
        bombOrangeLeft = left;
    }
}

void AIBall::SplitMultiball(PhysObj* greenPeg) {
    AIMgr* search = Context().search;
    LogicMgr* rules = Rules();
    if (!search || !rules) return;
    const PointF c = greenPeg->Centre();
    CountedRef<AIBall> clone(TOVI_NEW AIBall());
    clone->CopyStateFrom(*this);
    clone->SetRadius(radius);
    // The clone starts inside the green peg. It can leave because the copied hits already hold
    // that peg, which CanCollideWith then lets through for multiball.
    clone->MoveTo(c.mX, c.mY);
    float sideways = 0.5f;
    // The clone goes to the side away from the ball: peg at 100 and ball at 104 gives -0.5. When
    // both are level, the shot's roll decides, so the same roll gives the same split.
    if (c.mX < x) {
        sideways = -0.5f;
    } else if (c.mX == x) {
        sideways = rules->shotRoll1 % 2 != 0 ? 0.5f : -0.5f;
    }
    clone->SetVelocity(sideways, -3.0f);
    clone->isClone = true;
    clone->partner = this;
    partner = clone.Get();
    clone->collidesWithBalls = true;
    collidesWithBalls = true;
    // Reached from the contact loop of SimulateStep, when neither world nor trials is being
    // walked, so both may grow.
    search->AddTrial(clone.Get());
}

void AIBall::CopyStateFrom(const AIBall& other) {
    angle = other.angle;
    score = other.score;
    valueSum = other.valueSum;
    hits = other.hits;
    own = other.own;
    orangesHit = other.orangesHit;
    orangeLeft = other.orangeLeft;
    // The objects are shared but the pairs are not: the clone has none yet, so its flags start at
    // zero.
    ownContact.assign(own.size(), 0);
}

void AIBall::BlastAround(PhysObj* greenPeg) {
    LogicMgr* rules = Rules();
    if (!rules) return;
    const int32_t r = M(100);
    const PointF c = greenPeg->Centre();
    for (const auto& peg : rules->pegs) {
        if (!peg->pegInfo || peg->pegInfo->lit || !peg->visible) continue;
        if (DistanceSquared(peg->Centre(), c) <= float(r * r)) Hit(peg.Get(), false);
    }
}

void AIBall::LightNearestOranges(PhysObj* greenPeg) {
    LogicMgr* rules = Rules();
    if (!rules) return;
    const PointF c = greenPeg->Centre();
    std::vector<std::pair<float, PhysObj*>> near;
    for (const auto& peg : rules->pegs) {
        const PegInfo* info = peg->pegInfo.Get();
        if (!info || info->lit || !peg->visible || info->pegType != PegInfo::kGoal || hits.count(info))
            continue;
        near.emplace_back(DistanceSquared(peg->Centre(), c), peg.Get());
    }
    // A stable sort keeps field order among equally distant pegs, so repeated runs light the same
    // ones.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A fifth of the listed oranges, rounded up: 11 give 2.2 and so 3 pegs.
    const size_t count = size_t(std::ceil(float(rules->orangePegs.size()) * 0.2f));
    for (size_t i = 0; i < near.size() && i < count; ++i) Hit(near[i].second, false);
}

}  // namespace Tovi
