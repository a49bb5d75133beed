// The surface blitters drawing into the display's back buffer in a 32-bit
// and a 5-6-5 format, side by side with pixman compositing into the same
// format: the five operations of the memory-image benchmark, an 800 x 600
// ARGB sprite sheet over an opaque 800 x 600 target. Both sides run in one
// loop (see SideBySide.h), each target reset before every call outside the
// timing; the rotated blit's pixman side is clipped to the pixels the turned
// picture covers, the only ones the surface blitter writes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchApp.h"
#include "PixmanTransforms.h"
#include "SideBySide.h"
#include "SpriteSheet.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/sdl/Display.h"

namespace {

using BenchSprites::kH;
using BenchSprites::kW;
constexpr uint32_t kBackground = 0xFF203040;

// Any argument other than 32 selects 5-6-5.
Tovi::Platform::PixelFormat FormatOf(const benchmark::State& state) {
    return state.range(0) == 32 ? Tovi::Platform::Display::FormatX8R8G8B8()
                                : Tovi::Platform::Display::FormatR5G6B5();
}

using BenchSprites::BenchApp;

// A display of the format, its back buffer filled with the background, and the sprite sheet.
struct SurfaceScene {
    std::unique_ptr<BenchApp> app;
    // Not owned: it comes from the app's display and must not be used once app is reset.
    Tovi::DDImage* back = nullptr;
    std::unique_ptr<Tovi::MemoryImage> sprites;
    std::vector<uint8_t> background;

    explicit SurfaceScene(const Tovi::Platform::PixelFormat& format) {
        // The format is set for the Display class as a whole, before the app and its display are
        // made.
        Tovi::Platform::Display::SetFormat(format);
        app = std::make_unique<BenchApp>();
        app->mDisplay->Init(nullptr, true);
        back = app->mDisplay->GetBackBufferImage();
        Tovi::Rect all(0, 0, kW, kH);
        Tovi::Color fill = Tovi::Color::ColorFromARGB(kBackground);
        back->FillRect(&all, &fill, Tovi::DRAW_NORMAL);
        Tovi::Platform::Surface* surface = back->GetSurface();
        // Copied from the surface after the fill, so the bytes are already in its own format and
        // row pitch, and Reset can be one plain copy without converting a pixel.
        background.assign(surface->Bits(), surface->Bits() + size_t(surface->Pitch()) * kH);
        auto sheet = BenchSprites::SpriteSheet();
        sprites = std::make_unique<Tovi::MemoryImage>(app.get());
        sprites->SetPixels(sheet.data(), kW, kH, true);
    }
    // The sprites were made with a pointer to the app, so they go first. Both are reset by hand
    // because the members would otherwise outlive this body, and the format would be set back
    // while the app still existed. Setting it back lets the next scene start from the 32-bit
    // format.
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
    // pixman draws straight from and into these vectors and does not own them, so they must keep
    // their size and outlive the images.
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
            // Keeps the top 5, 6 and 5 bits of red, green and blue: 0x20, 0x30 and 0x40 become 4,
            // 12 and 8, packed as 0x2188.
            uint16_t v565 = uint16_t(((kBackground >> 8) & 0xF800) | ((kBackground >> 5) & 0x07E0) |
                                     ((kBackground >> 3) & 0x001F));
            // Each 32-bit word holds two pixels, so 240000 words cover the target; the
            // multiplication repeats the value in both halves, 0x21882188.
            dstBits.assign(kW * kH / 2, uint32_t(v565) * 0x10001u);
            dst = pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, dstBits.data(), kW * 2);
        }
        background = dstBits;
    }
    ~PixmanScene() {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
    // Copies into the existing storage, since dst keeps pointing at it. It writes the memory
    // directly, so a clip set on dst does not limit it.
    void Reset() { std::copy(background.begin(), background.end(), dstBits.begin()); }
    // A null mask leaves the source unmodulated. The size is the whole target, whatever transform
    // the source carries.
    void Composite(pixman_op_t op, pixman_image_t* mask = nullptr) {
        pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    }
};

const Tovi::Color kWhite = Tovi::Color::ColorRGBA(255, 255, 255, 255);
const Tovi::Color kTint = Tovi::Color::ColorRGBA(255, 128, 64, 200);
const Tovi::Rect kAll(0, 0, kW, kH);

// Runs the pair with both targets reset before every call.
template <class ToviRun, class PixmanRun>
void Pair(benchmark::State& state, SurfaceScene& s, PixmanScene& p, ToviRun&& tovi, PixmanRun&& pixman) {
    // The resets go in as the preparation steps, which Run leaves out of each side's time. Without
    // them the additive draws would pile up on their own results and later calls would work on
    // different pixels from the first.
    BenchSideBySide::Run(
        state, tovi, pixman, [&] { s.Reset(); }, [&] { p.Reset(); });
}

// The scenes are built before the loop, so neither the app nor the sheets count in the time. The
// other four cases follow the same pattern.
void BM_SurfaceNormalBesidePixmanOver(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    PixmanScene p(FormatOf(state));
    Pair(
        state, s, p, [&] { s.back->BlitImage(s.sprites.get(), 0, 0, &kAll, &kWhite, Tovi::DRAW_NORMAL); },
        [&] { p.Composite(PIXMAN_OP_OVER); });
}

void BM_SurfaceAdditiveBesidePixmanAdd(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    PixmanScene p(FormatOf(state));
    Pair(
        state, s, p, [&] { s.back->BlitImage(s.sprites.get(), 0, 0, &kAll, &kWhite, Tovi::DRAW_ADDITIVE); },
        [&] { p.Composite(PIXMAN_OP_ADD); });
}

void BM_SurfaceModulatedBesidePixmanOverSolidMask(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    PixmanScene p(FormatOf(state));
    // The values of kTint widened to pixman's 16 bits by repeating each byte: 200 is 0xC8, so
    // 0xC8C8.
    pixman_color_t c = {0xFFFF, 0x8080, 0x4040, 0xC8C8};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    Pair(
        state, s, p, [&] { s.back->BlitImage(s.sprites.get(), 0, 0, &kAll, &kTint, Tovi::DRAW_NORMAL); },
        [&] { p.Composite(PIXMAN_OP_OVER, mask); });
    // Released only after Pair returns, as the lambda uses the mask in every pass.
    pixman_image_unref(mask);
}

void BM_SurfaceStretchSmooth1_5BesidePixmanBilinear(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    PixmanScene p(FormatOf(state));
    BenchSprites::SetPixmanStretch(p.src, 1.5);
    // 1200 x 900 on an 800 x 600 target: only about the top left 533 x 400 pixels of the sheet
    // fall inside it.
    Tovi::Rect dest(0, 0, kW * 3 / 2, kH * 3 / 2);
    Pair(
        state, s, p,
        [&] {
            s.back->BlitImageStretched(s.sprites.get(), &dest, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL,
                                       false);
        },
        [&] { p.Composite(PIXMAN_OP_OVER); });
}

void BM_SurfaceRotate30BesidePixmanBilinear(benchmark::State& state) {
    SurfaceScene s(FormatOf(state));
    PixmanScene p(FormatOf(state));
    // The angle, 30 degrees, is given three times, to the transform, the clip and the blit below;
    // all three must change together or the sides would draw different pictures.
    BenchSprites::SetPixmanRotation(p.src, M_PI / 6);
    BenchSprites::ClipToRotatedPicture(p.dst, M_PI / 6);
    Pair(
        state, s, p,
        [&] {
            s.back->BlitImageRotated(s.sprites.get(), 0, 0, &kAll, &kAll, &kWhite, Tovi::DRAW_NORMAL,
                                     M_PI / 6, kW / 2.0f, kH / 2.0f);
        },
        [&] { p.Composite(PIXMAN_OP_OVER); });
}

// The argument is the surface depth: 32 (X8R8G8B8) or 16 (R5G6B5).
BENCHMARK(BM_SurfaceNormalBesidePixmanOver)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);
// The time reported for an iteration holds both sides and their resets, so compare the sides by
// the tovi_us, peer_us and speed counters instead.
BENCHMARK(BM_SurfaceAdditiveBesidePixmanAdd)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceModulatedBesidePixmanOverSolidMask)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceStretchSmooth1_5BesidePixmanBilinear)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceRotate30BesidePixmanBilinear)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
