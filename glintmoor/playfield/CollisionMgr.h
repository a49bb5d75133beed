#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "glintmoor/playfield/Vector2.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class Ball;
class Hole;
class PhysObj;

// Finds, every logic step, which objects each moving ball may touch and hands each ball with
// them to its swept move. A sweep-and-prune broad phase: the box edges of every registered object
// in one list along x and one along y, kept sorted by insertion sort from step to step, and the
// set of overlapping pairs that the sort keeps up to date as edges cross. Only pairs with a moving
// ball exist. It also queues the contacts of a step for the game rules, and steps a single ball
// for predictions.
class CollisionMgr {
public:
    // A pair, ball first.
    using Pair = std::pair<PhysObj*, PhysObj*>;
    using ContactQueue = std::vector<std::pair<CountedRef<PhysObj>, CountedRef<PhysObj>>>;

    CollisionMgr();
    ~CollisionMgr();
    CollisionMgr(const CollisionMgr&) = delete;
    CollisionMgr& operator=(const CollisionMgr&) = delete;

    void AddObject(PhysObj* object);
    // Safe while Update walks the pairs (from inside a contact report).
    void RemoveObject(PhysObj* object);
    void Clear();
    // A pair kept by its owner rather than by the sort (an object that is not registered here,
    // such as a trial ball's private copy): added or dropped as the owner sees the boxes overlap.
    void AddPair(PhysObj* a, PhysObj* b);
    void RemovePair(PhysObj* a, PhysObj* b);
    // One collision step of every ball; withCallback reports the contacts into the queue.
    void Update(bool withCallback);
    // Sorts the x list, then the y list, updating the pairs (the first thing Update does).
    void SortLists();
    // Fills the near list for a ball predicted on its own.
    void GatherNear(Ball& ball);
    // One update of a single ball against the near list; true when anything was hit. Keeps no
    // pointer to what it tested once it returns.
    bool StepBall(Ball& ball, Vector2* hitPoint);
    // Whether the last single-ball step hit something with an object moving on a path among the
    // objects it tested (a prediction cannot know where that object will be).
    bool StepMetMoving() const { return stepMetMoving; }

    // The hole catch test: the ball's centre lies in the hole. With a contact report installed it
    // is reported and the hole flashes.
    static bool CatchInHole(Hole& hole, Ball& ball);

    std::vector<Pair> Pairs() const { return std::vector<Pair>(pairs.begin(), pairs.end()); }
    ContactQueue& Contacts() { return contactQueue; }
    const std::vector<PhysObj*>& NearList() const { return nearList; }
    // Whether the pair may exist at all (a moving ball in it; two balls only when both take part).
    static bool Eligible(PhysObj* a, PhysObj* b);
    // Orders a pair ball first.
    static Pair Ordered(PhysObj* a, PhysObj* b);

    bool teleported = false;
    bool passThroughPreview = false;

private:
    struct Edge {
        PhysObj* object;
        // Which bound: 4 x the object's place in the registration order, plus 0 x1, 1 x2, 2 y1, 3 y2.
        uint32_t slot;
        bool start;
        // The object is a moving ball (only pairs with one exist).
        bool ball;
    };
    struct PairOrder {
        bool operator()(const Pair& a, const Pair& b) const;
    };

    void InsertEdge(std::vector<Edge>& list, const Edge& edge);
    // What the crossing of a left entry by the right one does to the pairs.
    void Cross(const Edge& left, const Edge& right);
    // Swaps the entries at i and i + 1 of the list (i + 1 crossing i).
    void SwapEntries(std::vector<Edge>& list, size_t i);
    // Moves the entry at i left or right until it is in order with both neighbours; true when it
    // moved.
    bool Settle(std::vector<Edge>& list, size_t i);
    void RebuildPositions();
    // Fills the moved list.
    void FindMoved();
    // Whether an object's bounds are those taken for the sort; takes them.
    bool BoundsTaken(uint32_t place) const;
    void TakeBounds(uint32_t place);
    void ErasePair(const Pair& pair);
    void RunSweptMove(Ball& ball);
    static void QueueContact(PhysObj* ball, PhysObj* other);

    std::vector<Edge> xList;
    std::vector<Edge> yList;
    // Every registered object in registration order, and its bounds as read at the start of a
    // sort (x1, x2, y1, y2 each): read object by object, so that the sort's keys are close together.
    std::vector<PhysObj*> registered;
    std::vector<float> bounds;
    // Where each bound's entry stands in its list, by slot.
    std::vector<uint32_t> positions;
    // The objects whose bounds changed since the last sort, by registration place.
    std::vector<uint32_t> moved;
    // The registration places, in order, of the objects that were awake at the last look at
    // every object: only their bounds can have changed while no object was woken, fell asleep
    // or had its bounds changed asleep (the counts below) and the registrations stayed.
    std::vector<uint32_t> awake;
    // 0, 1, 2... for every registered object.
    std::vector<uint32_t> everyPlace;
    uint64_t seenWakes = ~uint64_t(0);
    uint64_t seenSleepers = ~uint64_t(0);
    bool registrationsChanged = true;
    std::set<Pair, PairOrder> pairs;
    std::set<Pair, PairOrder>::iterator cursor;
    bool walking = false;
    std::vector<PhysObj*> candidates;
    // Held while a ball's candidates wait for its swept move, so that an object removed and
    // released from inside a contact report stays alive until the move is done.
    std::vector<CountedRef<PhysObj>> candidateRefs;
    ContactQueue contactQueue;
    float nearX1 = 0, nearX2 = -1, nearY1 = 0, nearY2 = -1;
    std::vector<PhysObj*> nearList;
    bool stepMetMoving = false;
};

}  // namespace Tovi
