#include "glintmoor/playfield/CollisionMgr.h"

#include <algorithm>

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

void CollisionMgr::InsertEdge(std::vector<Edge>& list, const Edge& edge) {
    const float key = *edge.coordinate;
    auto at = std::find_if(list.begin(), list.end(), [key](const Edge& e) { return !(*e.coordinate < key); });
    list.insert(at, edge);
}

void CollisionMgr::AddObject(PhysObj* object) {
    for (const Edge& e : xList) {
        if (!e.start) continue;
        if (Eligible(object, e.object) && BoxesOverlap(object, e.object)) pairs.insert(Ordered(object, e.object));
    }
    InsertEdge(xList, {object, &object->x1, true});
    InsertEdge(xList, {object, &object->x2, false});
    InsertEdge(yList, {object, &object->y1, true});
    InsertEdge(yList, {object, &object->y2, false});
}

void CollisionMgr::ErasePair(const Pair& pair) {
    auto it = pairs.find(pair);
    if (it == pairs.end()) return;
    if (walking && it == cursor) ++cursor;
    pairs.erase(it);
}

void CollisionMgr::RemoveObject(PhysObj* object) {
    auto holds = [object](const Edge& e) { return e.object == object; };
    xList.erase(std::remove_if(xList.begin(), xList.end(), holds), xList.end());
    yList.erase(std::remove_if(yList.begin(), yList.end(), holds), yList.end());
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
    nearList.clear();
    // An empty near box: the next single-ball step gathers afresh.
    nearX1 = nearY1 = 0;
    nearX2 = nearY2 = -1;
}

void CollisionMgr::SortAxis(std::vector<Edge>& list) {
    const size_t count = list.size();
    for (size_t i = 1; i < count; ++i) {
        size_t j = i;
        while (j > 0 && *list[j - 1].coordinate >= *list[j].coordinate) {
            const Edge& left = list[j - 1];
            const Edge& right = list[j];
            if (left.start != right.start && left.object != right.object && Eligible(left.object, right.object)) {
                if (left.start) {
                    // The right object's interval now ends before the left one's starts.
                    ErasePair(Ordered(left.object, right.object));
                } else if (BoxesOverlap(left.object, right.object)) {
                    pairs.insert(Ordered(left.object, right.object));
                }
            }
            std::swap(list[j - 1], list[j]);
            --j;
        }
    }
}

void CollisionMgr::SortLists() {
    SortAxis(xList);
    SortAxis(yList);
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
    for (const Edge& e : xList) {
        if (!e.start) continue;
        PhysObj* object = e.object;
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
        if (!object->collidable || !BoxesOverlap(object, &ball)) continue;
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
    candidates.clear();
    if (!ball.movedThisStep) ball.ApplyVelocity();
    return result;
}

}  // namespace Tovi
