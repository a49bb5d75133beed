#pragma once
// A board on a shipped level of the built content, without its pictures, for the benchmarks: the
// content folder (ZUBO_CONTENT_DIR, or the build's data folder), the play field's state and the
// random stream set as the game sets them; all put back when it goes.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tests/support/QuietBoardHost.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/Paths.h"

class ContentBoard {
public:
    ContentBoard() {
        const char* given = std::getenv("ZUBO_CONTENT_DIR");
        Tovi::Platform::Paths::SetContentDir(given ? std::filesystem::path(given)
                                                   : Tovi::Platform::Paths::ProgramDir() / ".." / "data");
        Tovi::PhysObj::SetNoImageLoad(true);
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(7);
        board = std::make_unique<Tovi::Board>(&host);
    }
    ~ContentBoard() {
        board.reset();
        Tovi::PhysObj::SetNoImageLoad(false);
        Tovi::GetPlayFieldState().Reset();
        Tovi::Platform::Paths::SetContentDir({});
    }
    ContentBoard(const ContentBoard&) = delete;
    ContentBoard& operator=(const ContentBoard&) = delete;

    // Loads the level (its name in levels/) and updates the board until its rules reach the
    // state; false when the level did not load or the state did not come.
    bool Load(const std::string& level, int rulesState) {
        if (!board->LoadLevel("levels/" + level + ".dat")) return false;
        Tovi::LogicMgr& rules = *board->logicMgr;
        for (int i = 0; i < 3000 && rules.state != rulesState; ++i) board->Update();
        return rules.state == rulesState;
    }

    ZuboTest::QuietBoardHost host;
    std::unique_ptr<Tovi::Board> board;
};
