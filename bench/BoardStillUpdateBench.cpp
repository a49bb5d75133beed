// The board's update on a shipped level with no ball in play, as it runs behind the "Choose
// Character" dialog: the level's intro over, the board held by the dialog (no aim, no aim guide),
// the objects on paths moving (the bucket at the bottom among them) and every other object
// asleep. Each call runs a thousand updates from that state.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tests/support/QuietBoardHost.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/Paths.h"

namespace {

constexpr int kUpdatesPerCall = 1000;
const char* const kLevels[] = {"beach_1", "canyon_3"};

void BM_BoardUpdateNothingInPlay(benchmark::State& state) {
    const char* given = std::getenv("ZUBO_CONTENT_DIR");
    Tovi::Platform::Paths::SetContentDir(given ? std::filesystem::path(given)
                                               : Tovi::Platform::Paths::ProgramDir() / ".." / "data");
    Tovi::PhysObj::SetNoImageLoad(true);
    Tovi::GetPlayFieldState().Reset();
    Tovi::SeedRandom(7);
    {
        ZuboTest::QuietBoardHost host;
        auto board = std::make_unique<Tovi::Board>(&host);
        const std::string level = kLevels[state.range(0)];
        bool loaded = board->LoadLevel("levels/" + level + ".dat");
        Tovi::LogicMgr& rules = *board->logicMgr;
        for (int i = 0; i < 3000 && rules.state != Tovi::LogicMgr::kStateLevelGoal; ++i) board->Update();
        loaded = loaded && rules.state == Tovi::LogicMgr::kStateLevelGoal;
        if (!loaded) {
            state.SkipWithError(("level " + level + " did not load").c_str());
        } else {
            const std::vector<uint8_t> start = board->WriteState();
            for (auto _ : state) {
                state.PauseTiming();
                board->ReadState(start.data(), start.size());
                board->blockingDialog = true;
                state.ResumeTiming();
                for (int i = 0; i < kUpdatesPerCall; ++i) board->Update();
            }
            if (rules.state != Tovi::LogicMgr::kStateLevelGoal) state.SkipWithError("the level goal ended");
            state.SetLabel(level + ", 1000 updates a call");
        }
    }
    Tovi::PhysObj::SetNoImageLoad(false);
    Tovi::GetPlayFieldState().Reset();
    Tovi::Platform::Paths::SetContentDir({});
}

}  // namespace

BENCHMARK(BM_BoardUpdateNothingInPlay)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
