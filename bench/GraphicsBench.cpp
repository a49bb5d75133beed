// The software blitters side by side with pixman doing the same work: an
// 800 x 600 ARGB sprite sheet drawn onto an opaque 800 x 600 target, both
// sides in one loop (see SideBySide.h), the target reset before every call
// outside the timing, both filled alike (so each starts with the same part of
// its target in the caches).
//
// Reading the figures:
// - pixman picks its code at run time: SSE2, and SSSE3 for some bilinear fetches
//   where the processor has it; Tovi's vector code is SSE2 (the x86-64 baseline).
// - pixman's source is premultiplied once, before timing; Tovi keeps straight
//   alpha and scales by it in every blit, except for additive blits, which keep
//   the scaled pixels with the image after the first one.
// - The solid mask of the modulated pair scales pixman's source by the mask's
//   alpha only; Tovi also tints each channel, which is a little more work.
// - The rotated blit writes only the pixels that the turned picture covers;
//   pixman is clipped to the same pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PixmanTransforms.h"
#include "SideBySide.h"
#include "SpriteSheet.h"
#include "tovi/graphics/MemoryImage.h"

namespace {

using BenchSprites::kH;
using BenchSprites::kW;
using BenchSprites::Premultiplied;
using BenchSprites::SpriteSheet;
constexpr uint32_t kBackground = 0xFF203040;

struct ToviImages {
    Tovi::MemoryImage src{nullptr}, dst{nullptr};
    std::vector<uint32_t> background = std::vector<uint32_t>(kW * kH, kBackground);
    ToviImages() {
        auto sheet = SpriteSheet();
        src.SetPixels(sheet.data(), kW, kH, true);
        dst.SetPixels(background.data(), kW, kH, true);
        src.GetRLAlpha();
    }
    void Reset() {
        std::fill(dst.GetPixels(), dst.GetPixels() + background.size(), kBackground);
        dst.PixelsChanged();
    }
};

struct PixmanImages {
    std::vector<uint32_t> srcBits = Premultiplied(SpriteSheet());
    std::vector<uint32_t> dstBits = std::vector<uint32_t>(kW * kH, kBackground);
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
    void Reset() { std::fill(dstBits.begin(), dstBits.end(), kBackground); }
    void Composite(pixman_op_t op, pixman_image_t* mask = nullptr) {
        pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    }
};

const Tovi::Color kWhite = Tovi::Color::ColorRGBA(255, 255, 255, 255);
const Tovi::Color kTint = Tovi::Color::ColorRGBA(255, 128, 64, 200);
const Tovi::Rect kAll(0, 0, kW, kH);

// Runs the pair with both targets reset before every call.
template <class ToviRun, class PixmanRun>
void Pair(benchmark::State& state, ToviImages& t, PixmanImages& p, ToviRun&& tovi, PixmanRun&& pixman) {
    BenchSideBySide::Run(
        state, tovi, pixman, [&] { t.Reset(); }, [&] { p.Reset(); });
}

void BM_NormalBesidePixmanOver(benchmark::State& state) {
    ToviImages t;
    PixmanImages p;
    Pair(
        state, t, p, [&] { t.dst.BlitImage(&t.src, 0, 0, &kAll, &kWhite, Tovi::DRAW_NORMAL); },
        [&] { p.Composite(PIXMAN_OP_OVER); });
}

void BM_AdditiveBesidePixmanAdd(benchmark::State& state) {
    ToviImages t;
    PixmanImages p;
    Pair(
        state, t, p, [&] { t.dst.BlitImage(&t.src, 0, 0, &kAll, &kWhite, Tovi::DRAW_ADDITIVE); },
        [&] { p.Composite(PIXMAN_OP_ADD); });
}

void BM_ModulatedBesidePixmanOverSolidMask(benchmark::State& state) {
    ToviImages t;
    PixmanImages p;
    pixman_color_t c = {0xFFFF, 0x8080, 0x4040, 0xC8C8};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    Pair(
        state, t, p, [&] { t.dst.BlitImage(&t.src, 0, 0, &kAll, &kTint, Tovi::DRAW_NORMAL); },
        [&] { p.Composite(PIXMAN_OP_OVER, mask); });
    pixman_image_unref(mask);
}

void BM_StretchSmooth1_5BesidePixmanBilinear(benchmark::State& state) {
    ToviImages t;
    PixmanImages p;
    BenchSprites::SetPixmanStretch(p.src, 1.5);
    Tovi::Rect dest(0, 0, kW * 3 / 2, kH * 3 / 2);
    Pair(
        state, t, p,
        [&] { t.dst.BlitImageStretched(&t.src, &dest, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL, false); },
        [&] { p.Composite(PIXMAN_OP_OVER); });
}

void BM_Rotate30BesidePixmanBilinear(benchmark::State& state) {
    ToviImages t;
    PixmanImages p;
    BenchSprites::SetPixmanRotation(p.src, M_PI / 6);
    BenchSprites::ClipToRotatedPicture(p.dst, M_PI / 6);
    Pair(
        state, t, p,
        [&] {
            t.dst.BlitImageRotated(&t.src, 0, 0, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL, M_PI / 6,
                                   kW / 2.0f, kH / 2.0f);
        },
        [&] { p.Composite(PIXMAN_OP_OVER); });
}

BENCHMARK(BM_NormalBesidePixmanOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdditiveBesidePixmanAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModulatedBesidePixmanOverSolidMask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchSmooth1_5BesidePixmanBilinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rotate30BesidePixmanBilinear)->Unit(benchmark::kMicrosecond);

}  // namespace
