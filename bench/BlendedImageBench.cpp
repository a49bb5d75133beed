// Moving pegs drawn at fractional positions: through the blended image's cached quarter-pixel
// copies (one plain blit per draw) against a filtered draw at the float position every time.
// 200 pegs of 22 x 22 per frame on an 800 x 600 target.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "glintmoor/playfield/BlendedImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace {

constexpr int kPegs = 200;
constexpr int kSide = 22;

struct Scene {
    Tovi::MemoryImage peg{nullptr}, target{nullptr};
    Scene() {
        std::vector<uint32_t> pixels(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int dx = 2 * x - kSide + 1, dy = 2 * y - kSide + 1;
                pixels[y * kSide + x] = dx * dx + dy * dy < 400 ? 0xFFE07020u : 0u;
            }
        peg.SetPixels(pixels.data(), kSide, kSide, true);
        std::vector<uint32_t> background(800 * 600, 0xFF203040);
        target.SetPixels(background.data(), 800, 600, true);
    }
    // Peg i's position in frame f: spread over the field, drifting a fifth of a pixel a frame.
    static float X(int i, int f) { return 30.0f + float(i % 20) * 37.0f + float(f % 50) * 0.2f; }
    static float Y(int i, int f) { return 40.0f + float(i / 20) * 53.0f + float(f % 30) * 0.15f; }
};

void BM_PegsThroughBlendedCopies(benchmark::State& state) {
    Scene scene;
    Tovi::BlendedImage blended;
    blended.SetSourceImage(&scene.peg);
    Tovi::Graphics g(&scene.target);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPegs; ++i) blended.Draw(g, Scene::X(i, frame), Scene::Y(i, frame));
        ++frame;
    }
    state.counters["pegs/s"] = benchmark::Counter(kPegs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PegsThroughBlendedCopies);

void BM_PegsFilteredEachDraw(benchmark::State& state) {
    Scene scene;
    Tovi::Graphics g(&scene.target);
    const Tovi::Rect whole(0, 0, kSide, kSide);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPegs; ++i)
            g.DrawImageRegionFloat(&scene.peg, Scene::X(i, frame), Scene::Y(i, frame), whole);
        ++frame;
    }
    state.counters["pegs/s"] = benchmark::Counter(kPegs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PegsFilteredEachDraw);

}  // namespace
