#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "glintmoor/board/AIBall.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class Board;
class CollisionMgr;
class Graphics;
class Mover;
class PhysObj;

// The computer player: searches a shot by launching one trial ball per candidate angle into a
// private copy of the play field, moves them all together, scores them, then turns the launcher
// to the best angle and raises the rules' fire request.
//
// One logic step of a running search (Update): the simulation runs its steps for this logic step;
// on the logic step in which the simulation completes the choice is made (stepCount stays at
// totalSteps); on every later whole step stepCount counts one more, the launcher turns, and the
// shot is fired once stepCount reaches totalSteps + thinkSteps. With thinkSteps 0 the choice and
// the firing fall in the same logic step.
class AIMgr {
public:
    // The board state version of the copies.
    static constexpr int32_t kStateVersion = 53;

    explicit AIMgr(Board* board);
    virtual ~AIMgr();

    // One logic step (not while the rules replay a shot).
    void Update();
    // Drops every copy and trial of the last search; the best trial is kept as the previous one.
    void ResetSearch();
    // The computer's aim marks over the field (the trial paths the developer switch shows).
    void DrawAim(Graphics& g);
    void DrawTrialPaths(Graphics& g);

    // Starts a search around baseAngle: mode 0 the computer's own turn, 1 the ZenShot, 2 the aim
    // help. With repeat the previous best trial's angle is tried again, all steps at once.
    void FindBestShot(bool repeat, float baseAngle, int mode);
    void SearchShots(bool repeat, float baseAngle);
    // The candidate angles of the search, in launch order (reads the rules' pegs and draws the
    // random sector angles from the game's generator); offset0 gets the index of the unchanged
    // aim in modes 1 and 2 (-1 otherwise).
    std::vector<float> CandidateAngles(bool repeat, float baseAngle, int orangeCount, int* offset0);
    // An angle kept on the launcher's arc (see the .cpp).
    float ClampAimAngle(float angle) const;
    // The aim at a peg, lifted against gravity.
    float AimAtPeg(const PhysObj& peg) const;
    void SimulateStep();
    void AdvanceBuckets(int32_t n);
    // The score adjustments and the choice of the best trial.
    void ChooseShot();
    void AimAtDensestOranges();
    void UpdateAiming();
    // True with the virtual mouse while the launcher turns to the chosen angle.
    bool GetCursor(float& x, float& y) const;
    // A trial ball joins the search (a multiball clone while the simulation runs).
    void AddTrial(AIBall* trial);

    Board* board;
    CollisionMgr* collisions = nullptr;
    std::list<CountedRef<PhysObj>> world;
    std::list<CountedRef<PhysObj>> statics;
    std::list<CountedRef<PhysObj>> buckets;
    std::vector<CountedRef<AIBall>> trials;
    CountedRef<AIBall> bestTrial;
    CountedRef<AIBall> previousBest;
    CountedRef<AIBall> currentAimTrial;
    CountedRef<AIBall> bestPartner;
    bool showPath = false;
    bool active = false;
    bool runAtOnce = false;
    // The choice of the running search was made (the simulation may end on a partial step).
    bool choiceMade = false;
    int32_t totalSteps = 500;
    int32_t stepsPerTick = 10;
    int32_t stepCount = 0;
    int32_t thinkSteps = 30;
    float chosenAngle = 0;
    bool superGuideHeld = false;
    bool fireballHeld = false;
    int32_t mode = 0;
    float minAimDeg = 7, maxAimDeg = 173;
    float minAimRad = 0, maxAimRad = 0;
    float cursorX = 0, cursorY = 0;
    float cursorTargetX = 0, cursorTargetY = 0;
    int32_t bucketTick = 0;
    int32_t bucketRadius = 0;
    // The skill of the searches (0 normal, 1 hard, 10 master); kept between searches.
    int32_t searchSkill = 0;

private:
    std::vector<CountedRef<Mover>> sharedMovers;
    std::vector<uint8_t> logicBytes;
};

}  // namespace Tovi
