/*
 * Drives the rules of a real Board through the fever, from the hit on the last orange peg to the
 * finished score tally. The fixture builds a small board, and the tally tests set the rules'
 * fields by hand instead of playing a shot. RunTally steps the rules and records the score shown
 * after each step, so pace and pauses can be read from the differences between entries. Field
 * state and random numbers are global, so SetUp resets and seeds them before it makes the board.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "EffectFixtures.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MersenneTwister.h"

namespace {

using Tovi::LogicMgr;

// Keeps every music request in call order, so a test can see a second request as well as a wrong
// one.
class MusicHost : public ZuboTest::EffectHost {
public:
    void PlayMusic(int track, bool loop) override { music.push_back({track, loop}); }
    std::vector<std::pair<int, bool>> music;
};

// A level with one orange peg left (and one blue), a fever hole out of the field and the bucket's
// free-ball hole and cover.
class FeverTest : public ::testing::Test {
protected:
    // Also called inside test loops to start over with a new board. The host is not renewed, so
    // its settings and recorded music carry over.
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(2024);
        board = std::make_unique<Tovi::Board>(&host);
        rules = board->logicMgr;
        orange = AddPeg(300, 300, Tovi::PegInfo::kGoal);
        AddPeg(400, 300, Tovi::PegInfo::kNormal);
        feverHole = AddHole("fever", true);
        feverHole->SetCollidableAndVisible(false);
        // The bucket has no path and its cover has one, so a single start of the fever shows both
        // ways a hole leaves: hidden at once, or still visible and moving off.
        bucket = AddHole("freeball", false);
        cover = AddHole("freeballcover", true);
        rules->balls[0] = 5;
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    Tovi::PhysObj* AddPeg(float x, float y, int type) { return ZuboTest::PlacePeg(*board, x, y, type); }
    Tovi::PhysObj* AddHole(const char* id, bool withPath) {
        auto* hole = new Tovi::Hole();
        hole->id = id;
        hole->MoveTo(325, 540);
        if (withPath) hole->EnsureMover();
        board->AddObject(hole);
        return hole;
    }
    // Runs the shot summary until the tally is done; the tally's value at each step.
    std::vector<int> RunTally(int limit) {
        rules->SetState(LogicMgr::kStateShotSummary);
        std::vector<int> shown;
        // With the limit, a tally that never ends gives up instead of hanging the test.
        for (int i = 0; i < limit && rules->state == LogicMgr::kStateShotSummary; ++i) {
            rules->Update();
            shown.push_back(rules->tallyShown);
        }
        return shown;
    }

    MusicHost host;
    std::unique_ptr<Tovi::Board> board;
    LogicMgr* rules = nullptr;
    Tovi::PhysObj* orange = nullptr;
    Tovi::PhysObj* feverHole = nullptr;
    Tovi::PhysObj* bucket = nullptr;
    Tovi::PhysObj* cover = nullptr;
};

TEST_F(FeverTest, TheLastOrangePegStartsTheFever) {
    Tovi::Ball ball;
    ball.PlaceAt(290, 290);
    ball.SetVelocity(3, 4);
    board->balls.push_back(&ball);
    rules->StartGoalSlowMotion();
    EXPECT_TRUE(board->slowMotionOn);
    EXPECT_EQ(board->slowMotionCountdown, 100);
    EXPECT_TRUE(rules->fastBall);  // a speed of 5 already draws the trail
    rules->lookAheadArmed = true;

    rules->OnPegHit(&ball, orange, false);
    ASSERT_TRUE(rules->fever);
    const Tovi::Effect* banner = board->effectMgr->FindEffect(21);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->layer, 3);
    EXPECT_EQ(banner->age, -10);
    EXPECT_FLOAT_EQ(banner->x, 325);
    EXPECT_FLOAT_EQ(banner->y, 100);  // not accelerated: the lower place
    EXPECT_EQ(banner->iParamC, 0);
    EXPECT_EQ(board->slowMotionTarget, 500);
    // Replaces the countdown of 100 that the slow motion before the hit had set.
    EXPECT_EQ(board->slowMotionCountdown, 10000);
    EXPECT_EQ(host.music, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_TRUE(feverHole->visible && feverHole->collidable);
    EXPECT_TRUE(feverHole->moving);
    EXPECT_FALSE(bucket->visible);  // no path: hidden at once
    EXPECT_FALSE(cover->collidable);
    EXPECT_TRUE(cover->visible);
    ASSERT_TRUE(cover->mover);
    EXPECT_EQ(cover->mover->type, -11);
    EXPECT_EQ(cover->mover->period, 20);
    EXPECT_TRUE(cover->moving);

    // A second start changes nothing; the banner again, on a cleared board, shows the third word
    // 80 lower.
    rules->StartFever();
    EXPECT_EQ(host.music.size(), 1u);
    rules->otherPegs.clear();
    rules->ShowFeverBanner(50);
    // The banner from the hit is still there when the second is asked for, yet only one is found
    // to remove.
    EXPECT_EQ(board->effectMgr->RemoveKind(21), 1);
    // The ball lives on this function's stack and the board is destroyed only later, in TearDown,
    // so the board must let go of it here.
    board->balls.clear();
}

TEST_F(FeverTest, TheTrailIsTheSameForTheSameSeed) {
    auto trail = [&](uint32_t seed) {
        Tovi::SeedRandom(seed);
        board->effectMgr->Clear();
        Tovi::Ball ball;
        ball.PlaceAt(100, 200);
        ball.SetVelocity(6, 8);  // 10 pixels a step
        std::vector<float> values;
        for (int step = 0; step < 5; ++step) {
            // Each step covers 10 pixels, two and a half gaps of 4, so the remainder has to carry
            // over to the next call. The five calls then add up to 12 dots; starting afresh each
            // time would give 2 a step, 10 in all.
            rules->AddFeverTrail(&ball);
            ball.PlaceAt(ball.x + 6, ball.y + 8);
        }
        std::vector<float> dots;
        for (int layer = -1; layer <= 3; ++layer)
            for (const Tovi::Effect& e : board->effectMgr->Layer(layer)) {
                values.insert(values.end(), {float(e.kind), e.x, e.y, e.vx, e.vy, float(e.duration),
                                             float(e.iParamB), e.fParamA});
                if (e.kind == 17) dots.push_back(e.y);
            }
        EXPECT_EQ(dots.size(), 12u);  // 50 pixels at 4 apart, 2 left over
        // The ball flies along (0.6, 0.8), so 4 pixels of way are 4 * 0.8 = 3.2 in y.
        for (size_t i = 1; i < dots.size(); ++i) EXPECT_NEAR(dots[i] - dots[i - 1], 3.2f, 1e-3);  // 4 apart
        return values;
    };
    const auto first = trail(99);
    EXPECT_EQ(first, trail(99));
    EXPECT_NE(first, trail(100));
}

TEST_F(FeverTest, TheTallyCountsUpInShrinkingStepsAndEndsOnTheScore) {
    rules->fever = true;
    rules->shotScore = 45000;
    const auto shown = RunTally(1000);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 45000);
    std::map<int, int> steps;
    for (size_t i = 1; i < shown.size(); ++i)
        if (shown[i] != shown[i - 1]) ++steps[shown[i] - shown[i - 1]];
    // The step shrinks with the rest still to count: 35 * 1000 leaves 10000, 45 * 200 leaves 1000,
    // 9 * 100 leaves 100, and 10 * 10 finishes.
    EXPECT_EQ(steps, (std::map<int, int>{{1000, 35}, {200, 45}, {100, 9}, {10, 10}}));
    EXPECT_EQ(rules->state, LogicMgr::kStateAfterScore);
    EXPECT_EQ(board->effectMgr->FindEffect(20), nullptr);  // no rainbow without 3D
}

TEST_F(FeverTest, TubeBallsAreCashedInAfterThePauseButNotInADuel) {
    for (bool duel : {false, true}) {
        SetUp();
        rules->fever = true;
        rules->duel = duel;
        // The fever's shot hit the last orange peg (a duel shot without one scores nothing).
        rules->orangeHitThisShot = true;
        rules->shotScore = 4000;
        board->interfaceMgr->SetTubeBalls(3);
        const auto shown = RunTally(1000);
        std::vector<size_t> cashSteps;
        // Counting up moves by at most 1000 a step, so a jump of 5000 can only be a cashed ball.
        for (size_t i = 1; i < shown.size(); ++i)
            if (shown[i] - shown[i - 1] == 5000) cashSteps.push_back(i);
        if (duel) {
            EXPECT_TRUE(cashSteps.empty());
            EXPECT_EQ(rules->shotScore, 4000);
            continue;
        }
        ASSERT_EQ(cashSteps.size(), 3u);
        size_t reached = 0;
        while (shown[reached] != 4000) ++reached;
        EXPECT_EQ(cashSteps[0] - reached, 21u);  // 20 steps of pause
        EXPECT_EQ(cashSteps[1] - cashSteps[0], 11u);
        EXPECT_EQ(cashSteps[2] - cashSteps[1], 11u);
        // The shot's 4000 and 3 * 5000 for the balls.
        EXPECT_EQ(rules->shotScore, 19000);
        EXPECT_EQ(board->interfaceMgr->TubeCount(), 0);
        EXPECT_EQ(rules->balls[0], 5);  // the player's balls are not touched
    }
}

TEST_F(FeverTest, SoftwareAndThreeDTalliesDifferInTimingAndRainbow) {
    for (bool accelerated : {false, true}) {
        SetUp();
        // Set after the board was built, so the rules have to ask the host during play.
        host.accelerated = accelerated;
        rules->fever = true;
        rules->shotScore = 10;
        rules->SetState(LogicMgr::kStateShotSummary);
        int textsAt = -1;
        // An id of 0 means no points text yet. If none comes in 200 steps, textsAt stays -1 and
        // the check below fails.
        for (int i = 0; i < 200 && textsAt < 0; ++i) {
            rules->Update();
            if (rules->pointsTextId != 0) textsAt = rules->stateSteps;
        }
        EXPECT_EQ(textsAt, accelerated ? 70 : 50);
        const Tovi::Effect* rainbow = board->effectMgr->FindEffect(20);
        EXPECT_EQ(rainbow != nullptr, accelerated);
        if (rainbow) {
            EXPECT_EQ(rainbow->duration, 100000);
        }
        const bool higher = accelerated;  // the 3D banner sits higher, over the close-up
        rules->ShowFeverBanner(0);
        EXPECT_FLOAT_EQ(board->effectMgr->FindEffect(21)->y, higher ? 50 : 100);
    }
}

TEST_F(FeverTest, TheTallyWaitsForFeverStars) {
    rules->fever = true;
    rules->shotScore = 10;
    Tovi::Effect* star = board->effectMgr->AddEffect(15, 100, 100, 0);
    star->duration = 40;
    rules->SetState(LogicMgr::kStateShotSummary);
    int started = -1;
    for (int i = 1; i <= 50 && started < 0; ++i) {
        // Effects step before the rules, so in round i the rules see a star i steps old: in round
        // 10 it has 40 - 10 = 30 left.
        board->effectMgr->Update(false);
        rules->Update();
        if (rules->stateSteps >= 2) started = i;
    }
    EXPECT_EQ(started, 10);  // once the star is within its last 30 steps
}

}  // namespace
