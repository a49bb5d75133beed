/*
 * Plays a full duel between two computer players without a screen and checks that it ends, that
 * the master's aiming predicts real flight, and that a seed repeats. The helper builds a board,
 * loads a level, steps the board until the level is over, and copies the numbers out before the
 * board goes. Global play field state and the random seed are shared between runs, so each run
 * sets both up first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MersenneTwister.h"

#ifdef ZUBO_BUILT_LEVELS

using Tovi::LogicMgr;

namespace {

struct DuelResult {
    int score[2] = {};
    int shots[2] = {};
    int ballsLeft[2] = {};
    int orangesLeft = 0;
    int updates = 0;
    int state = 0;
    int masterShotsChecked = 0;
    int masterShotsAstray = 0;
};

// Two computer players, a normal one and a master, play a whole duel on a shipped level.
DuelResult PlayComputerDuel(const std::string& level, uint32_t seed) {
    Tovi::GetPlayFieldState().Reset();
    Tovi::SeedRandom(seed);
    Tovi::PhysObj::SetNoImageLoad(true);
    ZuboTest::FakeBoardHost host;
    DuelResult result;
    {
        // The inner scope destroys the board and its objects before the shared state below is put
        // back.
        Tovi::Board board(&host);
        std::ifstream file(std::string(ZUBO_BUILT_LEVELS) + "/" + level, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<Tovi::CountedRef<Tovi::PhysObj>> objects;
        Tovi::LevelFile::Read(bytes, objects);
        for (auto& object : objects) board.AddObject(object.Get());
        LogicMgr& rules = *board.logicMgr;
        rules.duel = true;
        rules.computerPlayer[0] = rules.computerPlayer[1] = true;
        rules.computerSkill[0] = 0;
        rules.computerSkill[1] = 10;
        rules.StartLevel(true, true, false);
        // The cap stops a duel that never finishes from hanging the test; the state check then
        // reports it.
        while (rules.state != LogicMgr::kStateLevelOver && result.updates < 400000) {
            board.Update();
            ++result.updates;
            // The master's chosen trial flew exactly where the fired ball flies.
            const Tovi::AIBall* trial = board.aiMgr->bestTrial.Get();
            // One sample per shot at most: step 30 of the flight is compared with point 30 of the
            // trial, so the path needs at least 31 points.
            if (rules.currentPlayer == 1 && rules.state == LogicMgr::kStateBallInPlay &&
                rules.stateSteps == 30 && board.balls.size() == 1 && trial && trial->path.size() > 30) {
                ++result.masterShotsChecked;
                const float dx = board.balls[0]->x - trial->path[30].first;
                const float dy = board.balls[0]->y - trial->path[30].second;
                // The distance is squared, so 0.01 allows a drift of 0.1: offsets of 0.03 and 0.04
                // give 0.0025 and pass.
                if (dx * dx + dy * dy > 0.01f) ++result.masterShotsAstray;
            }
        }
        result.state = rules.state;
        result.orangesLeft = int(rules.orangePegs.size());
        for (int p = 0; p < 2; ++p) {
            result.score[p] = rules.score[p];
            result.shots[p] = rules.shotStats[p].mShots;
            result.ballsLeft[p] = rules.balls[p];
        }
    }
    Tovi::PhysObj::SetNoImageLoad(false);
    Tovi::GetPlayFieldState().Reset();
    return result;
}

TEST(ComputerDuel, TwoComputerPlayersPlayADuelOnAShippedLevelToItsEnd) {
    const DuelResult first = PlayComputerDuel("beach_2.dat", 31);
    EXPECT_EQ(first.state, LogicMgr::kStateLevelOver);
    // Without enough samples, zero astray shots would prove nothing.
    EXPECT_GE(first.masterShotsChecked, 3);
    EXPECT_EQ(first.masterShotsAstray, 0);
    // Five balls each (more with free balls), each shot fired by the search until the balls run
    // out or the oranges are all cleared.
    for (int p = 0; p < 2; ++p) {
        EXPECT_GE(first.shots[p], 1);
        // Three shots with two balls left makes 5; a free ball only raises the sum.
        EXPECT_GE(first.shots[p] + first.ballsLeft[p], 5);
        if (first.ballsLeft[p] > 0) {
            EXPECT_EQ(first.orangesLeft, 0);
        }
    }
    EXPECT_GT(first.score[0] + first.score[1], 0);
    // The same seed plays the same duel.
    const DuelResult second = PlayComputerDuel("beach_2.dat", 31);
    EXPECT_EQ(second.updates, first.updates);
    EXPECT_EQ(second.score[0], first.score[0]);
    EXPECT_EQ(second.score[1], first.score[1]);
}

}  // namespace

#endif
