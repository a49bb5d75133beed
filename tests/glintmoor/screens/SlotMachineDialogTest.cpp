/*
 * Tests the prize wheel: how a spin runs down, which prize it records, and how the dialog blinks,
 * slides away and lets the rules pay out. StartSpin takes a starting angle and a coasting amount
 * and so fixes the outcome; SpinStep then moves the pointer until stopCounter leaves 0, and Tick
 * runs the dialog from there. The fixture holds a real board over a fake host, and the prize is
 * read back from the board's rules object.
 */
#include "glintmoor/screens/SlotMachineDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../board/BoardFakes.h"
#include "SkinFixture.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"

namespace {

using Tovi::LogicMgr;
using Tovi::SlotMachineDialog;

class SlotMachineDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The play field state is global, so it is reset before the board is made and again after
        // it is gone, to keep one test from affecting the next.
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
        // Borrowed from the board and not to be used once the board is reset.
        rules = board->logicMgr;
        rules->greenHitsThisTurn = 1;
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    // Steps until the pointer stops; the steps taken.
    static int SpinToStop(SlotMachineDialog& wheel) {
        int steps = 0;
        // The limit ends the loop if a wheel fails to stop; the longest spin expected below is 688
        // steps.
        while (wheel.stopCounter == 0 && steps < 100000) {
            wheel.SpinStep();
            ++steps;
        }
        return steps;
    }

    ZuboTest::SkinServices skin;
    ZuboTest::FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    LogicMgr* rules = nullptr;
};

TEST_F(SlotMachineDialogTest, EveryStartGivesEachPrizeAQuarterOfTheTime) {
    SlotMachineDialog wheel(board.get(), nullptr, nullptr);
    int prizes[4] = {};
    int fewest = 1 << 30, most = 0;
    for (int degrees = 0; degrees < 360; ++degrees) {
        for (int coast = 0; coast < 100; ++coast) {
            // The same wheel is used throughout, so StartSpin must also set stopCounter back to 0.
            // Otherwise SpinToStop would return 0 steps from the second spin on.
            wheel.StartSpin(degrees, coast);
            const int steps = SpinToStop(wheel);
            fewest = std::min(fewest, steps);
            most = std::max(most, steps);
            const int prize = rules->GetSpinResult();
            ASSERT_EQ(prize, SlotMachineDialog::SectorPrize(wheel.sector));
            ++prizes[prize];
            // The pointer never rests on a border light.
            ASSERT_NE(wheel.notch % 10, 5) << degrees << " " << coast;
        }
    }
    // All 360 x 100 = 36000 starts are tried, so the share is exact and not a matter of chance:
    // 9000 for each of four prizes.
    for (int prize = 0; prize < 4; ++prize) EXPECT_EQ(prizes[prize], 9000) << "prize " << prize;
    EXPECT_EQ(fewest, 232);
    EXPECT_EQ(most, 688);
}

TEST_F(SlotMachineDialogTest, AClickEndsTheSpinWithTheSameOutcome) {
    for (const int clickAt : {0, 10, 39, 40, 200}) {
        SCOPED_TRACE(clickAt);
        SlotMachineDialog watched(board.get(), nullptr, nullptr), clicked(board.get(), nullptr, nullptr);
        watched.StartSpin(123, 57);
        clicked.StartSpin(123, 57);
        SpinToStop(watched);
        // The shortest spin takes 232 steps, so even the click after 200 comes while the wheel is
        // turning.
        for (int i = 0; i < clickAt && clicked.stopCounter == 0; ++i) clicked.SpinStep();
        // Lights one lamp by hand, so the check that all are out cannot pass merely because none
        // was lit.
        clicked.lightTimers[3] = 10;
        clicked.OnMouseDown(5, 5, 1);
        EXPECT_EQ(clicked.stopCounter, 1);
        EXPECT_EQ(clicked.sector, watched.sector);
        EXPECT_EQ(clicked.angle, watched.angle);
        EXPECT_TRUE(std::all_of(std::begin(clicked.lightTimers), std::end(clicked.lightTimers),
                                [](int t) { return t == 0; }));
    }
}

TEST_F(SlotMachineDialogTest, NothingMovesWithoutTheFocus) {
    SlotMachineDialog wheel(board.get(), nullptr, nullptr);
    wheel.StartSpin(90, 0);
    // Skips the pause before the spin, so the single tick with focus at the end must move the
    // pointer.
    wheel.startPause = 0;
    bool focus = false;
    // Captures the variable by reference, so setting focus later changes the wheel's answer.
    wheel.hasFocus = [&focus] { return focus; };
    const float angle = wheel.angle;
    const int light = wheel.lightTimers[wheel.notch];
    for (int i = 0; i < 50; ++i) wheel.Tick();
    EXPECT_EQ(wheel.angle, angle);
    EXPECT_EQ(wheel.lightTimers[wheel.notch], light);
    focus = true;
    wheel.Tick();
    EXPECT_LT(wheel.angle, angle);
}

TEST_F(SlotMachineDialogTest, TheStoppedWheelBlinksThenGoesAndTheRulesApplyThePrize) {
    Tovi::Ball* ball = new Tovi::Ball(0);
    board->AddObject(ball);
    Tovi::Ball* peg = ZuboTest::NewPeg(200, 200, Tovi::PegInfo::kPowerUp);
    board->AddObject(peg);
    rules->balls[0] = 3;
    // Paused beforehand, so the test can see that the dialog releases the board at its end and not
    // earlier.
    board->SetPaused(true);
    SlotMachineDialog wheel(board.get(), ball, peg);
    // 0 degrees coasting none lands on the right: Extra Ball.
    wheel.StartSpin(0, 0);
    SpinToStop(wheel);
    ASSERT_EQ(SlotMachineDialog::SectorPrize(wheel.sector), LogicMgr::kSpinExtraBall);
    EXPECT_EQ(rules->balls[0], 3);  // recorded, not yet applied
    int blinking = 0;
    // The counter stands at 1 when the wheel stops, so these 139 ticks bring it to 140. Three lit
    // stretches of 20 counts and the first count of a fourth make 61.
    for (int i = 1; i < 140; ++i) {
        wheel.Tick();
        if (wheel.lightTimers[wheel.sector == 0 ? 0 : 10 * wheel.sector] > 0) ++blinking;
    }
    EXPECT_EQ(blinking, 61);  // counts 20-39, 60-79, 100-119 and 140
    EXPECT_EQ(wheel.mSlideTarget, 600);
    EXPECT_TRUE(board->IsPaused());
    EXPECT_TRUE(host.killed.empty());
    // One tick more ends it: the board runs again, the prize turns 3 balls into 4 and the host is
    // asked to remove the dialog.
    wheel.Tick();
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(rules->balls[0], 4);
    EXPECT_EQ(host.killed, std::vector<int>{SlotMachineDialog::kId});
}

TEST_F(SlotMachineDialogTest, ThePowerFieldShowsThePowerDrawn) {
    struct Case {
        int kind, cell;
    };
    // Cells do not follow the order of the kinds, and kinds 1, 8 and 13 all map to cell 0.
    for (const Case c : {Case{1, 0}, Case{2, 4}, Case{3, 1}, Case{4, 2}, Case{5, 3}, Case{6, 5}, Case{7, 8},
                         Case{8, 0}, Case{9, 6}, Case{12, 7}, Case{13, 0}})
        EXPECT_EQ(SlotMachineDialog::PowerPictureCell(c.kind), c.cell) << c.kind;
}

}  // namespace
