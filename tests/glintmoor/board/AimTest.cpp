#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MathUtil.h"

using ZuboTest::FakeBoardHost;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180;

class AimTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
        rules = board->logicMgr;
        gun = board->gun.Get();
        rules->SetState(Tovi::LogicMgr::kStateAiming);
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    // Puts the mouse at a point of the field.
    void MouseAt(float x, float y) {
        host.mouse = Tovi::Point(int(x) + board->field.mX, int(y) + board->field.mY);
    }
    // How far above or below the point the free flight from the muzzle at the angle passes.
    float PathMiss(float angle, float mx, float my) const {
        const float r = gun->barrelOffset + gun->muzzleGap + 6.0f;
        float px = gun->pivotX + r, py = gun->pivotY + 1;
        Tovi::RotatePoint(px, py, gun->pivotX, gun->pivotY, angle);
        const float v = gun->launchSpeed, g = Tovi::GetPlayFieldState().gravity;
        const float t = (mx - px) / (std::cos(angle) * v);
        return std::fabs(py - std::sin(angle) * v * t + 0.5f * g * t * t - my);
    }

    FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    Tovi::LogicMgr* rules = nullptr;
    Tovi::Gun* gun = nullptr;
};

TEST_F(AimTest, TheAimFollowsTheCurvedPathToTheMouse) {
    // Straight below, far away: about straight down.
    MouseAt(gun->pivotX, gun->pivotY + 400);
    rules->AimAtMouse(false);
    EXPECT_NEAR(rules->aimAngle, 1.5f * kPi, 0.1f);

    // Within reach of the muzzle the first guess stands (straight down has no bend).
    MouseAt(gun->pivotX, gun->pivotY + 41);
    rules->AimAtMouse(false);
    EXPECT_EQ(rules->aimAngle, Tovi::WrapRadians(std::atan2(-41.0f, 0.0f)));

    // Far to the side and below: the path passes the point closer than the straight line would,
    // within the band tried around the first guess.
    const float mx = gun->pivotX + 250, my = gun->pivotY + 300;
    MouseAt(mx, my);
    rules->AimAtMouse(true);
    const float straight = std::atan2(gun->pivotY - my, mx - gun->pivotX);
    const float dx = mx - gun->pivotX, dy = my - gun->pivotY;
    const float guess =
        straight + std::min(1.3e-6f * (dx * dx + dy * dy) * std::fabs(std::atan2(dx, dy)), 1.0f);
    EXPECT_GE(rules->aimAngle, Tovi::WrapRadians(guess - 0.1f) - 1e-5f);
    EXPECT_LE(rules->aimAngle, Tovi::WrapRadians(guess + 0.09f) + 1e-5f);
    EXPECT_LT(PathMiss(rules->aimAngle, mx, my), PathMiss(straight, mx, my));
    EXPECT_LT(PathMiss(rules->aimAngle, mx, my), 3.0f);
    EXPECT_EQ(gun->targetAim, rules->aimAngle);  // applied: the launcher turns to it

    // The same mouse gives the same aim, bit for bit.
    const float first = rules->aimAngle;
    rules->AimAtMouse(false);
    EXPECT_EQ(rules->aimAngle, first);
}

TEST_F(AimTest, TheAimStaysOutOfTheArcAroundStraightUp) {
    // The launcher's limit is 83 degrees: the arc from 7 to 173 degrees is forbidden.
    struct Case {
        float in, out;  // degrees
    };
    for (const Case c : {Case{7, 7}, Case{8, 7}, Case{89, 7}, Case{91, 173}, Case{172, 173}, Case{173, 173},
                         Case{200, 200}, Case{-20, 340}, Case{365, 5}, Case{370, 7}}) {
        SCOPED_TRACE(c.in);
        rules->SetAimAngle(c.in * kDegree);
        EXPECT_NEAR(rules->aimAngle, c.out * kDegree, 1e-4);
    }
}

TEST_F(AimTest, TheMouseMovesTheAimUnlessTheKeysHoldIt) {
    EXPECT_TRUE(rules->OnMouseMove());
    EXPECT_TRUE(rules->aimFollowRequest);

    rules->aimFollowRequest = false;
    rules->AdjustAim(1);
    rules->OnMouseMove();
    EXPECT_FALSE(rules->aimFollowRequest);
    // The hold lasts 30 steps.
    for (int i = 0; i < 30; ++i) board->Update();
    rules->OnMouseMove();
    EXPECT_TRUE(rules->aimFollowRequest);

    // A drag that starts on the click point waits until it leaves it.
    rules->aimFollowRequest = false;
    rules->OnClick(300, 200, -1, false, false);
    EXPECT_TRUE(rules->OnMouseDrag(300, 200));
    EXPECT_FALSE(rules->aimFollowRequest);
    EXPECT_FALSE(rules->OnMouseDrag(301, 200));
    EXPECT_TRUE(rules->aimFollowRequest);
    EXPECT_EQ(rules->clickX, -10000);

    // The computer's aim is its own.
    rules->aimFollowRequest = false;
    rules->computerPlayer[0] = true;
    rules->OnMouseMove();
    rules->OnMouseDrag(5, 5);
    EXPECT_FALSE(rules->aimFollowRequest);
}

TEST_F(AimTest, AClickActsByTheRulesState) {
    struct Case {
        const char* name;
        int state;
        int clicks;
        int fireLock;
        bool computer;
        bool replaying;
        bool taken;
        bool fires;
    };
    using L = Tovi::LogicMgr;
    for (const Case c : {Case{"left while aiming", L::kStateAiming, 1, 0, false, false, true, true},
                         Case{"tube still launching", L::kStateAiming, 1, 1, false, false, true, false},
                         Case{"lock counting", L::kStateAiming, 1, 12, false, false, true, false},
                         Case{"right while aiming", L::kStateAiming, -1, 0, false, false, false, false},
                         Case{"right in the intro", L::kStateIntro, -1, 0, false, false, true, false},
                         Case{"the computer's turn", L::kStateAiming, 1, 0, true, false, true, false},
                         Case{"a live click in a replay", L::kStateAiming, 1, 0, false, true, true, false}}) {
        SCOPED_TRACE(c.name);
        rules->SetState(c.state);
        rules->fireLock = c.fireLock;
        rules->computerPlayer[0] = c.computer;
        rules->replaying = c.replaying;
        rules->fireRequest = false;
        EXPECT_EQ(rules->OnClick(10, 20, c.clicks, false, false), c.taken);
        EXPECT_EQ(rules->fireRequest, c.fires);
    }
    rules->replaying = false;
    rules->computerPlayer[0] = false;
}

TEST_F(AimTest, TheAimHelpDependsOnStageAttemptAndProgress) {
    struct Case {
        int mode;
        bool profile;
        int completed;
        int stage, level, attempt;
        int threshold;
    };
    for (const Case c :
         {Case{1, true, 0, 0, 0, 1, 6}, Case{1, true, 0, 0, 3, 1, 5}, Case{1, true, 0, 0, 3, 2, 7},
          Case{1, true, 0, 0, 3, 9, 8}, Case{1, true, 0, 3, 2, 1, 2}, Case{1, true, 0, 4, 0, 3, 4},
          Case{1, true, 0, 6, 4, 0, 0}, Case{1, true, 0, 6, 4, 2, 1}, Case{1, true, 0, 7, 0, 1, -1},
          Case{1, true, 1, 0, 0, 1, -1}, Case{1, false, 0, 0, 0, 1, -1}, Case{2, true, 0, 0, 0, 1, -1}}) {
        SCOPED_TRACE(testing::Message()
                     << "stage " << c.stage << " level " << c.level << " attempt " << c.attempt);
        board->gameMode = c.mode;
        host.progress.hasProfile = c.profile;
        host.progress.completedAdventures = c.completed;
        host.progress.currentStage = c.stage;
        host.progress.currentLevel = c.level;
        host.progress.levelAttempt = c.attempt;
        EXPECT_EQ(rules->AimAssistThreshold(), c.threshold);
    }
}

TEST_F(AimTest, HintsFlashThePegsToAimFor) {
    auto* orange = new Tovi::Ball(1);
    orange->SetHasPegInfo(true);
    orange->SetPegType(Tovi::PegInfo::kGoal);
    board->AddObject(orange);
    rules->AddPeg(orange);
    auto* green = new Tovi::Ball(1);
    green->SetHasPegInfo(true);
    green->SetPegType(Tovi::PegInfo::kPowerUp);
    board->AddObject(green);
    rules->AddPeg(green);
    struct Case {
        int furthest;
        bool atFurthest;
        int shots;
        int step;
        bool orangeFlashes, greenFlashes;
    };
    for (const Case c : {Case{4, false, 0, 50, true, false}, Case{4, false, 1, 50, false, false},
                         Case{4, false, 1, 140, true, false}, Case{2, true, 0, 50, false, true},
                         Case{10, true, 0, 50, false, true}, Case{11, true, 0, 50, true, false}}) {
        SCOPED_TRACE(c.furthest);
        host.progress.furthestLevelIndex = c.furthest;
        host.progress.atFurthestLevel = c.atFurthest;
        rules->shotStats[0].mShots = c.shots;
        for (auto* peg : {orange, green}) peg->pegInfo->ClearAnimation();
        rules->stateSteps = c.step - 1;
        rules->Update();
        EXPECT_EQ(orange->pegInfo->animKind == Tovi::PegInfo::kFlash, c.orangeFlashes);
        EXPECT_EQ(green->pegInfo->animKind == Tovi::PegInfo::kFlash, c.greenFlashes);
    }
}

}  // namespace

namespace {

// The guide as play draws it: the board has registered its launcher with the collision manager,
// and the ghost leaves the muzzle, over the barrel's tip, as the fired ball does.
TEST_F(AimTest, TheGuideRunsFromTheMuzzleToItsFirstHitOnTheField) {
    board->Reset(true);
    rules->SetState(Tovi::LogicMgr::kStateAiming);
    Tovi::CountedRef<Tovi::Ball> loaded(new Tovi::Ball(0));
    gun->LoadBall(loaded.Get());
    for (float degrees : {270.0f, 250.0f, 300.0f}) {
        SCOPED_TRACE(degrees);
        gun->SetLongGuide(false);
        gun->SetAimAngle(degrees * kDegree, true);
        // A peg where the ball's free flight from the muzzle comes down to y 300.
        Tovi::Ball flight(0);
        flight.MoveTo(gun->muzzleX, gun->muzzleY);
        flight.SetVelocity(std::cos(gun->aim) * gun->launchSpeed, -gun->launchSpeed * std::sin(gun->aim));
        while (flight.y < 300) {
            flight.Update();
            flight.ApplyVelocity();
        }
        Tovi::CountedRef<Tovi::Ball> peg(ZuboTest::NewPeg(flight.x, 300 + 16, 0));
        board->AddObject(peg.Get());
        gun->SimulateGuide();
        // The first hit is on the peg, far below the muzzle, and the path leads there.
        ASSERT_GT(gun->firstHitTick, 10);
        EXPECT_NEAR(gun->firstHitX, flight.x, 3);
        EXPECT_NEAR(gun->firstHitY, 300, 3);
        EXPECT_EQ(int(gun->guidePath.size()), gun->firstHitTick + 1);
        // The Super Guide's path runs on past the first hit, to the second or 100 updates more.
        gun->SetLongGuide(true);
        gun->SimulateGuide();
        EXPECT_GT(int(gun->guidePath.size()), gun->firstHitTick + 20);
        EXPECT_LE(int(gun->guidePath.size()), gun->firstHitTick + 101);
        EXPECT_FALSE(gun->IsHitBeyondGuide());
        board->RemoveObject(peg.Get());
    }
    gun->Reset();
}

// The ball fired from the registered launcher leaves the muzzle over the barrel's tip untouched,
// in free flight along the aim; a ball that later comes up against the launcher bounces off it.
TEST_F(AimTest, TheFiredBallLeavesTheMuzzleFreelyAndBouncesOffTheLauncherLater) {
    board->Reset(true);
    rules->SetState(Tovi::LogicMgr::kStateAiming);
    for (float degrees : {270.0f, 200.0f, 330.0f}) {
        SCOPED_TRACE(degrees);
        rules->SetState(Tovi::LogicMgr::kStateAiming);
        gun->LoadBall(new Tovi::Ball(0));
        rules->aimAngle = degrees * kDegree;
        gun->SetAimAngle(rules->aimAngle, true);
        rules->fireLock = 0;
        rules->OnClick(0, 0, 1, false, false);
        const float x = gun->muzzleX, y = gun->muzzleY;
        board->Update();
        ASSERT_EQ(board->balls.size(), 1u);
        const Tovi::CountedRef<Tovi::Ball> ball(board->balls.front());
        const float g = Tovi::GetPlayFieldState().gravity;
        const float vx = std::cos(gun->aim) * gun->launchSpeed, vy = -gun->launchSpeed * std::sin(gun->aim) + g;
        // Exactly where its free flight takes it in one update, having met nothing.
        EXPECT_EQ(ball->x, x + vx);
        EXPECT_EQ(ball->y, y + vy);
        EXPECT_FALSE(ball->touched);
        board->RemoveObject(ball.Get());
    }
    // A ball flying up at the barrel's tip from below is thrown back down.
    rules->aimAngle = 1.5f * kPi;
    gun->SetAimAngle(rules->aimAngle, true);
    rules->SetState(Tovi::LogicMgr::kStateBallInPlay);
    auto* ball = new Tovi::Ball(0);
    ball->PlaceAt(gun->pivotX + 3, gun->pivotY + 110);
    ball->SetVelocity(0, -5);
    board->AddObject(ball);
    const Tovi::CountedRef<Tovi::Ball> held(ball);
    for (int i = 0; i < 10 && !ball->touched; ++i) board->Update();
    EXPECT_TRUE(ball->touched);
    EXPECT_GT(ball->vy, 0);
    EXPECT_GT(ball->y, gun->pivotY + 90);
    board->RemoveObject(ball);
}

}  // namespace
