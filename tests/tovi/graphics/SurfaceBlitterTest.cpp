/*
 * Draws fills, lines and blits into display-surface images in several pixel formats and checks the
 * words left on the surface. The broadest test runs a table of operations on a surface image and
 * on a memory image that start from the same background, then compares them within a tolerance set
 * per operation. Other tests compare two drawing paths, a whole drawing with a clipped one, or a
 * result with literal values or hashes held here. A display format has to be in force before the
 * application and its images are made, so tests keep that order themselves or use the helper that
 * owns all three. Pictures are literals or come from a fixed hash or seeded generator, so that
 * runs repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DisplayFixture.h"

namespace Tovi {
namespace {

using Platform::Display;
using ZuboTest::DisplayApp;
using ZuboTest::ScopedDisplayFormat;

// Drawing with this colour leaves a picture's own colours and alphas as they are, so it stands for
// "no tint". At namespace scope its address can be used inside the lambdas below without a
// capture.
const Color kWhite = Color::ColorRGBA(255, 255, 255, 255);

// The display's conversion between ARGB and a surface format.
struct Format {
    NativeDisplay n;
    explicit Format(const Platform::PixelFormat& f) {
        n.SetPixelFormat(f.bits, f.redMask, f.greenMask, f.blueMask);
    }
    uint32_t ToSurface(uint32_t p) const {
        // The right shift brings the top bits of a channel down to bit 0, the left shift moves
        // them to their place and the mask drops the neighbours; << binds tighter than &. In
        // R5G6B5, red of 0xFFF80000 is shifted right by 24 - 5 = 19 and left by 11, and the mask
        // 0xF800 leaves 0xF800. Low bits are cut off, not rounded, and alpha is lost.
        return ((p >> (8 - n.mBlueBits)) << n.mBlueShift & n.mBlueMask) |
               ((p >> (16 - n.mGreenBits)) << n.mGreenShift & n.mGreenMask) |
               ((p >> (24 - n.mRedBits)) << n.mRedShift & n.mRedMask);
    }
    uint32_t FromSurface(uint32_t v) const {
        // Higher channels still sit above the wanted one after the right shift; the & 0xFF removes
        // them. The low bits a narrow channel lacks become zero, so a full 5-bit channel gives
        // 0xF8 and a full 6-bit one 0xFC, not 0xFF. ToSurface then returns exactly the colour bits
        // that were read.
        uint32_t r = ((v >> n.mRedShift) << (8 - n.mRedBits)) & 0xFF;
        uint32_t g = ((v >> n.mGreenShift) << (8 - n.mGreenBits)) & 0xFF;
        uint32_t b = ((v >> n.mBlueShift) << (8 - n.mBlueBits)) & 0xFF;
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    // The largest difference of one channel, in the channel's own units.
    int32_t Distance(uint32_t a, uint32_t b) const {
        const uint32_t masks[3] = {n.mRedMask, n.mGreenMask, n.mBlueMask};
        const int32_t shifts[3] = {n.mRedShift, n.mGreenShift, n.mBlueShift};
        int32_t worst = 0;
        // The channels are cast to signed before subtracting, because an unsigned difference would
        // wrap when a is the smaller. In a 5-bit channel a distance of 1 is a step of 8 on the 0
        // to 255 scale.
        for (int c = 0; c < 3; ++c)
            worst = std::max(
                worst, std::abs(int32_t((a & masks[c]) >> shifts[c]) - int32_t((b & masks[c]) >> shifts[c])));
        return worst;
    }
};

// Spreads consecutive indexes over all 32 bits with wrapping unsigned arithmetic, so a picture
// looks random yet is the same in each run. The second term is 0 for i below 128.
uint32_t Hash(uint32_t i) {
    return (i * 2654435761u) ^ (i >> 7) * 40503u;
}

// The pictures the operations draw: a sprite with clear, opaque and partly
// transparent pixels, an opaque keyed one, the sprite palettised, and a
// colour-keyed surface image.
struct Sources {
    static constexpr int32_t W = 24, H = 16;
    std::vector<uint32_t> sprite, keyed;
    MemoryImage alpha, mirroredAlpha, palettised, opaque, solid, volatileImage;
    DDImage surfaceKeyed;

    static std::vector<uint32_t> Mirror(const std::vector<uint32_t>& p) {
        std::vector<uint32_t> out(p.size());
        // Reverses each row and keeps the order of rows: with W = 24, column 0 takes column 23. A
        // blit of the result stands in for a flipped blit on a memory image.
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) out[size_t(y * W + x)] = p[size_t(y * W + (W - 1 - x))];
        return out;
    }

    // The display has to be initialised before this runs, since the last member makes a surface
    // image on it. Checks in here are EXPECT and not ASSERT, because a fatal assertion returns
    // from its function, which a constructor does not allow.
    explicit Sources(DisplayApp& app)
        : alpha(&app),
          mirroredAlpha(&app),
          palettised(&app),
          opaque(&app),
          solid(&app),
          volatileImage(&app),
          surfaceKeyed(app.mDisplay) {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                uint32_t h = Hash(uint32_t(y * W + x));
                // Diagonals are clear, every third column is opaque where no diagonal crosses it,
                // and the rest take a hashed alpha. The | 1 keeps that alpha from being 0, so
                // clear pixels lie just on the diagonals: (0, 0) is clear, (3, 0) opaque and (1,
                // 0) takes the hashed alpha.
                uint32_t a = (x + y) % 5 == 0 ? 0 : (x % 3 == 0 ? 255 : (h >> 24) | 1);
                // Clear pixels of the sprite keep a random colour under alpha 0, so a blit that
                // drew them would show. The keyed picture differs: its clear pixels are the word 0
                // and all others are fully opaque.
                sprite.push_back(a << 24 | (h & 0xFFFFFF));
                keyed.push_back((x * 7 + y) % 6 == 0 ? 0 : 0xFF000000 | (h & 0xFFFFFF));
            }
        alpha.SetPixels(sprite.data(), W, H, true);
        mirroredAlpha.SetPixels(Mirror(sprite).data(), W, H, true);
        std::vector<uint32_t> few(sprite);
        // The mask keeps two bits each of alpha, red and green and one of blue, 7 bits or 128
        // values. Alpha becomes 0, 64, 128 or 192, so this picture has no opaque pixel, and alphas
        // below 64 turn clear.
        for (uint32_t& p : few) p &= 0xC0C0C080;  // at most 256 colours
        palettised.SetPixels(few.data(), W, H, true);
        EXPECT_TRUE(palettised.ConvertToPalette());
        opaque.SetPixels(keyed.data(), W, H, true);
        std::vector<uint32_t> full(sprite);
        // Forces alpha 255 on the sprite's colours, which gives the smooth stretch a picture
        // without any transparency.
        for (uint32_t& p : full) p |= 0xFF000000;
        solid.SetPixels(full.data(), W, H, true);
        volatileImage.SetPixels(sprite.data(), W, H, true);
        volatileImage.SetVolatile(true);
        surfaceKeyed.SetPixels(keyed.data(), W, H, true);
        EXPECT_NE(surfaceKeyed.GetSurface(), nullptr);
    }
};

// One operation, drawn into a surface image and into a memory image of the
// same picture. Where the memory image has no such operation the reference
// is drawn by the one that gives the same result.
struct Operation {
    const char* name;
    // The flag says which of the two destinations is being drawn. Operations that a memory image
    // can do in the same way ignore it; the others branch on it and draw the reference by other
    // means.
    std::function<void(Image& dest, Sources& s, bool surface)> draw;
    // The first limit applies to formats that are not 16 bits wide, the second to 16-bit ones. A
    // narrow channel's unit is coarser, so equal numbers do not mean equal visible error.
    int32_t tolerance32;  // per channel, in the channel's units
    int32_t tolerance16;
};

constexpr int32_t kDestW = 64, kDestH = 48;

// Builds the table anew on each call. The lambdas capture by value because they outlive the
// colours and rectangles declared here; an address such as &all inside a lambda is that of the
// closure's own copy, which lasts as long as the table entry.
std::vector<Operation> Operations() {
    const Color grey = Color::ColorRGBA(255, 255, 255, 128);
    const Color tint = Color::ColorRGBA(255, 128, 64, 200);
    const Color red = Color::ColorRGBA(255, 0, 0, 255);
    const Color half = Color::ColorRGBA(40, 200, 90, 128);
    const Rect all(0, 0, Sources::W, Sources::H), part(3, 2, 17, 11);
    // Covers x 10 to 46 and y 6 to 34 of the 64 x 48 destination. A drawing moved wholly inside it
    // would no longer test clipping.
    const Rect clip(10, 6, 37, 29);  // cuts every drawing below
    return {
        {"fill opaque",
         [](Image& d, Sources&, bool) {
             Rect r(5, 4, 30, 20);
             Color c = Color::ColorRGBA(200, 100, 7, 255);
             d.FillRect(&r, &c, DRAW_NORMAL);
         },
         0, 1},
        {"fill translucent",
         [=](Image& d, Sources&, bool) {
             Rect r(5, 4, 30, 20);
             d.FillRect(&r, &half, DRAW_NORMAL);
         },
         1, 1},
        {"fill additive",
         [=](Image& d, Sources&, bool surface) {
             Rect r(5, 4, 30, 20);
             if (surface) return d.FillRect(&r, &half, DRAW_ADDITIVE);
             // A memory image fills additively only by adding a picture of the colour.
             std::vector<uint32_t> solid(30 * 20, 0xFF000000 | uint32_t(40 * 128 / 255) << 16 |
                                                      uint32_t(200 * 128 / 255) << 8 |
                                                      uint32_t(90 * 128 / 255));
             // The colour's alpha is already multiplied into this opaque picture: 40, 200 and 90
             // at alpha 128 become 20, 100 and 45 after integer division by 255. Blitted
             // additively in white, it adds just those amounts. Its 30 x 20 size has to match the
             // rectangle filled on the surface.
             MemoryImage m(nullptr);
             m.SetPixels(solid.data(), 30, 20, true);
             Rect src(0, 0, 30, 20);
             d.BlitImage(&m, 5, 4, &src, &kWhite, DRAW_ADDITIVE);
         },
         0, 1},
        {"line opaque",
         [=](Image& d, Sources&, bool) { d.DrawLine(3.0, 40.0, 60.0, 3.0, &red, DRAW_NORMAL); }, 0, 1},
        {"line steep translucent",
         [=](Image& d, Sources&, bool) { d.DrawLine(12.0, 1.0, 30.0, 46.0, &half, DRAW_NORMAL); }, 1, 1},
        {"line additive",
         [=](Image& d, Sources&, bool) { d.DrawLine(60.0, 45.0, 1.0, 10.0, &half, DRAW_ADDITIVE); }, 0, 1},
        {"blit white",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.alpha, 7, 9, &all, &kWhite, DRAW_NORMAL); }, 1, 2},
        {"blit white part",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.alpha, 30, 20, &part, &kWhite, DRAW_NORMAL); }, 1,
         2},
        {"blit keyed",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.opaque, 7, 9, &all, &kWhite, DRAW_NORMAL); }, 0, 1},
        {"blit keyed surface",
         [=](Image& d, Sources& s, bool) {
             // At (40, 30) the 24 x 16 picture ends at column 63 and row 45, just inside the
             // destination. Pixels are copied or left alone without any blending, so both
             // tolerances can be 0.
             d.BlitImage(&s.surfaceKeyed, 40, 30, &all, &kWhite, DRAW_NORMAL);
         },
         0, 0},
        {"blit palettised",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.palettised, 7, 9, &all, &kWhite, DRAW_NORMAL); }, 1,
         2},
        {"blit volatile",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.volatileImage, 7, 9, &all, &kWhite, DRAW_NORMAL); },
         2, 2},
        {"blit grey",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.alpha, 7, 9, &all, &grey, DRAW_NORMAL); }, 2, 2},
        {"blit grey opaque",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.opaque, 7, 9, &all, &grey, DRAW_NORMAL); }, 1, 2},
        {"blit tinted",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.alpha, 7, 9, &all, &tint, DRAW_NORMAL); }, 2, 2},
        {"blit red palettised",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.palettised, 7, 9, &all, &red, DRAW_NORMAL); }, 1,
         2},
        {"blit additive",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.alpha, 7, 9, &all, &kWhite, DRAW_ADDITIVE); }, 1,
         1},
        {"blit additive tinted",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.alpha, 7, 9, &all, &tint, DRAW_ADDITIVE); }, 1, 1},
        {"blit additive opaque",
         [=](Image& d, Sources& s, bool) { d.BlitImage(&s.opaque, 7, 9, &part, &half, DRAW_ADDITIVE); }, 1,
         1},
        // A mirrored blit is the ordinary blit of the mirrored picture.
        {"mirrored",
         [=](Image& d, Sources& s, bool surface) {
             if (surface) return d.BlitImageFlipped(&s.alpha, 30, 20, &part, &tint, DRAW_NORMAL);
             // The same source columns counted from the other side: part starts at 3 and is 17
             // wide, so in the mirrored picture it starts at 24 - 3 - 17 = 4. The rows do not
             // change.
             Rect m(Sources::W - part.mX - part.mWidth, part.mY, part.mWidth, part.mHeight);
             d.BlitImage(&s.mirroredAlpha, 30, 20, &m, &tint, DRAW_NORMAL);
         },
         2, 2},
        {"mirrored white",
         [=](Image& d, Sources& s, bool surface) {
             if (surface) return d.BlitImageFlipped(&s.alpha, 2, 3, &all, &kWhite, DRAW_NORMAL);
             d.BlitImage(&s.mirroredAlpha, 2, 3, &all, &kWhite, DRAW_NORMAL);
         },
         1, 2},
        {"mirrored additive",
         [=](Image& d, Sources& s, bool surface) {
             if (surface) return d.BlitImageFlipped(&s.alpha, 30, 20, &part, &kWhite, DRAW_ADDITIVE);
             Rect m(Sources::W - part.mX - part.mWidth, part.mY, part.mWidth, part.mHeight);
             d.BlitImage(&s.mirroredAlpha, 30, 20, &m, &kWhite, DRAW_ADDITIVE);
         },
         1, 1},
        {"stretch quick 2x clipped",
         [=](Image& d, Sources& s, bool) {
             Rect r(4, 2, 48, 32);
             d.BlitImageStretched(&s.alpha, &r, &all, &clip, &kWhite, DRAW_NORMAL, true);
         },
         1, 2},
        {"stretch quick half",
         [=](Image& d, Sources& s, bool) {
             Rect r(40, 30, 12, 8);
             d.BlitImageStretched(&s.alpha, &r, &all, &clip, &kWhite, DRAW_NORMAL, true);
         },
         1, 2},
        // The surface-to-surface copy stretches by itself: an exact 2x here (the
        // memory stretch blends even opaque pixels, off by one).
        {"stretch quick keyed surface",
         [=](Image& d, Sources& s, bool) {
             // The clip starts 16 columns and 10 rows into the stretched picture, both even, so at
             // 2x it cuts between source pixels. What is left is source columns 8 to 23 and rows 5
             // to 15, drawn as 32 x 22 pixels. An odd offset would cut a source pixel in half.
             Rect r(-6, -4, 48, 32), even(10, 6, 36, 28);
             d.BlitImageStretched(&s.surfaceKeyed, &r, &all, &even, &kWhite, DRAW_NORMAL, true);
         },
         1, 1},
        {"stretch quick additive 1:1",
         [=](Image& d, Sources& s, bool surface) {
             // At a scale of 1:1 a quick stretch picks the same source pixels as a plain blit, so
             // the memory image can use its plain additive blit as the reference.
             Rect r(7, 9, Sources::W, Sources::H), everywhere(0, 0, kDestW, kDestH);
             if (surface)
                 return d.BlitImageStretched(&s.alpha, &r, &all, &everywhere, &tint, DRAW_ADDITIVE, true);
             d.BlitImage(&s.alpha, 7, 9, &all, &tint, DRAW_ADDITIVE);
         },
         1, 1},
        // The smooth stretch blends each pixel over the surface once, as in memory,
        // partly transparent ones too.
        {"stretch smooth clipped",
         [=](Image& d, Sources& s, bool) {
             Rect r(4, 2, 36, 24);
             // Leaves out the picture's last column and row. 23 x 15 pixels go onto 36 x 24, a
             // scale that is not whole, so the blending weights differ from pixel to pixel.
             Rect src(0, 0, 23, 15);
             d.BlitImageStretched(&s.solid, &r, &src, &clip, &kWhite, DRAW_NORMAL, false);
         },
         1, 1},
        {"stretch smooth translucent",
         [=](Image& d, Sources& s, bool) {
             Rect r(-5, 3, 40, 30);
             d.BlitImageStretched(&s.alpha, &r, &all, &clip, &kWhite, DRAW_NORMAL, false);
         },
         1, 1},
        {"mirrored stretch 1:1 clipped",
         [=](Image& d, Sources& s, bool surface) {
             // Target and source are the same size, so the flipped stretch must equal an unflipped
             // one of the mirrored picture. The picture ends at row 40 and the clip at row 34, so
             // its lower rows are cut.
             Rect r(20, 25, Sources::W, Sources::H);
             if (surface)
                 return d.BlitImageStretchedFlipped(&s.alpha, &r, &all, &clip, &kWhite, DRAW_NORMAL, true);
             d.BlitImageStretched(&s.mirroredAlpha, &r, &all, &clip, &kWhite, DRAW_NORMAL, true);
         },
         1, 2},
        {"rotated 30 clipped",
         [=](Image& d, Sources& s, bool) {
             // The picture turns about (12, 8), the middle of its 24 x 16 pixels, and is placed at
             // a fraction of a pixel. Pixels are then mixed from neighbours, and the tolerances
             // are wider than for plain blits.
             d.BlitImageRotated(&s.alpha, 20.5f, 12.25f, &all, &clip, &kWhite, DRAW_NORMAL, M_PI / 6, 12.0f,
                                8.0f);
         },
         4, 3},
        {"rotated opaque -100",
         [=](Image& d, Sources& s, bool) {
             Rect everywhere(0, 0, kDestW, kDestH);
             // The angle is in radians: -1.75 is about -100 degrees. The turning point (3, 9) lies
             // off the picture's middle.
             d.BlitImageRotated(&s.opaque, 30.0f, 20.0f, &all, &everywhere, &kWhite, DRAW_NORMAL, -1.75, 3.0f,
                                9.0f);
         },
         4, 2},
        {"rotated tinted",
         [=](Image& d, Sources& s, bool) {
             d.BlitImageRotated(&s.alpha, 20.5f, 12.25f, &all, &clip, &tint, DRAW_NORMAL, 2.5, 12.0f, 8.0f);
         },
         2, 1},
        {"rotated additive",
         [=](Image& d, Sources& s, bool) {
             d.BlitImageRotated(&s.palettised, 15.0f, 10.0f, &part, &clip, &tint, DRAW_ADDITIVE, 0.4, 0.0f,
                                0.0f);
         },
         1, 1},
        {"float position",
         [=](Image& d, Sources& s, bool) {
             d.BlitImageFloat(&s.alpha, 20.6f, 12.3f, &all, &clip, &kWhite, DRAW_NORMAL);
         },
         4, 3},
    };
}

// A background of colours that every format holds exactly.
std::vector<uint32_t> Background(const Format& f) {
    std::vector<uint32_t> p(size_t(kDestW * kDestH));
    // Going to the surface format and back drops the bits a narrow channel can't hold. Without
    // this the memory image would start with finer colours than a 16-bit surface, and blended
    // pixels would differ before any operation had erred. The offset 99 keeps pixel i of the
    // background from using the same hash input as pixel i of the sprite.
    for (size_t i = 0; i < p.size(); ++i) p[i] = f.FromSurface(f.ToSurface(Hash(uint32_t(i) + 99)));
    return p;
}

TEST(SurfaceBlitterTest, EveryOperationMatchesTheMemoryImageInEveryFormat) {
    for (const auto& named : ZuboTest::AllDisplayFormats()) {
        // Has to come before the application, whose display takes up the format in force when it
        // is set up.
        ScopedDisplayFormat scoped(named.format);
        DisplayApp app;
        ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
        const Format f(named.format);
        const std::vector<uint32_t> background = Background(f);
        for (const Operation& op : Operations()) {
            // Pictures and both destinations are made anew for each operation, so no operation
            // sees what an earlier one drew or any state it left in a source image.
            Sources sources(app);
            DDImage surface(app.mDisplay);
            surface.SetPixels(background.data(), kDestW, kDestH, true);
            ASSERT_NE(surface.GetSurface(), nullptr);
            MemoryImage memory(&app);
            memory.SetPixels(background.data(), kDestW, kDestH, true);
            op.draw(surface, sources, true);
            op.draw(memory, sources, false);
            // Had the operation been drawn in memory instead, the surface would be gone and the
            // comparison below would say nothing about drawing on a surface.
            ASSERT_TRUE(surface.HasSurface()) << op.name;
            EXPECT_FALSE(surface.HasPixels()) << op.name << ": the memory copies are stale";
            const Platform::Surface& drawn = *surface.GetSurface();
            const uint32_t* expected = memory.GetPixels();
            const int32_t tolerance = named.format.bits == 16 ? op.tolerance16 : op.tolerance32;
            int32_t worst = 0, changed = 0, failures = 0;
            for (int32_t y = 0; y < kDestH; ++y)
                for (int32_t x = 0; x < kDestW; ++x) {
                    uint32_t mask = named.format.redMask | named.format.greenMask | named.format.blueMask;
                    // Bits outside the three channels, such as the top byte of a 32-bit word, are
                    // dropped because ToSurface leaves them 0 in the expected value.
                    uint32_t got = drawn.PixelAt(x, y) & mask;
                    uint32_t want = f.ToSurface(expected[y * kDestW + x]);
                    int32_t distance = f.Distance(got, want);
                    worst = std::max(worst, distance);
                    // Counts surface pixels that no longer show the background. It adds the result
                    // of a comparison, 0 or 1.
                    changed += got != f.ToSurface(background[size_t(y * kDestW + x)]);
                    // The counter moves on just for pixels over the tolerance, because && stops
                    // before it otherwise. The first three are reported, which is enough to fail
                    // without thousands of lines.
                    if (distance > tolerance && failures++ < 3)
                        ADD_FAILURE() << named.name << " " << op.name << " at " << x << "," << y << std::hex
                                      << ": surface " << got << ", memory " << want;
                }
            // Two untouched backgrounds would match perfectly, so an operation that was clipped
            // away or ignored in both images is caught here.
            EXPECT_GT(changed, 0) << named.name << " " << op.name << " drew nothing";
            if (std::getenv("ZUBO_SHOW_DISTANCE"))
                std::printf("%-10s %-28s worst %d changed %d\n", named.name, op.name, worst, changed);
        }
    }
}

// A display of the given format and an opaque surface image of w x h pixels of one colour.
struct Target {
    // The order of these members matters. They are built from top to bottom, so the format is in
    // force before the application exists, and destroyed from bottom to top, so the image goes
    // before its display and the format is restored last.
    ScopedDisplayFormat scoped;
    DisplayApp app;
    std::unique_ptr<DDImage> image;
    Target(const Platform::PixelFormat& format, int32_t w, int32_t h, uint32_t fill) : scoped(format) {
        EXPECT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
        image = std::make_unique<DDImage>(app.mDisplay);
        std::vector<uint32_t> pixels(size_t(w * h), fill);
        image->SetPixels(pixels.data(), w, h, true);
        // The tests read and write this surface directly through the pointer, so it has to exist
        // from the start.
        EXPECT_NE(image->GetSurface(), nullptr);
    }
    // The colour bits of a pixel (a 32-bit surface's top byte is not looked at).
    uint32_t At(int32_t x, int32_t y) {
        // The masks come from the surface itself and not from the constructor's argument, so the
        // value is right for whatever format the surface really has.
        const Platform::PixelFormat& f = image->GetSurface()->Format();
        return image->GetSurface()->PixelAt(x, y) & (f.redMask | f.greenMask | f.blueMask);
    }
    std::vector<uint32_t> Row(int32_t y) {
        std::vector<uint32_t> row;
        for (int32_t x = 0; x < image->GetWidth(); ++x) row.push_back(At(x, y));
        return row;
    }
    // Row after row, so pixel (x, y) is at index y * width + x, which the tests rely on when they
    // index the result.
    std::vector<uint32_t> All() {
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < image->GetHeight(); ++y)
            for (uint32_t v : Row(y)) all.push_back(v);
        return all;
    }
};

TEST(SurfaceBlitterTest, RunsAreSkippedCopiedAndBlended) {
    Target t(Display::FormatX8R8G8B8(), 14, 1, 0xFF102030);
    // Four runs of one kind each: 3 clear, 2 opaque, 3 half transparent and 2 clear. The clear
    // pixels carry the sprite's colour too, so drawing them by mistake would show.
    const uint8_t alphas[10] = {0, 0, 0, 255, 255, 128, 128, 128, 0, 0};
    std::vector<uint32_t> row;
    for (uint8_t a : alphas) row.push_back(uint32_t(a) << 24 | 0xC86432);
    MemoryImage source(&t.app);
    source.SetPixels(row.data(), 10, 1, true);
    const uint8_t* runs = source.GetRLAlpha();
    // Each entry tells how many pixels of its run are left, itself included, so a run of three
    // reads 3, 2, 1. A blit that starts in the middle of a run can thus read off how far it may
    // go.
    EXPECT_EQ(std::vector<uint8_t>(runs, runs + 10), (std::vector<uint8_t>{3, 2, 1, 2, 1, 3, 2, 1, 2, 1}));
    Rect all(0, 0, 10, 1);
    t.image->BlitImage(&source, 2, 0, &all, &kWhite, DRAW_NORMAL);
    // Skipped 3, copied 2, blended 3: (c 129) >> 8 + (d 128) >> 8, skipped 2.
    const uint32_t kept = 0x102030, copied = 0xC86432, blended = 0x6C4231;
    // The picture starts at column 2, so its first drawn pixel is column 5 and its last column 9.
    // Red of a blended pixel: (200 * 129) >> 8 = 100 and (16 * 128) >> 8 = 8, together 108 or
    // 0x6C.
    EXPECT_EQ(t.Row(0), (std::vector<uint32_t>{kept, kept, kept, kept, kept, copied, copied, blended, blended,
                                               blended, kept, kept, kept, kept}));
}

// The white and the tinted blits, and the white additive blit, of a
// direct-colour picture walk whole rows of runs, several pixels a step; the
// same picture palettised goes pixel by pixel. Both must leave every word of
// the surface alike (after a normal blit a 32-bit one's top byte too), over
// random runs (some longer than the 255 a run entry holds), cut at every edge,
// with an opaque and a translucent tint.
TEST(SurfaceBlitterTest, RowWalksOfTheWhiteAndTintedBlitsMatchThePixelWalk) {
    // The sprite is wider than 255, so a run across a full row does not fit in one run entry.
    constexpr int32_t W = 301, H = 7, DW = 320, DH = 12;
    std::mt19937 random(1234);
    // Takes the remainder of the raw generator output. The standard fixes that output for a given
    // seed, while the results of its distribution classes may differ between libraries.
    auto below = [&](uint32_t n) { return uint32_t(random() % n); };
    std::vector<uint32_t> palette;
    palette.push_back(0);
    while (palette.size() < 256) {
        // Entry 0 is clear, 1 to 99 are opaque and 100 to 255 have alphas from 1 to 254. The
        // sprite is built from these 256 words alone, so turning it into a palettised picture need
        // not lose any colour.
        uint32_t alpha = palette.size() < 100 ? 255 : 1 + below(254);
        palette.push_back(alpha << 24 | (random() & 0xFFFFFF));
    }
    std::vector<uint32_t> sprite;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W;) {
            // A run of one class: clear, opaque or partly transparent.
            uint32_t kind = y == H - 1 ? 1 : below(3);
            // The last row is one opaque run of all 301 pixels. Elsewhere runs are up to 12 pixels
            // long when partly transparent and up to 40 otherwise, though neighbours of the same
            // kind join into longer ones.
            int32_t n = y == H - 1 && x == 0 ? W : 1 + int32_t(below(kind == 2 ? 12 : 40));
            for (int32_t k = 0; k < n && x < W; ++k, ++x)
                sprite.push_back(kind == 0 ? 0 : palette[kind == 1 ? 1 + below(99) : 100 + below(156)]);
        }
    const Rect cases[] = {Rect(0, 0, W, H), Rect(5, 1, 200, 5), Rect(17, 0, 9, H), Rect(0, 2, 3, 4)};
    // In turn: a place where the whole sprite fits, one cut at the left, one cut at the right for
    // the wide sources, one cut at the top, and one where sources of more than 3 rows are cut at
    // the bottom of the 12-row surface.
    const int32_t places[][2] = {{0, 0}, {-7, 3}, {DW - 150, 5}, {11, -2}, {40, 9}};
    const Color colours[] = {kWhite, Color::ColorRGBA(255, 128, 64, 200), Color::ColorRGBA(40, 220, 90, 255),
                             Color::ColorRGBA(0, 255, 7, 1)};
    for (const auto& named : ZuboTest::AllDisplayFormats())
        for (const Color& colour : colours)
            for (DrawMode mode : {DRAW_NORMAL, DRAW_ADDITIVE}) {
                SCOPED_TRACE(named.name);
                SCOPED_TRACE(colour.mAlpha);
                SCOPED_TRACE(mode);
                Target direct(named.format, DW, DH, 0xFF000000), walked(named.format, DW, DH, 0xFF000000);
                for (int32_t y = 0; y < DH; ++y)
                    for (int32_t x = 0; x < DW; ++x) {
                        // Both surfaces get the same random word, bits outside the channels
                        // included, so a path that disturbs those bits shows up as a difference.
                        uint32_t v = uint32_t(random());
                        direct.image->GetSurface()->SetPixelAt(x, y, v);
                        walked.image->GetSurface()->SetPixelAt(x, y, v);
                    }
                MemoryImage rows(&direct.app), pixels(&walked.app);
                rows.SetPixels(sprite.data(), W, H, true);
                pixels.SetPixels(sprite.data(), W, H, true);
                // From here on the two sources hold the same pixels but are stored differently,
                // and that is what sends the two blits down different paths.
                ASSERT_TRUE(pixels.ConvertToPalette());
                // The 4 sources at 5 places make 20 blits on top of one another. Both surfaces
                // receive them in the same order, and the comparison comes once at the end.
                for (const Rect& src : cases)
                    for (const auto& at : places) {
                        direct.image->BlitImage(&rows, at[0], at[1], &src, &colour, mode);
                        walked.image->BlitImage(&pixels, at[0], at[1], &src, &colour, mode);
                    }
                // Adding a pixel that adds nothing may clear the bits outside the channels.
                const uint32_t bits = mode == DRAW_NORMAL ? ~0u
                                                          : named.format.redMask | named.format.greenMask |
                                                                named.format.blueMask;
                // Differing words are counted and checked once, so a broken path gives one failure
                // and not up to 3840, one per pixel.
                size_t differing = 0;
                for (int32_t y = 0; y < DH; ++y)
                    for (int32_t x = 0; x < DW; ++x)
                        differing += ((direct.image->GetSurface()->PixelAt(x, y) ^
                                       walked.image->GetSurface()->PixelAt(x, y)) &
                                      bits) != 0;
                EXPECT_EQ(differing, 0u);
            }
}

// Runs a chain of drawings on one small surface, each checked before the next: white, white added
// to white, a reset to black, a clear picture added, and a line.
TEST(SurfaceBlitterTest, FillsSaturateAndLinesWalk) {
    const Color white = kWhite;
    for (const auto& named : ZuboTest::AllDisplayFormats()) {
        Target t(named.format, 8, 4, 0xFF000000);
        uint32_t full = named.format.redMask | named.format.greenMask | named.format.blueMask;
        Rect r(0, 0, 8, 4);
        t.image->FillRect(&r, &white, DRAW_NORMAL);
        EXPECT_EQ(t.At(7, 3), full) << named.name;
        // Adding white to a full pixel has to stay full. A sum that overflowed would wrap within
        // its channel or carry into the next one, and the word would change.
        t.image->FillRect(&r, &white, DRAW_ADDITIVE);
        EXPECT_EQ(t.At(0, 0), full) << named.name;
        // Adding a clear picture changes nothing.
        MemoryImage clear(&t.app);
        std::vector<uint32_t> none(4, 0);
        clear.SetPixels(none.data(), 2, 2, true);
        Rect two(0, 0, 2, 2);
        Rect black(0, 0, 8, 4);
        const Color opaqueBlack = Color::ColorRGBA(0, 0, 0, 255);
        // Back to black, so that the clear picture and then the line are judged against zeros.
        t.image->FillRect(&black, &opaqueBlack, DRAW_NORMAL);
        t.image->BlitImage(&clear, 1, 1, &two, &white, DRAW_ADDITIVE);
        EXPECT_EQ(t.All(), std::vector<uint32_t>(32, 0)) << named.name;
        // The line from (0, 0) to (5, 2): six pixels, one in each column.
        t.image->DrawLine(0, 0, 5, 2, &white, DRAW_NORMAL);
        std::vector<uint32_t> all = t.All();
        int32_t plotted = 0;
        for (int32_t x = 0; x < 8; ++x) {
            int32_t inColumn = 0;
            // The line is flatter than 45 degrees, so it moves one column per step and must set a
            // single pixel in each column from 0 to 5, and none in columns 6 and 7.
            for (int32_t y = 0; y < 4; ++y) inColumn += all[size_t(y * 8 + x)] != 0;
            EXPECT_EQ(inColumn, x <= 5 ? 1 : 0) << named.name << " column " << x;
            plotted += inColumn;
        }
        EXPECT_EQ(plotted, 6);
        // Both end points belong to the line.
        EXPECT_NE(t.At(0, 0), 0u);
        EXPECT_NE(t.At(5, 2), 0u);
    }
}

// A translucent fill rounds as its format says: on 16 bits the colour's part is rounded up from
// half a unit and each channel of the pixel below keeps a unit's rounding; on 32 bits the colour's
// part is rounded from just under half and the pixel below is truncated. Each row is a pixel where
// a change of one unit in one of those roundings changes a channel.
TEST(SurfaceBlitterTest, TranslucentFillsRoundAsTheirFormatSays) {
    struct Case {
        const char* format;
        Platform::PixelFormat pixels;
        // Both this and the expected value are raw words in the row's own surface format, not
        // ARGB.
        uint32_t below;
        Color colour;
        uint32_t filled;
    } cases[] = {
        {"R5G6B5", Display::FormatR5G6B5(), 0xBD48, Color::ColorRGBA(38, 230, 96, 196), 0x46AA},
        {"R5G6B5", Display::FormatR5G6B5(), 0x7059, Color::ColorRGBA(243, 208, 116, 69), 0x89F5},
        {"X1R5G5B5", Display::FormatX1R5G5B5(), 0x2A20, Color::ColorRGBA(9, 208, 191, 232), 0x0B15},
        {"X1R5G5B5", Display::FormatX1R5G5B5(), 0x619D, Color::ColorRGBA(124, 47, 231, 160), 0x48FB},
        {"X1R5G5B5", Display::FormatX1R5G5B5(), 0x596B, Color::ColorRGBA(251, 141, 18, 59), 0x6168},
        {"X8R8G8B8", Display::FormatX8R8G8B8(), 0x79D5EE, Color::ColorRGBA(100, 149, 191, 191), 0x69A5CB},
        {"X8R8G8B8", Display::FormatX8R8G8B8(), 0x13A638, Color::ColorRGBA(194, 101, 92, 160), 0x807D4E},
        {"X8R8G8B8", Display::FormatX8R8G8B8(), 0xF98F0D, Color::ColorRGBA(246, 210, 61, 197), 0xF6C231},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Target t(c.pixels, 3, 1, 0xFF000000);
        // All three pixels start alike and just the middle one is filled, so a fill that runs over
        // its rectangle to either side is caught too.
        for (int32_t x = 0; x < 3; ++x) t.image->GetSurface()->SetPixelAt(x, 0, c.below);
        Rect middle(1, 0, 1, 1);
        // Traced for blue in the first X8R8G8B8 row: the colour gives (191 * 191 + 127) >> 8,
        // exactly 143, and the pixel below gives (238 * 65) >> 8 = 60, together 203 or 0xCB.
        // Adding 126 instead of 127 would give 142 and change the channel.
        t.image->FillRect(&middle, &c.colour, DRAW_NORMAL);
        EXPECT_EQ(t.Row(0), (std::vector<uint32_t>{c.below, c.filled, c.below})) << std::hex << c.below;
    }
}

TEST(SurfaceBlitterTest, MirroredBlitStaysInsideItsRectangle) {
    Target t(Display::FormatR5G6B5(), 20, 1, 0xFF000000);
    const uint32_t P = 0xFFF80000, Q = 0xFF00FC00, R = 0xFF0000F8;
    // The picture is 8 pixels wide but just the first 3 are drawn. Mirroring about the picture's
    // width instead of the source rectangle's would bring in the P pixels from the right.
    std::vector<uint32_t> row = {P, Q, R, P, P, P, P, P};
    MemoryImage source(&t.app);
    source.SetPixels(row.data(), 8, 1, true);
    Rect three(0, 0, 3, 1);
    t.image->BlitImageFlipped(&source, 10, 0, &three, &kWhite, DRAW_NORMAL);
    // R Q P from x = 10; nothing right of the rectangle (the image is wider than it).
    std::vector<uint32_t> expected(20, 0);
    expected[10] = 0x001F;
    expected[11] = 0x07E0;
    expected[12] = 0xF800;
    EXPECT_EQ(t.Row(0), expected);
    // The surface is still black here, so adding gives the same three words as copying.
    t.image->BlitImageFlipped(&source, 15, 0, &three, &kWhite, DRAW_ADDITIVE);
    expected[15] = 0x001F;
    expected[16] = 0x07E0;
    expected[17] = 0xF800;
    EXPECT_EQ(t.Row(0), expected);
    // Cut at the surface's edge, every pixel keeps its place.
    t.image->BlitImageFlipped(&source, 18, 0, &three, &kWhite, DRAW_NORMAL);
    // At x = 18 two of the three pixels fit. They have to be R and Q, the first two of the
    // mirrored order; P falls off the right edge.
    expected[18] = 0x001F;
    expected[19] = 0x07E0;
    EXPECT_EQ(t.Row(0), expected);
}

TEST(SurfaceBlitterTest, VideoMemoryBufferTakesOnlySurfaceCopies) {
    Target t(Display::FormatX8R8G8B8(), 8, 8, 0xFF000000);
    // Set once the surface exists. From then on a blit from memory has to leave the surface's
    // words alone, while a blit from another surface still goes through.
    t.image->mNoSoftwareAccess = true;
    MemoryImage memory(&t.app);
    std::vector<uint32_t> red(16, 0xFFFF0000);
    memory.SetPixels(red.data(), 4, 4, true);
    DDImage onSurface(t.app.mDisplay);
    onSurface.SetPixels(red.data(), 4, 4, true);
    // The source needs a surface of its own, or the second blit below would not be a copy between
    // surfaces.
    ASSERT_NE(onSurface.GetSurface(), nullptr);
    Rect all(0, 0, 4, 4);
    t.image->BlitImage(&memory, 0, 0, &all, &kWhite, DRAW_NORMAL);
    EXPECT_EQ(t.image->GetSurface()->PixelAt(1, 1), 0u);
    t.image->BlitImage(&onSurface, 0, 0, &all, &kWhite, DRAW_NORMAL);
    // The whole word is compared, without a channel mask, so the unused top byte has to come out
    // as 0.
    EXPECT_EQ(t.image->GetSurface()->PixelAt(1, 1), 0xFF0000u);
}

// Counts the locks of the destination: a surface-to-surface copy takes none.
class LockCountingImage : public DDImage {
public:
    using DDImage::DDImage;
    // Counts the attempt and hands on to the base class, so the image behaves as before and failed
    // locks are counted too.
    bool LockSurface() override {
        ++locks;
        return DDImage::LockSurface();
    }
    int32_t locks = 0;
};

TEST(SurfaceBlitterTest, QuickStretchOfASurfaceImageIsOneCopy) {
    ScopedDisplayFormat scoped(Display::FormatR5G6B5());
    DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    LockCountingImage dest(app.mDisplay);
    std::vector<uint32_t> black(16 * 16, 0xFF000000), green(4 * 4, 0xFF00FF00);
    dest.SetPixels(black.data(), 16, 16, true);
    ASSERT_NE(dest.GetSurface(), nullptr);
    DDImage source(app.mDisplay);
    source.SetPixels(green.data(), 4, 4, true);
    Rect to(0, 0, 8, 8), src(0, 0, 4, 4), clip(0, 0, 16, 16);
    // Making the surface may have taken locks of its own; counting starts with the stretch.
    dest.locks = 0;
    dest.BlitImageStretched(&source, &to, &src, &clip, &kWhite, DRAW_NORMAL, true);
    EXPECT_EQ(dest.locks, 0);
    // (7, 7) is the last pixel of the 8 x 8 target, so the copy has filled the rectangle right to
    // its corner.
    EXPECT_EQ(dest.GetSurface()->PixelAt(7, 7), 0x07E0u);
    // A tint rules out the plain copy, as the colours have to be changed on the way. That path
    // writes the pixels itself and so takes one lock.
    const Color red = Color::ColorRGBA(255, 0, 0, 255);
    Rect right(8, 0, 8, 8);
    dest.BlitImageStretched(&source, &right, &src, &clip, &red, DRAW_NORMAL, true);
    EXPECT_EQ(dest.locks, 1);  // the nearest-pixel stretch: green under red is black
    EXPECT_EQ(dest.GetSurface()->PixelAt(15, 7), 0x0000u);
    EXPECT_EQ(dest.GetSurface()->PixelAt(7, 7), 0x07E0u);

    // When the destination can't be locked again after the copy, its memory
    // copies are dropped all the same: they no longer show the surface.
    std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF);
    dest.SetPixels(white.data(), 16, 16, true);
    ASSERT_NE(dest.GetSurface(), nullptr);
    // Reads the pixels back so that the image holds a memory copy besides its surface. Without one
    // the check for a dropped copy would have nothing to show.
    dest.GetPixels();
    ASSERT_TRUE(dest.HasPixels());
    // The lock has to be taken before the surface is made unlockable, since afterwards it would
    // fail. The stretch then begins with a lock held that it can't take again.
    ASSERT_TRUE(dest.LockSurface());
    dest.GetSurface()->SetLockable(false);
    dest.BlitImageStretched(&source, &to, &src, &clip, &kWhite, DRAW_NORMAL, true);
    EXPECT_FALSE(dest.HasPixels());
    dest.GetSurface()->SetLockable(true);
    // Gives back whatever locks are still held, however many the stretch left, until there is none
    // to release; the pixels are read after that.
    while (dest.UnlockSurface()) {
    }
    // Pixel (3, 3) lies inside the copied 8 x 8 square, where a stale memory copy would still be
    // white. Full 6-bit green widens to 0xFC.
    EXPECT_EQ(dest.GetPixels()[3 * 16 + 3], 0xFF00FC00u);  // read back from the surface: the copy
}

TEST(SurfaceBlitterTest, MirroredStretchAndRotationMargins) {
    for (const auto& format : {Display::FormatX8R8G8B8(), Display::FormatR5G6B5()}) {
        Target t(format, 8, 6, 0xFF000000);
        const Format f(format);
        // Four different colours whose channels are 0 or 0xF8, which 5, 6 and 8 bits all hold
        // without loss, so the comparison can be exact.
        std::vector<uint32_t> row = {0xFFF80000, 0xFF00F800, 0xFF0000F8, 0xFFF8F8F8};
        MemoryImage source(&t.app);
        source.SetPixels(row.data(), 4, 1, true);
        Rect to(2, 0, 4, 1), src(0, 0, 4, 1), clip(0, 0, 8, 6);
        t.image->BlitImageStretchedFlipped(&source, &to, &src, &clip, &kWhite, DRAW_NORMAL, false);
        // The four pixels come out in reverse order in columns 2 to 5, and the columns on both
        // sides of the target stay black.
        EXPECT_EQ(t.Row(0), (std::vector<uint32_t>{0, 0, f.ToSurface(row[3]), f.ToSurface(row[2]),
                                                   f.ToSurface(row[1]), f.ToSurface(row[0]), 0, 0}));

        // At angle 0, centre (0, 0): the box's first and last column and its last row stay undrawn.
        std::vector<uint32_t> grey(16, 0xFF808080);
        MemoryImage square(&t.app);
        square.SetPixels(grey.data(), 4, 4, true);
        Rect four(0, 0, 4, 4);
        t.image->BlitImageRotated(&square, 2.0f, 1.0f, &four, &clip, &kWhite, DRAW_NORMAL, 0.0, 0.0f, 0.0f);
        // Starts at row 1 because row 0 still shows the mirrored stretch. The turned picture's box
        // covers columns 2 to 5 and rows 1 to 4, of which columns 3 and 4 of rows 1 to 3 are
        // drawn.
        for (int32_t y = 1; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                bool drawn = x >= 3 && x <= 4 && y >= 1 && y <= 3;
                EXPECT_EQ(t.At(x, y) != 0, drawn) << x << "," << y;
            }
    }
}

// The rotated blit draws its rows in bands of tiles: drawn whole or clipped into
// strips of rows (whose bands and tiles fall elsewhere), every pixel must come out
// the same, each drawn once, additive ones too.
TEST(SurfaceBlitterTest, RotatedBlitIsTheSameWholeOrInClippedStrips) {
    constexpr int32_t SW = 90, SH = 60, DW = 150, DH = 110;
    std::mt19937 random(99);
    std::vector<uint32_t> sprite(size_t(SW * SH));
    for (uint32_t& p : sprite) p = uint32_t(random());
    const Rect all(0, 0, SW, SH), everywhere(0, 0, DW, DH);
    // Heights 37, 41 and 32 add up to 110 without gap or overlap. An overlap would add the pixels
    // of the additive case twice, and a gap would leave background.
    const Rect strips[] = {Rect(0, 0, DW, 37), Rect(0, 37, DW, 41), Rect(0, 78, DW, DH - 78)};
    const std::pair<double, DrawMode> cases[] = {{M_PI / 6, DRAW_NORMAL}, {-2.0, DRAW_ADDITIVE}};
    for (const auto& named : ZuboTest::AllDisplayFormats())
        for (const auto& [angle, mode] : cases) {
            SCOPED_TRACE(named.name);
            SCOPED_TRACE(angle);
            Target whole(named.format, DW, DH, 0xFF203040), pieces(named.format, DW, DH, 0xFF203040);
            const std::vector<uint32_t> background = whole.All();
            MemoryImage a(&whole.app), b(&pieces.app);
            a.SetPixels(sprite.data(), SW, SH, true);
            b.SetPixels(sprite.data(), SW, SH, true);
            whole.image->BlitImageRotated(&a, 20.5f, 15.25f, &all, &everywhere, &kWhite, mode, angle, 45.0f,
                                          30.0f);
            // The position, angle and turning point stay the same for each strip; just the clip
            // moves. So a pixel's source position must not depend on where the clip begins.
            for (const Rect& strip : strips)
                pieces.image->BlitImageRotated(&b, 20.5f, 15.25f, &all, &strip, &kWhite, mode, angle, 45.0f,
                                               30.0f);
            EXPECT_EQ(whole.All(), pieces.All());
            // Two surfaces on which nothing was drawn would also be equal.
            EXPECT_NE(whole.All(), background);
        }
}

// A tinted additive blit, turned or at a fraction of a pixel, onto a 32-bit surface whose channels
// lie at bits 16, 8 and 0 takes a path of its own; with red and blue swapped the per-channel
// formulas draw. Both must give every pixel the same colour.
TEST(SurfaceBlitterTest, TurnedAdditiveBlitsGiveTheSameColoursInBothByteOrders) {
    constexpr int32_t SW = 40, SH = 28, DW = 96, DH = 80;
    std::mt19937 random(7);
    std::vector<uint32_t> sprite(size_t(SW * SH)), background(size_t(DW * DH));
    // About a quarter of the pixels are the word 0; the others have random colour and random
    // alpha.
    for (uint32_t& p : sprite) p = random() % 4 == 0 ? 0 : uint32_t(random());
    for (uint32_t& p : background) p = 0xFF000000u | uint32_t(random());
    // The second clip starts at (50, 40), inside the drawn picture, so the drawing has to begin
    // partway into it.
    const Rect all(0, 0, SW, SH), everywhere(0, 0, DW, DH), corner(50, 40, DW - 50, DH - 40);
    struct Case {
        double angle;
        Color colour;
        Rect clip;
    } const cases[] = {{0.0, Color::ColorRGBA(255, 255, 255, 255), everywhere},
                       {0.0, Color::ColorRGBA(51, 34, 5, 255), corner},
                       {0.3, Color::ColorRGBA(255, 90, 200, 140), everywhere},
                       {-2.2, Color::ColorRGBA(20, 255, 128, 255), corner}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        std::vector<uint32_t> colours[2];
        const Platform::PixelFormat formats[2] = {Display::FormatX8R8G8B8(), Display::FormatX8B8G8R8()};
        for (int k = 0; k < 2; ++k) {
            Target target(formats[k], DW, DH, 0);
            // Replaces the fill given to the constructor by the random background, the same ARGB
            // picture for both formats.
            target.image->SetPixels(background.data(), DW, DH, true);
            ASSERT_NE(target.image->GetSurface(), nullptr);
            MemoryImage image(&target.app);
            image.SetPixels(sprite.data(), SW, SH, true);
            target.image->BlitImageRotated(&image, 21.4f, 17.7f, &all, &c.clip, &c.colour, DRAW_ADDITIVE, c.angle,
                                           20.0f, 14.0f);
            const Format f(formats[k]);
            // The words of the two formats differ in byte order, so both are brought back to ARGB
            // before they are compared. With 8 bits in each channel this loses nothing.
            for (uint32_t v : target.All()) colours[k].push_back(f.FromSurface(v));
        }
        EXPECT_EQ(colours[0], colours[1]);
        std::vector<uint32_t> before;
        for (uint32_t p : background) before.push_back(p | 0xFF000000u);
        EXPECT_NE(colours[0], before);
    }
}

// The blits the fever's effects are made of (sprites unturned at whole and fractional places,
// turned, tinted, additive; additive fills), drawn in every format over a random background: the
// pixels must stay those this program drew before these blits had quicker paths (FNV-1a of the
// surface, recorded then; the sprites and places come from a fixed generator).
TEST(SurfaceBlitterTest, EffectBlitsDrawThePixelsRecordedBeforeTheirQuickerPaths) {
    constexpr int32_t SW = 37, SH = 29, DW = 160, DH = 120;
    // These values depend on everything that feeds the surface: the seed, the number and order of
    // generator calls, the sizes, places and colours, and the order of the draws. Changing any of
    // them makes the recorded hashes useless.
    const std::pair<const char*, uint32_t> recorded[] = {
        {"X8R8G8B8", 846854454u}, {"R5G6B5", 3009470038u}, {"X1R5G5B5", 2432324918u}, {"X8B8G8R8", 2550415988u}};
    for (const auto& named : ZuboTest::AllDisplayFormats()) {
        SCOPED_TRACE(named.name);
        // Seeded afresh for each format, so all formats draw the same pictures.
        std::mt19937 random(2024);
        std::vector<uint32_t> sprite(size_t(SW * SH)), background(size_t(DW * DH));
        for (uint32_t& p : sprite) p = random() % 5 == 0 ? 0 : uint32_t(random());
        for (uint32_t& p : background) p = 0xFF000000u | uint32_t(random());
        Target target(named.format, DW, DH, 0);
        target.image->SetPixels(background.data(), DW, DH, true);
        ASSERT_NE(target.image->GetSurface(), nullptr);
        MemoryImage image(&target.app);
        image.SetPixels(sprite.data(), SW, SH, true);
        const Rect all(0, 0, SW, SH), part(3, 2, 20, 25), clip(4, 3, DW - 9, DH - 7);
        const Color colours[] = {kWhite, Color::ColorRGBA(51, 34, 5, 255), Color::ColorRGBA(255, 90, 200, 140)};
        const float places[][2] = {{10.0f, 8.0f}, {-6.25f, 40.5f}, {70.75f, -3.0f}, {140.5f, 100.125f}};
        for (const Color& colour : colours)
            for (DrawMode mode : {DRAW_NORMAL, DRAW_ADDITIVE})
                for (const auto& at : places) {
                    target.image->BlitImageFloat(&image, at[0], at[1], &all, &clip, &colour, mode);
                    target.image->BlitImageRotated(&image, at[0] + 5.5f, at[1] + 3.0f, &part, &clip, &colour, mode,
                                                   0.6, 10.0f, 12.0f);
                    // This blit takes no clip rectangle, so at some places it is cut by the
                    // surface's own edges. The casts cut fractions towards zero: -6.25 becomes -6
                    // and the sprite starts at column 3.
                    target.image->BlitImage(&image, int32_t(at[0]) + 9, int32_t(at[1]) + 4, &all, &colour, mode);
                    const Rect square{int32_t(at[1]), int32_t(at[0]) / 2, 6, 6};
                    // The fill takes no clip, so the square is cut to the surface here. For the
                    // place (-6.25, 40.5) the square is at (40, -3) and rows 0 to 2 of it are
                    // left.
                    const Rect inside = square.Intersection(Rect(0, 0, DW, DH));
                    target.image->FillRect(&inside, &colour, DRAW_ADDITIVE);
                }
        // The hash takes in a whole word per step and depends on the order of pixels. All() masks
        // the words, so bits outside the channels don't count here.
        uint32_t hash = 2166136261u;
        for (uint32_t v : target.All()) hash = (hash ^ v) * 16777619u;
        // A format is checked only if its name has an entry in the table.
        for (const auto& [name, value] : recorded)
            if (std::string(name) == named.name) {
                EXPECT_EQ(hash, value);
            }
    }
}

// The blits a board's frame is made of (the field's opaque picture, keyed and palettised
// pictures, sprites white, greyed and tinted, normal and additive, whole and turned), drawn in every format
// over a random background and cut at the edges: every word of the surface must stay what this program drew
// before these blits had quicker paths (FNV-1a of the surface, recorded then; the pictures come from a fixed
// generator).
TEST(SurfaceBlitterTest, BoardBlitsDrawTheWordsRecordedBeforeTheirQuickerPaths) {
    constexpr int32_t SW = 43, SH = 27, DW = 150, DH = 110;
    const std::pair<const char*, uint32_t> recorded[] = {{"X8R8G8B8", 42988791u},
                                                         {"R5G6B5", 3253573049u},
                                                         {"X1R5G5B5", 2328299129u},
                                                         {"X8B8G8R8", 3086883588u}};
    for (const auto& named : ZuboTest::AllDisplayFormats()) {
        SCOPED_TRACE(named.name);
        std::mt19937 random(77);
        std::vector<uint32_t> opaque(size_t(SW * SH)), keyed(opaque), sprite(opaque),
            background(size_t(DW * DH));
        for (size_t i = 0; i < opaque.size(); ++i) {
            opaque[i] = 0xFF000000u | uint32_t(random());
            keyed[i] = random() % 4 == 0 ? 0 : opaque[i];
            // A third of the pixels are clear, a third of the others opaque, and the rest have any
            // alpha. The later calls are made only when the earlier tests fail, so the number of
            // calls varies per pixel but is the same in each run.
            const uint32_t a = random() % 3 == 0 ? 0 : random() % 3 == 0 ? 255 : random() % 256;
            sprite[i] = a << 24 | (uint32_t(random()) & 0xFFFFFF);
        }
        for (uint32_t& p : background) p = 0xFF000000u | uint32_t(random());
        Target target(named.format, DW, DH, 0);
        target.image->SetPixels(background.data(), DW, DH, true);
        ASSERT_NE(target.image->GetSurface(), nullptr);
        // Every bit of the surface's words random, those outside the colour channels too: a blit must
        // leave them as they were in the pixels it leaves.
        for (int32_t y = 0; y < DH; ++y)
            for (int32_t x = 0; x < DW; ++x) target.image->GetSurface()->SetPixelAt(x, y, uint32_t(random()));
        std::vector<std::unique_ptr<MemoryImage>> images;
        // Gives six images: the opaque, keyed and mixed pictures, each as direct colour and then
        // palettised.
        for (const auto* pixels : {&opaque, &keyed, &sprite})
            for (bool palette : {false, true}) {
                std::vector<uint32_t> p(*pixels);
                // At most 256 colours: four alphas (clear and opaque among them), 64 colours.
                for (uint32_t& v : p)
                    if (palette) v = (v >> 24 >= 192 ? 0xFF000000u : v & 0xC0000000u) | (v & 0xC0C0C0u);
                images.push_back(std::make_unique<MemoryImage>(&target.app));
                images.back()->SetPixels(p.data(), SW, SH, true);
                if (palette) {
                    ASSERT_TRUE(images.back()->ConvertToPalette());
                }
            }
        const Rect all(0, 0, SW, SH), part(5, 3, 30, 21), clip(2, 4, DW - 6, DH - 5);
        const Color colours[] = {kWhite, Color::ColorRGBA(255, 255, 255, 128),
                                 Color::ColorRGBA(96, 96, 96, 255), Color::ColorRGBA(51, 34, 5, 255),
                                 Color::ColorRGBA(255, 90, 200, 140)};
        const int32_t places[][2] = {{10, 8}, {-7, 40}, {70, -3}, {120, 95}};
        // Each picture a few pixels from the one before, so that none covers exactly what another drew.
        for (int32_t n = 0; n < int32_t(images.size()); ++n) {
            MemoryImage* image = images[size_t(n)].get();
            for (const Color& colour : colours)
                for (DrawMode mode : {DRAW_NORMAL, DRAW_ADDITIVE})
                    for (const auto& place : places) {
                        const int32_t at[2] = {place[0] + 3 * n, place[1] + n};
                        target.image->BlitImage(image, at[0], at[1], &all, &colour, mode);
                        // Swaps x and y to reach other places. From (120, 95) this gives (115,
                        // 122), below the 110-row surface, so a blit that lies wholly outside is
                        // covered too.
                        target.image->BlitImage(image, at[1] + 20, at[0] + 2, &part, &colour, mode);
                        target.image->BlitImageRotated(image, float(at[0]) + 3.5f, float(at[1]) + 7.25f,
                                                       &part, &clip, &colour, mode, 0.35, 6.0f, 9.0f);
                    }
        }
        const Platform::Surface& surface = *target.image->GetSurface();
        uint32_t hash = 2166136261u;
        // Reads raw words, not the masked ones of At, so bits outside the colour channels enter
        // the hash and have to match as well.
        for (int32_t y = 0; y < DH; ++y)
            for (int32_t x = 0; x < DW; ++x) hash = (hash ^ surface.PixelAt(x, y)) * 16777619u;
        for (const auto& [name, value] : recorded)
            if (std::string(name) == named.name) {
                EXPECT_EQ(hash, value);
            }
    }
}

// An additive fill adds the colour times its alpha to every channel, saturating each alone.
TEST(SurfaceBlitterTest, AdditiveFillsAddTheColourToEachChannelAndSaturate) {
    constexpr int32_t W = 23, H = 5;
    std::mt19937 random(5);
    const Color colours[] = {Color::ColorRGBA(255, 255, 255, 255), Color::ColorRGBA(30, 0, 200, 255),
                             Color::ColorRGBA(120, 60, 250, 100)};
    // The last area hangs over the left and bottom edges; cut to the surface it is 2 columns by 3
    // rows at (0, 2).
    const Rect areas[] = {Rect(0, 0, W, H), Rect(3, 1, 9, 3), Rect(-4, 2, 6, 9)};
    for (const auto& named : ZuboTest::AllDisplayFormats())
        for (const Color& colour : colours)
            for (const Rect& area : areas) {
                SCOPED_TRACE(named.name);
                Target target(named.format, W, H, 0xFF000000);
                std::vector<uint32_t> before;
                for (int32_t y = 0; y < H; ++y)
                    for (int32_t x = 0; x < W; ++x) {
                        target.image->GetSurface()->SetPixelAt(x, y, uint32_t(random()));
                        // Read back from the surface as colour bits, so the expected sum starts
                        // from what the format really holds.
                        before.push_back(target.At(x, y));
                    }
                const Rect clipped = area.Intersection(Rect(0, 0, W, H));
                target.image->FillRect(&clipped, &colour, DRAW_ADDITIVE);
                // Binding a reference to a member of a temporary keeps the whole temporary alive
                // for as long as the reference, so n stays valid through the loops.
                const NativeDisplay& n = Format(named.format).n;
                const uint32_t masks[3] = {n.mRedMask, n.mGreenMask, n.mBlueMask};
                const int32_t shifts[3] = {n.mRedShift, n.mGreenShift, n.mBlueShift};
                const int32_t bits[3] = {n.mRedBits, n.mGreenBits, n.mBlueBits};
                const uint32_t k[3] = {uint32_t(colour.mRed), uint32_t(colour.mGreen), uint32_t(colour.mBlue)};
                for (int32_t y = 0; y < H; ++y)
                    for (int32_t x = 0; x < W; ++x) {
                        const uint32_t d = before[size_t(y * W + x)];
                        uint32_t want = d;
                        if (x >= clipped.mX && x < clipped.mX + clipped.mWidth && y >= clipped.mY &&
                            y < clipped.mY + clipped.mHeight) {
                            want = 0;
                            for (int c = 0; c < 3; ++c) {
                                const uint32_t top = (1u << bits[c]) - 1;
                                // The alpha is applied at 8 bits first and the result cut to the
                                // channel's width afterwards. Red 120 at alpha 100 gives 12000 /
                                // 255 = 47, and >> 3 makes that 5 units in a 5-bit channel.
                                const uint32_t added = (k[c] * uint32_t(colour.mAlpha) / 255) >> (8 - bits[c]);
                                // Each channel is held at its own top before it is shifted back,
                                // so it can't carry into the next: 28 + 5 in a 5-bit channel stays
                                // at 31.
                                want |= std::min(((d & masks[c]) >> shifts[c]) + added, top) << shifts[c];
                            }
                        }
                        ASSERT_EQ(target.At(x, y), want) << x << "," << y;
                    }
            }
}

TEST(SurfaceBlitterTest, ClippingKeepsWhatEachPixelShows) {
    // Drawn once whole and once through a clip: inside the clip the same
    // pixels, outside nothing. (Scales whose 16.16 steps are exact.)
    const Rect clip(5, 4, 17, 13);
    std::vector<std::function<void(Image&, MemoryImage&, const Rect&)>> draws = {
        [](Image& d, MemoryImage& s, const Rect& c) {
            // Twice the size, a step of half a source pixel, 0x8000 in 16.16. The clip begins 8
            // columns and 3 rows into the target, so the stretch has to start reading partway into
            // the picture.
            Rect to(-3, 1, 48, 32), src(0, 0, 24, 16);
            d.BlitImageStretched(&s, &to, &src, &c, &kWhite, DRAW_NORMAL, true);
        },
        [](Image& d, MemoryImage& s, const Rect& c) {
            // Four times the size, from a part of the picture and mirrored; the target also starts
            // above the surface.
            Rect to(2, -5, 48, 32), src(4, 2, 12, 8);
            d.BlitImageStretchedFlipped(&s, &to, &src, &c, &kWhite, DRAW_ADDITIVE, true);
        },
        [](Image& d, MemoryImage& s, const Rect& c) {
            // Half the size, so the step is two source pixels. The target ends at column 5, the
            // clip's first, so a single column is left to draw; a clip starting further right
            // would leave nothing.
            Rect to(-6, 3, 12, 8), src(0, 0, 24, 16);
            d.BlitImageStretchedFlipped(&s, &to, &src, &c, &kWhite, DRAW_NORMAL, true);
        },
        [](Image& d, MemoryImage& s, const Rect& c) {
            Rect src(0, 0, 24, 16);
            d.BlitImageRotated(&s, 4.0f, 2.0f, &src, &c, &kWhite, DRAW_NORMAL, 0.0, 0.0f, 0.0f);
        },
        [](Image& d, MemoryImage& s, const Rect& c) {
            Rect src(0, 0, 24, 16);
            // A quarter turn about the picture's middle, where rows of the surface run along
            // columns of the picture.
            d.BlitImageRotated(&s, 1.5f, 0.5f, &src, &c, &kWhite, DRAW_NORMAL, M_PI / 2, 12.0f, 8.0f);
        },
    };
    for (const auto& format : {Display::FormatX8R8G8B8(), Display::FormatR5G6B5()}) {
        for (size_t i = 0; i < draws.size(); ++i) {
            Target whole(format, 28, 22, 0xFF000000);
            // The picture is made with the first target's application and drawn into the second
            // target as well, so the first has to stay alive until both are drawn.
            Sources sources(whole.app);
            draws[i](*whole.image, sources.alpha, Rect(0, 0, 28, 22));
            std::vector<uint32_t> expected = whole.All();
            Target clipped(format, 28, 22, 0xFF000000);
            draws[i](*clipped.image, sources.alpha, clip);
            std::vector<uint32_t> got = clipped.All();
            int32_t inside = 0;
            for (int32_t y = 0; y < 22; ++y)
                for (int32_t x = 0; x < 28; ++x) {
                    size_t n = size_t(y * 28 + x);
                    bool in = x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY &&
                              y < clip.mY + clip.mHeight;
                    // The background is black, so outside the clip any pixel that was touched with
                    // a colour shows as non-zero.
                    EXPECT_EQ(got[n], in ? expected[n] : 0u) << "draw " << i << " at " << x << "," << y;
                    inside += in && got[n] != 0;
                }
            // With nothing drawn inside the clip, an empty drawing would pass the comparison
            // above.
            EXPECT_GT(inside, 0) << "draw " << i;
        }
    }
}

TEST(SurfaceBlitterTest, SmoothStretchIntoAKeyedImageIsDrawnInMemory) {
    ScopedDisplayFormat scoped(Display::FormatX8R8G8B8());
    DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    std::vector<uint32_t> pixels(8 * 8, 0xFF000000);
    // One clear pixel among opaque ones makes the destination a picture with transparency, which
    // is what the smooth stretch can't blend into on the surface.
    pixels[0] = 0;
    DDImage dest(app.mDisplay);
    dest.SetPixels(pixels.data(), 8, 8, true);
    ASSERT_NE(dest.GetSurface(), nullptr);
    std::vector<uint32_t> blue(4, 0xFF0000FF);
    MemoryImage source(&app);
    source.SetPixels(blue.data(), 2, 2, true);
    Rect to(0, 0, 8, 8), src(0, 0, 2, 2);
    // The same rectangle serves as target and as clip, so all of the destination is covered, the
    // clear corner included.
    dest.BlitImageStretched(&source, &to, &src, &to, &kWhite, DRAW_NORMAL, false);
    // The drawing has moved to the memory pixels, so the surface no longer holds the picture and
    // is given up.
    EXPECT_FALSE(dest.HasSurface());
    // The transparent corner too: opaque blue, by the memory stretch.
    EXPECT_EQ(dest.GetPixels()[0] & 0xFFFFFF00u, 0xFF000000u);
    // The smooth stretch may lose one step in blending, so blue of 0xFE passes as well as 0xFF;
    // alpha, red and green were checked exactly above.
    EXPECT_GE(dest.GetPixels()[0] & 0xFFu, 0xFEu);
}

}  // namespace
}  // namespace Tovi
