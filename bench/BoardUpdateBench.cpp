// One update of the board with a 300-peg level in play: the logic step (rules, managers, the
// physics step of every object, collisions and contacts) and the paint of the whole board into the
// 800 x 600 back buffer of a software display. The pegs draw from a strip of the project's peg
// cells; one ball is in play and is fired again whenever it leaves the field, so every measured
// update has a ball in flight.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchApp.h"
#include "PegGridField.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tests/support/QuietGameServices.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/Graphics.h"

namespace {

constexpr int kCell = 22;

class BenchServices : public ZuboTest::QuietGameServices {
public:
    explicit BenchServices(Tovi::ToviAppBase* app) : strip(app) {
        std::vector<uint32_t> pixels(size_t(kCell) * 8 * kCell);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell * 8; ++x) {
                const int dx = x % kCell - kCell / 2, dy = y - kCell / 2;
                const bool inside = dx * dx + dy * dy < (kCell / 2 - 1) * (kCell / 2 - 1);
                pixels[size_t(y) * kCell * 8 + size_t(x)] =
                    inside ? 0xFF000000u | uint32_t(0x203040 * (x / kCell + 1)) : 0;
            }
        strip.SetPixels(pixels.data(), kCell * 8, kCell, true);
        for (int i = 0; i < Tovi::PlayFieldImages::kPegImages; ++i) {
            images.mPegBlendedImages[i] = std::make_unique<Tovi::BlendedImage>();
            images.mPegBlendedImages[i]->SetSource(&strip, Tovi::Rect((i % 8) * kCell, 0, kCell, kCell));
        }
        Tovi::SetGameServices(this);
    }
    ~BenchServices() override { Tovi::SetGameServices(nullptr); }
    Tovi::Board* GetBoard() override { return board; }
    Tovi::PlayFieldImages* GetPlayFieldImages() override { return &images; }
    Tovi::Rect GetPlayFieldRect() override { return {75, 40, 650, 560}; }

    Tovi::MemoryImage strip;
    Tovi::PlayFieldImages images;
    Tovi::Board* board = nullptr;
};

struct BoardScene {
    std::unique_ptr<BenchSprites::BenchApp> app;
    std::unique_ptr<BenchServices> services;
    Tovi::QuietBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    Tovi::DDImage* back = nullptr;
    int fired = 0;

    BoardScene() {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(7);
        app = std::make_unique<BenchSprites::BenchApp>();
        app->mDisplay->Init(nullptr, true);
        back = app->mDisplay->GetBackBufferImage();
        services = std::make_unique<BenchServices>(app.get());
        board = std::make_unique<Tovi::Board>(&host);
        services->board = board.get();
        Tovi::LogicMgr& rules = *board->logicMgr;
        BenchSprites::AddPegGridField(*board, false);
        rules.balls[0] = 1000000;
        Fire();
    }
    ~BoardScene() {
        board.reset();
        services.reset();
        app.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    // A new ball fired from the launcher at a turning aim.
    void Fire() {
        Tovi::LogicMgr& rules = *board->logicMgr;
        rules.BeginAim();
        rules.fireLock = 0;
        rules.aimAngle = 1.5f * 3.14159265f + 0.02f * float(fired++ % 40 - 20);
        board->gun->SetAimAngle(rules.aimAngle, true);
        rules.OnClick(0, 0, 1, false, false);
        rules.Update();
    }
    void Update() {
        if (board->logicMgr->state != Tovi::LogicMgr::kStateBallInPlay) Fire();
        board->Update();
        Tovi::Graphics g(back);
        board->Draw(g);
    }
};

void BM_BoardUpdateWith300Pegs(benchmark::State& state) {
    BoardScene scene;
    for (int i = 0; i < 50; ++i) scene.Update();
    for (auto _ : state) scene.Update();
    state.counters["pegsLeft"] =
        double(scene.board->logicMgr->orangePegs.size() + scene.board->logicMgr->otherPegs.size());
}

}  // namespace

BENCHMARK(BM_BoardUpdateWith300Pegs)->Unit(benchmark::kMicrosecond);
