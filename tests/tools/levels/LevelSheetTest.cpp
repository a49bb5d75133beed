// The level sheet draws a level's solid pieces as the game's board draws them, shaded with the
// pegs' gloss (lighter at the top, a bright streak and spot), not as flat fills.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "glintmoor/playfield/Poly.h"
#include "support/TempDir.h"
#include "tools/levels/LevelSheet.h"
#include "tovi/core/CountedRef.h"

using namespace Tovi;

namespace {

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

}  // namespace
