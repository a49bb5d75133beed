#pragma once
// A board on a shipped level of the built content, without its pictures, for the benchmarks: the
// content folder (ZUBO_CONTENT_DIR, or the build's data folder), the play field's state and the
// random stream set as the game sets them; all put back when it goes. The benchmarks pick their
// levels by what the levels hold (FirstLevelOf), so that they keep to their kinds of scene however
// the levels are drawn.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/StageMgr.h"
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

    // What a level's own objects are.
    enum class Kind {
        // Round pegs only.
        kPegsOnly,
        // Bricks or solid blocks among the pegs (the levels of stages 1-8 have no still level with
        // both), nothing on a path.
        kBricksOrBlocks,
        // Objects on paths.
        kMoving,
    };

    // The first adventure level of the kind, in the order of levels/stages.cfg (each is loaded on
    // the board to look); empty when none is.
    std::string FirstLevelOf(Kind kind) {
        Tovi::StageMgr stages;
        stages.SetLevelChecker([](const std::string&) { return true; });
        if (!stages.Load()) return {};
        for (int s = 0; s < stages.GetStageCount(); ++s) {
            const Tovi::StageInfo& stage = *stages.GetStage(s);
            for (int l = 0; l < stage.GetLevelCount(); ++l) {
                const std::string name = stage.GetLevel(l)->mName;
                if (board->LoadLevel("levels/" + name + ".dat") && LoadedIs(kind)) return name;
            }
        }
        return {};
    }

    Tovi::QuietBoardHost host;
    std::unique_ptr<Tovi::Board> board;

private:
    // Whether the level on the board is of the kind.
    bool LoadedIs(Kind kind) const {
        bool moving = false, bricks = false, blocks = false, other = false;
        for (const auto& object : board->objects) {
            if (object->baseObj || object.Get() == board->gun.Get()) continue;
            moving |= object->mover && object->mover->type != 0 && object->mover->period > 0;
            const bool poly = dynamic_cast<Tovi::Poly*>(object.Get()) != nullptr;
            bricks |= poly && object->pegInfo;
            blocks |= poly && !object->pegInfo;
            other |= !poly && !(dynamic_cast<Tovi::Ball*>(object.Get()) && object->pegInfo);
        }
        switch (kind) {
            case Kind::kPegsOnly:
                return !moving && !bricks && !blocks && !other;
            case Kind::kBricksOrBlocks:
                return !moving && (bricks || blocks);
            case Kind::kMoving:
                return moving;
        }
        return false;
    }
};
