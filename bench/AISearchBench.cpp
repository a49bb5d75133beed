// The computer player's shot search at the highest skill on a 300-peg level: one whole search of
// a computer turn (the copy of the field, 500 simulation steps of every trial ball, the choice and
// the turn of the launcher up to the fire request), and the heaviest single logic step of it.
// The counters give the trial-ball steps per second and the search's time against its budget: at
// normal speed the simulation is spread over 50 logic steps of one 10 ms update each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "PegGridField.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MersenneTwister.h"

namespace {

struct SearchScene {
    Tovi::QuietBoardHost host;
    std::unique_ptr<Tovi::Board> board;

    SearchScene() {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(7);
        board = std::make_unique<Tovi::Board>(&host);
        BenchSprites::AddPegGridField(*board, true);
    }
    ~SearchScene() {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    // One computer turn's search; the logic steps it took and the longest of them in seconds.
    int Search(double& longest) {
        Tovi::AIMgr& ai = *board->aiMgr;
        Tovi::LogicMgr& rules = *board->logicMgr;
        rules.fireRequest = false;
        ai.searchSkill = 10;
        ai.thinkSteps = 100;
        ai.stepsPerTick = 10;
        longest = 0;
        int steps = 0;
        auto start = std::chrono::steady_clock::now();
        ai.FindBestShot(false, 0, 0);
        while (!rules.fireRequest) {
            ai.Update();
            const auto now = std::chrono::steady_clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - start).count());
            start = now;
            ++steps;
        }
        return steps;
    }
};

void BM_ComputerShotSearchWith300Pegs(benchmark::State& state) {
    SearchScene scene;
    double longest = 0, worst = 0, total = 0;
    size_t trials = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Search(longest);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, longest);
        trials = scene.board->aiMgr->trials.size();
    }
    const double steps = double(trials) * double(scene.board->aiMgr->totalSteps);
    state.counters["trials"] = double(trials);
    state.counters["trialBallSteps/s"] =
        benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate);
    // The whole search against its 50 logic steps of 10 ms, and its heaviest logic step against
    // one 10 ms update.
    state.counters["searchPerBudget"] = total / double(state.iterations()) / 0.5;
    state.counters["worstStepPerUpdate"] = worst / 0.010;
}

// The ZenShot's search: 241 trials around the aim, all steps in one logic step.
void BM_ZenShotSearchWith300Pegs(benchmark::State& state) {
    SearchScene scene;
    Tovi::AIMgr& ai = *scene.board->aiMgr;
    for (auto _ : state) {
        scene.board->logicMgr->fireRequest = false;
        ai.searchSkill = 10;
        ai.thinkSteps = 0;
        ai.stepsPerTick = 10000;
        ai.FindBestShot(false, 4.9f, 1);
        ai.Update();
    }
    state.counters["trials"] = double(ai.trials.size());
    state.counters["trialBallSteps/s"] = benchmark::Counter(double(ai.trials.size()) * double(ai.totalSteps),
                                                            benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ComputerShotSearchWith300Pegs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZenShotSearchWith300Pegs)->Unit(benchmark::kMillisecond);
