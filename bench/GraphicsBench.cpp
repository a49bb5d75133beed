// The software blitters side by side with pixman doing the same work: an
// 800 x 600 ARGB sprite sheet drawn onto an opaque 800 x 600 target.
//
// Reading the figures:
// - pixman picks its code at run time: SSE2, and SSSE3 for some bilinear fetches
//   where the processor has it; Tovi's vector code is SSE2 (the x86-64 baseline).
// - pixman's source is premultiplied once, before timing; Tovi keeps straight
//   alpha and scales by it in every blit, except for additive blits, which keep
//   the scaled pixels with the image after the first one.
// - The solid mask of the modulated pair scales pixman's source by the mask's
//   alpha only; Tovi also tints each channel, which is a little more work.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <vector>

#include "PixmanTransforms.h"
#include "SpriteSheet.h"
#include "tovi/graphics/MemoryImage.h"

namespace {

using BenchSprites::kH;
using BenchSprites::kMegapixels;
using BenchSprites::kW;
using BenchSprites::Premultiplied;
using BenchSprites::SpriteSheet;

struct ToviImages {
    Tovi::MemoryImage src{nullptr}, dst{nullptr};
    std::vector<uint32_t> background = std::vector<uint32_t>(kW * kH, 0xFF203040);
    ToviImages() {
        auto sheet = SpriteSheet();
        src.SetPixels(sheet.data(), kW, kH, true);
        dst.SetPixels(background.data(), kW, kH, true);
        src.GetRLAlpha();
    }
};

struct PixmanImages {
    std::vector<uint32_t> srcBits = Premultiplied(SpriteSheet());
    std::vector<uint32_t> dstBits = std::vector<uint32_t>(kW * kH, 0xFF203040);
    pixman_image_t* src;
    pixman_image_t* dst;
    PixmanImages() {
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, srcBits.data(), kW * 4);
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dstBits.data(), kW * 4);
    }
    ~PixmanImages() {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
};

void Count(benchmark::State& state) {
    state.counters["Mpix/s"] = benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

const Tovi::Color kWhite = Tovi::Color::ColorRGBA(255, 255, 255, 255);
const Tovi::Rect kAll(0, 0, kW, kH);

void BM_ToviNormal(benchmark::State& state) {
    ToviImages t;
    for (auto _ : state) t.dst.BlitImage(&t.src, 0, 0, &kAll, &kWhite, Tovi::DRAW_NORMAL);
    Count(state);
}
void BM_PixmanOver(benchmark::State& state) {
    PixmanImages p;
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    Count(state);
}

void BM_ToviAdditive(benchmark::State& state) {
    ToviImages t;
    for (auto _ : state) {
        // Keep it from saturating; the reset is not timed, on either side.
        state.PauseTiming();
        t.dst.SetPixels(t.background.data(), kW, kH, false);
        state.ResumeTiming();
        t.dst.BlitImage(&t.src, 0, 0, &kAll, &kWhite, Tovi::DRAW_ADDITIVE);
    }
    Count(state);
}
void BM_PixmanAdd(benchmark::State& state) {
    PixmanImages p;
    std::vector<uint32_t> background(kW * kH, 0xFF203040);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(background.begin(), background.end(), p.dstBits.begin());
        state.ResumeTiming();
        pixman_image_composite32(PIXMAN_OP_ADD, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    }
    Count(state);
}

void BM_ToviModulated(benchmark::State& state) {
    ToviImages t;
    Tovi::Color tint = Tovi::Color::ColorRGBA(255, 128, 64, 200);
    for (auto _ : state) t.dst.BlitImage(&t.src, 0, 0, &kAll, &tint, Tovi::DRAW_NORMAL);
    Count(state);
}
void BM_PixmanOverSolidMask(benchmark::State& state) {
    PixmanImages p;
    pixman_color_t c = {0xFFFF, 0x8080, 0x4040, 0xC8C8};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, mask, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    pixman_image_unref(mask);
    Count(state);
}

void BM_ToviStretchSmooth1_5(benchmark::State& state) {
    ToviImages t;
    Tovi::Rect dest(0, 0, kW * 3 / 2, kH * 3 / 2);
    for (auto _ : state)
        t.dst.BlitImageStretched(&t.src, &dest, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL, false);
    Count(state);
}
void BM_PixmanBilinearScale1_5(benchmark::State& state) {
    PixmanImages p;
    BenchSprites::SetPixmanStretch(p.src, 1.5);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    Count(state);
}

void BM_ToviRotate30(benchmark::State& state) {
    ToviImages t;
    for (auto _ : state)
        t.dst.BlitImageRotated(&t.src, 0, 0, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL, M_PI / 6, kW / 2.0f,
                               kH / 2.0f);
    Count(state);
}
void BM_PixmanBilinearRotate30(benchmark::State& state) {
    PixmanImages p;
    BenchSprites::SetPixmanRotation(p.src, M_PI / 6);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    Count(state);
}

BENCHMARK(BM_ToviNormal);
BENCHMARK(BM_PixmanOver);
BENCHMARK(BM_ToviAdditive);
BENCHMARK(BM_PixmanAdd);
BENCHMARK(BM_ToviModulated);
BENCHMARK(BM_PixmanOverSolidMask);
BENCHMARK(BM_ToviStretchSmooth1_5);
BENCHMARK(BM_PixmanBilinearScale1_5);
BENCHMARK(BM_ToviRotate30);
BENCHMARK(BM_PixmanBilinearRotate30);

}  // namespace
