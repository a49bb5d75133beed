/*
 * Checks a Hole by itself: its box and containment test, the countdown that makes it flash, the
 * label chosen for a score and the order of its drawn layers. The drawing test puts named pictures
 * into fake services, draws through a recorder and compares the recorded blits. Tests that use the
 * shared play field state reset it first, so no earlier test decides their result.
 */
#include "glintmoor/playfield/Hole.h"

#include <gtest/gtest.h>

#include <string>

#include "DrawRecorder.h"
#include "PlayFieldFakes.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/Graphics.h"

using namespace Tovi;

TEST(HoleTest, BoundsAndContainment) {
    GetPlayFieldState().Reset();
    CountedRef<Hole> hole(new Hole());
    EXPECT_EQ(hole->shapeKind, PhysObj::kShapeHole);
    EXPECT_EQ(hole->TypeCode(), 8);
    EXPECT_EQ(hole->x1, -50);
    EXPECT_EQ(hole->x2, 50);
    EXPECT_EQ(hole->y1, -10);
    EXPECT_EQ(hole->y2, 10);
    struct Row {
        float x, y;
        bool in;
    };
    // The border belongs to the hole: (50, 10) is the exact corner and counts as inside, while
    // 50.01 is already out.
    for (const Row& row :
         {Row{50, 10, true}, Row{-50, -10, true}, Row{50.01f, 0, false}, Row{0, -10.01f, false}})
        EXPECT_EQ(hole->Contains(row.x, row.y), row.in) << row.x << "," << row.y;

    // A circular hole is an ellipse in its box, here with half-axes 20 and 10. (15, 8) gives
    // 0.5625 + 0.64 = 1.2025, above 1 and so outside, though the box would contain it.
    hole->SetSize(40, 20);
    hole->circular = true;
    EXPECT_TRUE(hole->Contains(19, 0));
    EXPECT_FALSE(hole->Contains(15, 8));
    EXPECT_TRUE(hole->Contains(0, 10));

    CountedRef<Hole> moved(new Hole());
    moved->MoveTo(200, 300);
    // Resizing keeps the centre: 200 - 15 = 185 and 200 + 15 = 215.
    moved->SetSize(30, 30);
    EXPECT_EQ(moved->x1, 185);
    EXPECT_EQ(moved->x2, 215);
    EXPECT_EQ(moved->y1, 285);
    EXPECT_EQ(moved->y2, 315);
    EXPECT_EQ(moved->X(), 200);
    // An odd size halves as a float.
    moved->SetSize(31, 31);
    EXPECT_EQ(moved->x1, 184.5f);
}

TEST(HoleTest, FlashCountsDownInPhases) {
    CountedRef<Hole> hole(new Hole());
    hole->SetFlashCountdown(100);
    std::string phases;
    for (int countdown = 100; countdown >= 55; --countdown) {
        EXPECT_EQ(hole->flashCountdown, countdown);
        phases += hole->InFlashPhase(15) ? '1' : '0';
        hole->Update();
    }
    // 100..90 on, 89..75 off, 74..60 on, 59.. off.
    EXPECT_EQ(phases,
              std::string(11, '1') + std::string(15, '0') + std::string(15, '1') + std::string(5, '0'));
    // The loop above leaves 54 ticks, so 100 more updates prove that the countdown stops at zero.
    // Zero must also answer false, though 0 / 15 is even like the blocks that light up.
    for (int i = 0; i < 100; ++i) hole->Update();
    EXPECT_EQ(hole->flashCountdown, 0);
    EXPECT_FALSE(hole->InFlashPhase(15));
}

TEST(HoleTest, BonusLabels) {
    struct Row {
        int score;
        const char* name;
    };
    // 7000 has no label of its own and takes the one for 10000.
    for (const Row& row :
         {Row{5000, "IMAGE_BONUS5000"}, Row{7000, "IMAGE_BONUS10000"}, Row{10000, "IMAGE_BONUS10000"},
          Row{25000, "IMAGE_BONUS25000"}, Row{50000, "IMAGE_BONUS50000"}, Row{100000, "IMAGE_BONUS100000"}})
        EXPECT_STREQ(Hole::BonusLabelName(row.score), row.name);
}

TEST(HoleTest, BonusHoleDrawsItsLabelAndGlow) {
    GetPlayFieldState().Reset();
    ZuboTest::FakeServices services;
    for (const char* name : {"IMAGE_BONUSHALO", "IMAGE_BONUS10000", "IMAGE_BONUS10000LIGHT",
                             "IMAGE_BONUSGLOW", "IMAGE_BONUS5000"})
        services.resources[name] = ZuboTest::RowsImage(40, 20, {0xFF112233u});
    auto own = ZuboTest::RowsImage(60, 30, {0xFF445566u});
    CountedRef<Hole> hole(new Hole());
    hole->id = "fever";
    hole->subId = 3;
    hole->score = 7000;
    hole->image = own.get();
    hole->MoveTo(200, 300);

    // Each call sets its own countdown and uses a new recorder, so blits never add up between
    // draws.
    auto draw = [&](int countdown) {
        hole->SetFlashCountdown(countdown);
        ZuboTest::DrawRecorder out;
        Graphics g(&out);
        hole->Draw(g);
        return out.blits;
    };
    const auto flashing = draw(100);
    ASSERT_EQ(flashing.size(), 5u);
    EXPECT_EQ(flashing[0].image, services.resources["IMAGE_BONUSHALO"].get());
    // The y offsets count from the hole's centre: 235 for the halo, 250 for the label.
    EXPECT_EQ(flashing[0].y, 300 - 25 - 40);
    EXPECT_EQ(flashing[1].image, services.resources["IMAGE_BONUS10000"].get());
    EXPECT_EQ(flashing[1].x, 200 - 20);
    EXPECT_EQ(flashing[1].y, 300 - 25 - 25);
    EXPECT_EQ(flashing[2].image, own.get());
    EXPECT_EQ(flashing[3].image, services.resources["IMAGE_BONUSGLOW"].get());
    EXPECT_EQ(flashing[3].mode, DRAW_ADDITIVE);
    EXPECT_EQ(flashing[4].image, services.resources["IMAGE_BONUS10000LIGHT"].get());
    // Out of the flash phase the light is not drawn; without a countdown neither is the glow.
    EXPECT_EQ(draw(80).size(), 4u);
    // 80 / 15 is 5, an odd block, so only the light goes; at 0 the halo, label and own picture
    // remain.
    EXPECT_EQ(draw(0).size(), 3u);
    // A bonus hole a level places among its pegs is drawn so too; a hole of another id is not.
    for (const auto& [id, blits] : {std::pair{"bonus", 5u}, {"", 1u}, {"freeball", 1u}}) {
        hole->id = id;
        EXPECT_EQ(draw(100).size(), blits) << id;
    }
}
