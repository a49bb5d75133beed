#include "glintmoor/board/Effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EffectFixtures.h"
#include "glintmoor/board/EffectMgr.h"
#include "tovi/graphics/MemoryImage.h"

using Tovi::Effect;
using Tovi::EffectMgr;
using ZuboTest::EffectRecorder;
using ZuboTest::EffectServices;

namespace {

std::unique_ptr<Tovi::MemoryImage> Pixels(int w, int h, const std::vector<uint32_t>& pixels) {
    auto image = std::make_unique<Tovi::MemoryImage>();
    image->SetPixels(pixels.data(), w, h, true);
    return image;
}

TEST(EffectCompose, FireFillsOnlyWhereTheMaskHasAlphaAndSaturates) {
    // A 4 x 4 word of half-transparent grey; the mask opens the left half; the texture's rows are
    // red, green, blue and white (each row one colour).
    std::vector<uint32_t> text(16, 0x80404040u);
    std::vector<uint32_t> mask(16, 0);
    for (int y = 0; y < 4; ++y) mask[size_t(y) * 4] = mask[size_t(y) * 4 + 1] = 0x01000000u;
    const uint32_t rows[4] = {0xFFC00000u, 0xFF00C000u, 0xFF0000C0u, 0xFFC0C0C0u};
    std::vector<uint32_t> texture(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture[size_t(y) * 4 + size_t(x)] = rows[y];
    auto textImage = Pixels(4, 4, text), maskImage = Pixels(4, 4, mask), textureImage = Pixels(4, 4, texture);

    Effect e;
    e.kind = 23;
    e.age = 5;  // phases: int(-2) and int(-4) modulo 4: -2 and 0
    std::unique_ptr<Tovi::MemoryImage> cache;
    e.ComposeTexturedText(cache, textImage.get(), maskImage.get(), Tovi::Rect(0, 0, 4, 4), textureImage.get(),
                          -0.4f, -0.8f, true, 100, false);
    ASSERT_TRUE(cache);
    ASSERT_EQ(cache->GetWidth(), 4);
    const uint32_t* out = cache->GetPixels();
    // Row y: the texture's row (y + 2) % 4 through the mask, then row y added, saturating; where
    // the mask is clear the word keeps its own pixel.
    const uint32_t firstLayer[4] = {rows[2], rows[3], rows[0], rows[1]};
    for (int y = 0; y < 4; ++y) {
        uint32_t want = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t sum = ((firstLayer[y] >> shift) & 0xFF) + ((rows[y] >> shift) & 0xFF);
            want |= std::min(sum, 255u) << shift;
        }
        EXPECT_EQ(out[size_t(y) * 4], want) << y;
        EXPECT_EQ(out[size_t(y) * 4 + 1], want) << y;
        EXPECT_EQ(out[size_t(y) * 4 + 2], 0x80404040u) << y;  // mask alpha 0: the word's own pixel
    }
    EXPECT_EQ(out[3 * 4] & 0x00FF00u, 0x00FF00u);  // 0xC0 + 0xC0 saturates at 255

    // The additive layer keeps the image's alpha.
    auto image = Pixels(1, 1, {0x40102030u});
    auto oneMask = Pixels(1, 1, {0xFF000000u}), oneTexture = Pixels(1, 1, {0x00F0F0F0u});
    Effect::AddTextureThroughMask(*image, *oneMask, 0, 0, *oneTexture, 0, 0);
    EXPECT_EQ(image->GetPixels()[0], 0x40FFFFFFu);
}

TEST(EffectLettering, BannerWordsSlideInAndTheirTrailsBurnOut) {
    EffectServices services;
    EffectMgr effects;
    Effect* banner = effects.AddFeverBanner(325, 100, false);
    banner->vy = 0;
    struct Case {
        int age;
        int blits;
        float firstX, secondX;
    } cases[] = {
        {0, 2, 325 - 500, 0},            // first word and its trail; the second not yet
        {15, 4, 325 - 125, 325 + 500},   // both words with trails
        {25, 4, 325, 325},               // both in place
        {43, 2, 325, 325},               // trails gone
        {295, 2, 325 + 250, 325 - 250},  // leaving halfway
    };
    for (const Case& c : cases) {
        banner->age = c.age;
        EffectRecorder recorder;
        Tovi::Graphics g(&recorder);
        effects.Draw(g, 3);
        ASSERT_EQ(int(recorder.blits.size()), c.blits) << c.age;
        const auto& word = recorder.blits[c.blits == 4 || c.age == 0 ? 1 : 0];
        EXPECT_NEAR(word.x + 20, c.firstX, 1) << c.age;  // the 40-wide word's centre
        if (c.age >= 15) {
            EXPECT_NEAR(recorder.blits.back().x + 20, c.secondX, 1) << c.age;
        }
        EXPECT_TRUE(g.GetTintImages());  // the banner leaves tinting on
    }
}

// The kinds that draw differently with and without 3D.
TEST(EffectKinds, SoftwareAndThreeDPaths) {
    struct Case {
        int kind;
        int age;
        const char* softwareOp;
        const char* threeDOp;
    } cases[] = {
        {20, 30, nullptr, "triangle"},  // the rainbow: 3D only
        {5, 4, nullptr, "rotated"},     // the flame: 3D only
        {14, 30, "rotated", "matrix"},  // the ray: stretched along its length in 3D
        {17, 10, "blit", "matrix"},     // the trail: shrinks, at sub-pixel places, in 3D
        {15, 10, "blit", "stretch"},    // the star: scaled to its size in 3D
    };
    for (const Case& c : cases) {
        for (bool is3D : {false, true}) {
            EffectServices services;
            EffectMgr effects;
            Effect* e = effects.AddEffect(c.kind, 300, 300, 0);
            e->duration = 200;
            e->age = c.age;
            e->iParamA = c.kind == 14 ? 400 : 25;
            e->fParamA = c.kind == 14 ? 0.1f : 0;
            EffectRecorder recorder;
            auto g = ZuboTest::RecorderGraphics(recorder, is3D);
            effects.Draw(*g, 0);
            const char* op = is3D ? c.threeDOp : c.softwareOp;
            if (!op) {
                EXPECT_TRUE(recorder.blits.empty()) << c.kind;
                continue;
            }
            ASSERT_FALSE(recorder.blits.empty()) << c.kind << " " << is3D;
            EXPECT_EQ(recorder.blits.back().op, op) << c.kind << " " << is3D;
        }
    }
    // The rainbow grows a segment a step: 30 steps give 30 segments of two triangles.
    EffectServices services;
    EffectMgr effects;
    effects.AddFeverRainbow()->age = 30;
    EffectRecorder recorder;
    auto g = ZuboTest::RecorderGraphics(recorder, true);
    effects.Draw(*g, 0);
    EXPECT_EQ(recorder.Count("triangle"), 60);
}

}  // namespace

namespace {

// A loaded board state may hold any parameter: the kinds that index with one stay inside their
// tables and images (the sanitizer build reads nothing outside).
TEST(EffectKinds, OutlandishLoadedParametersDrawSafely) {
    struct Case {
        int kind, iParamA, iParamB;
    } cases[] = {{26, 0, -7}, {26, 0, 2147483647}, {9, 99, 0}, {9, -1, 0}, {8, 2147483647, 5}, {8, -3, 7}};
    for (const Case& c : cases) {
        EffectServices services;
        EffectMgr effects;
        Effect* e = effects.AddEffect(c.kind, 300, 300, 1);
        e->iParamA = c.iParamA;
        e->iParamB = c.iParamB;
        e->age = 40;
        e->duration = 200;
        effects.Update(false);
        EffectRecorder recorder;
        Tovi::Graphics g(&recorder);
        effects.Draw(g, 1);
        EXPECT_LE(recorder.blits.size(), 4u) << c.kind;
        if (c.kind == 8) {
            EXPECT_LT(e->iParamA, 360);
        }
    }
}

}  // namespace
