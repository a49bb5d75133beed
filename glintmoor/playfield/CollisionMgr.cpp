#include "glintmoor/playfield/CollisionMgr.h"

#include <algorithm>

#include "glintmoor/playfield/AwakeObjects.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

namespace {

bool IsMovingBall(const PhysObj* object) {
    return object->shapeKind == PhysObj::kShapeBall;
}

bool BoxesOverlap(const PhysObj* a, const PhysObj* b) {
    return a->x1 <= b->x2 && a->x2 >= b->x1 && a->y1 <= b->y2 && a->y2 >= b->y1;
}

}  // namespace

bool CollisionMgr::PairOrder::operator()(const Pair& a, const Pair& b) const {
    if (a.first->objectNumber != b.first->objectNumber) return a.first->objectNumber < b.first->objectNumber;
    if (a.second->shapeKind != b.second->shapeKind) return a.second->shapeKind < b.second->shapeKind;
    return a.second->objectNumber < b.second->objectNumber;
}

CollisionMgr::CollisionMgr() : cursor(pairs.end()) {}

CollisionMgr::~CollisionMgr() = default;

bool CollisionMgr::Eligible(PhysObj* a, PhysObj* b) {
    if (a == b) return false;
    const bool ballA = IsMovingBall(a), ballB = IsMovingBall(b);
    if (!ballA && !ballB) return false;
    if (ballA && ballB)
        return static_cast<Ball*>(a)->collidesWithBalls && static_cast<Ball*>(b)->collidesWithBalls;
    return true;
}

CollisionMgr::Pair CollisionMgr::Ordered(PhysObj* a, PhysObj* b) {
    const bool ballA = IsMovingBall(a), ballB = IsMovingBall(b);
    if (ballA && ballB) return a->objectNumber <= b->objectNumber ? Pair(a, b) : Pair(b, a);
    return ballA ? Pair(a, b) : Pair(b, a);
}

// The lists are sorted by the bounds each object had when last looked at, not by where it stands
// now: an object moved since (a ball's step, an object set straight to a place on its path) is
// walked to its place by the next sort. A new entry goes in by those same keys, so that the list
// stays sorted by them and the next sort finds every crossing.
void CollisionMgr::InsertEdge(std::vector<Edge>& list, const Edge& edge) {
    const float key = bounds[edge.slot];
    auto at = std::find_if(list.begin(), list.end(), [this, key](const Edge& e) { return !(bounds[e.slot] < key); });
    list.insert(at, edge);
}

void CollisionMgr::AddObject(PhysObj* object) {
    for (PhysObj* other : registered)
        if (Eligible(object, other) && BoxesOverlap(object, other)) pairs.insert(Ordered(object, other));
    const uint32_t slot = uint32_t(registered.size()) * 4;
    registered.push_back(object);
    bounds.insert(bounds.end(), {object->x1, object->x2, object->y1, object->y2});
    const bool ball = IsMovingBall(object);
    InsertEdge(xList, {object, slot + 0, true, ball});
    InsertEdge(xList, {object, slot + 1, false, ball});
    InsertEdge(yList, {object, slot + 2, true, ball});
    InsertEdge(yList, {object, slot + 3, false, ball});
    RebuildPositions();
}

void CollisionMgr::AddPair(PhysObj* a, PhysObj* b) {
    pairs.insert(Ordered(a, b));
}

void CollisionMgr::RemovePair(PhysObj* a, PhysObj* b) {
    ErasePair(Ordered(a, b));
}

void CollisionMgr::ErasePair(const Pair& pair) {
    auto it = pairs.find(pair);
    if (it == pairs.end()) return;
    if (walking && it == cursor) ++cursor;
    pairs.erase(it);
}

void CollisionMgr::RemoveObject(PhysObj* object) {
    auto place = std::find(registered.begin(), registered.end(), object);
    if (place != registered.end()) {
        const uint32_t removedSlot = uint32_t(place - registered.begin()) * 4;
        registered.erase(place);
        bounds.erase(bounds.begin() + removedSlot, bounds.begin() + removedSlot + 4);
        for (std::vector<Edge>* list : {&xList, &yList}) {
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [object](const Edge& e) { return e.object == object; }),
                        list->end());
            for (Edge& e : *list)
                if (e.slot > removedSlot) e.slot -= 4;
        }
        RebuildPositions();
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first == object || it->second == object) {
            if (walking && it == cursor) ++cursor;
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    nearList.erase(std::remove(nearList.begin(), nearList.end(), object), nearList.end());
}

void CollisionMgr::Clear() {
    pairs.clear();
    cursor = pairs.end();
    xList.clear();
    yList.clear();
    registered.clear();
    bounds.clear();
    positions.clear();
    registrationsChanged = true;
    nearList.clear();
    // An empty near box: the next single-ball step gathers afresh.
    nearX1 = nearY1 = 0;
    nearX2 = nearY2 = -1;
}

void CollisionMgr::Cross(const Edge& left, const Edge& right) {
    if (left.start == right.start || !(left.ball || right.ball) || !Eligible(left.object, right.object))
        return;
    if (left.start) {
        // The right object's interval now ends before the left one's starts.
        ErasePair(Ordered(left.object, right.object));
    } else if (BoxesOverlap(left.object, right.object)) {
        pairs.insert(Ordered(left.object, right.object));
    }
}

void CollisionMgr::SwapEntries(std::vector<Edge>& list, size_t i) {
    Cross(list[i], list[i + 1]);
    std::swap(list[i], list[i + 1]);
    positions[list[i].slot] = uint32_t(i);
    positions[list[i + 1].slot] = uint32_t(i + 1);
}

bool CollisionMgr::Settle(std::vector<Edge>& list, size_t i) {
    const float key = bounds[list[i].slot];
    const size_t start = i;
    while (i > 0 && bounds[list[i - 1].slot] > key) {
        SwapEntries(list, i - 1);
        --i;
    }
    while (i + 1 < list.size() && bounds[list[i + 1].slot] < key) {
        SwapEntries(list, i);
        ++i;
    }
    return i != start;
}

void CollisionMgr::RebuildPositions() {
    registrationsChanged = true;
    positions.resize(registered.size() * 4);
    for (const std::vector<Edge>* list : {&xList, &yList})
        for (size_t i = 0; i < list->size(); ++i) positions[(*list)[i].slot] = uint32_t(i);
}

bool CollisionMgr::BoundsTaken(uint32_t place) const {
    const PhysObj* o = registered[place];
    const float* b = &bounds[size_t(place) * 4];
    return o->x1 == b[0] && o->x2 == b[1] && o->y1 == b[2] && o->y2 == b[3];
}

void CollisionMgr::TakeBounds(uint32_t place) {
    const PhysObj* o = registered[place];
    float* b = &bounds[size_t(place) * 4];
    b[0] = o->x1;
    b[1] = o->x2;
    b[2] = o->y1;
    b[3] = o->y2;
}

// Sleepers are not looked at while nothing about them changed: every change of an object's
// bounds while it sleeps is noted (PhysObj::BoundsChanging), and so is every wake and every
// object falling asleep. After any of these every object is looked at again, in registration
// order as always, so the moved list is the same as if every object had been looked at.
void CollisionMgr::FindMoved() {
    moved.clear();
    const uint64_t wakes = PhysObj::WakeCount(), sleepers = PhysObj::SleepersChangedCount();
    const bool known = !registrationsChanged && wakes == seenWakes && sleepers == seenSleepers;
    const std::vector<uint32_t>& looked = known ? awake : everyPlace;
    if (!known) {
        everyPlace.resize(registered.size());
        for (uint32_t k = 0; k < uint32_t(registered.size()); ++k) everyPlace[k] = k;
    }
    for (uint32_t k : looked) {
        if (BoundsTaken(k)) continue;
        TakeBounds(k);
        moved.push_back(k);
    }
    if (known) {
        // Checking, the sleepers' bounds must still be those taken when they were last looked at.
        if (AwakeObjects::Checking())
            for (uint32_t k = 0; k < uint32_t(registered.size()); ++k)
                if (!BoundsTaken(k)) AwakeObjects::Fail("moved asleep without noting it", registered[k]);
        return;
    }
    awake.clear();
    for (uint32_t k = 0; k < uint32_t(registered.size()); ++k)
        if (!registered[k]->asleep) awake.push_back(k);
    seenWakes = wakes;
    seenSleepers = sleepers;
    registrationsChanged = false;
}

// The lists stay sorted by their keys with equal keys in the order they had, so the entries of
// objects that did not move are never looked at: only the entries of moved objects are walked to
// their places. Every crossing of two entries is one swap of an out-of-order neighbour pair, as
// in an insertion sort, and updates the pairs the same way. Entries with equal keys are not
// swapped: their boxes only touch, which the contact tests do not accept as a contact.
void CollisionMgr::SortLists() {
    FindMoved();
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<Edge>& list = axis == 0 ? xList : yList;
        // Until no moved entry has an out-of-order neighbour. Entries that did not move keep their
        // order among themselves, so the list is then sorted.
        bool again = true;
        while (again) {
            again = false;
            for (uint32_t k : moved)
                for (uint32_t end = 0; end < 2; ++end)
                    if (Settle(list, positions[k * 4 + uint32_t(axis) * 2 + end])) again = true;
        }
    }
}

void CollisionMgr::QueueContact(PhysObj* ball, PhysObj* other) {
    CollisionMgr* mgr = GetPlayFieldState().callbackMgr;
    if (!mgr) return;
    if (IsMovingBall(ball))
        mgr->contactQueue.emplace_back(ball, other);
    else if (IsMovingBall(other))
        mgr->contactQueue.emplace_back(other, ball);
}

void CollisionMgr::RunSweptMove(Ball& ball) {
    ball.SweptMove(candidates, nullptr);
    candidates.clear();
    candidateRefs.clear();
}

bool CollisionMgr::CatchInHole(Hole& hole, Ball& ball) {
    if (!hole.Contains(ball.x, ball.y)) return false;
    if (GetPlayFieldState().collisionCallback) {
        ReportCollision(&ball, &hole);
        hole.SetFlashCountdown(100);
    }
    return true;
}

void CollisionMgr::Update(bool withCallback) {
    PlayFieldState& state = GetPlayFieldState();
    candidates.clear();
    candidateRefs.clear();
    if (withCallback) {
        state.collisionCallback = &CollisionMgr::QueueContact;
        state.callbackMgr = this;
        contactQueue.clear();
    }
    SortLists();
    walking = true;
    cursor = pairs.begin();
    CountedRef<PhysObj> current;
    while (cursor != pairs.end()) {
        const Pair pair = *cursor;
        if (pair.first != current.Get()) {
            if (current) {
                // The move may report contacts that remove pairs: look at the cursor again.
                RunSweptMove(static_cast<Ball&>(*current));
                current.Reset();
                continue;
            }
            current = pair.first;
        }
        ++cursor;
        Ball& ball = static_cast<Ball&>(*pair.first);
        const CountedRef<PhysObj> other(pair.second);
        if (!ball.CanCollideWith(other.Get())) continue;
        switch (other->shapeKind) {
            case PhysObj::kShapeHole:
                CatchInHole(static_cast<Hole&>(*other), ball);
                break;
            case PhysObj::kShapeBall:
                Ball::CollideBalls(ball, static_cast<Ball&>(*other));
                break;
            case PhysObj::kShapeCircle:
            case PhysObj::kShapeLine:
            case PhysObj::kShapePoly:
                candidates.push_back(other.Get());
                candidateRefs.push_back(other);
                break;
            default:
                break;
        }
    }
    if (current) RunSweptMove(static_cast<Ball&>(*current));
    walking = false;
    cursor = pairs.end();
    state.collisionCallback = nullptr;
    state.callbackMgr = nullptr;
}

void CollisionMgr::GatherNear(Ball& ball) {
    const float m = M(75.0f);
    nearX1 = ball.x1 - m;
    nearX2 = ball.x2 + m;
    nearY1 = ball.y1 - m;
    nearY2 = ball.y2 + m;
    nearList.clear();
    for (PhysObj* object : registered) {
        if (object->x1 <= nearX2 && object->x2 >= nearX1 && object->y1 <= nearY2 && object->y2 >= nearY1 &&
            !(passThroughPreview && object->pegInfo))
            nearList.push_back(object);
    }
}

bool CollisionMgr::StepBall(Ball& ball, Vector2* hitPoint) {
    candidates.clear();
    candidateRefs.clear();
    if (ball.x1 < nearX1 || ball.x2 > nearX2 || ball.y1 < nearY1 || ball.y2 > nearY2) GatherNear(ball);
    bool result = false;
    std::vector<PhysObj*> collected;
    for (PhysObj* object : nearList) {
        if (!BoxesOverlap(object, &ball) || !ball.CanCollideWith(object)) continue;
        switch (object->shapeKind) {
            case PhysObj::kShapeHole: {
                Hole& hole = static_cast<Hole&>(*object);
                if (!hole.linked || !CatchInHole(hole, ball)) break;
                teleported = true;
                ball.WarpTo(hole.linked.Get(), 0);
                if ((hole.mover && hole.moving) || (hole.linked->mover && hole.linked->moving)) {
                    result = true;
                    if (hitPoint) *hitPoint = Vector2(ball.x, ball.y);
                }
                break;
            }
            case PhysObj::kShapeCircle:
            case PhysObj::kShapeLine:
            case PhysObj::kShapePoly:
                collected.push_back(object);
                break;
            default:
                break;
        }
    }
    std::sort(collected.begin(), collected.end(), [](const PhysObj* a, const PhysObj* b) {
        if (a->shapeKind != b->shapeKind) return a->shapeKind < b->shapeKind;
        return a->objectNumber < b->objectNumber;
    });
    candidates = collected;
    if (!candidates.empty() && ball.SweptMove(candidates, hitPoint)) result = true;
    stepMetMoving = result && std::any_of(candidates.begin(), candidates.end(),
                                          [](const PhysObj* o) { return o->mover && o->moving; });
    candidates.clear();
    if (!ball.movedThisStep) ball.ApplyVelocity();
    return result;
}

}  // namespace Tovi
