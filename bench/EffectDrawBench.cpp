// One frame of the board's effects in software: 200 live effects of the kinds a fever fills the
// field with (trail dots, sparks, stars, sparkles, rays, blast stars), all five layers drawn into
// the 800 x 600 back buffer of a software display in play-field coordinates; and the same mix five
// times over, as many as the fever's busiest frames hold.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Surface.h"
#include "tests/support/QuietGameServices.h"

namespace {

// A soft round sprite of size x size pixels.
std::unique_ptr<Tovi::MemoryImage> Glow(int size, uint32_t rgb) {
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    const float r = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            const int a = d >= 1 ? 0 : int(255 * (1 - d));
            pixels[size_t(y) * size_t(size) + size_t(x)] = uint32_t(a) << 24 | rgb;
        }
    auto image = std::make_unique<Tovi::MemoryImage>();
    image->SetPixels(pixels.data(), size, size, true);
    return image;
}

class EffectServices : public ZuboTest::QuietGameServices {
public:
    EffectServices() {
        images["IMAGE_FEVERTRAIL"] = Glow(24, 0xFFFFFF);
        images["IMAGE_FEVERSTAR"] = Glow(40, 0xFFEE88);
        images["IMAGE_FEVERGLOWSTAR"] = Glow(40, 0x88CCFF);
        images["IMAGE_SPARKLE"] = Glow(32, 0xFFFFFF);
        images["IMAGE_FEVERRAY"] = Glow(64, 0xFFCC66);
        images["IMAGE_SPACESTAR"] = Glow(16, 0xFFFFFF);
        const int sizes[3] = {20, 30, 40};
        for (int k = 0; k < 3; ++k) {
            playField.mStarGlowImages[0][k] = Glow(sizes[k], 0xFFEE88);
            playField.mStarGlowImages[1][k] = Glow(sizes[k], 0x88CCFF);
        }
        Tovi::SetGameServices(this);
    }
    ~EffectServices() override { Tovi::SetGameServices(nullptr); }
    Tovi::PlayFieldImages* GetPlayFieldImages() override { return &playField; }
    Tovi::Rect GetPlayFieldRect() override { return {75, 40, 650, 560}; }
    Tovi::Image* ResourceImage(std::string_view name) override {
        auto it = images.find(std::string(name));
        return it == images.end() ? nullptr : it->second.get();
    }

    std::map<std::string, std::unique_ptr<Tovi::MemoryImage>> images;
    Tovi::PlayFieldImages playField;
};

void DrawEffectsFrames(benchmark::State& state, int times) {
    BenchSprites::BenchApp app;
    app.mDisplay->Init(nullptr, true);
    Tovi::DDImage* back = app.mDisplay->GetBackBufferImage();
    EffectServices services;
    Tovi::SeedRandom(11);
    Tovi::EffectMgr effects;
    struct Mix {
        int kind, count, layer;
    } const mix[] = {{17, 60, 0}, {16, 60, 0}, {15, 40, 0}, {2, 20, 0}, {14, 10, 1}, {13, 10, 0}};
    for (const Mix& m : mix) {
        for (int i = 0; i < m.count * times; ++i) {
            const float x = float(Tovi::RandomInt() % 600 + 25), y = float(Tovi::RandomInt() % 500 + 30);
            Tovi::Effect* e = effects.AddEffect(m.kind, x, y, m.layer);
            e->duration = 100000;
            e->age = Tovi::RandomInt() % 40;
            e->iParamA = m.kind == 15 ? 20 + Tovi::RandomInt() % 30 : (m.kind == 14 ? 400 : 1);
            e->iParamB = Tovi::RandomInt() % 0xFFFFFF;
            e->iParamC = m.kind == 15 ? Tovi::RandomInt() % 2 : 1;
            // Without 3D four stars in five do not turn; the rays lean up to 10 degrees.
            if (m.kind == 15 && Tovi::RandomInt() % 100 >= 80) e->fParamB = 0.05f;
            if (m.kind == 14) e->fParamA = float(Tovi::RandomInt() % 21 - 10) * 0.0174533f;
        }
    }
    Tovi::Graphics g(back);
    g.Translate(75, 40);
    // One frame over the black buffer, its pixels summed (FNV-1a): any change to what is drawn shows.
    for (int layer = -1; layer <= 3; ++layer) effects.Draw(g, layer);
    uint32_t hash = 2166136261u;
    for (int32_t y = 0; y < back->GetHeight(); ++y)
        for (int32_t x = 0; x < back->GetWidth(); ++x) hash = (hash ^ back->GetSurface()->PixelAt(x, y)) * 16777619u;
    state.counters["frame_hash"] = double(hash);
    for (auto _ : state) {
        for (int layer = -1; layer <= 3; ++layer) effects.Draw(g, layer);
    }
    state.counters["effects"] = double(effects.Count());
}

void BM_EffectsFrameWith200InSoftware(benchmark::State& state) {
    DrawEffectsFrames(state, 1);
}

void BM_EffectsFrameWith1000InSoftware(benchmark::State& state) {
    DrawEffectsFrames(state, 5);
}

}  // namespace

BENCHMARK(BM_EffectsFrameWith200InSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectsFrameWith1000InSoftware)->Unit(benchmark::kMicrosecond);
