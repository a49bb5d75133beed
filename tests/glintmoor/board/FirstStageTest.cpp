/*
 * Starts shipped levels the way a new adventure player meets them and checks how the orange pegs
 * are dealt and whether the computer player wins. ShippedLevel turns one file into objects;
 * PlayFirstStageLevel puts the base level and the chosen one on a Board and sums up the start, or
 * the whole game, in an Outcome. The tests compare Outcomes over several seeds, and exist only in
 * builds that define ZUBO_BUILT_LEVELS.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MersenneTwister.h"

#ifdef ZUBO_BUILT_LEVELS

using Tovi::LogicMgr;

namespace {

std::vector<Tovi::CountedRef<Tovi::PhysObj>> ShippedLevel(const std::string& name) {
    std::ifstream file(std::string(ZUBO_BUILT_LEVELS) + "/" + name + ".dat", std::ios::binary);
    // The extra parentheses keep this line from being read as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<Tovi::CountedRef<Tovi::PhysObj>> objects;
    Tovi::LevelFile::Read(bytes, objects);
    return objects;
}

struct Outcome {
    int oranges = 0;
    int orangeBricks = 0;
    // Where the oranges stand.
    std::set<std::pair<float, float>> places;
    bool won = false;
};

// A new player's adventure level (the furthest one reached) with the base level's walls and
// bucket; with play, the computer player at its Normal skill plays it to its end.
Outcome PlayFirstStageLevel(int level, uint32_t seed, bool play) {
    Tovi::GetPlayFieldState().Reset();
    Tovi::SeedRandom(seed);
    Tovi::PhysObj::SetNoImageLoad(true);
    ZuboTest::FakeBoardHost host;
    host.progress.hasProfile = true;
    host.progress.currentLevel = level;
    host.progress.furthestLevelIndex = level;
    host.progress.atFurthestLevel = true;
    Outcome outcome;
    {
        // The inner block destroys the board before the global settings are put back.
        Tovi::Board board(&host);
        board.gameMode = 1;
        for (auto& object : ShippedLevel("_base")) {
            object->baseObj = true;
            board.AddObject(object.Get());
        }
        // Levels count from 0 and files from 1, so level 1 reads meadow_2.
        for (auto& object : ShippedLevel("meadow_" + std::to_string(level + 1))) board.AddObject(object.Get());
        LogicMgr& rules = *board.logicMgr;
        rules.computerPlayer[0] = true;
        rules.computerSkill[0] = 0;
        rules.StartLevel(true, false, false);
        outcome.oranges = int(rules.orangePegs.size());
        for (const auto& peg : rules.orangePegs) {
            // The comparison adds 1 for a brick and 0 for another peg.
            outcome.orangeBricks += dynamic_cast<Tovi::Brick*>(peg.Get()) != nullptr;
            outcome.places.insert({peg->X(), peg->Y()});
        }
        // The cap of 400000 updates ends a game that never finishes; it then counts as not won.
        for (int step = 0; play && rules.state != LogicMgr::kStateLevelOver && step < 400000; ++step) board.Update();
        // Being over is not enough for a win: no orange peg may be left.
        outcome.won = play && rules.state == LogicMgr::kStateLevelOver && rules.orangePegs.empty();
    }
    Tovi::PhysObj::SetNoImageLoad(false);
    Tovi::GetPlayFieldState().Reset();
    return outcome;
}

TEST(FirstStage, ItsLevelsAreDealtAnewOnEachStartAndTheSecondHasOrangeBricks) {
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        const Outcome first = PlayFirstStageLevel(level, 3, false);
        const Outcome second = PlayFirstStageLevel(level, 4, false);
        // The rules' 25, in other places on another start.
        EXPECT_EQ(first.oranges, 25);
        EXPECT_EQ(second.oranges, 25);
        EXPECT_NE(first.places, second.places);
        // The second level's goal speaks of orange bricks: its leaves are orange on every start.
        if (level == 1) {
            EXPECT_GE(first.orangeBricks, 1);
            EXPECT_GE(second.orangeBricks, 1);
        }
    }
}

TEST(FirstStage, TheComputerPlayerAtNormalSkillWinsTheFirstLevel) {
    int wins = 0;
    // The seed changes the course of the game, so one loss in six is allowed.
    for (uint32_t seed = 1; seed <= 6; ++seed) wins += PlayFirstStageLevel(0, seed, true).won;
    EXPECT_GE(wins, 5);
}

}  // namespace

#endif
