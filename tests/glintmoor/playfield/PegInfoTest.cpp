/*
 * Checks a peg's hit count, lit time, crumbling and animation timers, and what its drawing calls
 * send to the screen. The timer tests call Update on a bare PhysObj that carries a PegInfo and
 * count the updates. The drawing tests share a fixture that registers small images as resources
 * and draws into a recorder, so they can compare the image, source cell, position, colour and mode
 * of each blit. Several also check that tinting and draw mode are back to normal afterwards,
 * because later drawing would inherit them.
 */
#include "glintmoor/playfield/PegInfo.h"

#include <gtest/gtest.h>

#include "DrawRecorder.h"
#include "PlayFieldFakes.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/Graphics.h"

using namespace Tovi;

namespace {

// A circular peg stand-in: its centre is the middle of its box.
CountedRef<PhysObj> PegAt(float x, float y, float r) {
    // The box must surround the centre evenly, since the expected blit positions below are worked
    // out from it. SetHasPegInfo creates the PegInfo that the tests then use through the object.
    CountedRef<PhysObj> obj(new PhysObj());
    obj->x1 = x - r;
    obj->x2 = x + r;
    obj->y1 = y - r;
    obj->y2 = y + r;
    obj->SetHasPegInfo(true);
    return obj;
}

}  // namespace

TEST(PegInfoTest, HitsLitTimeAndCrumbling) {
    CountedRef<PhysObj> obj = PegAt(0, 0, 10);
    PegInfo& peg = *obj->pegInfo;
    // The fourth hit shows that AddHit stops at 3.
    for (int i = 0; i < 4; ++i) peg.AddHit();
    EXPECT_EQ(peg.hitCount, 3);

    // Unlit, nothing counts.
    peg.crumble = true;
    for (int i = 0; i < 200; ++i) peg.Update(*obj);
    EXPECT_EQ(peg.litTime, 0);
    EXPECT_EQ(peg.hitCount, 3);
    EXPECT_TRUE(obj->visible);

    // Lit, the peg vanishes on the 97th update after its third hit.
    peg.SetLit(true);
    EXPECT_EQ(peg.litTime, 1);
    // The hit count doubles as the crumble timer: from 3 it gains one per lit update, so 96
    // updates bring it to 99 and the next to 100, where the peg is hidden and stops colliding.
    for (int i = 0; i < 96; ++i) peg.Update(*obj);
    EXPECT_TRUE(obj->visible && obj->collidable);
    peg.Update(*obj);
    EXPECT_FALSE(obj->visible || obj->collidable);
    EXPECT_EQ(peg.litTime, 98);
    peg.Update(*obj);
    EXPECT_EQ(peg.hitCount, PegInfo::kCrumbleEnd);

    // Unlighting stops the crumble timer and the lit time.
    CountedRef<PhysObj> other = PegAt(0, 0, 10);
    PegInfo& second = *other->pegInfo;
    second.crumble = second.flower = true;
    for (int i = 0; i < 3; ++i) second.AddHit();
    second.SetLit(true);
    for (int i = 0; i < 50; ++i) second.Update(*other);
    second.SetLit(false);
    EXPECT_EQ(second.litTime, 0);
    // The count stays at 3 + 50 = 53 while the peg is unlit; it is neither reset nor carried on.
    for (int i = 0; i < 100; ++i) second.Update(*other);
    EXPECT_EQ(second.hitCount, 53);
    EXPECT_TRUE(other->visible);

    // A plain peg never crumbles.
    CountedRef<PhysObj> plain = PegAt(0, 0, 10);
    for (int i = 0; i < 3; ++i) plain->pegInfo->AddHit();
    plain->pegInfo->SetLit(true);
    for (int i = 0; i < 200; ++i) plain->pegInfo->Update(*plain);
    EXPECT_EQ(plain->pegInfo->hitCount, 3);
    EXPECT_TRUE(plain->visible);
}

TEST(PegInfoTest, FlashAndPulseTimers) {
    CountedRef<PhysObj> obj = PegAt(0, 0, 10);
    PegInfo& peg = *obj->pegInfo;
    // A flash counts down, unlike a pulse: it starts at 99 and its kind is cleared together with
    // the timer on the 99th update.
    peg.StartFlash(2);
    EXPECT_EQ(peg.animTimer, 99);
    EXPECT_EQ(peg.animKind, PegInfo::kFlash);
    for (int i = 0; i < 98; ++i) peg.Update(*obj);
    EXPECT_EQ(peg.animTimer, 1);
    EXPECT_EQ(peg.animKind, PegInfo::kFlash);
    peg.Update(*obj);
    EXPECT_EQ(peg.animTimer, 0);
    EXPECT_EQ(peg.animKind, 0);

    // A pulse counts up and wraps to 0 after 100; its kind stays.
    peg.SetAnimation(2);
    EXPECT_EQ(peg.animTimer, 1);
    for (int i = 0; i < 99; ++i) peg.Update(*obj);
    EXPECT_EQ(peg.animTimer, 100);
    peg.Update(*obj);
    EXPECT_EQ(peg.animTimer, 0);
    EXPECT_EQ(peg.animKind, 2);

    peg.SetLit(true);
    peg.AddHit();
    peg.SetAnimation(1);
    // Clearing also drops the hit count and the lit time, but not the lit flag. The sum below
    // checks four counters at once.
    peg.ClearAnimation();
    EXPECT_EQ(peg.litTime + peg.hitCount + peg.animTimer + peg.animKind, 0);
    EXPECT_TRUE(peg.lit);
}

class PegDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The play field state is shared by the whole program, so it is reset before and after
        // each test to keep one test from affecting the next.
        GetPlayFieldState().Reset();
        // A peg strip of eight 22 x 22 cells, each row a colour of its own.
        strip = ZuboTest::RowsImage(22, 176, {1, 2, 3, 4, 5, 6, 7, 8}).release();
        services.resources["IMAGE_BALLPEG"].reset(strip);
        for (int i = 0; i < 8; ++i) {
            services.images.mPegBlendedImages[i] = std::make_unique<BlendedImage>();
            services.images.mPegBlendedImages[i]->SetSource(strip, Rect(0, 22 * i, 22, 22));
        }
        services.resources["IMAGE_PEGGLOW"] = ZuboTest::RowsImage(30, 30, {0xFFFFFFFF});
        const char* pulses[] = {"IMAGE_PULSE_NORMAL",  "IMAGE_PULSE_GOAL",   "IMAGE_PULSE_SCORE",
                                "IMAGE_PULSE_POWERUP", "IMAGE_PULSE2_SCORE", "IMAGE_PULSE2_POWERUP"};
        // Each pulse image holds twelve frames of 40 x 40, stacked downwards.
        for (const char* name : pulses)
            services.resources[name] = ZuboTest::RowsImage(40, 480, std::vector<uint32_t>(12, 0xFF00FF00));
        ZuboTest::AddBrickImages(services);
    }
    void TearDown() override { GetPlayFieldState().Reset(); }

    ZuboTest::FakeServices services;
    MemoryImage* strip = nullptr;
    // The recorder is declared before the Graphics that draws into it, so it is destroyed after
    // it.
    ZuboTest::DrawRecorder out;
    Graphics g{&out};
};

TEST_F(PegDrawTest, RoundPegCellsPathsAndFlash) {
    CountedRef<PhysObj> obj = PegAt(100.5f, 50.75f, 10);
    PegInfo& peg = *obj->pegInfo;
    // The row is the type minus 1, plus 4 when lit: type 3 lit uses row 6. The box corner (90.5,
    // 40.75) is cut to (90, 40).
    struct Case {
        int type;
        bool lit;
        int row;
    } cases[] = {{1, false, 0}, {2, false, 1}, {4, false, 3}, {1, true, 4}, {3, true, 6}, {4, true, 7}};
    for (const Case& c : cases) {
        out.blits.clear();
        peg.pegType = c.type;
        peg.lit = c.lit;
        peg.DrawRoundPeg(g, *obj, 10);
        ASSERT_EQ(out.blits.size(), 1u) << c.type;
        // A resting peg: the cell without its border at the integer top-left.
        EXPECT_EQ(out.blits[0].image, strip);
        EXPECT_EQ(out.blits[0].source, Rect(1, 22 * c.row + 1, 20, 20)) << c.type;
        EXPECT_EQ(out.blits[0].x, 90);
        EXPECT_EQ(out.blits[0].y, 40);
    }

    // On a path: the whole cell one pixel up and left, at float positions in 3D, else the
    // shifted copy.
    peg.pegType = 2;
    peg.lit = false;
    // Having a mover is what makes the peg count as being on a path; no motion needs to be set.
    obj->EnsureMover();
    out.blits.clear();
    g.mIs3D = 1;
    peg.DrawRoundPeg(g, *obj, 10);
    ASSERT_EQ(out.blits.size(), 1u);
    EXPECT_EQ(out.blits[0].op, "float");
    EXPECT_FLOAT_EQ(out.blits[0].x, 89.5f);
    EXPECT_FLOAT_EQ(out.blits[0].y, 39.75f);
    EXPECT_EQ(out.blits[0].source, Rect(0, 22, 22, 22));
    out.blits.clear();
    g.mIs3D = 0;
    peg.DrawRoundPeg(g, *obj, 10);
    ASSERT_EQ(out.blits.size(), 1u);
    // Without 3D the fraction of the position selects a copy shifted in quarter pixels: 0.5 gives
    // 2 and 0.75 gives 3. The copy is then drawn at the whole part of (89.5, 39.75).
    EXPECT_EQ(out.blits[0].image, services.images.mPegBlendedImages[1]->GetCopy(2, 3));
    EXPECT_EQ(out.blits[0].x, 89);
    EXPECT_EQ(out.blits[0].y, 39);

    // The flash draws the lit cell again, additively, in white of the wave's alpha; not while
    // lit.
    obj->SetMover(nullptr);
    peg.StartFlash(1);
    peg.animTimer = 20;  // 10 into the ramp of 20: half of 200
    out.blits.clear();
    peg.DrawRoundPeg(g, *obj, 10);
    ASSERT_EQ(out.blits.size(), 2u);
    // The flash takes the lit cell of the same colour, row 4 + 1 = 5 for type 2, though the peg
    // itself stays unlit.
    EXPECT_EQ(out.blits[1].source, Rect(1, 22 * 5 + 1, 20, 20));
    EXPECT_EQ(out.blits[1].mode, DRAW_ADDITIVE);
    EXPECT_EQ(out.blits[1].color.ToARGB(), 0x64FFFFFFu);
    EXPECT_FALSE(peg.lit);
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_EQ(g.GetDrawMode(), DRAW_NORMAL);
    peg.lit = true;
    out.blits.clear();
    peg.DrawRoundPeg(g, *obj, 10);
    EXPECT_EQ(out.blits.size(), 1u);
}

TEST_F(PegDrawTest, PulseFramesRunTwoTicksEachAndBackwardsForKindTwo) {
    for (int timer = 0; timer < 30; ++timer) {
        for (int kind : {0, 2}) {
            out.blits.clear();
            PegInfo::DrawPulse(g, 2, 200, 100, timer, kind);
            if (timer >= 24) {
                EXPECT_TRUE(out.blits.empty()) << timer;
                continue;
            }
            ASSERT_EQ(out.blits.size(), 1u) << timer;
            // Twelve frames of two ticks last 24 ticks, after which nothing is drawn. Timer 7
            // shows frame 3 forwards and frame 11 - 3 = 8 backwards.
            const int frame = kind == 2 ? 11 - timer / 2 : timer / 2;
            EXPECT_EQ(out.blits[0].source, Rect(0, 40 * frame, 40, 40)) << timer << " " << kind;
            // The 40 x 40 frame is centred on the given point, so (200, 100) becomes (180, 80).
            EXPECT_EQ(out.blits[0].x, 180);
            EXPECT_EQ(out.blits[0].y, 80);
            EXPECT_EQ(out.blits[0].mode, DRAW_ADDITIVE);
        }
    }
    // Score and power-up pulses of a kind above 0 use their second image.
    out.blits.clear();
    PegInfo::DrawPulse(g, 3, 0, 0, 2, 1);
    PegInfo::DrawPulse(g, 3, 0, 0, 2, 0);
    ASSERT_EQ(out.blits.size(), 2u);
    EXPECT_EQ(out.blits[0].image, services.resources["IMAGE_PULSE2_SCORE"].get());
    EXPECT_EQ(out.blits[1].image, services.resources["IMAGE_PULSE_SCORE"].get());
}

TEST_F(PegDrawTest, HitGlowByColour) {
    CountedRef<PhysObj> obj = PegAt(100, 50, 10);
    PegInfo& peg = *obj->pegInfo;
    // Type 1 has no glow even when lit. The others tint the shared white image with a colour of
    // their own, and their alpha differs as well.
    const struct {
        int type;
        bool glows;
        Color color;
    } cases[] = {{1, false, {}},
                 {2, true, Color::ColorRGBA(0xFF, 0x88, 0, 127)},
                 {3, true, Color::ColorRGBA(0xFF, 0x55, 0xFF, 159)},
                 {4, true, Color::ColorRGBA(0, 0xFF, 0, 159)}};
    for (const auto& c : cases) {
        peg.pegType = c.type;
        peg.lit = true;
        out.blits.clear();
        peg.DrawHitGlow(g, *obj);
        ASSERT_EQ(out.blits.size(), c.glows ? 1u : 0u) << c.type;
        if (!c.glows) continue;
        EXPECT_EQ(out.blits[0].image, services.resources["IMAGE_PEGGLOW"].get());
        EXPECT_EQ(out.blits[0].color.ToARGB(), c.color.ToARGB()) << c.type;
        EXPECT_EQ(out.blits[0].mode, DRAW_ADDITIVE);
        // The 30 x 30 image is centred on the peg at (100, 50).
        EXPECT_EQ(out.blits[0].x, 85);
        EXPECT_EQ(out.blits[0].y, 35);
        // Unlit or hidden pegs do not glow.
        peg.lit = false;
        peg.DrawHitGlow(g, *obj);
        peg.lit = true;
        obj->visible = false;
        peg.DrawHitGlow(g, *obj);
        obj->visible = true;
        // Still the single blit from before: neither of the two extra calls added one.
        EXPECT_EQ(out.blits.size(), 1u);
    }
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_EQ(g.GetDrawMode(), DRAW_NORMAL);
}

TEST_F(PegDrawTest, FlowerFadesOutAfterItsTime) {
    services.resources["IMAGE_FLOWER"] = ZuboTest::RowsImage(16, 16, {0xFFFFFFFF});
    CountedRef<PhysObj> obj = PegAt(100, 50, 10);
    PegInfo& peg = *obj->pegInfo;
    peg.flower = true;
    peg.SetLit(true);
    // Unscaled from lit time 20: untinted until 80, then fading over 20 updates, then gone.
    const struct {
        int litTime;
        size_t draws;
        int alpha;
    } cases[] = {{20, 1, 255}, {80, 1, 255}, {81, 1, 242}, {90, 1, 127}, {99, 1, 12}, {100, 0, 0}};
    for (const auto& c : cases) {
        // The lit time is set directly, which tests each stage without running the updates that
        // lead to it.
        peg.litTime = c.litTime;
        out.blits.clear();
        peg.DrawEffects(g, *obj);
        ASSERT_EQ(out.blits.size(), c.draws) << c.litTime;
        if (c.draws == 0) continue;
        EXPECT_EQ(out.blits[0].x, 92);
        EXPECT_EQ(out.blits[0].y, 42);
        EXPECT_EQ(out.blits[0].color.mAlpha, c.alpha) << c.litTime;
    }
    EXPECT_FALSE(g.GetTintImages());
    // Unlit or without the flower: nothing.
    peg.litTime = 30;
    peg.flower = false;
    out.blits.clear();
    peg.DrawEffects(g, *obj);
    EXPECT_TRUE(out.blits.empty());
}

TEST_F(PegDrawTest, TypesOutsideOneToFourDrawNothing) {
    CountedRef<PhysObj> obj = PegAt(100, 50, 10);
    CountedRef<Brick> brick(new Brick());
    brick->SetHasPegInfo(true);
    // The shape is built up front so that the brick drawing calls have an outline to work with.
    brick->BuildShape();
    for (int type : {0, 5, 255, -1}) {
        out.blits.clear();
        // A round object and a brick go through the same calls, since the type check has to hold
        // for both shapes.
        for (PhysObj* o : {obj.Get(), static_cast<PhysObj*>(brick.Get())}) {
            PegInfo& peg = *o->pegInfo;
            peg.pegType = type;
            peg.flower = true;
            for (bool lit : {false, true}) {
                peg.SetLit(lit);
                // The flash and, further down, the pulse are started so that the extra layers get
                // their chance to draw too, not just the plain cell.
                peg.StartFlash(1);
                peg.DrawRoundPeg(g, *o, 10);
                peg.DrawHitGlow(g, *o);
                peg.SetAnimation(1);
                peg.DrawEffects(g, *o);
            }
            // A cell of -1 marks a type that has no picture. Without such a mark a type of 0 or 5
            // would lead to a row that belongs to another state or lies off the strip.
            EXPECT_EQ(peg.StateCell(), -1);
        }
        brick->pegInfo->DrawBrickPeg(g, *brick);
        brick->DrawShadow(g);
        brick->Draw(g);
        EXPECT_TRUE(out.blits.empty()) << type;
    }
    // The same calls for a lit orange peg do draw.
    brick->pegInfo->pegType = 2;
    brick->pegInfo->SetLit(true);
    brick->Draw(g);
    brick->DrawShadow(g);
    EXPECT_EQ(out.blits.size(), 3u);
}
