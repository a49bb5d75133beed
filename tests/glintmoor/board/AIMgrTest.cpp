#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/AIBall.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/MersenneTwister.h"

using Tovi::AIBall;
using Tovi::AIMgr;
using Tovi::CountedRef;
using Tovi::LogicMgr;
using Tovi::PegInfo;

namespace {

constexpr float kDegree = 3.14159265f / 180;

class AIMgrTest : public ZuboTest::BoardTestBase {
protected:
    void SetUp() override {
        BoardTestBase::SetUp();
        Tovi::SeedRandom(17);
        rules = board->logicMgr;
        ai = board->aiMgr;
        board->AddObject(new Tovi::Line(0, -100, 0, 660));
        board->AddObject(new Tovi::Line(650, -100, 650, 660));
    }
    Tovi::PhysObj* AddPeg(float x, float y, int type) {
        Tovi::Ball* peg = ZuboTest::NewPeg(x, y, type);
        peg->pegInfo->variable = false;
        board->AddObject(peg);
        rules->AddPeg(peg);
        return peg;
    }
    // A small level: rows of blue pegs with oranges among them and a green one.
    void SmallLevel(int oranges) {
        int placed = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 8; ++col) {
                const bool orange = (row * 8 + col) % 5 == 2 && placed < oranges;
                placed += orange ? 1 : 0;
                AddPeg(80 + 70 * float(col) + 20 * float(row % 2), 220 + 60 * float(row),
                       orange ? PegInfo::kGoal : PegInfo::kNormal);
            }
    }
    // A computer turn's search: started, run through its logic steps until the fire request.
    int RunTurnSearch() {
        ai->thinkSteps = 100;
        ai->stepsPerTick = 10;
        ai->FindBestShot(false, 0, 0);
        int steps = 0;
        while (!rules->fireRequest && steps < 1000) {
            ai->Update();
            ++steps;
        }
        return steps;
    }

    LogicMgr* rules = nullptr;
    AIMgr* ai = nullptr;
};

TEST_F(AIMgrTest, ClampAimAngleKeepsTheLauncherOffTheArcAroundStraightUp) {
    ai->minAimRad = 7 * kDegree;
    ai->maxAimRad = 173 * kDegree;
    struct Case {
        float degrees;
        float expected;
    };
    const Case cases[] = {{7, 7},     {45, 7},    {89.9f, 7},    {90, 7},         {90.1f, 173},
                          {120, 173}, {173, 173}, {200, 200},    {270, -90},      {350, -10},
                          {5, 5},     {-30, -30}, {360 + 45, 7}, {720 + 260, 260}};
    for (const Case& c : cases)
        EXPECT_NEAR(ai->ClampAimAngle(c.degrees * kDegree), c.expected * kDegree, 1e-4f) << c.degrees;
}

TEST_F(AIMgrTest, CandidateAnglesByOrangesGreensAndMode) {
    struct Case {
        int oranges;
        int greens;
        int mode;
        size_t expected;
    };
    // One orange: the aim three times and four pairs around it, plus 30 random angles; two: 5 + 30;
    // three: 3 + 30; five: one each and 25 random; ten or more: 30 random only. Greens add one
    // each. Modes 1 and 2 try 241 and 7 angles around the aim.
    const Case cases[] = {{1, 0, 0, 11 + 30},     {2, 0, 0, 10 + 30}, {3, 0, 0, 9 + 30},
                          {5, 0, 0, 5 + 25},      {10, 0, 0, 30},     {12, 0, 0, 30},
                          {1, 2, 0, 11 + 2 + 30}, {3, 0, 1, 241},     {3, 0, 2, 7}};
    for (const Case& c : cases) {
        rules->pegs.clear();
        rules->orangePegs.clear();
        rules->otherPegs.clear();
        for (int i = 0; i < c.oranges; ++i) AddPeg(60 + 40 * float(i), 300, PegInfo::kGoal);
        for (int i = 0; i < c.greens; ++i) AddPeg(60 + 40 * float(i), 400, PegInfo::kPowerUp);
        AddPeg(300, 500, PegInfo::kNormal);
        ai->mode = c.mode;
        ai->minAimDeg = 7;
        ai->maxAimDeg = 173;
        ai->minAimRad = 7 * kDegree;
        ai->maxAimRad = 173 * kDegree;
        int offset0 = -2;
        const std::vector<float> angles = ai->CandidateAngles(false, 4.5f, c.oranges, &offset0);
        EXPECT_EQ(angles.size(), c.expected) << c.oranges << " " << c.greens << " " << c.mode;
        if (c.mode != 0) {
            EXPECT_EQ(offset0, int(angles.size() / 2));
            EXPECT_FLOAT_EQ(angles[size_t(offset0)], 4.5f);
        }
        for (float a : angles) {
            // Every candidate lies on the launcher's arc: not in the upper arc between 7 and 173.
            const float d = a / kDegree;
            EXPECT_FALSE(d > 7.001f && d < 172.999f) << d;
        }
    }
}

TEST_F(AIMgrTest, TheChosenShotIsTheSameOnEveryRunWithTheSameSeed) {
    SmallLevel(6);
    std::vector<float> chosen;
    std::vector<int32_t> scores;
    for (int run = 0; run < 2; ++run) {
        Tovi::SeedRandom(99);
        rules->aimAngle = 0;
        board->gun->SetAimAngle(1.5f * 3.14159265f, true);
        rules->fireRequest = false;
        RunTurnSearch();
        ASSERT_TRUE(rules->fireRequest);
        ASSERT_TRUE(ai->bestTrial);
        chosen.push_back(ai->chosenAngle);
        scores.push_back(ai->bestTrial->score);
        ai->ResetSearch();
    }
    EXPECT_EQ(chosen[0], chosen[1]);
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_GT(scores[0], 0);
    // The same bits in every build type (the Release and the sanitizer trees run this test).
    uint32_t bits = 0;
    std::memcpy(&bits, &chosen[0], sizeof bits);
    EXPECT_EQ(bits, 0x4085a5e0u) << std::hex << bits << " " << chosen[0];
    EXPECT_EQ(scores[0], 266000);
}

TEST_F(AIMgrTest, TheFireRequestRisesAtStep150AndTheZenSearchFiresInOneUpdate) {
    SmallLevel(3);
    // 50 logic steps of simulation (500 / 10), the choice on the 50th, 100 thinking steps.
    EXPECT_EQ(RunTurnSearch(), 150);
    EXPECT_FALSE(ai->active);
    EXPECT_FLOAT_EQ(rules->aimAngle, Tovi::WrapRadians(ai->chosenAngle));

    // The virtual mouse shows only while the launcher turns. It starts where the figure looks (a
    // point on the screen), in board coordinates, and moves 10 a step.
    Tovi::CharacterMgr figure;
    board->characterMgr = &figure;
    figure.lookAt = {float(board->field.mX + 100), float(board->field.mY + 50)};
    rules->fireRequest = false;
    ai->thinkSteps = 100;
    ai->stepsPerTick = 10;
    ai->FindBestShot(false, 0, 0);
    float x = 0, y = 0;
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(ai->GetCursor(x, y));
        ai->Update();
    }
    EXPECT_FALSE(ai->GetCursor(x, y));  // the choice: the turning starts on the next step
    ai->Update();
    EXPECT_TRUE(ai->GetCursor(x, y));
    EXPECT_NEAR(x, 100, 10);
    EXPECT_NEAR(y, 50, 10);
    board->characterMgr = nullptr;

    // The ZenShot's form: all steps at once, no thinking: chosen and fired in the same update.
    rules->fireRequest = false;
    ai->searchSkill = 10;
    ai->thinkSteps = 0;
    ai->stepsPerTick = 10000;
    ai->FindBestShot(false, rules->aimAngle, 1);
    ai->Update();
    EXPECT_TRUE(rules->fireRequest);
    EXPECT_FALSE(ai->active);
    ASSERT_TRUE(ai->currentAimTrial);
    EXPECT_EQ(ai->trials.size(), 241u);
}

// Trial records made by hand: the score adjustments and the choice without any physics.
class ChoiceTest : public AIMgrTest {
protected:
    struct Trial {
        int32_t score;
        int32_t orangesHit;
        int32_t orangeLeft;
        int32_t firstContact, firstPeg, secondPeg, firstOrange;
        bool clone;
    };
    // Runs the choice over the trials; the index of the chosen one (-1 none) and the final scores.
    int Choose(const std::vector<Trial>& list, int skill, std::vector<int32_t>* scores = nullptr) {
        ai->ResetSearch();
        ai->searchSkill = skill;
        ai->mode = 0;
        AIBall::Context().powerKind = 0;
        std::vector<AIBall*> made;
        for (const Trial& t : list) {
            CountedRef<AIBall> ball(new AIBall());
            ball->angle = 4.0f + 0.01f * float(made.size());
            ball->score = t.score;
            ball->orangesHit = t.orangesHit;
            ball->orangeLeft = t.orangeLeft;
            ball->firstContactStep = t.firstContact;
            ball->firstPegStep = t.firstPeg;
            ball->secondPegStep = t.secondPeg;
            ball->firstOrangeStep = t.firstOrange;
            ball->isClone = t.clone;
            made.push_back(ball.Get());
            ai->trials.push_back(ball);
        }
        ai->ChooseShot();
        if (scores) {
            scores->clear();
            for (AIBall* b : made) scores->push_back(b->score);
        }
        for (size_t i = 0; i < made.size(); ++i)
            if (ai->bestTrial.Get() == made[i]) return int(i);
        return -1;
    }
};

TEST_F(ChoiceTest, ScoreAdjustmentsAndTheChoice) {
    SmallLevel(3);
    std::vector<int32_t> scores;
    // Master skill: scores as they are; ties keep the first; a clone is never chosen.
    EXPECT_EQ(Choose({{500, 1, 2, 10, 10, 30, 10, false}, {500, 1, 2, 12, 12, 40, 12, false}}, 10), 0);
    EXPECT_EQ(Choose({{500, 1, 2, 10, 10, 30, 10, false}, {900, 1, 2, 10, 10, 30, 10, true}}, 10), 0);
    // Nothing above 0: no best trial.
    EXPECT_EQ(Choose({{0, 0, 3, -1, -1, -1, -1, false}}, 10), -1);
    // Normal skill: a peg first doubles, an orange first ten times more, an early one five times.
    Choose({{100, 1, 2, 10, 10, 30, 10, false},   // orange first: x2 x10
            {100, 1, 2, 10, 10, 30, 20, false},   // orange early (before the second peg): x2 x5
            {100, 1, 2, 5, 10, 30, 40, false},    // a wall first, orange late: x1
            {100, 0, 3, 10, 10, 30, -1, false}},  // no orange hit at all
           0, &scores);
    // A trial without an orange has its orange step at -1, which passes for an early one.
    EXPECT_EQ(scores, (std::vector<int32_t>{2000, 1000, 100, 1000}));
    // Clearing the last orange: +25000 at master skill; at normal skill a tenth of it when the
    // orange came neither first nor early, and then the multipliers.
    Choose({{300, 1, 0, 10, 10, 30, 60, false}}, 10, &scores);
    EXPECT_EQ(scores[0], 25300);
    Choose({{300, 1, 0, 5, 10, 30, 60, false}}, 0, &scores);
    EXPECT_EQ(scores[0], 2800);
    // Master skill in single play: a trial that hit fewer oranges than the best so far counts only
    // with a big score.
    Choose({{3000, 2, 1, 10, 10, 30, 10, false},
            {4000, 1, 2, 10, 10, 30, 10, false},
            {9000, 1, 2, 10, 10, 30, 10, false}},
           10, &scores);
    EXPECT_EQ(scores, (std::vector<int32_t>{3000, 0, 9000}));
    // In a duel a trial without an orange scores nothing; a clearing shot is worth 100000 to a
    // player not far behind.
    rules->duel = true;
    rules->score[0] = 5000;
    rules->score[1] = 12000;
    Choose({{4000, 0, 3, 10, 10, 30, -1, false}, {200, 1, 0, 10, 10, 30, 10, false}}, 10, &scores);
    EXPECT_EQ(scores, (std::vector<int32_t>{0, 100200}));
    rules->score[1] = 16000;
    Choose({{200, 1, 0, 10, 10, 30, 10, false}}, 10, &scores);
    EXPECT_EQ(scores[0], 25200);
}

TEST_F(ChoiceTest, WithoutAScoringTrialTheAimGoesToTheDensestOranges) {
    AddPeg(100, 300, PegInfo::kGoal);
    AddPeg(500, 300, PegInfo::kGoal);
    const Tovi::PhysObj* dense = AddPeg(540, 330, PegInfo::kGoal);
    (void)dense;
    ai->minAimRad = 7 * kDegree;
    ai->maxAimRad = 173 * kDegree;
    EXPECT_EQ(Choose({{0, 0, 3, -1, -1, -1, -1, false}}, 10), -1);
    // The first of the pegs with most oranges within 100: the one at (500, 300).
    EXPECT_FLOAT_EQ(ai->chosenAngle, ai->AimAtPeg(**std::next(rules->orangePegs.begin())));
}

}  // namespace
