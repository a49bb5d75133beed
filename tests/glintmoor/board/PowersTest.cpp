/*
 * Tests the special powers that green pegs give: their turn counters and texts, their effect on
 * pegs, balls and flippers, and the prizes of the wheel. Most tests take a board with one ball in
 * play, choose a power in powerKind and send a hit through OnPegHit. Tests with several cases
 * rebuild the board between them, while the host and its counts live on. The last part plays whole
 * shots, once live and once from their record, and compares the outcome, then follows a ZenShot
 * from the fire request to the launch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/MersenneTwister.h"

namespace {

using Tovi::LogicMgr;
using Tovi::PegInfo;

// The application as the powers see it: the characters, the flipper hints and the wheel.
class PowersHost : public ZuboTest::FakeBoardHost {
public:
    Tovi::CharacterMgr* Characters() override { return &characters; }
    int FlipperHintCount() override { return flipperHints; }
    void CountFlipperHint() override { ++flipperHints; }
    // Stands in for the wheel by counting the call and keeping the ball and peg, which
    // PlayFirstShot later hands to ApplyLuckySpin. The pointers are not owned and are good only
    // while the board of that shot exists.
    bool ShowSlotMachine(Tovi::Board*, Tovi::Ball* ball, Tovi::PhysObj* peg) override {
        ++wheels;
        spinBall = ball;
        spinPeg = peg;
        return true;
    }

    Tovi::CharacterMgr characters;
    int flipperHints = 0;
    int wheels = 0;
    Tovi::Ball* spinBall = nullptr;
    Tovi::PhysObj* spinPeg = nullptr;
};

class PowersTest : public ZuboTest::BallInPlayTest<PowersHost> {
protected:
    static bool Lit(const Tovi::PhysObj* peg) { return peg->pegInfo->lit; }
    // The lines of the last power text shown (joined by '|'), or "" for none.
    std::string PowerText() const {
        std::string shown;
        for (const Tovi::FloatingText& text : board->floatingTextMgr->texts) {
            // Texts of another colour, such as scores, are passed over. Since shown is cleared at
            // each match, the last power text wins.
            if (text.colour != 0x88ff88) continue;
            shown.clear();
            for (const std::string& line : text.lines) shown += (shown.empty() ? "" : "|") + line;
        }
        return shown;
    }
};

TEST_F(PowersTest, TurnTextsSayHowManyTurnsAreLeft) {
    EXPECT_EQ(LogicMgr::FormatPowerTurns(0, "ZenShot"), "");
    // A count of zero or less gives no text at all, and a count of one drops the number.
    EXPECT_EQ(LogicMgr::FormatPowerTurns(-2, "ZenShot"), "");
    EXPECT_EQ(LogicMgr::FormatPowerTurns(1, "ZenShot"), "ZenShot\nNext Turn");
    EXPECT_EQ(LogicMgr::FormatPowerTurns(4, "Super Guide"), "Super Guide\nNext 4 Turns");
}

TEST_F(PowersTest, AGreenPegAddsTurnsToItsPowersCounterAndSaysSo) {
    struct Case {
        int kind;
        int before;  // the counter when the peg is hit
        int after;
        const char* text;
    };
    // The counter includes the present turn, so the text says one less than the counter: 3 gives
    // "Next 2 Turns". An empty counter also gets one turn more than a running one. The guide goes
    // from 0 to 3 but from 3 to 5, and ZenShot from 0 to 2 but from 2 to 3.
    for (const Case c : {Case{LogicMgr::kPowerGuide, 0, 3, "Super Guide|Next 2 Turns"},
                         Case{LogicMgr::kPowerGuide, 3, 5, "Super Guide|Next 4 Turns"},
                         Case{LogicMgr::kPowerFlippers, 0, 3, "Flippers|Next 2 Turns"},
                         Case{LogicMgr::kPowerPyramid, 1, 6, "Pyramid|Next 5 Turns"},
                         Case{LogicMgr::kPowerSpookyBall, 0, 1, "SpookyBall!"},
                         Case{LogicMgr::kPowerZenShot, 0, 2, "ZenShot|Next Turn"},
                         Case{LogicMgr::kPowerZenShot, 2, 3, "ZenShot|Next 2 Turns"},
                         Case{LogicMgr::kPowerNudge, 0, 1, ""}, Case{LogicMgr::kPowerTimeBomb, 0, 1, ""},
                         Case{LogicMgr::kPowerFireball, 0, 2, "Fireball|Next Turn"},
                         Case{LogicMgr::kPowerFireball, 1, 2, "Fireball|Next Turn"},
                         Case{LogicMgr::kPowerShotExtender, 0, 0, ""}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.before);
        // The old board goes before SetUp makes the next one. rules and ball point into it, so
        // neither may be used between these two calls.
        board.reset();
        SetUp();
        AddPeg(PegInfo::kGoal, 600, 500);  // no fever yet
        rules->powerKind[0] = c.kind;
        rules->powerCounters[c.kind][0] = c.before;
        rules->OnPegHit(ball, AddPeg(PegInfo::kPowerUp, 100, 100), false);
        EXPECT_EQ(rules->powerCounters[c.kind][0], c.after);
        EXPECT_EQ(PowerText(), c.text);
        // Each side effect belongs to one power, so these checks also prove that the other powers
        // leave it alone.
        EXPECT_EQ(rules->shotExtenderPending, c.kind == LogicMgr::kPowerShotExtender);
        EXPECT_EQ(rules->nudgeAllowance, c.kind == LogicMgr::kPowerNudge ? 100 : 0);
        EXPECT_EQ(LogicMgr::SpookyFlag(*ball), c.kind == LogicMgr::kPowerSpookyBall);
    }
    // In the fever only an announced power speaks.
    board.reset();
    SetUp();
    rules->fever = true;
    // The last argument says whether the power is announced. A guide without it stays silent in
    // the fever, while the nudge below speaks.
    rules->ActivatePower(ball, AddPeg(PegInfo::kPowerUp, 100, 100), LogicMgr::kPowerGuide, false);
    EXPECT_EQ(PowerText(), "");
    rules->ActivatePower(ball, AddPeg(PegInfo::kPowerUp, 200, 100), LogicMgr::kPowerNudge, true);
    EXPECT_EQ(PowerText(), "Nudge!");
}

TEST_F(PowersTest, CountersRunDownOverTheTurnsAndPrizesWaitForTheNext) {
    rules->powerCounters[LogicMgr::kPowerGuide][0] = 3;
    rules->powerCounters[LogicMgr::kPowerNudge][0] = 1;
    rules->powerCounters[LogicMgr::kPowerPyramid][1] = 5;  // the other player's
    rules->triplePending[0] = 1;
    rules->magicHatPending[0] = 2;
    rules->heldPower[0] = LogicMgr::kPowerFireball;
    rules->SetState(LogicMgr::kStateAiming);
    std::vector<int> guide;
    for (int turn = 0; turn < 4; ++turn) {
        // Cleared before each tick, so a true value afterwards was set by this very tick and is
        // not left from the turn before.
        rules->tripleActive = rules->magicHatActive = false;
        rules->TickPowerCounters();
        guide.push_back(rules->powerCounters[LogicMgr::kPowerGuide][0]);
        if (turn == 0) {
            EXPECT_TRUE(rules->tripleActive);
            EXPECT_EQ(rules->powerCounters[LogicMgr::kPowerNudge][0], 0);
            EXPECT_EQ(rules->nudgeAllowance, 0);
            EXPECT_TRUE(board->gun == nullptr || board->gun->longGuide);
        }
        // Two pending hats last for turns 0 and 1, one each turn, just as the single pending
        // triple is used up in turn 0.
        EXPECT_EQ(rules->magicHatActive, turn < 2);
        // A held power does not run down: its counter reads 999 after each tick.
        EXPECT_EQ(rules->powerCounters[LogicMgr::kPowerFireball][0], 999);
    }
    // Starting from 3 the ticks give 2, 1 and 0, and the fourth leaves it at 0 instead of going
    // negative.
    EXPECT_EQ(guide, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_FALSE(rules->tripleActive);
    // Only the counters of the player whose turn it is run down.
    EXPECT_EQ(rules->powerCounters[LogicMgr::kPowerPyramid][1], 5);
    EXPECT_EQ(rules->bucketRadiusTarget, 260);
}

TEST_F(PowersTest, FlowerPowerHitsTheNearestFifthOfTheOranges) {
    for (const int oranges : {4, 10}) {
        SCOPED_TRACE(oranges);
        board.reset();
        SetUp();
        rules->powerKind[0] = LogicMgr::kPowerFlowerPower;
        std::vector<Tovi::PhysObj*> placed;
        // Farther from the green peg the later they come, but listed from the farthest.
        for (int i = oranges - 1; i >= 0; --i)
            placed.push_back(AddPeg(PegInfo::kGoal, 120 + 30 * float(i), 400));
        Tovi::PhysObj* green = AddPeg(PegInfo::kPowerUp, 100, 400);
        rules->OnPegHit(ball, green, false);
        int lit = 0;
        for (int i = 0; i < oranges; ++i) {
            // The pegs were added from the farthest inward, so this index turns the order round
            // and i counts from the nearest. An answer that simply took the first pegs of the list
            // would fail.
            const Tovi::PhysObj* peg = placed[size_t(oranges - 1 - i)];
            // Whole-number division decides the count. 10 / 5 lights the two pegs at x 120 and
            // 150, 20 and 50 away from the green one, and 4 / 5 is 0, so with four oranges none is
            // lit.
            const bool expected = i < oranges / 5;
            EXPECT_EQ(Lit(peg), expected) << i;
            EXPECT_EQ(peg->pegInfo->flower, expected) << i;
            lit += Lit(peg);
        }
        // An orange peg leaves orangePegs as soon as it is lit.
        EXPECT_EQ(int(rules->orangePegs.size()), oranges - lit);
    }
}

TEST_F(PowersTest, ABlastHitsThePegsWithinReachAndAChainIsANuclearBlastOnce) {
    rules->powerKind[0] = LogicMgr::kPowerSpaceBlast;
    Tovi::PhysObj* green1 = AddPeg(PegInfo::kPowerUp, 100, 100);
    // 99 away from the first green peg, just inside the reach of 100.
    Tovi::PhysObj* near = AddPeg(PegInfo::kNormal, 199, 100);
    Tovi::PhysObj* green2 = AddPeg(PegInfo::kPowerUp, 100, 180);
    // 170 from the first green peg but 90 from the second, so it can be lit only if the second one
    // sets off a blast of its own.
    Tovi::PhysObj* reachedByTheSecond = AddPeg(PegInfo::kGoal, 100, 270);
    Tovi::PhysObj* far = AddPeg(PegInfo::kNormal, 100, 400);
    Tovi::PhysObj* edge = AddPeg(PegInfo::kNormal, 200, 100);  // exactly 100 away: not hit
    rules->OnPegHit(ball, green1, false);
    EXPECT_TRUE(Lit(near));
    EXPECT_TRUE(Lit(green2));
    EXPECT_TRUE(Lit(reachedByTheSecond));
    EXPECT_FALSE(Lit(far));
    EXPECT_FALSE(Lit(edge));
    EXPECT_TRUE(rules->nuclearBlastAwarded);
    // The depth goes up and down with the nested blasts. It must be back at 0, or the next green
    // peg would count as part of this chain.
    EXPECT_EQ(rules->spaceBlastDepth, 0);

    // A single blast of a new chain gives none.
    Tovi::PhysObj* green3 = AddPeg(PegInfo::kPowerUp, 500, 500);
    rules->OnPegHit(ball, green3, false);
    // The award of the first chain is also cleared here, so it stands for one chain and not for
    // the rest of the shot.
    EXPECT_FALSE(rules->nuclearBlastAwarded);
}

TEST_F(PowersTest, MultiballStartsASecondBallAtThePeg) {
    rules->powerKind[0] = LogicMgr::kPowerMultiball;
    struct Case {
        float pegX;
        int roll;
        float vx;
    };
    // The ball is at x 300. A peg to its right sends the new ball right and one to its left sends
    // it left. With the peg straight in line the shot's own roll decides, 3 for right and 4 for
    // left, so a replay gets the same direction.
    for (const Case c : {Case{350, 0, 0.5f}, Case{250, 1, -0.5f}, Case{300, 3, 0.5f}, Case{300, 4, -0.5f}}) {
        board.reset();
        SetUp();
        rules->powerKind[0] = LogicMgr::kPowerMultiball;
        rules->shotRoll1 = c.roll;
        Tovi::PhysObj* green = AddPeg(PegInfo::kPowerUp, c.pegX, 200);
        rules->OnPegHit(ball, green, false);
        ASSERT_EQ(board->balls.size(), 2u);
        const Tovi::Ball* extra = board->balls[1];
        EXPECT_EQ(extra->x, c.pegX);
        EXPECT_EQ(extra->vx, c.vx);
        // y grows downwards, so the new ball starts by going up.
        EXPECT_EQ(extra->vy, -3.0f);
        // The new ball starts in the very place of the peg, which is therefore hidden at once.
        EXPECT_FALSE(green->visible);
    }
}

TEST_F(PowersTest, ATimeBombClickExplodesTheFirstBall) {
    rules->powerCounters[LogicMgr::kPowerTimeBomb][0] = 1;
    Tovi::PhysObj* inside = AddPeg(PegInfo::kNormal, 380, 300);   // 80 away: hit
    Tovi::PhysObj* outside = AddPeg(PegInfo::kNormal, 300, 381);  // 81 away
    rules->OnClick(300, 300, 1, false, false);
    EXPECT_TRUE(Lit(inside));
    EXPECT_FALSE(Lit(outside));
    EXPECT_TRUE(board->balls.empty());
    // The click uses the bomb but not the counter, which runs down in TickPowerCounters like the
    // others.
    EXPECT_EQ(rules->powerCounters[LogicMgr::kPowerTimeBomb][0], 1);
    ASSERT_EQ(rules->recordedInputs.size(), 1u);
    EXPECT_FALSE(rules->recordedInputs.front().release);
}

TEST_F(PowersTest, ALiveClickOnTheComputersShotDoesNothing) {
    rules->computerPlayer[0] = true;
    // The bomb is armed on purpose: without the check for a computer player, this click would blow
    // up the ball.
    rules->powerCounters[LogicMgr::kPowerTimeBomb][0] = 1;
    rules->OnClick(300, 300, 1, false, false);
    EXPECT_EQ(board->balls.size(), 1u);
    EXPECT_TRUE(rules->recordedInputs.empty());
    EXPECT_FALSE(rules->buttonHeld);
    // The release has to be ignored too, or the record would hold a release without its press.
    rules->OnMouseUp(300, 300, 1, false);
    EXPECT_TRUE(rules->recordedInputs.empty());
    // The computer's own click counts, recorded a step early.
    rules->stateSteps = 50;
    // The last argument marks a click made by the computer itself. At state step 50 it is stored
    // as step 49.
    rules->OnClick(300, 300, 1, false, true);
    EXPECT_TRUE(board->balls.empty());
    ASSERT_EQ(rules->recordedInputs.size(), 1u);
    EXPECT_EQ(rules->recordedInputs.front().step, 49);
}

TEST_F(PowersTest, FlippersRiseOnAClickAndFallOnTheRelease) {
    auto* flipper = new Tovi::Ball(1);
    flipper->id = "flipper";
    flipper->EnsureMover();
    // Only this one has a mover and can swing. The second object with the same id has none and
    // stops colliding once the power is active.
    flipper->mover->period = 100;
    board->AddObject(flipper);
    auto* shownOnly = new Tovi::Ball(1);
    shownOnly->id = "flipper";
    board->AddObject(shownOnly);
    host.progress.hasProfile = true;
    rules->powerKind[0] = LogicMgr::kPowerFlippers;
    rules->OnPegHit(ball, AddPeg(PegInfo::kPowerUp, 300, 100), false);
    EXPECT_TRUE(rules->flipperTipPending);
    EXPECT_FALSE(shownOnly->collidable);
    EXPECT_EQ(rules->bucketRadiusTarget, 130);

    // Raising from the far half of the cycle mirrors the tick first.
    flipper->SetMoverTick(70);
    rules->OnClick(300, 300, 1, false, false);
    EXPECT_EQ(flipper->moverTick, 30);
    EXPECT_GT(flipper->stopMovingTicks, 0);
    EXPECT_FALSE(rules->flipperTipPending);
    // The first click with the flippers counts the hint and ends the waiting tip.
    EXPECT_EQ(host.flipperHints, 1);
    rules->OnMouseUp(300, 300, 1, false);
    EXPECT_FALSE(rules->buttonHeld);
    EXPECT_EQ(rules->recordedInputs.size(), 2u);

    // Already down: lowering leaves it be.
    flipper->SetMoverTick(0);
    // Set to 0 by hand, so that the next check can tell whether lowering touched the flipper. At
    // tick 40 the same call does start it moving.
    flipper->stopMovingTicks = 0;
    rules->MoveFlippers(false);
    EXPECT_EQ(flipper->stopMovingTicks, 0);
    flipper->SetMoverTick(40);
    rules->MoveFlippers(false);
    EXPECT_GT(flipper->stopMovingTicks, 0);
}

// The flipper zones of a level with variable pegs: which pegs are orange afterwards.
std::vector<int> OrangesAfterTheFlippers(Tovi::Board& board, int burnDraws) {
    LogicMgr& rules = *board.logicMgr;
    for (int i = 0; i < 30; ++i) {
        Tovi::Ball* peg =
            ZuboTest::NewPeg(40 + 20 * float(i), 200, i < 10 ? PegInfo::kGoal : PegInfo::kNormal);
        // Only the 30 pegs marked variable may change colour. The three added below are oranges
        // without the mark, which makes 13 oranges in all.
        peg->pegInfo->variable = true;
        board.AddObject(peg);
        rules.AddPeg(peg);
    }
    for (int i = 0; i < 3; ++i) {
        Tovi::Ball* peg = ZuboTest::NewPeg(30, 500 + 20 * float(i), PegInfo::kGoal);
        board.AddObject(peg);
        rules.AddPeg(peg);
    }
    // Both runs get the same two rolls, and the choice of oranges has to follow from these alone.
    rules.shotRoll1 = 1234;
    rules.shotRoll2 = 98765;
    // A replay reaches the flippers with the program's generator elsewhere.
    for (int i = 0; i < burnDraws; ++i) Tovi::RandomInt();
    rules.SetPowerActive(LogicMgr::kPowerFlippers, true);
    std::vector<int> oranges;
    // Taken in the order of orangePegs, so the comparison covers the order of the list as well as
    // its members.
    for (const auto& peg : rules.orangePegs) oranges.push_back(peg->objectNumber);
    return oranges;
}

TEST_F(PowersTest, TheFlipperZonesDrawTheSameOrangesInAReplayedShot) {
    const std::vector<int> live = OrangesAfterTheFlippers(*board, 0);
    // Ten of the variable pegs and the three fixed ones.
    EXPECT_EQ(live.size(), 13u);  // the level keeps its number of oranges
    EXPECT_TRUE(rules->flipperZonesReady);
    board.reset();
    SetUp();
    const std::vector<int> replayed = OrangesAfterTheFlippers(*board, 17);
    std::vector<int> liveOrder = live, replayedOrder = replayed;
    // Objects are numbered afresh by each board: compare by place in the level.
    const int base = live.front() - replayed.front();
    for (int& n : replayedOrder) n += base;
    EXPECT_EQ(replayedOrder, liveOrder);
}

TEST_F(PowersTest, ASpookyBallComesBackInAtTheTopSlowed) {
    rules->powerCounters[LogicMgr::kPowerSpookyBall][0] = 2;
    // SpookyFlag returns a reference to the ball's own flag, so it can be set as well as read.
    LogicMgr::SpookyFlag(*ball) = true;
    for (int pass = 0; pass < 2; ++pass) {
        ball->PlaceAt(200, 570);
        ball->SetVelocity(4, 8);
        rules->UpdateSpookyBalls();
        EXPECT_EQ(ball->y, 10.0f);
        // The speed falls from about 8.9, the length of (4, 8), to 3.
        EXPECT_NEAR(std::hypot(ball->vx, ball->vy), 3.0f, 1e-5f);
        EXPECT_TRUE(ball->ruleFlag3);
        // Each return uses one of the two turns. The first leaves the flag on for another return,
        // the second takes it off and brings the counter to 0.
        EXPECT_EQ(LogicMgr::SpookyFlag(*ball), pass == 0);
    }
    EXPECT_EQ(rules->powerCounters[LogicMgr::kPowerSpookyBall][0], 0);
    // Still within the field: left alone.
    ball->PlaceAt(200, 560);
    // The flag is set again so that only the height can hold the ball back: 560 is still in the
    // field, while 570 was out of it.
    LogicMgr::SpookyFlag(*ball) = true;
    rules->UpdateSpookyBalls();
    EXPECT_EQ(ball->y, 560.0f);
}

TEST_F(PowersTest, TheSpinsPowerComesFromTheCharactersReached) {
    // The place in this list is the stage at which a character is reached. The 13 is never
    // expected below, although cases from stage 1 on reach it.
    for (int power : {2, 13, 5, 9}) {
        Tovi::CharacterRecord record;
        record.power = power;
        host.characters.characters.push_back(record);
    }
    struct Case {
        int furthestStage;
        int greens;
        int roll1, roll2;
        int kind;
    };
    // The furthest stage may lie past the last character: the list ends there.
    for (const Case c : {Case{0, 1, 0, 0, 2}, Case{1, 1, 7, 1, 2}, Case{2, 1, 0, 1, 5}, Case{2, 2, 1, 0, 5},
                         Case{10, 1, 0, 4, 5}, Case{10, 2, 5, 0, 9}, Case{3, 1, 0, 2, 9}}) {
        SCOPED_TRACE(testing::Message() << c.furthestStage << " " << c.roll1 << " " << c.roll2);
        rules->furthestStage = c.furthestStage;
        rules->greenHitsThisTurn = c.greens;
        rules->shotRoll1 = c.roll1;
        rules->shotRoll2 = c.roll2;
        EXPECT_EQ(rules->ChooseSpinPower(), c.kind);
    }
    host.characters.characters.clear();
    // With no characters there is nothing to draw from, and the guide is the fallback.
    EXPECT_EQ(rules->ChooseSpinPower(), LogicMgr::kPowerGuide);
}

TEST_F(PowersTest, SpinPrizesWaitForTheNextTurn) {
    struct Case {
        int prize;
        int balls, hats, triples;
    };
    for (const Case c : {Case{LogicMgr::kSpinExtraBall, 6, 0, 0}, Case{LogicMgr::kSpinMagicHat, 5, 1, 0},
                         Case{LogicMgr::kSpinTripler, 5, 0, 1}}) {
        SCOPED_TRACE(c.prize);
        board.reset();
        SetUp();
        // The second green hit of the turn keeps its prize in spinResult2 and leaves spinResult1
        // at -1, so two spins in one turn do not overwrite each other.
        rules->greenHitsThisTurn = 2;
        Tovi::PhysObj* green = AddPeg(PegInfo::kPowerUp, 100, 100);
        rules->ApplySpinPrize(c.prize);
        EXPECT_EQ(rules->spinResult2, c.prize);
        EXPECT_EQ(rules->spinResult1, -1);
        // ApplySpinPrize only records the prize, and this call pays it out. The extra ball raises
        // the count from 5 to 6 and is noted as a free ball, while the hat and the tripler go to
        // the pending counts that TickPowerCounters uses up.
        rules->ApplyLuckySpin(ball, green);
        EXPECT_EQ(rules->balls[0], c.balls);
        EXPECT_EQ(rules->magicHatPending[0], c.hats);
        EXPECT_EQ(rules->triplePending[0], c.triples);
        EXPECT_EQ(rules->shotStats[0].mFreeBalls[0], c.balls - 5);
    }
    // The random power is the drawn character's.
    Tovi::CharacterRecord record;
    record.power = LogicMgr::kPowerZenShot;
    host.characters.characters.push_back(record);
    rules->ApplySpinPrize(LogicMgr::kSpinRandomPower);
    rules->ApplyLuckySpin(ball, AddPeg(PegInfo::kPowerUp, 50, 50));
    // The same 2 that a green peg gives a ZenShot counter standing at 0.
    EXPECT_EQ(rules->powerCounters[LogicMgr::kPowerZenShot][0], 2);
}

TEST_F(PowersTest, ALuckySpinOpensTheWheelLiveAndRepeatsTheRecordedPrizeInAReplay) {
    rules->powerKind[0] = LogicMgr::kPowerLuckySpin;
    rules->OnPegHit(ball, AddPeg(PegInfo::kPowerUp, 100, 100), false);
    EXPECT_EQ(host.wheels, 1);
    EXPECT_TRUE(board->IsPaused());
    const int recorded = LogicMgr::kSpinExtraBall;
    rules->ApplySpinPrize(recorded);
    // Still 5, because the prize is recorded but ApplyLuckySpin has not run.
    EXPECT_EQ(rules->balls[0], 5);

    // The replay: the same shot with its recorded prize, and no wheel.
    board.reset();
    SetUp();
    rules->powerKind[0] = LogicMgr::kPowerLuckySpin;
    rules->replaying = true;
    // In a replay the recorded result takes the place of the wheel, so the hit itself pays the
    // ball and the board is not paused.
    rules->spinResult1 = recorded;
    rules->OnPegHit(ball, AddPeg(PegInfo::kPowerUp, 100, 100), false);
    EXPECT_EQ(host.wheels, 1);
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(rules->balls[0], 6);
}

TEST_F(PowersTest, ZenShotsVerdictComparesTheSearchWithTheOwnAim) {
    struct Case {
        bool aimTrial, best;
        int aimScore, bestScore, bestOrangeLeft;
        bool clearAll;
        bool improved;
    };
    // Without a trial of the own aim the search wins, and without a best trial it loses. With
    // both, the best must score strictly more, so 500 against 500 is no gain. A best trial that
    // leaves no orange wins even with 400 against 500, unless the level asks for all pegs to be
    // cleared.
    for (const Case c :
         {Case{false, false, 0, 0, 0, false, true}, Case{true, false, 100, 0, 0, false, false},
          Case{true, true, 100, 500, 3, false, true}, Case{true, true, 500, 500, 3, false, false},
          Case{true, true, 500, 400, 0, false, true}, Case{true, true, 500, 400, 0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.aimScore << " " << c.bestScore << " " << c.bestOrangeLeft);
        // Both trials are dropped first, so a case without one does not see the trial of the case
        // before.
        board->aiMgr->currentAimTrial.Reset();
        board->aiMgr->bestTrial.Reset();
        if (c.aimTrial) {
            board->aiMgr->currentAimTrial = Tovi::CountedRef<Tovi::AIBall>(new Tovi::AIBall);
            board->aiMgr->currentAimTrial->score = c.aimScore;
        }
        if (c.best) {
            board->aiMgr->bestTrial = Tovi::CountedRef<Tovi::AIBall>(new Tovi::AIBall);
            board->aiMgr->bestTrial->score = c.bestScore;
            board->aiMgr->bestTrial->orangeLeft = c.bestOrangeLeft;
        }
        rules->clearAllGoal = c.clearAll;
        EXPECT_EQ(rules->ZenSearchImproved(), c.improved);
    }
    board->aiMgr->currentAimTrial.Reset();
    board->aiMgr->bestTrial.Reset();
}

// What a shot leaves behind for its replay.
struct ShotRecord {
    std::list<LogicMgr::RecordedInput> inputs;
    std::vector<LogicMgr::PathEntry> path;
    int spin1 = -1, spin2 = -1;
};

// The first shot of a level whose every peg but the oranges is green with one power (two pegs
// stand in the flipper zones). Live, a click in flight works the flippers or the bomb, the wheel
// gives an extra ball and the record is kept; replayed, the shot runs from the record with the
// program's generator elsewhere. What the shot leaves.
std::vector<int64_t> PlayFirstShot(PowersHost& host, int kind, ShotRecord& record, bool replay) {
    Tovi::GetPlayFieldState().Reset();
    // Live and replay start from the same seed, so the level, its oranges and the rolls of the
    // shot are the same up to the launch.
    Tovi::SeedRandom(4242);
    Tovi::Board board(&host);
    LogicMgr& rules = *board.logicMgr;
    for (int i = 0; i < 40; ++i)
        board.AddObject(ZuboTest::NewPeg(40 + 75 * float(i % 8), 150 + 60 * float(i / 8), PegInfo::kNormal));
    board.AddObject(ZuboTest::NewPeg(30, 460, PegInfo::kNormal));
    board.AddObject(ZuboTest::NewPeg(620, 460, PegInfo::kNormal));
    rules.StartLevel(true, false, false);
    rules.powerKind[0] = kind;
    // Done after StartLevel, which has picked the oranges by then, so those keep their type.
    for (const auto& peg : rules.otherPegs) peg->SetPegType(PegInfo::kPowerUp);
    board.aimAreaHover = true;
    for (int i = 0; i < 400 && rules.state != LogicMgr::kStateAiming; ++i) board.Update();
    host.mouse = Tovi::Point(250, 500);
    board.OnMouseMove(250, 500);
    // At least 40 updates, and more while the fire lock is still counting, since a click under the
    // lock does not fire.
    for (int i = 0; i < 40 || (i < 400 && rules.fireLock != 0); ++i) board.Update();
    ++host.updates;
    rules.OnClick(250, 500, 1, false, false);
    for (int i = 0; i < 10 && rules.state != LogicMgr::kStateBallInPlay; ++i) board.Update();
    if (replay) {
        // Set only once the ball is flying: BeginAim goes to idle while replaying, so the shot
        // could not be launched otherwise.
        rules.replaying = true;
        for (int i = 0; i < 17; ++i) Tovi::RandomInt();
        rules.recordedInputs = record.inputs;
        // The live record runs from the first step to the last, while a replay wants the latest
        // step first, as reading a shot record gives it. Hence the reverse copy.
        rules.ballPath.assign(record.path.rbegin(), record.path.rend());
        rules.spinResult1 = record.spin1;
        rules.spinResult2 = record.spin2;
    }
    for (int i = 0; i < 3000 && rules.state == LogicMgr::kStateBallInPlay; ++i) {
        board.Update();
        // The press and the release are made by hand only in the live run. The replay has to take
        // them from recordedInputs at the same steps.
        if (!replay && i == 120) rules.OnClick(250, 500, 1, false, false);
        if (!replay && i == 160) rules.OnMouseUp(250, 500, 1, false);
        // Only the live run gets here, since a replay opens no wheel. The prize must be recorded
        // before it is applied, and the board must run again for the shot to go on.
        if (board.IsPaused()) {
            // The wheel: it records its prize, closes and the rules apply it.
            rules.ApplySpinPrize(LogicMgr::kSpinExtraBall);
            board.SetPaused(false);
            rules.ApplyLuckySpin(host.spinBall, host.spinPeg);
        }
    }
    if (!replay) {
        record.inputs = rules.recordedInputs;
        record.path = rules.ballPath;
        // Written into the replay snapshot at the shot's end, which marks the positions taken;
        // a record read back from the snapshot has none taken.
        for (auto& entry : record.path) entry.taken = false;
        record.spin1 = rules.spinResult1;
        record.spin2 = rules.spinResult2;
    }
    int greensLit = 0;
    for (const auto& peg : rules.pegs)
        if (peg->pegInfo->pegType == PegInfo::kPowerUp && peg->pegInfo->lit) ++greensLit;
    // The order matters to the caller, which reads the number of lit green pegs from place 2. The
    // power counters and then one number per peg follow.
    std::vector<int64_t> result = {
        rules.shotScore,          rules.balls[0],         greensLit,
        rules.magicHatPending[0], rules.triplePending[0], int64_t(rules.orangePegs.size())};
    for (int k = 0; k < LogicMgr::kPowerKinds; ++k) result.push_back(rules.powerCounters[k][0]);
    for (const auto& peg : rules.pegs)
        result.push_back(peg->pegInfo->pegType * 10 + (peg->pegInfo->lit ? 1 : 0) + (peg->visible ? 100 : 0));
    return result;
}

TEST_F(PowersTest, AReplayedShotWithEachPowerEndsTheSame) {
    // PlayFirstShot resets the shared play field state and builds its own board, so the one from
    // the fixture goes first.
    board.reset();
    host.progress.furthestLevelIndex = 5;
    for (int kind = 1; kind < LogicMgr::kPowerKinds; ++kind) {
        SCOPED_TRACE(kind);
        ShotRecord record;
        host.wheels = 0;
        const std::vector<int64_t> live = PlayFirstShot(host, kind, record, false);
        EXPECT_GT(live[2], 0);  // green pegs were hit
        // Each lit green peg opens the wheel once with the lucky spin, and no other power opens
        // it.
        EXPECT_EQ(host.wheels, kind == LogicMgr::kPowerLuckySpin ? live[2] : 0);
        EXPECT_EQ(PlayFirstShot(host, kind, record, true), live);
        EXPECT_EQ(host.wheels, kind == LogicMgr::kPowerLuckySpin ? live[2] : 0);  // none opened again
    }
}

}  // namespace

namespace {

TEST(ZenShotTest, TheShotWaitsForTheSearchThenFiresAlongTheAngleFound) {
    Tovi::GetPlayFieldState().Reset();
    Tovi::SeedRandom(7);
    ZuboTest::FakeBoardHost host;
    {
        // The inner block ends the board's life before the play field state is reset at the end,
        // while the host outlives both.
        Tovi::Board board(&host);
        LogicMgr& rules = *board.logicMgr;
        for (int i = 0; i < 12; ++i)
            board.AddObject(ZuboTest::NewPeg(60 + 45 * float(i), 300, PegInfo::kNormal));
        rules.StartLevel(true, false, false);
        for (int i = 0; i < 400 && rules.state != LogicMgr::kStateAiming; ++i) board.Update();
        ASSERT_EQ(rules.state, LogicMgr::kStateAiming);
        for (int i = 0; i < 40; ++i) board.Update();
        rules.powerCounters[LogicMgr::kPowerZenShot][0] = 1;
        // Kept to show later that the search does not overwrite the player's own aim.
        const float aim = rules.aimAngle;
        rules.fireRequest = true;
        board.Update();
        ASSERT_EQ(rules.state, LogicMgr::kStateZenShot);
        EXPECT_TRUE(board.gun->longGuide);
        int steps = 1;  // the fire request's step is the state's first
        // The limit of 500 keeps a shot that never leaves the state from hanging the test.
        while (rules.state == LogicMgr::kStateZenShot && steps < 500) {
            board.Update();
            ++steps;
        }
        EXPECT_EQ(steps, 180);
        EXPECT_EQ(rules.state, LogicMgr::kStateBallInPlay);
        EXPECT_EQ(board.balls.size(), 1u);
        // The player's own aim stays; the shot goes along the angle the computer's search found.
        EXPECT_EQ(rules.aimAngle, aim);
        ASSERT_TRUE(board.aiMgr->bestTrial);
        // The angle found is brought into one turn before it is saved, so the raw angle has to be
        // wrapped for the comparison.
        EXPECT_FLOAT_EQ(rules.savedAngle, Tovi::WrapRadians(board.aiMgr->chosenAngle));
        EXPECT_FLOAT_EQ(board.gun->shotAim, rules.savedAngle);
    }
    Tovi::GetPlayFieldState().Reset();
}

}  // namespace
