/*
 * Builds a small board on a fake host, starts a level through LogicMgr and checks the peg colours,
 * the intro and the order of the objects that come out of it. SetUp makes the board, AddPeg and
 * AddGrid fill it, StartLevel recolours it, and Count or Types read the result. The play field
 * state and the random numbers are global, so both are set afresh before a board is built; the
 * expected colours depend on that. PlayALevel goes on to fire three shots and turns the finished
 * game into numbers that two runs can compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MersenneTwister.h"

using ZuboTest::FakeBoardHost;

namespace {

using Tovi::PegInfo;

// The defaulted comparison covers the four numbers together, so a table row can check a complete
// colouring with one EXPECT_EQ.
struct Counts {
    int blue = 0, orange = 0, purple = 0, green = 0;
    bool operator==(const Counts&) const = default;
};

class LevelSetupTest : public ::testing::Test {
protected:
    // Also called by hand from tests that loop over cases, after they drop the old board. It
    // writes the progress fields again, so a case must put its own progress in after this call,
    // not before it.
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(2026);
        board = std::make_unique<Tovi::Board>(&host);
        // Borrowed from the board: the pointer is stale from board.reset() until this line runs
        // again.
        rules = board->logicMgr;
        host.progress.hasProfile = true;
        host.progress.furthestLevelIndex = 3;
    }
    void TearDown() override {
        // The board goes first and the global state is cleared after it, the same order that the
        // looping tests follow.
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    // Variable pegs on a grid of rows 80 apart from y 100; a fixed peg keeps its colour.
    Tovi::PhysObj* AddPeg(float x, float y, bool variable, int type = PegInfo::kNormal) {
        Tovi::Ball* peg = ZuboTest::NewPeg(x, y, type);
        peg->pegInfo->variable = variable;
        board->AddObject(peg);
        return peg;
    }
    void AddGrid(int n) {
        // Eight pegs to a row, 70 apart. The row comes from whole-number division before the cast:
        // peg 9 gets column 1 and row 1, so it stands at x 120, y 180.
        for (int i = 0; i < n; ++i) AddPeg(50 + 70 * float(i % 8), 100 + 80 * float(i / 8), true);
    }
    Counts Count() const {
        Counts c;
        for (const auto& peg : rules->pegs) {
            switch (peg->pegInfo->pegType) {
                case PegInfo::kGoal:
                    ++c.orange;
                    break;
                case PegInfo::kScore:
                    ++c.purple;
                    break;
                case PegInfo::kPowerUp:
                    ++c.green;
                    break;
                // Blue is what is left over, so a peg of a type without its own case is counted
                // here too.
                default:
                    ++c.blue;
            }
        }
        return c;
    }
    // Reads the types in the order of the board's objects, not of the rules' pegs. Two results are
    // equal only when the same places hold the same types. Objects without peg info are passed
    // over.
    std::vector<int> Types() const {
        std::vector<int> types;
        for (const auto& object : board->objects)
            if (object->pegInfo) types.push_back(object->pegInfo->pegType);
        return types;
    }

    FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    Tovi::LogicMgr* rules = nullptr;
};

TEST_F(LevelSetupTest, PegColoursByLevelSizeAndProgress) {
    struct Case {
        const char* name;
        int variable;
        int fixedOranges;
        int furthest;
        Counts counts;
        int multiplier;
    };
    // The numbers of a row add up to its pegs. With 40 pegs, 25 turn orange, 1 purple and 2 green,
    // which leaves 12 blue. Two fixed oranges count towards the 25, so 42 pegs leave 42 - 25 - 1 -
    // 2 = 14 blue. Ten pegs are too few for 25 oranges: they all turn orange, and the multiplier
    // starts at 3. Purple is absent at progress 2, green also at progress 1, and their share stays
    // blue.
    for (const Case c :
         {Case{"40 pegs", 40, 0, 3, {12, 25, 1, 2}, 1}, Case{"10 pegs", 10, 0, 3, {0, 10, 0, 0}, 3},
          Case{"2 fixed oranges", 40, 2, 3, {14, 25, 1, 2}, 1},
          Case{"no purple yet", 40, 0, 2, {13, 25, 0, 2}, 1},
          Case{"no green yet", 40, 0, 1, {15, 25, 0, 0}, 1}}) {
        SCOPED_TRACE(c.name);
        board.reset();
        SetUp();
        host.progress.furthestLevelIndex = c.furthest;
        AddGrid(c.variable);
        // The grid of 40 ends at y 420, so the fixed pegs at y 500 stand clear of it.
        for (int i = 0; i < c.fixedOranges; ++i) AddPeg(20 + 30 * float(i), 500, false, PegInfo::kGoal);
        rules->StartLevel(true, false, false);
        EXPECT_EQ(Count(), c.counts);
        // The rules keep the oranges and the other pegs in two sets. Their sizes must agree with
        // the types, or the count of pegs still to hit would be wrong from the start.
        EXPECT_EQ(int(rules->orangePegs.size()), c.counts.orange);
        EXPECT_EQ(int(rules->otherPegs.size()), c.counts.blue + c.counts.purple + c.counts.green);
        EXPECT_EQ(rules->balls[0], 10);
        EXPECT_EQ(rules->multiplier, c.multiplier);
    }
}

TEST_F(LevelSetupTest, TheSameSeedGivesTheSameColours) {
    AddGrid(40);
    // This first start runs on the seed from SetUp and the second on the same seed set again. It
    // relies on neither the board nor AddGrid having drawn a number in between.
    rules->StartLevel(true, false, false);
    const std::vector<int> first = Types();
    Tovi::SeedRandom(2026);
    rules->StartLevel(true, false, false);
    EXPECT_EQ(Types(), first);
    Tovi::SeedRandom(77);
    rules->StartLevel(true, false, false);
    EXPECT_NE(Types(), first);
}

TEST_F(LevelSetupTest, GreensStandApartWhenTheyCan) {
    AddGrid(40);
    rules->StartLevel(true, false, false);
    std::vector<Tovi::PointF> greens;
    for (const auto& peg : rules->pegs)
        if (peg->pegInfo->pegType == PegInfo::kPowerUp) greens.push_back(peg->Centre());
    // Stops the test here unless there are two greens, since the next line indexes both.
    ASSERT_EQ(greens.size(), 2u);
    // Neighbours on the grid are 70 or 80 apart and about 106 on the diagonal, so they fail. Two
    // columns apart is 140 and fails as well; two rows apart is 160 and passes.
    EXPECT_GE(std::hypot(greens[0].mX - greens[1].mX, greens[0].mY - greens[1].mY), 150.0f);
}

TEST_F(LevelSetupTest, ALevelsOwnSpecialsStayOnlyOnTheFurthestLevel) {
    for (const bool furthest : {true, false}) {
        SCOPED_TRACE(furthest);
        board.reset();
        SetUp();
        host.progress.atFurthestLevel = furthest;
        AddGrid(40);
        Tovi::PhysObj* green = AddPeg(600, 120, false, PegInfo::kPowerUp);
        Tovi::PhysObj* purple = AddPeg(600, 300, false, PegInfo::kScore);
        rules->StartLevel(true, false, false);
        EXPECT_EQ(green->pegInfo->pegType, furthest ? PegInfo::kPowerUp : PegInfo::kNormal);
        EXPECT_EQ(purple->pegInfo->pegType, furthest ? PegInfo::kScore : PegInfo::kNormal);
        EXPECT_EQ(rules->purplePeg.Get() == purple, furthest);
        // The totals are the same in both passes, but not their source. On the furthest level the
        // fixed green counts as one of the two, so one more is drawn. Elsewhere the fixed specials
        // turn normal and the two greens and the purple come from the grid.
        EXPECT_EQ(Count().green, 2);
        EXPECT_EQ(Count().purple, 1);
    }
}

TEST_F(LevelSetupTest, AShuffleDrawsTheFirstPlaceFirst) {
    std::vector<Tovi::CountedRef<Tovi::PhysObj>> pegs;
    for (int i = 0; i < 3; ++i) pegs.emplace_back(AddPeg(float(i), 0, true));
    std::vector<Tovi::PhysObj*> expected = {pegs[0].Get(), pegs[1].Get(), pegs[2].Get()};
    Tovi::SeedRandom(5);
    for (int k = 0; k < 1000; ++k) {
        // The draws are separate statements because the order in which arguments are evaluated is
        // not fixed. Written inside the swap call, i and j could trade their numbers.
        const int i = Tovi::RandomInt() % 3;
        const int j = Tovi::RandomInt() % 3;
        std::swap(expected[size_t(i)], expected[size_t(j)]);
    }
    // Number 2001 of the sequence. A shuffle with the right result but one draw too many would
    // shift the random choices made after it, and this value shows that.
    const int32_t after = Tovi::RandomInt();
    Tovi::SeedRandom(5);
    Tovi::LogicMgr::ShufflePegs(pegs);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(pegs[k].Get(), expected[k]);
    EXPECT_EQ(Tovi::RandomInt(), after);  // exactly 2000 draws

    // One peg or none: nothing is drawn.
    pegs.resize(1);
    // Takes the first number of the seed, then seeds again, so an untouched sequence must give
    // that number once more after the shuffle.
    Tovi::SeedRandom(5);
    const int32_t firstDraw = Tovi::RandomInt();
    Tovi::SeedRandom(5);
    Tovi::LogicMgr::ShufflePegs(pegs);
    EXPECT_EQ(Tovi::RandomInt(), firstDraw);
}

TEST_F(LevelSetupTest, TheIntroRevealsOnePegAStepOrAllAtAClick) {
    AddGrid(12);
    rules->StartLevel(true, false, false);
    ASSERT_EQ(rules->state, Tovi::LogicMgr::kStateIntro);
    for (const auto& peg : rules->pegs) EXPECT_FALSE(peg->visible);
    // Step by step, in the order of the level's pegs; coloured pegs appear with their animation.
    for (int step = 1; step <= 12; ++step) {
        rules->Update();
        int shown = 0;
        for (const auto& peg : rules->pegs) shown += peg->visible ? 1 : 0;
        EXPECT_EQ(shown, step);
    }
    EXPECT_TRUE(rules->pegs.front()->visible);
    // The reveal leaves a peg of type 1 without an animation, kind 0, and gives another type kind
    // 1.
    EXPECT_EQ(rules->pegs.front()->pegInfo->animKind, rules->pegs.front()->pegInfo->pegType == 1 ? 0 : 1);
    // Twelve updates showed the twelve pegs; the thirteenth finds none left and leaves the intro.
    rules->Update();
    EXPECT_NE(rules->state, Tovi::LogicMgr::kStateIntro);

    // A big background image shows alone for 30 steps first.
    rules->StartLevel(true, false, false);
    board->bigBackgroundImage = true;
    // Nothing may show after 28 updates and the first peg must show after 30, so the test leaves
    // open which of the last two reveals it.
    for (int i = 0; i < 28; ++i) rules->Update();
    for (const auto& peg : rules->pegs) EXPECT_FALSE(peg->visible);
    rules->Update();
    rules->Update();
    EXPECT_TRUE(rules->pegs.front()->visible);

    // A click shows them all at once and ends the intro.
    rules->StartLevel(true, false, false);
    EXPECT_TRUE(rules->OnClick(400, 300, 1, false, false));
    // The end of the intro takes the skip (the dialogs that follow show without sliding).
    EXPECT_FALSE(rules->introSkipped);
    int shown = 0;
    for (const auto& peg : rules->pegs) shown += peg->visible ? 1 : 0;
    EXPECT_EQ(shown, 12);
    EXPECT_NE(rules->state, Tovi::LogicMgr::kStateIntro);
}

// A level from its start through the intro and three shots aimed by the mouse: what it leaves.
std::vector<int64_t> PlayALevel(FakeBoardHost& host) {
    // State, seed and board start afresh in each run. The host is carried over from the run
    // before, with its mouse position and update counter as they were left, so the result must not
    // depend on those.
    Tovi::GetPlayFieldState().Reset();
    Tovi::SeedRandom(99);
    Tovi::Board board(&host);
    Tovi::LogicMgr& rules = *board.logicMgr;
    for (int i = 0; i < 40; ++i) {
        Tovi::Ball* peg = ZuboTest::NewPeg(40 + 75 * float(i % 8), 150 + 60 * float(i / 8), PegInfo::kNormal);
        board.AddObject(peg);
    }
    rules.StartLevel(true, false, false);
    board.aimAreaHover = true;
    const int mice[3][2] = {{250, 500}, {600, 450}, {420, 560}};
    for (const auto& mouse : mice) {
        // The turn is ready once the tube has launched its ball into the launcher.
        for (int i = 0; i < 400 && (rules.state != Tovi::LogicMgr::kStateAiming || rules.fireLock != 2); ++i)
            board.Update();
        // The position goes into the host as well as through OnMouseMove, so that asking for the
        // mouse and being told of it give the same point.
        host.mouse = Tovi::Point(mouse[0], mouse[1]);
        board.OnMouseMove(mouse[0], mouse[1]);
        for (int i = 0; i < 40; ++i) board.Update();
        ++host.updates;
        rules.OnClick(mouse[0], mouse[1], 1, false, false);
        // The limits here and in the wait above keep a stuck game from hanging the test; it then
        // fails on the values it leaves.
        for (int i = 0; i < 3000 && rules.state != Tovi::LogicMgr::kStateAfterScore; ++i) board.Update();
    }
    std::vector<int64_t> result = {rules.score[0], rules.balls[0], rules.state,
                                   int64_t(rules.orangePegs.size())};
    uint32_t aimBits;
    // Copies the bits of the angle. Compared as floats, 0 and -0 would pass as equal; as bits they
    // differ.
    std::memcpy(&aimBits, &rules.aimAngle, sizeof aimBits);
    result.push_back(aimBits);
    // Packs type and lit state into one number: type 2 gives 21 when lit and 20 when not.
    for (const auto& peg : rules.pegs)
        result.push_back(peg->pegInfo->pegType * 10 + (peg->pegInfo->lit ? 1 : 0));
    return result;
}

TEST_F(LevelSetupTest, TheSameLevelAndMouseGiveTheSameGameBitForBit) {
    // PlayALevel builds its own board on the same host and resets the global state, so the
    // fixture's board has to go first.
    board.reset();
    host.progress.furthestLevelIndex = 5;
    const std::vector<int64_t> first = PlayALevel(host);
    // Two games that both got stuck would also be equal. A score and a ball count of 10 - 3 = 7
    // show that shots were really played.
    EXPECT_GT(first[0], 0);  // the shots scored
    EXPECT_EQ(first[1], 7);  // three balls fired
    EXPECT_EQ(PlayALevel(host), first);
}

TEST_F(LevelSetupTest, FlippersGoToTheEndOfTheObjectList) {
    auto* flipperA = new Tovi::Ball(1);
    flipperA->id = "flipper";
    board->AddObject(flipperA);
    AddGrid(3);
    auto* flipperB = new Tovi::Ball(1);
    flipperB->id = "flipper";
    board->AddObject(flipperB);
    AddGrid(2);
    rules->StartLevel(true, false, false);
    ASSERT_EQ(board->objects.size(), 7u);
    auto last = board->objects.end();
    // The first flipper was added before all the pegs and the second between them. Both end up
    // behind the five pegs, still in the order they were added.
    EXPECT_EQ(std::prev(last, 2)->Get(), flipperA);
    EXPECT_EQ(std::prev(last, 1)->Get(), flipperB);
    // A duel starts with five balls each and one refill of the greens.
    rules->duel = true;
    // The duel flag must be set before the start, because the start hands out the balls.
    rules->StartLevel(true, false, false);
    EXPECT_EQ(rules->balls[0], 5);
    EXPECT_EQ(rules->balls[1], 5);
    EXPECT_EQ(rules->greenRefills, 1);
}

}  // namespace
