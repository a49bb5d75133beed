// The level sheet draws a level's solid pieces as the game's board draws them, shaded with the
// pegs' gloss (lighter at the top, a bright streak and spot), not as flat fills; and its holes as the
// board draws them: a teleport's rings in its colours, a bonus hole's well under its label.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "glintmoor/playfield/Poly.h"
#include "support/TempDir.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelSheet.h"
#include "tovi/core/CountedRef.h"

using namespace Tovi;

namespace {

// A sheet of one level, read back from its PNG: its pixels by their place on the field.
class SheetPixels {
public:
    SheetPixels(const std::vector<CountedRef<PhysObj>>& objects, const std::string& contentDir) {
        Levels::LevelSheet sheet(1, contentDir);
        sheet.Add("level", -1, 0, objects);
        const std::string path = (dir / "sheet.png").string();
        EXPECT_TRUE(sheet.Save(path));
        png = cairo_image_surface_create_from_png(path.c_str());
    }
    ~SheetPixels() { cairo_surface_destroy(png); }
    bool Read() const { return cairo_surface_status(png) == CAIRO_STATUS_SUCCESS; }
    // The pixel showing the field's point (the thumbnail at 8, 8, shrunk to 0.4).
    uint32_t AtField(double x, double y) const {
        const int sx = 8 + int(x * 0.4), sy = 8 + int(y * 0.4);
        const unsigned char* row = cairo_image_surface_get_data(png) + sy * cairo_image_surface_get_stride(png);
        return reinterpret_cast<const uint32_t*>(row)[sx] & 0xFFFFFF;
    }

private:
    ZuboTest::TempDir dir;
    cairo_surface_t* png = nullptr;
};

int Channel(uint32_t c, int shift) {
    return int((c >> shift) & 255);
}

TEST(LevelSheet, ASolidPieceIsDrawnShadedAsTheBoardDrawsIt) {
    // A slab of the crystal stages' colour, 250 x 80 at (200, 200) on the hidden levels' plain field.
    CountedRef<Poly> slab(Poly::PolyFromRect(200, 200, 250, 80));
    slab->solidColor = 0x8C82A0;
    const std::vector<CountedRef<PhysObj>> objects = {CountedRef<PhysObj>(slab.Get())};
    Levels::LevelSheet sheet(1);
    sheet.Add("slab", -1, 0, objects);
    ZuboTest::TempDir dir;
    const std::string path = (dir / "sheet.png").string();
    ASSERT_TRUE(sheet.Save(path));

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    const auto luma = [&](int x, int y) {
        const uint32_t c = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
        return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
    };
    // The slab's inside on the sheet (the thumbnail at 8, 8, shrunk to 0.4), clear of its rim.
    int darkest = 255, brightest = 0, brightestY = 0;
    for (int y = 8 + 2 * 41; y <= 8 + 2 * 55; ++y)
        for (int x = 8 + 82; x <= 8 + 178; ++x) {
            darkest = std::min(darkest, luma(x, y));
            if (luma(x, y) > brightest) brightest = luma(x, y), brightestY = y;
        }
    cairo_surface_destroy(png);
    EXPECT_GE(brightest - darkest, 80) << "shaded, not flat";
    EXPECT_GE(brightest, 200) << "the gloss";
    EXPECT_LT(brightestY, 8 + 96) << "lit from above";
}

TEST(LevelSheet, HolesAreDrawnAsTheBoardDrawsThem) {
    Levels::LevelBuilder b(1);
    ASSERT_TRUE(b.Teleport(150, 300, 500, 160, 60, 0x8040C0, 0x40D0C0));
    ASSERT_TRUE(b.BonusHole(325, 430, 40, 24, 25000));
    const SheetPixels sheet(b.Objects(), ZUBO_BUILT_CONTENT);
    ASSERT_TRUE(sheet.Read());
    // The teleport's inside in its fill, its rim in its rim's colour.
    const uint32_t inside = sheet.AtField(150, 300);
    EXPECT_NEAR(Channel(inside, 16), 0x80, 16);
    EXPECT_NEAR(Channel(inside, 8), 0x40, 16);
    EXPECT_NEAR(Channel(inside, 0), 0xC0, 16);
    int rimGreen = 0;
    for (double x = 150 + 24; x <= 150 + 32; x += 0.5) rimGreen = std::max(rimGreen, Channel(sheet.AtField(x, 300), 8));
    EXPECT_GE(rimGreen, 150) << "no rim";
    // The bonus hole's well glows violet at its floor; its label's gold letters stand over it.
    int violet = 0, gold = 0;
    for (double y = 430; y <= 442; y += 1)
        for (double x = 310; x <= 340; x += 1) {
            const uint32_t c = sheet.AtField(x, y);
            violet += Channel(c, 0) >= 120 && Channel(c, 0) > Channel(c, 8) + 50;
        }
    for (double y = 380; y <= 420; y += 1)
        for (double x = 290; x <= 360; x += 1) {
            const uint32_t c = sheet.AtField(x, y);
            gold += Channel(c, 16) >= 200 && Channel(c, 8) >= 140 && Channel(c, 0) < 130;
        }
    EXPECT_GT(violet, 0) << "no well";
    EXPECT_GT(gold, 0) << "no label";
}

}  // namespace
