// The board's update on a shipped level with no ball in play, as it runs behind the "Choose
// Character" dialog: the level's intro over, the board held by the dialog (no aim, no aim guide),
// the objects on paths moving (the bucket at the bottom among them) and every other object
// asleep. Each call runs a thousand updates from that state.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContentBoard.h"

namespace {

constexpr int kUpdatesPerCall = 1000;
// A level with objects on paths, and a still one of bricks or blocks.
const ContentBoard::Kind kKinds[] = {ContentBoard::Kind::kMoving, ContentBoard::Kind::kBricksOrBlocks};

void BM_BoardUpdateNothingInPlay(benchmark::State& state) {
    ContentBoard content;
    Tovi::Board& board = *content.board;
    const std::string level = content.FirstLevelOf(kKinds[state.range(0)]);
    if (level.empty() || !content.Load(level, Tovi::LogicMgr::kStateLevelGoal)) {
        state.SkipWithError(("level " + level + " did not load").c_str());
        return;
    }
    const std::vector<uint8_t> start = board.WriteState();
    for (auto _ : state) {
        state.PauseTiming();
        board.ReadState(start.data(), start.size());
        board.blockingDialog = true;
        state.ResumeTiming();
        for (int i = 0; i < kUpdatesPerCall; ++i) board.Update();
    }
    if (board.logicMgr->state != Tovi::LogicMgr::kStateLevelGoal) state.SkipWithError("the level goal ended");
    state.SetLabel(level);
}

}  // namespace

BENCHMARK(BM_BoardUpdateNothingInPlay)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
