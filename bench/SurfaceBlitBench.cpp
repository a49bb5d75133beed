// The surface blitters drawing into the display's back buffer in a 32-bit
// and a 5-6-5 format, side by side with pixman compositing into the same
// format: the five operations of the memory-image benchmark, an 800 x 600
// ARGB sprite sheet over an opaque 800 x 600 target.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchApp.h"
#include "PixmanTransforms.h"
#include "SpriteSheet.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/sdl/Display.h"

namespace {

using BenchSprites::kH;
using BenchSprites::kMegapixels;
using BenchSprites::kW;
constexpr uint32_t kBackground = 0xFF203040;

Tovi::Platform::PixelFormat FormatOf(const benchmark::State& state) {
    return state.range(0) == 32 ? Tovi::Platform::Display::FormatX8R8G8B8()
                                : Tovi::Platform::Display::FormatR5G6B5();
}

using BenchSprites::BenchApp;

// A display of the format, its back buffer filled with the background, and the sprite sheet.
struct SurfaceScene {
    std::unique_ptr<BenchApp> app;
    Tovi::DDImage* back = nullptr;
    std::unique_ptr<Tovi::MemoryImage> sprites;
    std::vector<uint8_t> background;

    explicit SurfaceScene(const Tovi::Platform::PixelFormat& format) {
        Tovi::Platform::Display::SetFormat(format);
        app = std::make_unique<BenchApp>();
        app->mDisplay->Init(nullptr, true);
        back = app->mDisplay->GetBackBufferImage();
        Tovi::Rect all(0, 0, kW, kH);
        Tovi::Color fill = Tovi::Color::ColorFromARGB(kBackground);
        back->FillRect(&all, &fill, Tovi::DRAW_NORMAL);
        Tovi::Platform::Surface* surface = back->GetSurface();
        background.assign(surface->Bits(), surface->Bits() + size_t(surface->Pitch()) * kH);
        auto sheet = BenchSprites::SpriteSheet();
        sprites = std::make_unique<Tovi::MemoryImage>(app.get());
        sprites->SetPixels(sheet.data(), kW, kH, true);
    }
    ~SurfaceScene() {
        sprites.reset();
        app.reset();
        Tovi::Platform::Display::SetFormat(Tovi::Platform::Display::FormatX8R8G8B8());
    }
    void Reset() {
        Tovi::Platform::Surface::LockInfo lock;
        Tovi::Platform::Surface* surface = back->GetSurface();
        surface->Lock(lock);
        std::memcpy(lock.bits, background.data(), background.size());
        surface->Unlock();
    }
};

// pixman's images: the premultiplied sheet and a target of the same format.
struct PixmanScene {
    std::vector<uint32_t> srcBits;
    std::vector<uint32_t> dstBits;
    std::vector<uint32_t> background;
    pixman_image_t* src;
    pixman_image_t* dst;
    explicit PixmanScene(const Tovi::Platform::PixelFormat& format) {
        srcBits = BenchSprites::Premultiplied(BenchSprites::SpriteSheet());
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, srcBits.data(), kW * 4);
        if (format.bits == 32) {
            dstBits.assign(kW * kH, kBackground);
            dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dstBits.data(), kW * 4);
        } else {
            uint16_t v565 = uint16_t(((kBackground >> 8) & 0xF800) | ((kBackground >> 5) & 0x07E0) |
                                     ((kBackground >> 3) & 0x001F));
            dstBits.assign(kW * kH / 2, uint32_t(v565) * 0x10001u);
            dst = pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, dstBits.data(), kW * 2);
        }
        background = dstBits;
    }
    ~PixmanScene() {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
};

void Count(benchmark::State& state) {
    state.counters["Mpix/s"] = benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

const Tovi::Color kWhite = Tovi::Color::ColorRGBA(255, 255, 255, 255);
const Tovi::Color kTint = Tovi::Color::ColorRGBA(255, 128, 64, 200);
const Tovi::Rect kAll(0, 0, kW, kH);

void BM_SurfaceNormal(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    for (auto _ : state) s.back->BlitImage(s.sprites.get(), 0, 0, &kAll, &kWhite, Tovi::DRAW_NORMAL);
    Count(state);
}
void BM_PixmanSurfaceOver(benchmark::State& state) {
    PixmanScene p(FormatOf(state));
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    Count(state);
}

void BM_SurfaceAdditive(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    for (auto _ : state) {
        s.Reset();  // keep it from saturating
        s.back->BlitImage(s.sprites.get(), 0, 0, &kAll, &kWhite, Tovi::DRAW_ADDITIVE);
    }
    Count(state);
}
void BM_PixmanSurfaceAdd(benchmark::State& state) {
    PixmanScene p(FormatOf(state));
    for (auto _ : state) {
        std::copy(p.background.begin(), p.background.end(), p.dstBits.begin());
        pixman_image_composite32(PIXMAN_OP_ADD, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    }
    Count(state);
}

void BM_SurfaceModulated(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    for (auto _ : state) s.back->BlitImage(s.sprites.get(), 0, 0, &kAll, &kTint, Tovi::DRAW_NORMAL);
    Count(state);
}
void BM_PixmanSurfaceOverSolidMask(benchmark::State& state) {
    PixmanScene p(FormatOf(state));
    pixman_color_t c = {0xFFFF, 0x8080, 0x4040, 0xC8C8};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, mask, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    pixman_image_unref(mask);
    Count(state);
}

void BM_SurfaceStretchSmooth1_5(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    Tovi::Rect dest(0, 0, kW * 3 / 2, kH * 3 / 2);
    for (auto _ : state)
        s.back->BlitImageStretched(s.sprites.get(), &dest, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL, false);
    Count(state);
}
void BM_PixmanSurfaceBilinearScale1_5(benchmark::State& state) {
    PixmanScene p(FormatOf(state));
    BenchSprites::SetPixmanStretch(p.src, 1.5);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    Count(state);
}

void BM_SurfaceRotate30(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    for (auto _ : state)
        s.back->BlitImageRotated(s.sprites.get(), 0, 0, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL, M_PI / 6,
                                 kW / 2.0f, kH / 2.0f);
    Count(state);
}
void BM_PixmanSurfaceBilinearRotate30(benchmark::State& state) {
    PixmanScene p(FormatOf(state));
    BenchSprites::SetPixmanRotation(p.src, M_PI / 6);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    Count(state);
}

// The argument is the surface depth: 32 (X8R8G8B8) or 16 (R5G6B5).
BENCHMARK(BM_SurfaceNormal)->Arg(32)->Arg(16);
BENCHMARK(BM_PixmanSurfaceOver)->Arg(32)->Arg(16);
BENCHMARK(BM_SurfaceAdditive)->Arg(32)->Arg(16);
BENCHMARK(BM_PixmanSurfaceAdd)->Arg(32)->Arg(16);
BENCHMARK(BM_SurfaceModulated)->Arg(32)->Arg(16);
BENCHMARK(BM_PixmanSurfaceOverSolidMask)->Arg(32)->Arg(16);
BENCHMARK(BM_SurfaceStretchSmooth1_5)->Arg(32)->Arg(16);
BENCHMARK(BM_PixmanSurfaceBilinearScale1_5)->Arg(32)->Arg(16);
BENCHMARK(BM_SurfaceRotate30)->Arg(32)->Arg(16);
BENCHMARK(BM_PixmanSurfaceBilinearRotate30)->Arg(32)->Arg(16);

}  // namespace
