/*
 * Tests how a trial ball of the computer player's search scores what it touches, and when it ends.
 * A trial takes step, skill and power from one shared search context and keeps score, hits and
 * oranges left in itself. Tests therefore set the context first, then feed objects straight to
 * OnCollision or call PegValue or EvaluateBomb, with no flight simulated. Time is moved by
 * assigning the context's step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/AIBall.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/PegInfo.h"

using Tovi::AIBall;
using Tovi::CountedRef;
using Tovi::PegInfo;
using Tovi::PhysObj;

namespace {

// Owns the trial ball and the objects it meets. The context is shared by all trials, so it is
// reset on both sides of a test.
class AIBallTest : public ZuboTest::BoardTestBase {
protected:
    void SetUp() override {
        BoardTestBase::SetUp();
        AIBall::Context() = AIBall::SearchContext();
        AIBall::Context().search = board->aiMgr;
        // Not 0, so a step recorded at a hit can be told from a plain zero.
        AIBall::Context().step = 10;
        ball = CountedRef<AIBall>(new AIBall());
        ball->PlaceAt(100, 100);
        // Full count of oranges, at which the table below gives the lowest values: 10, 100 and 500
        // for normal, goal and score pegs.
        ball->orangeLeft = 25;
    }
    void TearDown() override {
        // Cleared while the board still exists, because the context points at the board's search
        // manager.
        AIBall::Context() = AIBall::SearchContext();
        ball.Reset();
        pegs.clear();
        BoardTestBase::TearDown();
    }
    // The list holds a counted reference, so the returned pointer stays valid until TearDown even
    // when the list grows.
    PhysObj* Peg(int type, float x = 300, float y = 300) {
        pegs.emplace_back(ZuboTest::NewPeg(x, y, type));
        return pegs.back().Get();
    }
    // An object of a shape kind and id that is no peg.
    PhysObj* Shape(int kind, const std::string& id) {
        // A hole needs its own class; other kinds are a plain PhysObj. Both go into the same list,
        // so pegs.back() is the object made last, peg or not.
        PhysObj* object = kind == PhysObj::kShapeHole ? new Tovi::Hole() : new PhysObj();
        object->shapeKind = kind;
        object->id = id;
        pegs.emplace_back(object);
        return object;
    }

    CountedRef<AIBall> ball;
    std::vector<CountedRef<PhysObj>> pegs;
};

TEST_F(AIBallTest, EachHitIsWorthTheSumSoFarPlusItsValueForEveryEarlierPeg) {
    // Each hit adds the sum of the values including its own, plus its value once per earlier peg.
    // The second adds 20 + 10 = 30, the third 30 + 20 = 50. The total is the number of pegs times
    // the sum of values: 3 * 30 = 90.
    for (int i = 0; i < 3; ++i) ball->OnCollision(Peg(PegInfo::kNormal));
    EXPECT_EQ(ball->score, 10 + 30 + 50);
    EXPECT_EQ(ball->firstPegStep, 10);
    EXPECT_EQ(ball->firstContactStep, 10);
    // The same peg again and a peg lit before the search count nothing.
    ball->OnCollision(pegs.front().Get());
    PhysObj* lit = Peg(PegInfo::kScore);
    // Lit before the first contact, so it counts as taken before the search and leaves the score
    // at 90.
    lit->pegInfo->lit = true;
    ball->OnCollision(lit);
    EXPECT_EQ(ball->score, 90);
}

TEST_F(AIBallTest, PegValuesByKindPowerAndOrangesLeft) {
    struct Case {
        int type;
        int power;
        bool held;
        int skill;
        int orangeLeft;
        int value;
        bool unpredictable;
    };
    // Fewer oranges left raise a value: a goal peg goes from 100 at 25 left to 200 at 12, a score
    // peg from 500 to 5000 at 3 and 10000 at 0. For power 7, skill 10 still gives 300 while 11
    // gives only 10.
    const Case cases[] = {
        {PegInfo::kNormal, 0, false, 0, 25, 10, false},    {PegInfo::kGoal, 0, false, 0, 25, 100, false},
        {PegInfo::kScore, 0, false, 0, 25, 500, false},    {PegInfo::kScore, 0, false, 0, 3, 5000, false},
        {PegInfo::kScore, 0, false, 0, 0, 10000, false},   {PegInfo::kGoal, 0, false, 0, 12, 200, false},
        {PegInfo::kPowerUp, 1, true, 0, 25, 300, false},   {PegInfo::kPowerUp, 12, true, 0, 25, 300, false},
        {PegInfo::kPowerUp, 2, true, 0, 25, 300, false},   {PegInfo::kPowerUp, 4, false, 0, 25, 300, true},
        {PegInfo::kPowerUp, 7, false, 10, 25, 300, false}, {PegInfo::kPowerUp, 7, false, 11, 25, 10, false},
        {PegInfo::kPowerUp, 13, false, 0, 0, 5000, false}, {PegInfo::kPowerUp, 3, false, 0, 25, 100, false},
        {PegInfo::kPowerUp, 11, false, 0, 5, 500, false},
    };
    for (const Case& c : cases) {
        AIBall::Context().powerKind = c.power;
        AIBall::Context().powerHeld = c.held;
        AIBall::Context().skill = c.skill;
        // A new trial for each case, because PegValue can set the unpredictable flag and a reused
        // one would carry it along.
        AIBall trial;
        trial.orangeLeft = c.orangeLeft;
        EXPECT_EQ(trial.PegValue(c.type), c.value) << c.type << " " << c.power << " " << c.orangeLeft;
        EXPECT_EQ(trial.unpredictable, c.unpredictable) << c.type << " " << c.power;
    }
}

TEST_F(AIBallTest, ACrumblePegCountsOnceAndIsGone97StepsAfterItsThirdHit) {
    PhysObj* peg = Peg(PegInfo::kNormal);
    peg->pegInfo->crumble = true;
    ball->OnCollision(peg);
    EXPECT_EQ(ball->score, 10);
    AIBall::Context().step = 20;
    ball->OnCollision(peg);
    EXPECT_TRUE(ball->CanCollideWith(peg));
    AIBall::Context().step = 30;
    ball->OnCollision(peg);
    EXPECT_EQ(ball->score, 10);
    // The later hits add no score, but they do move the recorded step, from which the peg's
    // removal is counted.
    EXPECT_EQ(ball->hits.at(peg->pegInfo.Get()), 30);
    // Step 126 is the last on which the peg can be hit; at 127 it is gone.
    AIBall::Context().step = 30 + 96;
    EXPECT_TRUE(ball->CanCollideWith(peg));
    AIBall::Context().step = 30 + 97;
    EXPECT_FALSE(ball->CanCollideWith(peg));
}

TEST_F(AIBallTest, TheBucketFlippersAndHolesEndATrialBySkill) {
    // Normal skill: the bucket catches the trial (a pass-through ball earns 5000 and goes on).
    ball->OnCollision(Shape(PhysObj::kShapePoly, "freeball"));
    EXPECT_EQ(ball->finished, 1);
    CountedRef<AIBall> burning(new AIBall());
    burning->SetPassThrough(true);
    // The same bucket object as above, so only the pass-through setting makes the difference.
    burning->OnCollision(pegs.back().Get());
    EXPECT_EQ(burning->finished, 0);
    EXPECT_EQ(burning->score, 5000);
    // Master skill flies through the bucket, ends at a flipper, and a bucket hole after points
    // earns 2500.
    AIBall::Context().skill = 10;
    CountedRef<AIBall> master(new AIBall());
    master->orangeLeft = 25;
    master->OnCollision(Shape(PhysObj::kShapePoly, "freeball"));
    EXPECT_EQ(master->finished, 0);
    // Gives the trial points first, since the hole's reward is for a trial that has already
    // scored.
    master->OnCollision(Peg(PegInfo::kNormal));
    master->OnCollision(Shape(PhysObj::kShapeHole, "freeball"));
    EXPECT_EQ(master->finished, 1);
    EXPECT_EQ(master->score, 10 + 2500);
    CountedRef<AIBall> flipped(new AIBall());
    flipped->OnCollision(Shape(PhysObj::kShapePoly, "flipper"));
    EXPECT_EQ(flipped->finished, 1);
}

TEST_F(AIBallTest, AMultiballCloneCreditsItsPartner) {
    AIBall::Context().powerKind = 3;
    // The ball is entered in the manager's list by hand, as no search is running here.
    board->aiMgr->trials.push_back(ball);
    ball->OnCollision(Peg(PegInfo::kPowerUp, 120, 140));
    ASSERT_NE(ball->partner, nullptr);
    AIBall* clone = ball->partner;
    EXPECT_TRUE(clone->isClone);
    EXPECT_EQ(clone->partner, ball.Get());
    EXPECT_FLOAT_EQ(clone->vx, 0.5f);  // the green peg lies right of the ball
    EXPECT_FLOAT_EQ(clone->vy, -3.0f);
    // The green peg is behind both balls now.
    EXPECT_FALSE(ball->CanCollideWith(pegs.back().Get()));
    EXPECT_FALSE(clone->CanCollideWith(pegs.back().Get()));
    // Both balls already carry points from before, so the next hit is compared by its gain and not
    // by totals.
    const int ballBefore = ball->score, cloneBefore = clone->score;
    clone->OnCollision(Peg(PegInfo::kGoal));
    EXPECT_GT(clone->score, cloneBefore);
    EXPECT_EQ(ball->score - ballBefore, clone->score - cloneBefore);
    // The clone made the hit, but the original's counts change: one orange hit, 25 left down to
    // 24.
    EXPECT_EQ(ball->orangesHit, 1);
    EXPECT_EQ(ball->orangeLeft, 24);
    board->aiMgr->ResetSearch();
}

TEST_F(AIBallTest, TheTimeBombKeepsItsBestDetonationWithAnOrangeInReach) {
    Tovi::LogicMgr& rules = *board->logicMgr;
    PhysObj* blue = Peg(PegInfo::kNormal, 120, 100);
    rules.pegs.emplace_back(blue);
    ball->bombStep = 0;
    AIBall::Context().step = 20;
    // Only a blue peg is in reach, so the detonation is not kept: the best score stays -1 and the
    // bomb's step stays 0.
    ball->EvaluateBomb();
    EXPECT_EQ(ball->bestBombScore, -1);
    EXPECT_EQ(ball->bombStep, 0);
    PhysObj* orange = Peg(PegInfo::kGoal, 100, 170);
    rules.pegs.emplace_back(orange);
    AIBall::Context().step = 40;
    ball->EvaluateBomb();
    // The blue (10) then the orange (100 plus 100 for the one peg before it).
    EXPECT_EQ(ball->bestBombScore, 10 + 110 + 100);
    EXPECT_EQ(ball->bombStep, 40);
    EXPECT_EQ(ball->bombOrangeLeft, 24);
    // The detonation is weighed apart from the trial's own score, which stays untouched.
    EXPECT_EQ(ball->score, 0);
    // Drops the references this test put into the board's rules by hand.
    rules.pegs.clear();
}

}  // namespace
