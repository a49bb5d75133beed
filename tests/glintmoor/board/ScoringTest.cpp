/*
 * Drives the shot rules directly on a small board with a ball in play: hits light pegs, lit pegs
 * add to the shot score and join the pop queue, and the queue is then emptied step by step while
 * the summary counts up. Most tests set the counters on rules by hand and call one method, so each
 * table row isolates one rule. The number of orange pegs left matters throughout, since it sets
 * the multiplier and tells whether the goal is reached. Only the last test runs whole board
 * updates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"

using ZuboTest::FakeBoardHost;

namespace {

using Tovi::PegInfo;

class ScoringTest : public ZuboTest::BallInPlayTest<> {
protected:
    // Sets the multiplier band by the number of oranges on the board. With n = 0 nothing is added,
    // which counts as the goal being reached.
    void AddOranges(int n) {
        for (int i = 0; i < n; ++i) AddPeg(PegInfo::kGoal, 20 + 10 * float(i), 450);
    }
};

TEST_F(ScoringTest, TheMultiplierStepsByTheOrangesLeft) {
    struct Case {
        int left;
        bool clearAll;
        int multiplier;
    };
    // The values sit on both sides of each step: 1 to 3 left give 10, 4 to 6 give 5, 7 to 10 give
    // 3, 11 to 15 give 2, and 16 or more give 1. With none left it is 100, or 10 under
    // clearAllGoal.
    for (const Case c :
         {Case{0, false, 100}, Case{0, true, 10}, Case{-1, false, 100}, Case{1, false, 10},
          Case{3, false, 10}, Case{4, false, 5}, Case{6, false, 5}, Case{7, false, 3}, Case{10, false, 3},
          Case{11, false, 2}, Case{15, false, 2}, Case{16, false, 1}, Case{25, true, 1}}) {
        SCOPED_TRACE(c.left);
        rules->clearAllGoal = c.clearAll;
        EXPECT_EQ(rules->GetMultiplier(c.left), c.multiplier);
    }
}

TEST_F(ScoringTest, TheShotScoreGrowsByThePegsLitSoFar) {
    AddOranges(20);  // multiplier 1
    Tovi::PhysObj* blue1 = AddPeg(PegInfo::kNormal);
    Tovi::PhysObj* orange = AddPeg(PegInfo::kGoal);
    Tovi::PhysObj* blue2 = AddPeg(PegInfo::kNormal);
    std::vector<int> increments;
    for (Tovi::PhysObj* peg : {blue1, orange, blue2}) {
        const int before = rules->shotScore;
        rules->OnPegHit(ball, peg, false);
        increments.push_back(rules->shotScore - before);
    }
    // The shot score is the sum of peg points times the pegs lit, recomputed at each hit: 10 x 1 =
    // 10, then 110 x 2 = 220, then 120 x 3 = 360. The increments are the differences between these
    // totals.
    EXPECT_EQ(increments, (std::vector<int>{10, 210, 140}));
    EXPECT_EQ(rules->shotScore, 360);
    EXPECT_EQ(rules->shotPegPoints, 120);
    EXPECT_EQ(rules->orangesThisShot, 1);
    EXPECT_TRUE(rules->orangeHitThisShot);

    // A lit peg hit again gives nothing more.
    rules->OnPegHit(ball, orange, false);
    EXPECT_EQ(rules->shotScore, 360);
    EXPECT_EQ(rules->pegsLitThisShot, 3);
    EXPECT_EQ(rules->popQueue.size(), 3u);
    // hitCount goes on counting repeated hits, while score and queue take a peg only once.
    EXPECT_EQ(orange->pegInfo->hitCount, 2);
}

TEST_F(ScoringTest, PegPointsByColourAndMultiplier) {
    struct Case {
        int type;
        int oranges;  // left before the hit, besides a hit orange itself
        bool fever;
        int points;
    };
    // Points are a base times the multiplier: 10 for a normal or power-up peg, 100 for a goal peg,
    // 500 for a score peg, so 500 x 3 = 1500 with 7 oranges left. In fever a score peg is the
    // exception, with 10000 and not 500 x 100.
    for (const Case c : {Case{PegInfo::kNormal, 16, false, 10}, Case{PegInfo::kGoal, 14, false, 200},
                         Case{PegInfo::kScore, 7, false, 1500}, Case{PegInfo::kPowerUp, 4, false, 50},
                         // The last orange scores with the multiplier before it; then the fever's 100.
                         Case{PegInfo::kGoal, 0, false, 1000}, Case{PegInfo::kNormal, 0, true, 1000},
                         Case{PegInfo::kScore, 0, true, 10000}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " oranges " << c.oranges);
        // A fresh board for each row, so that pegs and points of the row before do not count; peg
        // pointers from that row must not be used again.
        board.reset();
        SetUp();
        AddOranges(c.oranges);
        // Set by hand because no orange was hit here to start the fever.
        rules->fever = c.fever;
        Tovi::PhysObj* peg = AddPeg(c.type);
        rules->OnPegHit(ball, peg, false);
        EXPECT_EQ(rules->shotPegPoints, c.points);
    }
}

TEST_F(ScoringTest, ShotScoresPastTheThresholdsGiveFreeBalls) {
    struct Case {
        bool duel;
        bool goalReached;
        int from, add;
        int balls;
    };
    // A ball is due when the score reaches a threshold: 24990 + 50000 = 74990 passes only 25000,
    // while 10 more reaches 75000 as well. Starting at 25000 earns nothing, as that threshold was
    // already met. A duel gives one ball at most in these rows, and a reached goal gives none.
    for (const Case c : {Case{false, false, 24990, 50000, 1}, Case{false, false, 24990, 50010, 2},
                         Case{false, false, 0, 200000, 3}, Case{true, false, 24990, 50010, 1},
                         Case{false, true, 24990, 50010, 0}, Case{false, false, 25000, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.add << (c.duel ? " duel" : ""));
        board.reset();
        SetUp();
        if (!c.goalReached) AddOranges(1);
        rules->duel = c.duel;
        rules->shotScore = c.from;
        rules->AddShotScore(c.add);
        EXPECT_EQ(rules->balls[0], 5 + c.balls);
        EXPECT_EQ(rules->scoreBallThisShot, c.balls > 0);
        const Tovi::ShotStats& stats = rules->shotStats[0];
        EXPECT_EQ(stats.mFreeBalls[1] + stats.mFreeBalls[2] + stats.mFreeBalls[3], c.balls);
    }
}

TEST_F(ScoringTest, TheLastGoalPegsRecordTheBallsLeft) {
    AddOranges(4);
    std::vector<Tovi::PhysObj*> oranges;
    for (const auto& peg : rules->orangePegs) oranges.push_back(peg.Get());
    for (int i = 0; i < 4; ++i) {
        // A different ball count before each hit, 10 down to 7, shows which hit filled which slot.
        rules->balls[0] = 10 - i;
        rules->OnPegHit(ball, oranges[size_t(i)], false);
    }
    // Balls left when 3, 2, 1 and no goal pegs were left, in that order.
    EXPECT_EQ(rules->levelStats.mReserved[0], 10);
    EXPECT_EQ(rules->levelStats.mReserved[1], 9);
    EXPECT_EQ(rules->levelStats.mReserved[2], 8);
    EXPECT_EQ(rules->levelStats.mReserved[3], 7);
    EXPECT_TRUE(rules->fever);
    EXPECT_TRUE(rules->IsGoalReached());
}

TEST_F(ScoringTest, ContactsBecomeHitsAndMarkTheBall) {
    Tovi::PhysObj* peg = AddPeg(PegInfo::kNormal, 300, 315);
    auto* flipper = new Tovi::Ball(1);
    flipper->id = "flipper";
    board->AddObject(flipper);
    rules->flightSteps = 900;
    // Filling the list by hand fixes the order: the flipper has to come before the peg, since its
    // mark on the ball is used up by the next peg hit.
    auto& contacts = board->collisionMgr->Contacts();
    contacts.push_back({Tovi::CountedRef<Tovi::PhysObj>(ball), Tovi::CountedRef<Tovi::PhysObj>(flipper)});
    contacts.push_back({Tovi::CountedRef<Tovi::PhysObj>(ball), Tovi::CountedRef<Tovi::PhysObj>(peg)});
    rules->ProcessContacts();
    EXPECT_TRUE(contacts.empty());
    EXPECT_TRUE(rules->contactThisShot);
    EXPECT_TRUE(peg->pegInfo->lit);
    EXPECT_EQ(rules->flightSteps, 500);
    // The hit after the flipper counted a flipper touch.
    EXPECT_EQ(rules->flipperTouches, 1);
    EXPECT_FALSE(Tovi::LogicMgr::FlipperTouch(*ball));
}

TEST_F(ScoringTest, LitPegsPopFasterAsFewerRemain) {
    struct Case {
        int queued;
        int next;
    };
    // The wait depends on the pegs left after the pop: 30 left give 5 steps, 40 give 4, 60 give 2,
    // and from 70 on it stays at 1. Popping the last peg leaves no wait.
    for (const Case c :
         {Case{1, 0}, Case{2, 5}, Case{31, 5}, Case{41, 4}, Case{61, 2}, Case{71, 1}, Case{120, 1}}) {
        SCOPED_TRACE(c.queued);
        rules->popQueue.clear();
        for (int i = 0; i < c.queued; ++i) rules->popQueue.emplace_back(AddPeg(PegInfo::kNormal));
        rules->popsSkipped = 0;
        rules->nextPopSteps = 0;
        rules->PopNextPeg();
        EXPECT_EQ(int(rules->popQueue.size()), c.queued - 1);
        EXPECT_EQ(rules->nextPopSteps, c.next);
    }
    // A pop already done during the shot is only counted.
    rules->popsSkipped = 1;
    const size_t left = rules->popQueue.size();
    rules->PopNextPeg();
    EXPECT_EQ(rules->popQueue.size(), left);
    EXPECT_EQ(rules->popsSkipped, 0);
    // Such counted pops go on to the last, also when every peg of the shot is gone already.
    rules->popQueue.clear();
    rules->popsSkipped = 3;
    // Skipped pops keep the same pace as real ones, and the last of the three sets no further
    // wait.
    for (int next : {5, 5, 0}) {
        rules->nextPopSteps = 0;
        rules->PopNextPeg();
        EXPECT_EQ(rules->nextPopSteps, next);
    }
    EXPECT_EQ(rules->popsSkipped, 0);
}

TEST_F(ScoringTest, TheSummaryCountsThePegsUpAsTheyPop) {
    struct Case {
        int pegPoints, lit, score, shown;
        const char* line1;
        const char* line2;
    };
    // The second line is peg points times pegs shown, plus whatever the shot scored beyond its
    // pegs: 120 x 2 + (860 - 120 x 3) = 740. A negative remainder counts as zero, so the last row
    // shows 20.
    for (const Case c :
         {Case{120, 3, 360, 1, "120 x 1 Peg", "120"}, Case{120, 3, 860, 2, "120 x 2 Pegs", "740"},
          Case{1500, 4, 6000, 3, "1,500 x 3 Pegs", "4,500"}, Case{10, 2, 5, 2, "10 x 2 Pegs", "20"}}) {
        SCOPED_TRACE(c.line1);
        rules->shotPegPoints = c.pegPoints;
        rules->pegsLitThisShot = c.lit;
        rules->shotScore = c.score;
        std::string line1, line2;
        rules->SummaryLines(c.shown, line1, line2);
        EXPECT_EQ(line1, c.line1);
        EXPECT_EQ(line2, c.line2);
    }
    // Pegs shown: those popped so far, or with an orange hit the pops counted; at least one.
    struct Shown {
        bool orange;
        int lit, queued, skipped, counted, shown;
    };
    // Without an orange the count is lit - queued - skipped, here 5 - 2 - 1 = 2. With one it is
    // the counted pops, limited to the pegs lit, so 9 becomes 5.
    for (const Shown c :
         {Shown{false, 5, 2, 1, 0, 2}, Shown{false, 5, 5, 0, 0, 1}, Shown{true, 5, 2, 0, 4, 4},
          Shown{true, 5, 0, 0, 9, 5}, Shown{true, 5, 5, 0, 0, 1}}) {
        rules->orangeHitThisShot = c.orange;
        rules->pegsLitThisShot = c.lit;
        rules->popQueue.clear();
        for (int i = 0; i < c.queued; ++i) rules->popQueue.emplace_back(AddPeg(PegInfo::kNormal));
        rules->popsSkipped = c.skipped;
        rules->popsCounted = c.counted;
        EXPECT_EQ(rules->SummaryPegsShown(), c.shown);
    }
}

TEST_F(ScoringTest, StuckBallsGoWhenNoLitPegHoldsThem) {
    Tovi::PhysObj* peg = AddPeg(PegInfo::kNormal, 300, 315);
    rules->OnPegHit(ball, peg, false);
    ball->stuckTicks = 50;
    // With a lit peg it pops first, and the ball stays.
    rules->CheckStuckBalls();
    EXPECT_TRUE(rules->popQueue.empty());
    EXPECT_EQ(board->balls.size(), 1u);
    EXPECT_EQ(ball->stuckTicks, 0);
    // Without one the ball goes once it is stuck again.
    rules->nextPopSteps = 0;
    // One tick below the limit of 50, so this check must leave the ball alone.
    ball->stuckTicks = 49;
    rules->CheckStuckBalls();
    EXPECT_EQ(board->balls.size(), 1u);
    ball->stuckTicks = 50;
    rules->CheckStuckBalls();
    EXPECT_TRUE(board->balls.empty());
}

}  // namespace

namespace {

// Every shot ends, whatever the ball does: one bouncing for ever between a wall and a flipper,
// lighting nothing new, is taken by the stuck path within 15 s (and a flipper gives it more time
// only once for every new peg lit).
TEST_F(ScoringTest, AShotThatLightsNothingNewEnds) {
    // Without gravity the ball keeps its level path and cannot drop out of the gap between the two
    // lines.
    Tovi::GetPlayFieldState().gravity = 0;
    auto* wall = new Tovi::Line(200, 200, 200, 400);
    wall->bouncy = 1;
    board->AddObject(wall);
    auto* flipper = new Tovi::Line(400, 200, 400, 400);
    flipper->bouncy = 1;
    flipper->id = "flipper";
    board->AddObject(flipper);
    ball->SetVelocity(3, 0);
    int updates = 0;
    // The limit of 5000 keeps a ball that is never taken from hanging the test. The loop also ends
    // when the state changes, so the empty ball list is checked separately below.
    while (rules->state == Tovi::LogicMgr::kStateBallInPlay && !board->balls.empty() && updates < 5000) {
        board->Update();
        ++updates;
    }
    EXPECT_TRUE(board->balls.empty());
    // 15 s are 1500 updates, with 10 to spare.
    EXPECT_LE(updates, 1500 + 10);
}

}  // namespace
