/*
 * Runs a board against a fake host and checks how many steps an update makes and what those steps
 * do. The tests set the host's buttons and keys and the state of the rules, then either call
 * Update, which chooses a step count and runs that many steps, or drive a single stage such as
 * StepSlowMotion, UpdateCloseUp or PhysicsStep. Later tests check that letting still objects sleep
 * does not change play, first object by object and then by comparing whole games. The play-field
 * state is global, so the tests that build their own board reset it first.
 */
#include "glintmoor/board/Board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/PropertyValue.h"
#include "tovi/widgets/WidgetManager.h"

using ZuboTest::FakeBoardHost;

namespace {

// gtest builds the fixture anew for each test, so what one test leaves set on the board or the
// host does not reach the next.
class BoardTest : public ZuboTest::BoardTestBase {
protected:
    // The ball is handed to the board and no test deletes one, so use the returned pointer only
    // while the board still holds the ball.
    Tovi::Ball* AddBall(float x, float y) {
        auto* ball = new Tovi::Ball(0);
        ball->PlaceAt(x, y);
        board->AddObject(ball);
        return ball;
    }
};

TEST_F(BoardTest, StepsPerUpdateFollowTheRulesTheButtonsAndTheDeveloperKey) {
    // One row holds the inputs first and then the two results: the step count, and whether slow
    // motion is still on afterwards. The second is needed because asking for the step count can
    // itself switch slow motion off.
    struct Case {
        const char* name;
        int state;
        bool fever, replaying, fastForward, left, right, speedUp;
        int flippers;
        bool slowMotion, developerF;
        int steps;
        bool slowMotionAfter;
    };
    // Neighbouring rows differ in one or two inputs to show which rule wins. With a ball in play,
    // right held gives 1 step and keeps slow motion, but with the speed-up code it gives 4 and
    // ends it. In fever, the left button yields to slow motion (1 step) while the right button
    // overrides it (4 steps).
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
    // The rows share one board, so each input is written again in each round; a field left out
    // here would carry over from the row before.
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
        // Set again for each row, since the call under test may have switched slow motion off in
        // the previous one.
        board->SetSlowMotion(c.slowMotion, 250);
        // Starts at a value other than 0 so that the check below can tell a wait cleared by fast
        // forward from one left alone.
        board->replayWaitSteps = 3;
        // The developer key is tried with the board focused; the same column also sets the host's
        // switch and the key itself.
        board->mHasFocus = c.developerF;
        host.developerKeys = c.developerF;
        host.keys[int('F')] = c.developerF;
        // This call must come before the two checks after it, because they look at its side
        // effects on slow motion and on the replay wait.
        EXPECT_EQ(board->StepsThisUpdate(), c.steps);
        EXPECT_EQ(board->slowMotionOn, c.slowMotionAfter);
        EXPECT_EQ(board->replayWaitSteps, c.fastForward ? 0 : 3);
    }
    // F with Ctrl, or without the developer switch, is no speed-up.
    board->SetSlowMotion(false, 250);
    // The last row left the focus, the developer switch and F on. With the right button and the
    // fever and replay flags cleared, Ctrl is the one thing that keeps the first call below from
    // giving 20 steps.
    host.right = false;
    board->logicMgr->fever = board->logicMgr->replaying = false;
    host.keys[0x11] = true;
    EXPECT_EQ(board->StepsThisUpdate(), 1);
    host.keys[0x11] = false;
    host.developerKeys = false;
    EXPECT_EQ(board->StepsThisUpdate(), 1);
}

// Uses the running step count to measure each update: it grows by the number of steps made, so an
// unchanged count means that the update made none.
TEST_F(BoardTest, AnUpdateRunsItsStepsAndAPausedBoardRunsNone) {
    host.right = true;
    board->logicMgr->state = Tovi::LogicMgr::kStateAiming;
    board->Update();
    EXPECT_EQ(board->stepCount, 8);
    // A paused update still has work to do: the steps stop, but the pause fade moves on by one.
    board->pauseCount = 1;
    board->Update();
    EXPECT_EQ(board->stepCount, 8);
    EXPECT_EQ(board->pauseFade, 1);
    // With a dialog up the fade goes back to 0 although the board is still paused.
    host.dialogs = 1;
    board->Update();
    EXPECT_EQ(board->pauseFade, 0);
    host.dialogs = 0;
    board->pauseCount = 0;
    // Autoplay makes 500 steps in one update, so the count goes from 8 to 508, even though the
    // right button is still held.
    board->autoplayCount = 2;
    board->Update();
    EXPECT_EQ(board->stepCount, 508);
    // At the level's end autoplay starts the level again (its step count from 0) and counts down,
    // without steps.
    Tovi::WidgetManager manager(nullptr);
    // Attaching the dialog to a manager is what makes IsShown true, which stands for the level's
    // end in this test.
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
    // The right button is still held from the start of the test, so the restarted count goes from
    // 0 to 8 rather than by autoplay's 500.
    EXPECT_EQ(board->stepCount, 8);
    // The manager is a local and is destroyed before the fixture's board, so the dialog is taken
    // off it while both still exist.
    manager.DetachChild(board->endLevelDialog);
}

// The rate is in thousandths of normal speed. Each step adds the rate to a running sum, and a
// whole step is due when the sum reaches 1000.
TEST_F(BoardTest, SlowMotionMakesPartialStepsAndRampsBackToNormal) {
    board->SetSlowMotion(true, 250);
    std::string trace;
    for (int i = 0; i < 8; ++i) {
        board->StepSlowMotion();
        // At rate 250 the sum goes 250, 500, 750, 1000, so three partial steps come before each
        // whole one.
        trace += board->partialStep ? 'p' : 'W';
    }
    EXPECT_EQ(trace, "pppWpppW");

    // Ramping out from 900 ends on the step that reaches 1000.
    board->SetSlowMotion(true, 900);
    // Ramping out adds 20 to the rate in each step: 920, 940, 960, 980 after four steps. The fifth
    // reaches 1000, which switches slow motion off and puts the rate back to 250.
    board->slowMotionRampOut = true;
    for (int i = 0; i < 4; ++i) board->StepSlowMotion();
    EXPECT_TRUE(board->slowMotionOn);
    EXPECT_EQ(board->slowMotionRate, 980);
    board->StepSlowMotion();
    EXPECT_FALSE(board->slowMotionOn);
    EXPECT_EQ(board->slowMotionRate, 250);

    // A countdown of 3 starts the ramp-out on its third step.
    board->SetSlowMotion(true, 100);
    // The ramp-out flag must still be off after two steps, so that an off-by-one in the countdown
    // shows.
    board->slowMotionCountdown = 3;
    board->StepSlowMotion();
    board->StepSlowMotion();
    EXPECT_FALSE(board->slowMotionRampOut);
    board->StepSlowMotion();
    EXPECT_TRUE(board->slowMotionRampOut);

    // A target rate is reached step by step and then kept.
    board->SetSlowMotion(true, 100);
    board->slowMotionTarget = 500;
    // The rate climbs by this much in each step: from 100 it stands at 499 after 399 steps and at
    // 500 after the next. Reaching the target clears it to 0, and one more step shows that the
    // climb has stopped.
    board->slowMotionRampStep = 1;
    for (int i = 0; i < 399; ++i) board->StepSlowMotion();
    EXPECT_EQ(board->slowMotionRate, 499);
    board->StepSlowMotion();
    EXPECT_EQ(board->slowMotionRate, 500);
    EXPECT_EQ(board->slowMotionTarget, 0);
    board->StepSlowMotion();
    EXPECT_EQ(board->slowMotionRate, 500);
}

// First checks how the board numbers its balls, then where the limit lies beyond which a physics
// step removes one.
TEST_F(BoardTest, BallsTakeTheLowestFreeIndexAndLeaveWhenOutOfTheField) {
    Tovi::Ball* a = AddBall(100, 100);
    Tovi::Ball* b = AddBall(200, 100);
    EXPECT_EQ(a->ballIndex, 0);
    EXPECT_EQ(b->ballIndex, 1);
    // Frees index 0 while index 1 stays taken, so the next ball must fill the gap instead of
    // getting 2.
    board->RemoveObject(a);
    Tovi::Ball* c = AddBall(300, 100);
    EXPECT_EQ(c->ballIndex, 0);
    auto* d = new Tovi::Ball(0);
    // An index set before the ball is added is kept, even though lower ones are free.
    d->ballIndex = 7;
    board->AddObject(d);
    EXPECT_EQ(d->ballIndex, 7);
    ASSERT_EQ(board->balls.size(), 3u);
    for (Tovi::Ball* ball : {b, c, d}) board->RemoveObject(ball);
    EXPECT_TRUE(board->objects.empty());

    // The top edge 10.5 below the field's bottom is out; 9.5 below is not.
    Tovi::GetPlayFieldState().gravity = 0;
    // With gravity at 0 the resting balls stay where they were placed, so the next step judges
    // exactly the positions given below.
    board->logicMgr->state = Tovi::LogicMgr::kStateBallInPlay;
    // A ball's y is its centre and the 6 is its radius, so the top edge of this one is at 570.5,
    // which is 10.5 below the field's bottom at 560. The other ball's top edge is at 569.5.
    Tovi::Ball* out = AddBall(100, 560 + 10.5f + 6);
    Tovi::Ball* in = AddBall(300, 560 + 9.5f + 6);
    board->PhysicsStep(false);
    ASSERT_EQ(board->balls.size(), 1u);
    EXPECT_EQ(board->balls[0], in);
    (void)out;
    // Out at the sides and the top as well.
    for (auto [x, y] : {std::pair{-16.5f, 100.0f}, {650 + 16.5f, 100.0f}, {100.0f, -16.5f}}) AddBall(x, y);
    // The same margin holds at the other edges: at x = -16.5 the ball's right edge is at -10.5,
    // and at x = 666.5 its left edge is at 660.5, 10.5 past the width of 650.
    board->PhysicsStep(false);
    // The ball left is the one from before, 9.5 below the bottom; the three new ones are gone.
    EXPECT_EQ(board->balls.size(), 1u);
}

// UpdateCloseUp works in stages kept in board fields: it tracks the ball, raises the amount while
// a request stands, holds it, then lowers it again.
TEST_F(BoardTest, TheCloseUpFollowsTheBallRampsInAndHolds) {
    Tovi::Ball* ball = AddBall(100, 500);
    board->UpdateCloseUp();
    // The centre is in screen coordinates, 75 right of and 40 below those of the field: the ball's
    // x of 100 gives 175, and further down its y of 300 gives 340.
    EXPECT_EQ(board->closeUpCentreX, 175);
    EXPECT_EQ(board->closeUpCentreY, 610);  // 540 + 140, capped
    ball->PlaceAt(100, 300);
    board->UpdateCloseUp();
    EXPECT_EQ(board->closeUpCentreY, 340);

    board->SetSlowMotion(true, 100);
    board->closeUpRequest = true;
    int steps = 0;
    // The request clears itself once the amount is full. The cap of 100 makes a request that stays
    // on fail the checks below instead of hanging the test.
    while (board->closeUpRequest && steps < 100) {
        board->UpdateCloseUp();
        ++steps;
    }
    EXPECT_EQ(board->closeUpAmount, 1.0f);
    EXPECT_EQ(board->closeUpHold, 10);
    // The amount grows by about 0.02 in each step, so 50 steps are expected; one either way allows
    // for float rounding.
    EXPECT_GE(steps, 49);
    EXPECT_LE(steps, 51);
    EXPECT_EQ(board->closeUpFrameSteps, 20);
    // Held for the hold, then eased out.
    for (int i = 0; i < 11; ++i) board->UpdateCloseUp();
    EXPECT_EQ(board->closeUpAmount, 1.0f);
    // Eleven updates leave the amount at full with a hold of 10; this twelfth one is the first to
    // lower it.
    board->UpdateCloseUp();
    EXPECT_LT(board->closeUpAmount, 1.0f);

    // With two balls the request is dropped.
    board->closeUpAmount = 0;
    // The amount starts from 0 here so that the last check proves the dropped request did not
    // raise it at all.
    board->closeUpRequest = true;
    AddBall(200, 200);
    board->UpdateCloseUp();
    EXPECT_FALSE(board->closeUpRequest);
    EXPECT_EQ(board->closeUpAmount, 0.0f);
}

// The gun's tick counts how often the launcher ran, so its difference over one update tells how
// many of the steps reached it: 1 of 8 while aiming, but 4 of 4 with a ball in play.
TEST_F(BoardTest, WithoutABallInPlayOnlyTheLastStepOfAnUpdateRunsTheLauncherAndCollisions) {
    host.right = true;  // 8 steps
    board->logicMgr->state = Tovi::LogicMgr::kStateAiming;
    int before = board->gun->tick;
    board->Update();
    EXPECT_EQ(board->gun->tick - before, 1);
    host.right = false;
    // Without this code the right button gives only one step in play, and one tick would then
    // prove nothing.
    board->rightClickSpeedUp = true;
    host.right = true;  // 4 steps with a ball in play
    board->logicMgr->state = Tovi::LogicMgr::kStateBallInPlay;
    AddBall(300, 100);
    before = board->gun->tick;
    board->Update();
    EXPECT_EQ(board->gun->tick - before, 4);
}

// Each recorded input starts with the step it belongs to, counted from the shot's start; its
// second value says whether the button is released.
TEST_F(BoardTest, AReplayedShotFeedsItsRecordedInputsOnTheirSteps) {
    Tovi::LogicMgr& rules = *board->logicMgr;
    rules.replaying = true;
    rules.SetState(Tovi::LogicMgr::kStateBallInPlay);
    AddBall(300, 100);
    rules.recordedInputs = {{2, false, false}, {4, true, false}};
    std::string held;
    for (int i = 0; i < 6; ++i) {
        rules.Update();
        // Read after each update: the entry for step 2 takes effect in the third update, and the
        // one for step 4 ends the hold in the fifth, so H stands at positions 2 and 3.
        held += rules.buttonHeld ? 'H' : '-';
    }
    EXPECT_EQ(held, "--HH--");
    // An input is taken off the list once it has been applied.
    EXPECT_TRUE(rules.recordedInputs.empty());
}

// A still object sleeps through the physics step; whatever gives its update work again wakes it,
// and its update then runs as if it had never slept.
TEST_F(BoardTest, StillObjectsSleepAndWhatGivesThemWorkWakesThem) {
    using Tovi::PhysObj;
    auto peg = [] { return static_cast<PhysObj*>(ZuboTest::NewPeg(100, 100, 1)); };
    auto hole = [] { return static_cast<PhysObj*>(new Tovi::Hole()); };
    auto polygon = [] { return static_cast<PhysObj*>(Tovi::Poly::PolyFromRect(200, 200, 40, 20)); };
    auto poly = [](PhysObj& o) -> Tovi::Poly& { return static_cast<Tovi::Poly&>(o); };
    auto number = [](double n) { return Tovi::PropertyValue::PropertyValueFromNumber(n); };
    // Each row makes an object, gives it work while it sleeps, and tests a counter that shows both
    // later steps ran. A flash countdown set to 5 must read 3; an object woken one step late would
    // read 4.
    const struct {
        const char* what;
        std::function<PhysObj*()> make;
        std::function<void(PhysObj&)> change;
        // Checked after two more steps.
        std::function<bool(PhysObj&)> updated;
    } cases[] = {
        {"a peg lit", peg, [](PhysObj& o) { o.pegInfo->SetLit(true); },
         [](PhysObj& o) { return o.pegInfo->litTime == 3; }},
        {"a peg's pulse", peg, [](PhysObj& o) { o.pegInfo->SetAnimation(1); },
         [](PhysObj& o) { return o.pegInfo->animTimer == 3; }},
        {"a peg's flash", peg, [](PhysObj& o) { o.pegInfo->StartFlash(1); },
         [](PhysObj& o) { return o.pegInfo->animTimer == 47; }},
        {"a peg hidden in two updates", peg, [](PhysObj& o) { o.SetHideTicks(2); },
         [](PhysObj& o) { return !o.visible && !o.collidable; }},
        {"a peg moved", peg, [](PhysObj& o) { o.MoveTo(150, 120); },
         [](PhysObj& o) { return static_cast<Tovi::Ball&>(o).prevX == 150; }},
        {"a peg given a path in the editor", peg,
         [&](PhysObj& o) {
             // Set through the named properties, as the editor does, so this row also shows that
             // SetProperty wakes an object and not just the direct setters.
             o.SetProperty("mover_type", number(1));
             o.SetProperty("mover_radius", number(20));
             o.SetProperty("mover_time", number(100));
         },
         [](PhysObj& o) { return o.moverTick == 2; }},
        {"a hole's flash", hole, [](PhysObj& o) { static_cast<Tovi::Hole&>(o).SetFlashCountdown(5); },
         [](PhysObj& o) { return static_cast<Tovi::Hole&>(o).flashCountdown == 3; }},
        {"a polygon's flash", polygon, [&](PhysObj& o) { poly(o).SetFlashCountdown(5); },
         [&](PhysObj& o) { return poly(o).flashCountdown == 3; }},
        {"a polygon shrinking away", polygon, [](PhysObj& o) { o.SetActive(false); },
         [&](PhysObj& o) { return poly(o).growCountdown == 18; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhysObj* object = c.make();
        board->AddObject(object);
        for (int i = 0; i < 3; ++i) board->PhysicsStep(false);
        // Without this check a row would also pass for an object that had been awake from the
        // start.
        EXPECT_TRUE(object->asleep);
        c.change(*object);
        for (int i = 0; i < 2; ++i) board->PhysicsStep(false);
        EXPECT_TRUE(c.updated(*object));
        // The rows share the board, so each object is taken off before the next is added.
        board->RemoveObject(object);
    }
}

// The collision step looks only at the bounds of objects that are awake: a sleeper moved into a
// ball's way, by whichever way its bounds change, is paired with the ball in the next step.
TEST_F(BoardTest, ASleeperMovedIntoABallsWayIsPairedWithIt) {
    using Tovi::PhysObj;
    // The first position is far from the ball at (300, 100), and each row changes the bounds
    // through a different method, since each of these must wake the object by itself.
    const struct {
        const char* what;
        std::function<PhysObj*()> make;
        // Moves the object to (x, y).
        std::function<void(PhysObj&, float, float)> move;
    } cases[] = {
        {"a peg placed", [] { return static_cast<PhysObj*>(ZuboTest::NewPeg(600, 500, 1)); },
         [](PhysObj& o, float x, float y) { o.MoveTo(x, y); }},
        {"a polygon placed", [] { return static_cast<PhysObj*>(Tovi::Poly::PolyFromRect(600, 500, 40, 20)); },
         [](PhysObj& o, float x, float y) { o.MoveTo(x, y); }},
        {"a polygon pushed", [] { return static_cast<PhysObj*>(Tovi::Poly::PolyFromRect(600, 500, 40, 20)); },
         [](PhysObj& o, float x, float y) { o.MoveBy(x - o.X(), y - o.Y()); }},
        {"a hole placed", [] { return static_cast<PhysObj*>(new Tovi::Hole()); },
         [](PhysObj& o, float x, float y) { o.MoveTo(x, y); }},
        {"a line given new ends", [] { return static_cast<PhysObj*>(new Tovi::Line(600, 500, 650, 520)); },
         [](PhysObj& o, float x, float y) { static_cast<Tovi::Line&>(o).SetEnds(x - 30, y - 10, x + 30, y); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhysObj* object = c.make();
        board->AddObject(object);
        Tovi::Ball* ball = AddBall(300, 100);
        for (int i = 0; i < 3; ++i) board->PhysicsStep(false);
        ASSERT_TRUE(object->asleep);
        // Looks for the pair in one order only: the ball first and the object second.
        const auto pairedWithBall = [&] {
            for (const auto& pair : board->collisionMgr->Pairs())
                if (pair.first == ball && pair.second == object) return true;
            return false;
        };
        // Shows that the pair found later comes from the move and was not already there.
        EXPECT_FALSE(pairedWithBall());
        // Below the ball, its box overlapping the ball's (a hole not yet catching it).
        c.move(*object, ball->x, ball->y + 14);
        // A single step is allowed: a sleeper noticed only one step later would let a fast ball
        // pass through it.
        board->PhysicsStep(false);
        EXPECT_TRUE(pairedWithBall());
        board->RemoveObject(ball);
        board->RemoveObject(object);
    }
}

#ifdef ZUBO_BUILT_LEVELS
// Two computer players on shipped levels with objects on paths play the same game, state for
// state, whether still objects sleep or every object is woken before every update (each update
// one step here, so that every object then updates in every step).
TEST(BoardSleep, AGameIsTheSameBitForBitAsWithEveryObjectUpdated) {
    // Plays one game from a fixed start and returns a snapshot of the board's state every 500
    // updates. Everything global that could differ between two calls is set first, so the wakeAll
    // flag is the only difference.
    auto play = [](const std::string& level, bool wakeAll) {
        Tovi::GetPlayFieldState().Reset();
        // Both runs must draw the same random numbers, or they would part at the first draw,
        // whatever the sleeping objects do.
        Tovi::SeedRandom(11);
        // The duel's coin flip remembers the starters of the program's earlier duels.
        Tovi::LogicMgr::lastStarter = -1;
        Tovi::LogicMgr::starterStreak = 0;
        // Applies to the whole program, so it is switched back at the end, after the inner block
        // has destroyed the board and its objects.
        Tovi::PhysObj::SetNoImageLoad(true);
        FakeBoardHost host;
        std::vector<std::vector<uint8_t>> states;
        {
            Tovi::Board board(&host);
            std::ifstream file(std::string(ZUBO_BUILT_LEVELS) + "/" + level + ".dat", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // Counted references hold the objects read from the file until the board has been
            // given each of them.
            std::vector<Tovi::CountedRef<Tovi::PhysObj>> objects;
            Tovi::LevelFile::Read(bytes, objects);
            for (auto& object : objects) board.AddObject(object.Get());
            Tovi::LogicMgr& rules = *board.logicMgr;
            rules.duel = true;
            rules.computerPlayer[0] = rules.computerPlayer[1] = true;
            rules.StartLevel(true, true, false);
            int asleep = 0;
            // No button is held, so an update makes one step. 12000 updates give 24 snapshots, and
            // comparing along the way tells roughly where two games part.
            for (int update = 1; update <= 12000; ++update) {
                if (wakeAll)
                    for (const auto& object : board.objects) object->Wake();
                board.Update();
                if (update % 500 == 0) states.push_back(board.WriteState());
                if (update == 3000)
                    for (const auto& object : board.objects) asleep += object->asleep ? 1 : 0;
            }
            // A game that hardly got going would compare equal too, so more than two shots between
            // the players are required.
            EXPECT_GT(rules.shotStats[0].mShots + rules.shotStats[1].mShots, 2);
            // Enough of the level sleeps for the comparison to mean something (canyon_3, the
            // sparest, has some 26 of its objects asleep by then).
            if (!wakeAll) {
                EXPECT_GT(asleep, 20);
            }
        }
        Tovi::PhysObj::SetNoImageLoad(false);
        Tovi::GetPlayFieldState().Reset();
        return states;
    };
    for (const char* level : {"beach_4", "canyon_3", "ruins_4"}) {
        SCOPED_TRACE(level);
        const auto sleeping = play(level, false);
        const auto everyObject = play(level, true);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the size
        // of the first.
        ASSERT_EQ(sleeping.size(), everyObject.size());
        for (size_t i = 0; i < sleeping.size(); ++i)
            EXPECT_TRUE(sleeping[i] == everyObject[i]) << "after update " << (i + 1) * 500;
    }
}
#endif

// Counts the requests instead of opening a dialog, so a test can tell one call from none or two.
class OptionsHost : public FakeBoardHost {
public:
    void ShowOptionsDialog() override { ++shown; }
    int shown = 0;
};

// Button 0 asks the host for the options; the count staying at 1 afterwards shows that the other
// two ids do not.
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
