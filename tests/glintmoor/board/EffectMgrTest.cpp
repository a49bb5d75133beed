/*
 * Tests the effect manager at three levels: its layer lists and timing, the behaviour and drawing
 * of single effect kinds, and the saved form of the whole state. Most tests add an effect, change
 * its fields through the returned pointer, step it with Update and then read the fields or the
 * blits from a draw. Kinds that need images or the board get them from an EffectServices created
 * in the test. The save tests write to memory at a chosen version and read the bytes back, whole
 * or with one byte changed.
 */
#include "glintmoor/board/EffectMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFixtures.h"
#include "glintmoor/playfield/Ball.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/SyncStream.h"

using Tovi::Effect;
using Tovi::EffectMgr;
using ZuboTest::EffectRecorder;
using ZuboTest::EffectServices;

namespace {

// Gives the ages in list order, so a comparison checks both which effects remain and their order.
std::vector<int> Ages(EffectMgr& effects, int layer) {
    std::vector<int> ages;
    for (const Effect& e : effects.Layer(layer)) ages.push_back(e.age);
    return ages;
}

TEST(EffectMgr, LifetimeLayersAndLookup) {
    EffectMgr effects;
    Effect* timed = effects.AddEffect(2, 10, 20, 0);
    EXPECT_EQ(timed->duration, 100);
    Effect* endless = effects.AddEffect(2, 10, 20, 0);
    // Duration 0 means no time limit, so this effect outlives the timed one.
    endless->duration = 0;
    for (int i = 0; i < 100; ++i) effects.Update(false);
    EXPECT_EQ(Ages(effects, 0), std::vector<int>({100, 100}));  // drawn at age 100 still
    effects.Update(false);
    EXPECT_EQ(Ages(effects, 0), std::vector<int>({101}));  // the timed one went at 101

    struct Case {
        int asked, stored;
    } cases[] = {{7, 3}, {-5, -1}, {3, 3}, {-1, -1}, {1, 1}};
    // Layers run from -1 to 3, and a number outside them is moved to the nearest end when an
    // effect is added.
    for (const Case& c : cases) EXPECT_EQ(effects.AddEffect(4, 0, 0, c.asked)->layer, c.stored) << c.asked;

    EffectMgr delayed;
    Effect* later = delayed.AddEffect(5, 0, 0, 1);
    // A negative age delays the effect: it can be found and moved, but it is not drawn yet.
    later->age = -3;
    EXPECT_EQ(delayed.FindEffect(5), later);
    EXPECT_EQ(delayed.FindEffect(6), nullptr);
    EffectRecorder recorder;
    Tovi::Graphics g(&recorder);
    EffectServices services;
    delayed.AddEffect(2, 0, 0, 1);
    delayed.Draw(g, 1);
    EXPECT_EQ(recorder.blits.size(), 1u);  // the delayed one is skipped
    // Drawing does not clamp as adding does: layers 4 and -2 draw nothing instead of layers 3 and
    // -1.
    delayed.Draw(g, 4);
    delayed.Draw(g, -2);
    EXPECT_EQ(recorder.blits.size(), 1u);

    EXPECT_EQ(delayed.MoveToLayer(later, 1), later);
    // Use the returned pointer after a move. Layer 9 is clamped to 3, and the remaining delay of
    // -3 goes along.
    Effect* moved = delayed.MoveToLayer(later, 9);
    EXPECT_EQ(moved->layer, 3);
    EXPECT_EQ(moved->age, -3);
    EXPECT_EQ(delayed.Layer(1).size(), 1u);
    EXPECT_EQ(delayed.Layer(3).size(), 1u);
    delayed.AddEffect(5, 0, 0, -1);
    EXPECT_EQ(delayed.FindEffect(5)->layer, -1);  // layer -1 is searched first
    // Removal covers every layer: one effect of this kind is on layer 3 and one on layer -1, which
    // leaves only the kind 2 effect.
    EXPECT_EQ(delayed.RemoveKind(5), 2);
    EXPECT_EQ(delayed.Count(), 1);
}

TEST(EffectMgr, SlowMotionMovesByFractionsAndRealtimeKeepsItsPace) {
    struct Case {
        bool realtime;
        float gravity;
        float vy;
        float expectY, expectVy;
        int expectAge;
    } cases[] = {
        // Three skipped-or-not steps in slow motion at rate 500: ordinary effects age on the whole
        // steps only and move half their speed on every step; realtime ones take whole steps.
        {false, 0, 2, 3, 2, 1},
        {true, 0, 2, 6, 2, 3},
        {false, 0.05f, 12, 16, 10, 1},  // the first fractional gravity step caps the speed
    };
    for (const Case& c : cases) {
        EffectMgr effects;
        Effect* e = effects.AddEffect(2, 0, 0, 0);
        e->realtime = c.realtime;
        e->vy = c.vy;
        e->gravity = c.gravity;
        // The one whole step of the slow motion. It ages the ordinary effect to 1 without moving
        // it, as the expected y comes entirely from the three fractions below.
        effects.Update(true);
        for (int i = 0; i < 3; ++i) effects.UpdateFraction(0.5f);
        EXPECT_EQ(e->age, c.expectAge);
        // The ordinary effect moves 3 x 0.5 x 2 = 3, the realtime one 3 x 2 = 6. In the gravity
        // case the first fraction still moves at speed 12, giving 6, and only then is the speed
        // capped at 10, so two more fractions of 5 make 16.
        EXPECT_FLOAT_EQ(e->y, c.expectY) << c.realtime << c.gravity;
        EXPECT_FLOAT_EQ(e->vy, c.expectVy);
    }
    EffectMgr effects;
    Effect* plain = effects.AddEffect(2, 0, 0, 0);
    plain->vy = 12;
    effects.Update(false);
    // The cap of 10 belongs to gravity: without gravity a speed of 12 stays.
    EXPECT_FLOAT_EQ(plain->vy, 12);
    plain->gravity = 0.05f;
    effects.Update(false);
    EXPECT_FLOAT_EQ(plain->vy, 10);
}

// Each kind's position and level (the tint alpha, or for additive kinds the red of the colour)
// after some steps.
TEST(EffectKinds, PositionAndLevelOverSteps) {
    struct Case {
        int kind;
        float vx, vy, gravity;
        int duration, iParamA, iParamB, steps;
        float x, y;
        bool alpha;
        int level;
    } cases[] = {
        {1, 0, 0, 0, 100, 80, 0, 40, 100, 100, true, 90},
        {2, 0, 0, 0.05f, 100, 0, 0, 3, 100, 100.15f, true, 255},
        {2, 0, 0, 0, 100, 0, 0, 95, 100, 100, true, 127},
        {6, 2, 0, 0, 25, 0, 0, 20, 140, 100, true, 127},
        {7, 0, 0, 0, 0, 0, 0, 10, 100, 100, true, 127},
        {8, 0, 0, 0, 250, 0, 0, 5, 100, 100, true, 127},
        {9, 0, -1, 0, 0, 0, 0, 3, 100, 97, false, 255},
        {10, 0, 0, 0, 60, 0, 0, 45, 100, 100, false, 102},
        {11, 0, 0, 0, 30, 0, 0, 25, 100, 100, true, 102},
        {12, 0, 0, 0, 60, 0, 0, 45, 100, 100, false, 0x44 / 2},
        {13, 1, -1, 0, 60, 0, 0, 50, 150, 50, false, 77},
        {14, 0, 0, 0, 200, 400, 0, 10, 100, 100, false, 25},
        {15, 1, 0, 0, 100, 30, 0, 75, 175, 100, true, 127},
        {17, 0, 0, 0, 75, 0, 0xFF0000, 70, 100, 100, false, 127},
        {25, 1, 0, 0.05f, 0, 0, 0, 2, 102, 100.05f, false, 255},
    };
    // Position moves before gravity is added to the speed. With gravity 0.05, three steps move 0,
    // 0.05 and 0.1, which gives 100.15 and not 100.3.
    for (const Case& c : cases) {
        EffectServices services;
        EffectMgr effects;
        Effect* e = effects.AddEffect(c.kind, 100, 100, 0);
        e->vx = c.vx;
        e->vy = c.vy;
        e->gravity = c.gravity;
        e->duration = c.duration;
        e->iParamA = c.iParamA;
        e->iParamB = c.iParamB;
        for (int i = 0; i < c.steps; ++i) effects.Update(false);
        // Must hold before e is read: an effect that had ended would leave the pointer dangling.
        ASSERT_EQ(effects.Count(), 1) << c.kind;
        EXPECT_NEAR(e->x, c.x, 1e-4) << c.kind;
        EXPECT_NEAR(e->y, c.y, 1e-4) << c.kind;
        EffectRecorder recorder;
        Tovi::Graphics g(&recorder);
        effects.Draw(g, 0);
        ASSERT_FALSE(recorder.blits.empty()) << c.kind;
        // Takes the last blit, so a kind that draws several images is judged by its final one.
        const Tovi::Color& colour = recorder.blits.back().color;
        EXPECT_EQ(c.alpha ? colour.mAlpha : colour.mRed, c.level) << c.kind;
        // A kind that draws additively or tinted must put the context back, or the next effect
        // would be drawn wrongly.
        EXPECT_EQ(g.GetDrawMode(), Tovi::DRAW_NORMAL) << c.kind;
        EXPECT_FALSE(g.GetTintImages()) << c.kind;
    }
}

TEST(EffectKinds, SelfEndingKindsGoWhenTheyLeaveTheField) {
    EffectServices services;
    EffectMgr effects;
    Effect* bubble = effects.AddBubble(100, -19);
    bubble->vy = -2;
    Effect* star = effects.AddEffect(15, 649, 629, 0);
    star->duration = 0;
    star->vx = 2;
    star->vy = 2;
    effects.Update(false);  // bubble at -21, star at (651, 631)
    effects.Update(false);  // both notice and end themselves
    // The first update takes the star from 649 to 651. The second turns the speed round to -2 and
    // moves it back to 649.
    EXPECT_FLOAT_EQ(star->vx, -2);
    EXPECT_FLOAT_EQ(star->x, 649);
    // An effect that ends itself stays in the list for that step and is removed by the next
    // update.
    EXPECT_EQ(effects.Count(), 2);
    effects.Update(false);
    EXPECT_EQ(effects.Count(), 0);
}

TEST(EffectKinds, CoinStopsOnTheChosenFace) {
    struct Case {
        bool side;
        int start;
    } cases[] = {{true, 0}, {true, 200}, {false, 0}, {false, 300}};
    for (const Case& c : cases) {
        EffectMgr effects;
        Effect* coin = effects.AddCoinFlip(0, 0, c.side);
        // While the coin spins, iParamA is its angle in degrees. Different starting angles check
        // that the stop does not depend on where the spin began.
        coin->iParamA = c.start;
        int stopAge = 0;
        int last = c.start;
        for (int step = 1; step <= 250 && stopAge == 0; ++step) {
            effects.Update(false);
            // A negative value marks the coin as stopped, and at that moment it is the age
            // negated.
            if (coin->iParamA < 0) {
                stopAge = step;
            } else {
                // Angles from 88 to 92, and below from 268 to 272, must never show: a step that
                // would land there has to skip past.
                EXPECT_FALSE(coin->iParamA > 87 && coin->iParamA < 93);
                EXPECT_FALSE(coin->iParamA > 267 && coin->iParamA < 273);
                last = coin->iParamA;
            }
        }
        // A coin that never stops leaves stopAge at 0 and fails here too.
        ASSERT_GT(stopAge, 100) << c.start;
        EXPECT_EQ(coin->iParamA, -stopAge);
        // The angle one 9 degree step further on. For one side the coin stops where that step
        // would wrap past 360, for example 355 to 4; for the other, where it would reach or cross
        // 180, for example 175 to 184.
        const int next = (last + 9) % 360;
        if (c.side) {
            EXPECT_LT(next, last);
        } else {
            EXPECT_LE(last, 180);
            EXPECT_GE(next, 180);
        }
    }
}

TEST(EffectKinds, RibbonFliesToTheCornerAndMarksTheBoard) {
    EffectServices services;
    EffectMgr effects;
    Effect* ribbon = effects.AddRibbon(300, 200, 0);
    for (int i = 0; i < 40; ++i) effects.Update(false);
    // Sets the end 20 steps ahead, whatever age the ribbon has by now. After 19 of them the board
    // must not be marked yet.
    ribbon->duration = ribbon->age + 20;
    for (int i = 0; i < 19; ++i) effects.Update(false);
    EXPECT_FALSE(services.board->clearedRibbon);
    EffectRecorder recorder;
    Tovi::Graphics g(&recorder);
    g.mIs3D = 1;
    effects.Draw(g, 0);
    ASSERT_EQ(recorder.blits.size(), 1u);
    // One step before the end: t = 0.05, nearly at (685, -16) and scaled to 0.145.
    const Tovi::Rect& dest = recorder.blits[0].dest;
    EXPECT_EQ(recorder.blits[0].op, "stretch");
    // The centre has 5 percent of the way left: 685 - 19.25 = 665.75 across and -16 + 10.8 = -5.2
    // down. The width is 40 x 0.145 = 5.8, hence the tolerance for whole pixels.
    EXPECT_NEAR(dest.mX + dest.mWidth / 2.0, 685 + 0.05 * (300 - 685), 2);  // whole pixels
    EXPECT_NEAR(dest.mY + dest.mHeight / 2.0, -16 + 0.05 * (200 + 16), 2);
    EXPECT_NEAR(dest.mWidth, 40 * 0.145, 1);
    effects.Update(false);
    // The step that reaches the duration marks the board, and from then on the effect draws
    // nothing.
    EXPECT_TRUE(services.board->clearedRibbon);
    recorder.blits.clear();
    effects.Draw(g, 0);
    EXPECT_TRUE(recorder.blits.empty());
}

TEST(EffectStarters, BlastAndBurstDrawInOrderFromTheGameGenerator) {
    EffectServices services;
    EffectMgr effects;
    effects.AddSpaceBlast(200, 300, 10);
    std::vector<int> kinds, ages, durations;
    for (const Effect& e : effects.Layer(0)) {
        kinds.push_back(e.kind);
        ages.push_back(e.age);
        durations.push_back(e.duration);
    }
    // Asserted first because the comparisons below take the first four entries of each list.
    ASSERT_EQ(kinds.size(), 103u);
    EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + 4), std::vector<int>({11, 12, 10, 13}));
    // The delay of 10 is passed on as age -10, and the second and third effects start 15 steps
    // later still.
    EXPECT_EQ(std::vector<int>(ages.begin(), ages.begin() + 4), std::vector<int>({-10, -25, -25, -10}));
    EXPECT_EQ(std::vector<int>(durations.begin(), durations.begin() + 4), std::vector<int>({30, 60, 60, 60}));
    for (const Effect& e : effects.Layer(0))
        if (e.kind == 13) {
            EXPECT_LT(std::hypot(e.x - 200, e.y - 300), 30);
        }

    // Flattens the effects of all layers into numbers, from a fixed seed. The random number drawn
    // afterwards is part of the result, so two equal results also mean that the generator was left
    // in the same place.
    auto burst = [&](int size, uint32_t seed) {
        Tovi::SeedRandom(seed);
        EffectMgr made;
        made.AddFeverBurst(100, 500, size);
        std::vector<float> values;
        for (int layer = -1; layer <= 3; ++layer)
            for (const Effect& e : made.Layer(layer))
                values.insert(values.end(),
                              {float(e.kind), float(e.age), float(e.duration), e.vx, e.vy, float(e.iParamA),
                               float(e.iParamB), float(e.iParamC), e.fParamB});
        return std::make_pair(values, Tovi::RandomInt());
    };
    const auto wide = burst(5, 77);
    const auto narrow = burst(2, 77);
    // Sizes 5 and 2 make the same burst from the same seed, down to the number of draws.
    EXPECT_EQ(wide, narrow);
    Tovi::SeedRandom(78);
    EffectMgr small;
    small.AddFeverBurst(100, 500, 0);
    EXPECT_EQ(small.Layer(1).size(), 10u);
    EXPECT_LE(small.Layer(0).size(), 75u);
    // These effects sit 20 below the y of 500 that was asked for.
    for (const Effect& e : small.Layer(1)) EXPECT_FLOAT_EQ(e.y, 520);
    for (const Effect& e : small.Layer(0)) {
        EXPECT_GE(e.duration, 1);
        EXPECT_LT(e.vy, 0);  // upwards
        if (e.iParamC == 0) {
            EXPECT_EQ(e.iParamB, 0);
        }
    }
}

TEST(EffectStarters, GuidePeekAndPyramidRayAndCatcherGlow) {
    EffectServices services;
    EffectMgr effects;
    // One call adds a pair, one effect behind on layer -1 and one on layer 1, and the delay of 5
    // becomes age -5.
    effects.AddGuidePeek(true, 300, 5);
    ASSERT_EQ(effects.Layer(-1).size(), 1u);
    ASSERT_EQ(effects.Layer(1).size(), 1u);
    const Effect& low = effects.Layer(-1).front();
    EXPECT_EQ(low.iParamB, 45);
    EXPECT_FLOAT_EQ(low.x, 610);
    EXPECT_FLOAT_EQ(low.y, 557);
    EXPECT_EQ(low.age, -5);
    EXPECT_TRUE(low.realtime);
    // With 0 as its last argument each of these two starters adds nothing and returns null, so
    // callers must check the pointer. The count below stays at the peek's two.
    EXPECT_EQ(effects.AddPyramidRay(0, 0), nullptr);
    EXPECT_EQ(effects.AddCatcherGlow(0), nullptr);
    EXPECT_EQ(effects.Count(), 2);
}

TEST(EffectLettering, ExtremeFeverLettersInTwoRows) {
    EffectMgr effects;
    effects.AddExtremeFeverLetters(325, 100.7f, 10);
    std::vector<int> xs, cells, ends;
    for (const Effect& e : effects.Layer(3)) {
        xs.push_back(int(e.x));
        cells.push_back(e.iParamC);
        // Steps left until the end: the later row waits 15 steps more, so its duration must be 15
        // shorter for both to finish together.
        ends.push_back(e.duration - e.age);
        // The sign of iParamA tells the rows apart. The given height 100.7 is cut to 100, and the
        // second row lies 82 lower.
        EXPECT_FLOAT_EQ(e.y, e.iParamA < 0 ? 100 : 182);
        EXPECT_EQ(e.age, e.iParamA < 0 ? -10 : -25);
    }
    // Letters stand 70 apart and each row is centred on 325: seven from 115 to 535, then five from
    // 185 to 465.
    EXPECT_EQ(xs, std::vector<int>({115, 185, 255, 325, 395, 465, 535, 185, 255, 325, 395, 465}));
    EXPECT_EQ(cells, std::vector<int>({5, 6, 2, 3, 5, 7, 5, 8, 5, 9, 5, 3}));
    EXPECT_EQ(ends, std::vector<int>(12, 310));  // both rows end on the same step
}

TEST(EffectLettering, BannerFadesWhileABallIsBehindIt) {
    EffectServices services;
    EffectMgr effects;
    Effect* banner = effects.AddFeverBanner(325, 100, false);
    // Without its own motion the banner stays over the ball placed at the same point. Age 49 makes
    // the first update below reach age 50.
    banner->vy = 0;
    banner->age = 49;
    Tovi::Ball ball;
    ball.x = 325;
    ball.y = 100;
    services.board->balls.push_back(&ball);
    std::vector<int> alphas;
    for (int i = 0; i < 15; ++i) {
        effects.Update(false);
        alphas.push_back(banner->iParamB);
    }
    // The alpha falls by 5 a step from 255. After 12 steps it is 195, and the 13th would give 190
    // but stops at the floor of 192.
    EXPECT_EQ(alphas.front(), 250);
    EXPECT_EQ(alphas[12], 192);  // 13 steps down
    EXPECT_EQ(alphas.back(), 192);
    ball.y = 400;
    int steps = 0;
    // An iParamB of 0 stands for fully opaque, not invisible, so it marks the end of the way back.
    // The limit of 100 steps keeps a failure from looping forever.
    while (banner->iParamB != 0 && steps < 100) {
        effects.Update(false);
        ++steps;
    }
    EXPECT_EQ(steps, 13);  // 192 + 5 x 12 = 252, the 13th step passes 255: opaque
    // The ball is a local that ends before the services and their board, so the list must let go
    // of it here.
    services.board->balls.clear();
}

// The version is set before Sync because it decides which fields are written. The bytes are copied
// out while the stream that owns the writer still exists.
std::vector<uint8_t> Write(EffectMgr& effects, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    Tovi::DataWriter& writer = stream.WriteToMemory(256);
    effects.Sync(stream);
    return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

// The version must be the one the bytes were written with, as the layout differs between versions.
void Read(EffectMgr& effects, const std::vector<uint8_t>& bytes, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    stream.ReadFromMemory(bytes.data(), bytes.size());
    effects.Sync(stream);
}

TEST(EffectMgrState, RoundTripKeepsEveryLayerAndField) {
    EffectMgr live;
    Effect* full = live.AddEffect(16, 1.5f, -2.5f, -1);
    full->age = -4;
    full->duration = 77;
    full->vx = 0.25f;
    full->vy = -3;
    full->gravity = 0.1f;
    full->fParamA = 1.75f;
    full->fParamB = -0.5f;
    // Too large for 16 bits, so a field stored too narrowly would come back changed.
    full->iParamA = -70000;
    full->iParamB = 0x123456;
    full->iParamC = 200;
    full->realtime = true;
    live.AddEffect(4, 9, 8, 2);
    live.AddEffect(21, 325, 50, 3)->duration = 300;
    const auto bytes = Write(live, 53);
    EffectMgr loaded;
    loaded.AddEffect(1, 0, 0, 0);  // emptied by the read
    Read(loaded, bytes, 53);
    // Writing the loaded state again compares every saved field at once; the checks below only
    // show where a difference lies.
    EXPECT_EQ(Write(loaded, 53), bytes);
    ASSERT_EQ(loaded.Layer(-1).size(), 1u);
    const Effect& e = loaded.Layer(-1).front();
    EXPECT_EQ(e.kind, 16);
    EXPECT_EQ(e.layer, -1);
    EXPECT_EQ(e.age, -4);
    EXPECT_EQ(e.iParamA, -70000);
    EXPECT_EQ(e.iParamC, 200);
    EXPECT_FLOAT_EQ(e.fParamB, -0.5f);
    EXPECT_TRUE(e.realtime);
    // The effect added to layer 0 before the read is gone, so reading replaces the state and does
    // not add to it.
    EXPECT_EQ(loaded.Layer(0).size(), 0u);
    EXPECT_EQ(loaded.Layer(2).front().kind, 4);

    // A state from before the five lists keeps no effects.
    Read(loaded, Write(live, 52), 52);
    EXPECT_EQ(loaded.Count(), 0);
    // The oldest form: speeds and a 16-bit parameter only.
    EffectMgr old;
    Effect* e16 = old.AddEffect(9, 3, 4, -1);  // older states hold one list
    e16->vy = -1;
    e16->iParamA = 3;
    const auto oldBytes = Write(old, 16);
    // That is 34 bytes: the 4-byte count of the single list, 20 bytes of the record, 8 for the two
    // speeds and 2 for the parameter.
    EXPECT_EQ(oldBytes.size(), 4u + 20u + 8u + 2u);
}

TEST(EffectMgrState, ImpossibleValuesAreRejected) {
    EffectMgr live;
    live.AddEffect(2, 0, 0, 1);
    const auto good = Write(live, 53);
    // Offsets: 4 bytes count of layer -1, 4 of layer 0, 4 of layer 1, then the record's kind.
    const size_t kindAt = 12;
    // The layer is the record's last byte, just before the two 4-byte counts of the empty lists
    // that follow.
    const size_t layerAt = good.size() - 4 * 2 - 1;  // before the counts of layers 2 and 3
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"kind 0", kindAt, 0},       {"kind 29", kindAt, 29},
        {"layer 9", layerAt, 9},     {"layer 0 in list 1", layerAt, 0},
        {"negative count", 3, 0x80}, {"huge count", 6, 0x7F},
    };
    // Byte 3 is the top byte of the first count, so 0x80 sets its sign bit. Byte 6 is the third
    // byte of the second count, which becomes 0x7F0000, far more records than the data holds. A
    // layer must also match the list it is read from, not merely be in range.
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one byte is wrong at a time.
        auto bytes = good;
        bytes[c.at] = c.value;
        EffectMgr loaded;
        EXPECT_THROW(Read(loaded, bytes, 53), Tovi::DataReaderException) << c.what;
    }
    EffectMgr loaded;
    // The unchanged bytes load, which shows that each rejection above comes from its changed byte.
    Read(loaded, good, 53);
    EXPECT_EQ(loaded.Layer(1).size(), 1u);
}

}  // namespace
