#include "glintmoor/board/Board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BoardFakes.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/widgets/WidgetManager.h"

using ZuboTest::FakeBoardHost;

namespace {

class BoardTest : public ZuboTest::BoardTestBase {
protected:
    Tovi::Ball* AddBall(float x, float y) {
        auto* ball = new Tovi::Ball(0);
        ball->PlaceAt(x, y);
        board->AddObject(ball);
        return ball;
    }
};

TEST_F(BoardTest, StepsPerUpdateFollowTheRulesTheButtonsAndTheDeveloperKey) {
    struct Case {
        const char* name;
        int state;
        bool fever, replaying, fastForward, left, right, speedUp;
        int flippers;
        bool slowMotion, developerF;
        int steps;
        bool slowMotionAfter;
    };
    const Case cases[] = {
        {"aiming", 1, false, false, false, false, false, false, 0, false, false, 1, false},
        {"aiming, right held", 1, false, false, false, false, true, false, 0, true, false, 8, false},
        {"in play, right held", 2, false, false, false, false, true, false, 0, true, false, 1, true},
        {"in play, right held, speed-up code", 2, false, false, false, false, true, true, 0, true, false, 4,
         false},
        {"in play, left held", 2, false, false, false, true, false, false, 0, false, false, 1, false},
        {"fever, left held", 2, true, false, false, true, false, false, 0, false, false, 4, false},
        {"fever, left held, slow motion", 2, true, false, false, true, false, false, 0, true, false, 1, true},
        {"fever, left held, flippers", 2, true, false, false, true, false, false, 1, false, false, 1, false},
        {"fever, right held", 2, true, false, false, false, true, false, 0, true, false, 4, false},
        {"fever, level over, left held", 5, true, false, false, true, false, false, 0, false, false, 1,
         false},
        {"replay, fast forward", 2, false, true, true, false, true, false, 0, true, false, 4, false},
        {"replay, no fast forward", 2, false, true, false, false, false, false, 0, true, false, 1, true},
        {"developer F", 2, false, false, false, false, false, false, 0, false, true, 20, false},
        {"developer F beats right held", 1, false, false, false, false, true, false, 0, false, true, 20,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tovi::LogicMgr& rules = *board->logicMgr;
        rules.state = c.state;
        rules.fever = c.fever;
        rules.replaying = c.replaying;
        // The right button held over the board (not over the replay panel) fast-forwards a replay.
        board->mIsOver = c.fastForward;
        host.left = c.left;
        host.right = c.right;
        board->rightClickSpeedUp = c.speedUp;
        rules.powerCounters[Tovi::LogicMgr::kPowerFlippers][0] = c.flippers;
        board->SetSlowMotion(c.slowMotion, 250);
        board->replayWaitSteps = 3;
        board->mHasFocus = c.developerF;
        host.developerKeys = c.developerF;
        host.keys[int('F')] = c.developerF;
        EXPECT_EQ(board->StepsThisUpdate(), c.steps);
        EXPECT_EQ(board->slowMotionOn, c.slowMotionAfter);
        EXPECT_EQ(board->replayWaitSteps, c.fastForward ? 0 : 3);
    }
    // F with Ctrl, or without the developer switch, is no speed-up.
    board->SetSlowMotion(false, 250);
    host.right = false;
    board->logicMgr->fever = board->logicMgr->replaying = false;
    host.keys[0x11] = true;
    EXPECT_EQ(board->StepsThisUpdate(), 1);
    host.keys[0x11] = false;
    host.developerKeys = false;
    EXPECT_EQ(board->StepsThisUpdate(), 1);
}

TEST_F(BoardTest, AnUpdateRunsItsStepsAndAPausedBoardRunsNone) {
    host.right = true;
    board->logicMgr->state = Tovi::LogicMgr::kStateAiming;
    board->Update();
    EXPECT_EQ(board->stepCount, 8);
    board->pauseCount = 1;
    board->Update();
    EXPECT_EQ(board->stepCount, 8);
    EXPECT_EQ(board->pauseFade, 1);
    host.dialogs = 1;
    board->Update();
    EXPECT_EQ(board->pauseFade, 0);
    host.dialogs = 0;
    board->pauseCount = 0;
    board->autoplayCount = 2;
    board->Update();
    EXPECT_EQ(board->stepCount, 508);
    // At the level's end autoplay starts the level again (its step count from 0) and counts down,
    // without steps.
    Tovi::WidgetManager manager(nullptr);
    manager.AttachChild(board->endLevelDialog);
    ASSERT_TRUE(board->endLevelDialog->IsShown());
    board->Update();
    EXPECT_EQ(board->autoplayCount, 1);
    EXPECT_EQ(board->stepCount, 0);
    // In a scripted run it leaves the dialog to the script and the board runs at its own pace.
    host.autoplayLeavesDialogs = true;
    manager.AttachChild(board->endLevelDialog);
    board->Update();
    EXPECT_TRUE(board->endLevelDialog->IsShown());
    EXPECT_EQ(board->autoplayCount, 1);
    EXPECT_EQ(board->stepCount, 8);
    manager.DetachChild(board->endLevelDialog);
}

TEST_F(BoardTest, SlowMotionMakesPartialStepsAndRampsBackToNormal) {
    board->SetSlowMotion(true, 250);
    std::string trace;
    for (int i = 0; i < 8; ++i) {
        board->StepSlowMotion();
        trace += board->partialStep ? 'p' : 'W';
    }
    EXPECT_EQ(trace, "pppWpppW");

    // Ramping out from 900 ends on the step that reaches 1000.
    board->SetSlowMotion(true, 900);
    board->slowMotionRampOut = true;
    for (int i = 0; i < 4; ++i) board->StepSlowMotion();
    EXPECT_TRUE(board->slowMotionOn);
    EXPECT_EQ(board->slowMotionRate, 980);
    board->StepSlowMotion();
    EXPECT_FALSE(board->slowMotionOn);
    EXPECT_EQ(board->slowMotionRate, 250);

    // A countdown of 3 starts the ramp-out on its third step.
    board->SetSlowMotion(true, 100);
    board->slowMotionCountdown = 3;
    board->StepSlowMotion();
    board->StepSlowMotion();
    EXPECT_FALSE(board->slowMotionRampOut);
    board->StepSlowMotion();
    EXPECT_TRUE(board->slowMotionRampOut);

    // A target rate is reached step by step and then kept.
    board->SetSlowMotion(true, 100);
    board->slowMotionTarget = 500;
    board->slowMotionRampStep = 1;
    for (int i = 0; i < 399; ++i) board->StepSlowMotion();
    EXPECT_EQ(board->slowMotionRate, 499);
    board->StepSlowMotion();
    EXPECT_EQ(board->slowMotionRate, 500);
    EXPECT_EQ(board->slowMotionTarget, 0);
    board->StepSlowMotion();
    EXPECT_EQ(board->slowMotionRate, 500);
}

TEST_F(BoardTest, BallsTakeTheLowestFreeIndexAndLeaveWhenOutOfTheField) {
    Tovi::Ball* a = AddBall(100, 100);
    Tovi::Ball* b = AddBall(200, 100);
    EXPECT_EQ(a->ballIndex, 0);
    EXPECT_EQ(b->ballIndex, 1);
    board->RemoveObject(a);
    Tovi::Ball* c = AddBall(300, 100);
    EXPECT_EQ(c->ballIndex, 0);
    auto* d = new Tovi::Ball(0);
    d->ballIndex = 7;
    board->AddObject(d);
    EXPECT_EQ(d->ballIndex, 7);
    ASSERT_EQ(board->balls.size(), 3u);
    for (Tovi::Ball* ball : {b, c, d}) board->RemoveObject(ball);
    EXPECT_TRUE(board->objects.empty());

    // The top edge 10.5 below the field's bottom is out; 9.5 below is not.
    Tovi::GetPlayFieldState().gravity = 0;
    board->logicMgr->state = Tovi::LogicMgr::kStateBallInPlay;
    Tovi::Ball* out = AddBall(100, 560 + 10.5f + 6);
    Tovi::Ball* in = AddBall(300, 560 + 9.5f + 6);
    board->PhysicsStep(false);
    ASSERT_EQ(board->balls.size(), 1u);
    EXPECT_EQ(board->balls[0], in);
    (void)out;
    // Out at the sides and the top as well.
    for (auto [x, y] : {std::pair{-16.5f, 100.0f}, {650 + 16.5f, 100.0f}, {100.0f, -16.5f}}) AddBall(x, y);
    board->PhysicsStep(false);
    EXPECT_EQ(board->balls.size(), 1u);
}

TEST_F(BoardTest, TheCloseUpFollowsTheBallRampsInAndHolds) {
    Tovi::Ball* ball = AddBall(100, 500);
    board->UpdateCloseUp();
    EXPECT_EQ(board->closeUpCentreX, 175);
    EXPECT_EQ(board->closeUpCentreY, 610);  // 540 + 140, capped
    ball->PlaceAt(100, 300);
    board->UpdateCloseUp();
    EXPECT_EQ(board->closeUpCentreY, 340);

    board->SetSlowMotion(true, 100);
    board->closeUpRequest = true;
    int steps = 0;
    while (board->closeUpRequest && steps < 100) {
        board->UpdateCloseUp();
        ++steps;
    }
    EXPECT_EQ(board->closeUpAmount, 1.0f);
    EXPECT_EQ(board->closeUpHold, 10);
    EXPECT_GE(steps, 49);
    EXPECT_LE(steps, 51);
    EXPECT_EQ(board->closeUpFrameSteps, 20);
    // Held for the hold, then eased out.
    for (int i = 0; i < 11; ++i) board->UpdateCloseUp();
    EXPECT_EQ(board->closeUpAmount, 1.0f);
    board->UpdateCloseUp();
    EXPECT_LT(board->closeUpAmount, 1.0f);

    // With two balls the request is dropped.
    board->closeUpAmount = 0;
    board->closeUpRequest = true;
    AddBall(200, 200);
    board->UpdateCloseUp();
    EXPECT_FALSE(board->closeUpRequest);
    EXPECT_EQ(board->closeUpAmount, 0.0f);
}

TEST_F(BoardTest, WithoutABallInPlayOnlyTheLastStepOfAnUpdateRunsTheLauncherAndCollisions) {
    host.right = true;  // 8 steps
    board->logicMgr->state = Tovi::LogicMgr::kStateAiming;
    int before = board->gun->tick;
    board->Update();
    EXPECT_EQ(board->gun->tick - before, 1);
    host.right = false;
    board->rightClickSpeedUp = true;
    host.right = true;  // 4 steps with a ball in play
    board->logicMgr->state = Tovi::LogicMgr::kStateBallInPlay;
    AddBall(300, 100);
    before = board->gun->tick;
    board->Update();
    EXPECT_EQ(board->gun->tick - before, 4);
}

TEST_F(BoardTest, AReplayedShotFeedsItsRecordedInputsOnTheirSteps) {
    Tovi::LogicMgr& rules = *board->logicMgr;
    rules.replaying = true;
    rules.SetState(Tovi::LogicMgr::kStateBallInPlay);
    AddBall(300, 100);
    rules.recordedInputs = {{2, false, false}, {4, true, false}};
    std::string held;
    for (int i = 0; i < 6; ++i) {
        rules.Update();
        held += rules.buttonHeld ? 'H' : '-';
    }
    EXPECT_EQ(held, "--HH--");
    EXPECT_TRUE(rules.recordedInputs.empty());
}

class OptionsHost : public FakeBoardHost {
public:
    void ShowOptionsDialog() override { ++shown; }
    int shown = 0;
};

TEST(BoardButtons, TheMenuButtonOpensTheOptions) {
    Tovi::GetPlayFieldState().Reset();
    OptionsHost host;
    Tovi::Board board(&host);
    board.OnButtonRelease(0);
    EXPECT_EQ(host.shown, 1);
    board.OnButtonRelease(1);  // nothing to replay yet
    board.OnButtonRelease(7);
    EXPECT_EQ(host.shown, 1);
}

}  // namespace
