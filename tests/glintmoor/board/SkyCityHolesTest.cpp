// The sky city's level whose goal speaks of holes that carry the ball: the shipped level's holes,
// played on a real board with the base level, take a ball that falls in and let it out at their
// way out, still in play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MersenneTwister.h"

#ifdef ZUBO_BUILT_LEVELS

namespace {

using Objects = std::vector<Tovi::CountedRef<Tovi::PhysObj>>;

Objects ShippedLevel(const std::string& name) {
    std::ifstream file(std::string(ZUBO_BUILT_LEVELS) + "/" + name + ".dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Objects objects;
    Tovi::LevelFile::Read(bytes, objects);
    return objects;
}

TEST(SkyCityHoles, ABallFallingIntoAHoleComesOutAtItsWayOutStillInPlay) {
    Tovi::GetPlayFieldState().Reset();
    Tovi::SeedRandom(5);
    Tovi::PhysObj::SetNoImageLoad(true);
    ZuboTest::FakeBoardHost host;
    host.progress.hasProfile = true;
    host.progress.currentStage = 7;
    host.progress.currentLevel = 2;
    host.progress.furthestLevelIndex = 37;
    host.progress.atFurthestLevel = true;
    auto entriesOf = [](const Objects& level) {
        std::vector<Tovi::Hole*> entries;
        for (const auto& object : level) {
            auto* hole = dynamic_cast<Tovi::Hole*>(object.Get());
            if (hole && hole->linked) entries.push_back(hole);
        }
        return entries;
    };
    const size_t count = entriesOf(ShippedLevel("skycity_3")).size();
    ASSERT_GE(count, 2u);
    for (size_t i = 0; i < count; ++i) {
        // A fresh copy of the level for each board.
        const Objects level = ShippedLevel("skycity_3");
        Tovi::Hole* entry = entriesOf(level)[i];
        SCOPED_TRACE(entry->X());
        const Tovi::PhysObj& way = *entry->linked;
        // The way out is elsewhere on the field, and a ball never falls into it.
        EXPECT_GT(std::hypot(way.X() - entry->X(), way.Y() - entry->Y()), 200.0f);
        EXPECT_FALSE(way.collidable);
        Tovi::Board board(&host);
        board.gameMode = 1;
        for (auto& object : ShippedLevel("_base")) {
            object->baseObj = true;
            board.AddObject(object.Get());
        }
        for (const auto& object : level) board.AddObject(object.Get());
        Tovi::LogicMgr& rules = *board.logicMgr;
        rules.StartLevel(true, false, false);
        rules.SetState(Tovi::LogicMgr::kStateBallInPlay);
        auto* ball = new Tovi::Ball(0);
        ball->PlaceAt(entry->X(), entry->Y() - 30);
        ball->SetVelocity(0, 2);
        board.AddObject(ball);
        const Tovi::CountedRef<Tovi::Ball> held(ball);
        bool out = false;
        for (int step = 0; step < 200 && !out; ++step) {
            board.Update();
            out = ball->visible && std::hypot(ball->x - way.X(), ball->y - way.Y()) < 20;
        }
        EXPECT_TRUE(out);
        ASSERT_EQ(board.balls.size(), 1u);
        EXPECT_EQ(board.balls.front(), ball);
        // It goes on falling from there.
        for (int step = 0; step < 10; ++step) board.Update();
        EXPECT_GT(ball->y, way.Y());
    }
    Tovi::PhysObj::SetNoImageLoad(false);
    Tovi::GetPlayFieldState().Reset();
}

}  // namespace

#endif
