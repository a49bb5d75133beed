#include "glintmoor/board/LogicMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MersenneTwister.h"

using ZuboTest::FakeBoardHost;

namespace {

constexpr float kDown = 1.5f * 3.14159265f;

// A small level: the launcher at the top, one blue peg under it (a little to the side, so the ball
// glances off), an orange and a blue peg elsewhere; player 1 has three balls.
class ShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(1234);
        board = std::make_unique<Tovi::Board>(&host);
        rules = board->logicMgr;
        hitPeg = AddPeg(328, 260, Tovi::PegInfo::kNormal);
        orangePeg = AddPeg(100, 400, Tovi::PegInfo::kGoal);
        AddPeg(550, 400, Tovi::PegInfo::kNormal);
        rules->balls[0] = 3;
        rules->aimAngle = kDown;
        board->gun->SetAimAngle(kDown, true);
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    Tovi::PhysObj* AddPeg(float x, float y, int type) { return ZuboTest::PlacePeg(*board, x, y, type); }
    // Runs updates until the state changes (at most limit); the steps taken.
    int RunUntilStateChanges(int limit) {
        const int from = rules->state;
        for (int i = 1; i <= limit; ++i) {
            board->Update();
            if (rules->state != from) return i;
        }
        return -1;
    }

    FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    Tovi::LogicMgr* rules = nullptr;
    Tovi::PhysObj* hitPeg = nullptr;
    Tovi::PhysObj* orangePeg = nullptr;
};

TEST_F(ShotTest, AWholeShotRunsFromTheFireLockToTheNextTurn) {
    rules->BeginAim();
    ASSERT_EQ(rules->state, Tovi::LogicMgr::kStateAiming);
    ASSERT_TRUE(board->gun->HasLoadedBall());
    EXPECT_EQ(rules->fireLock, 2);  // the tube is empty: no launch to wait for

    // Clicks while the lock counts are taken but do not fire; the lock opens after 28 steps.
    for (int i = 0; i < 27; ++i) {
        rules->OnClick(400, 300, 1, false, false);
        EXPECT_FALSE(rules->fireRequest);
        board->Update();
    }
    EXPECT_NE(rules->fireLock, 0);
    board->Update();
    EXPECT_EQ(rules->fireLock, 0);
    EXPECT_FALSE(rules->fireRequest);
    ASSERT_TRUE(rules->OnClick(400, 300, 1, false, false));
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAiming);

    board->Update();
    ASSERT_EQ(rules->state, Tovi::LogicMgr::kStateBallInPlay);
    EXPECT_EQ(board->balls.size(), 1u);
    EXPECT_EQ(rules->balls[0], 2);
    EXPECT_EQ(rules->shotStats[0].mShots, 1);

    // The ball hits the peg under the launcher and leaves the field at the bottom.
    const int flight = RunUntilStateChanges(3000);
    ASSERT_GT(flight, 0);
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateShotSummary);
    EXPECT_TRUE(board->balls.empty());
    EXPECT_TRUE(hitPeg->pegInfo->lit);
    EXPECT_EQ(rules->pegsLitThisShot, 1);
    EXPECT_EQ(rules->shotScore, 10 * 10);  // one orange left: multiplier 10
    EXPECT_FALSE(rules->ballPath.empty());
    EXPECT_TRUE(board->collisionMgr->Contacts().empty());

    // The lit peg pops 50 steps after the shot; then the score is posted.
    EXPECT_EQ(RunUntilStateChanges(100), 50);
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAfterScore);
    EXPECT_EQ(rules->score[0], 100);
    EXPECT_EQ(board->levelScore, 100);
    board->Update();
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAiming);
    EXPECT_EQ(rules->shotScore, 0);
    EXPECT_EQ(rules->pegsLitThisShot, 0);
    EXPECT_TRUE(board->gun->HasLoadedBall());
    for (int i = 0; i < 5; ++i) board->Update();
    EXPECT_FALSE(hitPeg->visible);
    EXPECT_EQ(rules->orangePegs.size(), 1u);
}

TEST_F(ShotTest, TheSameShotRunsBitForBitTheSame) {
    const auto shoot = [this]() {
        rules->BeginAim();
        for (int i = 0; i < 28; ++i) board->Update();
        rules->OnClick(0, 0, 1, false, false);
        RunUntilStateChanges(2);
        RunUntilStateChanges(3000);
        return std::make_pair(rules->ballPath, std::make_pair(rules->shotRoll1, rules->shotRoll2));
    };
    const auto first = shoot();
    TearDown();
    SetUp();
    const auto second = shoot();
    ASSERT_EQ(first.first.size(), second.first.size());
    ASSERT_FALSE(first.first.empty());
    for (size_t i = 0; i < first.first.size(); ++i) {
        const auto &a = first.first[i], &b = second.first[i];
        ASSERT_EQ(a.step, b.step);
        ASSERT_EQ(a.ballId, b.ballId);
        ASSERT_EQ(0, std::memcmp(&a.x, &b.x, sizeof a.x));
        ASSERT_EQ(0, std::memcmp(&a.y, &b.y, sizeof a.y));
    }
    EXPECT_EQ(first.second, second.second);
}

TEST_F(ShotTest, AFireRequestWaitsForAWholeStep) {
    rules->BeginAim();
    rules->fireLock = 0;
    board->SetSlowMotion(true, 250);
    rules->OnClick(0, 0, 1, false, false);
    board->Update();  // partial
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAiming);
    EXPECT_TRUE(rules->fireRequest);
    board->Update();
    board->Update();
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAiming);
    board->Update();  // the fourth step is whole
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateBallInPlay);
    // The ball-in-play handler first runs in the step that fired, at state step 1.
    EXPECT_EQ(rules->stateSteps, 1);
    EXPECT_EQ(rules->flightSteps, 1);
}

TEST_F(ShotTest, StateTableExits) {
    using L = Tovi::LogicMgr;
    // A total miss: nothing scored, so the coin flip; a lost toss (roll 61) gives the next turn
    // once the coin has landed.
    rules->shotRoll2 = 61;
    rules->SetState(L::kStateShotSummary);
    board->Update();
    EXPECT_TRUE(rules->totalMissThisShot);
    EXPECT_EQ(rules->state, L::kStateCoinFlip);
    EXPECT_GT(RunUntilStateChanges(300), 100);
    EXPECT_EQ(rules->state, L::kStateAiming);

    // The shot extender: state 7, a ball back only when out of balls or at 25000 and more.
    struct Case {
        int ballsLeft, shotScore, ballsAfter;
    };
    for (const Case c : {Case{2, 100, 2}, Case{0, 100, 1}, Case{2, 25000, 3}}) {
        rules->balls[0] = c.ballsLeft;
        rules->shotScore = c.shotScore;
        rules->shotExtenderPending = true;
        rules->EndShot();
        EXPECT_EQ(rules->state, L::kStateWaitTube);
        EXPECT_EQ(rules->balls[0], c.ballsAfter);
        EXPECT_EQ(rules->counterLabel, "ShotExtender");
    }
    // The balls given back drop into the tube; the turn goes on once they have settled.
    for (int i = 0; i < 1000 && rules->state == L::kStateWaitTube; ++i) board->Update();
    EXPECT_EQ(rules->state, L::kStateAiming);

    // The intro leads to the level goal, and that, two steps on and with the tube at rest, to the
    // first turn.
    rules->SetState(L::kStateIntro);
    board->Update();
    EXPECT_EQ(rules->state, L::kStateLevelGoal);
    board->Update();
    EXPECT_EQ(rules->state, L::kStateLevelGoal);
    for (int i = 0; i < 1000 && rules->state == L::kStateLevelGoal; ++i) board->Update();
    EXPECT_EQ(rules->state, L::kStateAiming);

    // The goal reached after the score ends the level.
    rules->orangePegs.clear();
    rules->SetState(L::kStateAfterScore);
    for (int i = 0; i < 1000 && rules->state == L::kStateAfterScore; ++i) board->Update();
    EXPECT_EQ(rules->state, L::kStateLevelOver);

    // Out of balls: the next turn ends the level.
    rules->balls[0] = 0;
    rules->NextTurn(true);
    EXPECT_EQ(rules->state, L::kStateLevelOver);

    // Replaying: the turn's end leads to level over (the replayed shot is done), aiming to idle.
    rules->replaying = true;
    rules->balls[0] = 3;
    rules->NextTurn(true);
    EXPECT_EQ(rules->state, L::kStateLevelOver);
    rules->BeginAim();
    EXPECT_EQ(rules->state, L::kStateIdle);
}

TEST_F(ShotTest, DuelTurnsSkipAPlayerWithoutBalls) {
    rules->duel = true;
    rules->balls[0] = 2;
    rules->balls[1] = 2;
    rules->NextTurn(true);
    EXPECT_EQ(rules->currentPlayer, 1);
    rules->balls[0] = 0;
    rules->NextTurn(true);
    EXPECT_EQ(rules->currentPlayer, 1);
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAiming);
    // In a duel the score waits 150 steps after the score before the next turn.
    rules->SetState(Tovi::LogicMgr::kStateAfterScore);
    for (int i = 0; i < 149; ++i) board->Update();
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAfterScore);
    board->Update();
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateAiming);
    rules->balls[1] = 0;
    rules->NextTurn(true);
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateLevelOver);
}

}  // namespace

namespace {

TEST_F(ShotTest, ABallAboutToHitTheLastGoalPegStartsTheGoalSlowMotion) {
    Tovi::GetPlayFieldState().gravity = 0;
    rules->state = Tovi::LogicMgr::kStateBallInPlay;
    rules->lookAheadArmed = true;
    ASSERT_EQ(rules->GoalPegsLeft(), 1);
    // Far from the orange peg: nothing.
    auto* ball = new Tovi::Ball(0);
    ball->PlaceAt(100, 300);
    ball->SetVelocity(0, 3);
    board->AddObject(ball);
    board->PhysicsStep(false);
    EXPECT_FALSE(board->slowMotionOn);
    // A few steps above it, falling onto it.
    ball->PlaceAt(100, 370);
    board->PhysicsStep(false);
    EXPECT_TRUE(board->slowMotionOn);
    EXPECT_EQ(board->slowMotionRate, 100);
    EXPECT_EQ(board->slowMotionCountdown, 100);
    EXPECT_TRUE(board->closeUpRequest);
    // With four balls in play it is not tried.
    board->SetSlowMotion(false, 250);
    for (int i = 0; i < 3; ++i) {
        auto* other = new Tovi::Ball(0);
        other->PlaceAt(500, 100);
        board->AddObject(other);
    }
    ball->PlaceAt(100, 370);
    board->PhysicsStep(false);
    EXPECT_FALSE(board->slowMotionOn);
}

}  // namespace

namespace {

TEST_F(ShotTest, KeysTurnAHumanAimOutsideTheArcAroundStraightUp) {
    constexpr float kDegree = 3.14159265f / 180;
    struct Case {
        float from;  // degrees
        int tenths;
        float to;
    };
    rules->SetState(Tovi::LogicMgr::kStateAiming);
    for (const Case c : {Case{270, -5, 269.5f}, Case{270, 5, 270.5f}, Case{173.2f, -5, 173}, Case{6.8f, 5, 7},
                         Case{0.2f, -5, 359.7f}}) {
        SCOPED_TRACE(c.from);
        rules->aimAngle = c.from * kDegree;
        rules->AdjustAim(c.tenths);
        EXPECT_NEAR(rules->aimAngle, c.to * kDegree, 1e-5);
        EXPECT_EQ(rules->keyAimHoldoff, 30);
    }
    rules->keyAimHoldoff = 0;
    rules->aimAngle = 270 * kDegree;
    rules->computerPlayer[0] = true;
    rules->AdjustAim(5);
    rules->computerPlayer[0] = false;
    rules->SetState(Tovi::LogicMgr::kStateBallInPlay);
    rules->AdjustAim(5);
    EXPECT_EQ(rules->aimAngle, 270 * kDegree);
    EXPECT_EQ(rules->keyAimHoldoff, 0);
}

}  // namespace

namespace {

TEST_F(ShotTest, AZenShotSearchesWithTheLongGuideBeforeTheBallLeaves) {
    rules->powerCounters[Tovi::LogicMgr::kPowerZenShot][0] = 1;
    rules->BeginAim();
    rules->fireLock = 0;
    rules->OnClick(0, 0, 1, false, false);
    board->Update();
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateZenShot);
    EXPECT_TRUE(board->gun->longGuide);
    EXPECT_TRUE(board->gun->extendedGuide);
    EXPECT_FALSE(rules->fireRequest);
    EXPECT_TRUE(board->balls.empty());
    // The launcher holds the ball for 180 steps (without physics steps), then fires.
    for (int i = 0; i < 178; ++i) board->Update();
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateZenShot);
    EXPECT_EQ(rules->stateSteps, 179);
    board->Update();
    EXPECT_EQ(rules->state, Tovi::LogicMgr::kStateBallInPlay);
    EXPECT_EQ(board->balls.size(), 1u);
}

}  // namespace
