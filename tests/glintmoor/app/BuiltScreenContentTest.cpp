// The screens' pictures in the built content: the cell grids the screens cut, picture buttons
// whose two looks differ, and the in-game frame pieces that close around the play field in
// every stage theme.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "BuiltContentFixture.h"
#include "glintmoor/app/ResourceIds.h"
#include "support/TempDir.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/Rect.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceTestSupport.h"

using namespace Tovi;

namespace {

class BuiltScreenContent : public ZuboTest::BuiltContentFixture {
protected:
    void SetUp() override {
        BuiltContentFixture::SetUp();
        if (HasFatalFailure()) return;
        LoadGroups({"Init", "Load", "Interface", "IP", "MainMenu", "LevelSelect", "Help", "LuckySpin", "Dialog"});
    }
};

uint32_t Pixel(MemoryImage* image, int x, int y) {
    return image->GetPixels()[y * image->GetWidth() + x];
}
int Alpha(uint32_t argb) {
    return static_cast<int>(argb >> 24);
}

// How many pixels of cell b differ from cell a (both cells of the same image).
int CellsDiffer(MemoryImage* image, const Rect& a, const Rect& b) {
    int differing = 0;
    for (int y = 0; y < a.mHeight; ++y)
        for (int x = 0; x < a.mWidth; ++x)
            differing += Pixel(image, a.mX + x, a.mY + y) != Pixel(image, b.mX + x, b.mY + y);
    return differing;
}

TEST_F(BuiltScreenContent, GridsHaveTheCellsTheScreensCut) {
    struct Grid {
        const char* name;
        MemoryImage* image;
        int cols, rows;
    } grids[] = {
        {"help icons: a column per page, a row per row", IMAGE_HELP_ICONS, 7, 4},
        {"loading lights: two ends each side and the middle", IMAGE_LOAD_LIGHTS, 5, 1},
        {"free-ball meter: one colour per threshold side by side", IMAGE_INT_FREEBALLMETER, 3, 1},
        {"free-ball meter top", IMAGE_INT_FREEBALLMETERTOP, 3, 1},
        {"free-ball flash: frame across, level down", IMAGE_INT_FBFREEBALL, 2, 3},
        {"free-ball points", IMAGE_INT_FBPOINTS, 2, 3},
        {"power banner: unlit and lit across, a row per character", IMAGE_IP_POWERUPBANNER, 2, 10},
        {"launcher: normal above, lit below", IMAGE_IP_SHOOTER, 1, 2},
        {"whole cannon", IMAGE_INT_CANNON, 1, 2},
    };
    for (const Grid& g : grids) {
        EXPECT_EQ(g.image->mColumns, g.cols) << g.name;
        EXPECT_EQ(g.image->mRows, g.rows) << g.name;
    }
    // Strips indexed by a cell number only need the count.
    struct Strip {
        const char* name;
        MemoryImage* image;
        int cells;
    } strips[] = {
        {"trophies", IMAGE_MM_TROPHIES, 3},
        {"multiplier bars", IMAGE_INT_FEVERBARS, 4},
        {"multiplier lights", IMAGE_INT_FEVERBARLITES, 4},
        {"free-ball light-up", IMAGE_INT_FBLIGHTUP, 3},
        {"power pictures", IMAGE_SPIN_RANDOMTEXT, 9},
        {"lit power pictures", IMAGE_SPIN_RANDOMTEXTON, 9},
        {"border lights", IMAGE_SPIN_RIMLIGHT2, 2},
        {"random levels, their ground and the random pick", IMAGE_LS_RANDOMLEVEL, 9},
        {"launcher seams", IMAGE_IP_SEAMS, 10},
        {"porthole backdrops", IMAGE_IP_SHOOTERBACK, 10},
        {"porthole glows", IMAGE_IP_ORBGLOW, 10},
    };
    for (const Strip& s : strips) EXPECT_EQ(s.image->mColumns * s.image->mRows, s.cells) << s.name;
}

TEST_F(BuiltScreenContent, PictureButtonsHaveTwoDifferentLooks) {
    // Two looks stacked in one column: hover above pressed (the Play button: normal above
    // highlighted); each look differs visibly from the other.
    for (MemoryImage* button : {IMAGE_LS_BACKBUTTON, IMAGE_LS_NEXTBUTTON, IMAGE_LS_MAINMENUBUTTON,
                                IMAGE_LS_RANDOMBUTTON, IMAGE_LOAD_PLAYNOW}) {
        ASSERT_EQ(button->mColumns, 1);
        ASSERT_EQ(button->GetHeight() % 2, 0);
        const int w = button->GetWidth(), h = button->GetHeight() / 2;
        EXPECT_GT(CellsDiffer(button, Rect(0, 0, w, h), Rect(0, h, w, h)), w * h / 20);
    }
    // The main menu's mode signs are single pictures.
    for (MemoryImage* sign : {IMAGE_MM_ADVENTURE, IMAGE_MM_SOLO, IMAGE_MM_DUEL, IMAGE_MM_CHALLENGE})
        EXPECT_EQ(sign->mColumns * sign->mRows, 1);
}

TEST_F(BuiltScreenContent, TickedBoxesShowATickAndTheWindowedButtonBothItsLooks) {
    // The check box's cells (unticked, its hover, ticked, its hover) are stretched in nine parts,
    // so a tick must lie in the left third, which is drawn whole; the label starts right of it.
    MemoryImage* box = IMAGE_DLG_BUTTON1;
    ASSERT_EQ(box->mRows, 4);
    const int w = box->GetWidth(), h = box->GetHeight() / 4;
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE(testing::Message() << "cell " << cell);
        int light = 0;  // pale pixels of a tick
        for (int y = cell * h; y < (cell + 1) * h; ++y)
            for (int x = 0; x < w / 3; ++x) {
                const uint32_t p = Pixel(box, x, y);
                light += Alpha(p) > 200 && ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 230 && (p & 0xFF) > 180;
            }
        if (cell >= 2)
            EXPECT_GT(light, 20);
        else
            EXPECT_EQ(light, 0);
    }
    // The middle window button: restore and maximise, side by side and different.
    MemoryImage* windowed = IMAGE_WIN_UNMAX;
    ASSERT_EQ(windowed->mColumns, 2);
    const int cw = windowed->GetWidth() / 2, ch = windowed->GetHeight();
    EXPECT_GT(CellsDiffer(windowed, Rect(0, 0, cw, ch), Rect(cw, 0, cw, ch)), 10);
}

TEST_F(BuiltScreenContent, ScreenFramePiecesSpanTheScreen) {
    EXPECT_EQ(IMAGE_SCREENFRAMELEFT->GetHeight(), 600);
    EXPECT_EQ(IMAGE_SCREENFRAMERIGHT->GetHeight(), 600);
    EXPECT_EQ(IMAGE_SCREENFRAMELEFT->GetWidth() + IMAGE_SCREENFRAMETOP->GetWidth() +
                  IMAGE_SCREENFRAMERIGHT->GetWidth(),
              800);
    EXPECT_EQ(IMAGE_SCREENFRAMEBOTTOM->GetWidth(), IMAGE_SCREENFRAMETOP->GetWidth());
}

// The coverage (0..1) of the in-game frame on the screen after its pieces are drawn for a theme
// in the display's order, as the display builds its frame.
std::vector<double> FrameCoverage(int theme) {
    struct Piece {
        MemoryImage* image;
        int x, y;
        bool themed;
    } pieces[] = {
        {IMAGE_IP_TLC, 0, 0, true},
        {IMAGE_IP_TL1, 130, 42, true},
        {IMAGE_IP_TL2, 292, 0, true},
        {IMAGE_IP_TR2, 477, 0, true},
        {IMAGE_IP_TR1, 511, 42, true},
        {IMAGE_IP_TRC, 673, 0, true},
        {IMAGE_IP_L1, 0, 147, true},
        {IMAGE_IP_L2, 66, 147, true},
        {IMAGE_IP_R1, 722, 147, true},
        {IMAGE_IP_R2, 795, 147, true},
        {IMAGE_IP_BLC, 0, 499, true},
        {IMAGE_IP_B, 99, 591, true},
        {IMAGE_IP_BRC, 707, 499, true},
        {IMAGE_IP_BALLOTRON, 0, 62, false},
        {IMAGE_IP_FEVERMETER, 714, 62, false},
        {IMAGE_IP_LWINDOW, 110, 0, false},
        {IMAGE_IP_RWINDOW, 488, 0, false},
        {IMAGE_IP_SHOOTERORB, 312, 0, false},
    };
    std::vector<double> cover(800 * 600, 0.0);
    for (const Piece& p : pieces) {
        const Rect src =
            p.themed ? p.image->GetCellRect(theme) : Rect(0, 0, p.image->GetWidth(), p.image->GetHeight());
        for (int y = 0; y < src.mHeight; ++y)
            for (int x = 0; x < src.mWidth; ++x) {
                const int sx = p.x + x, sy = p.y + y;
                if (sx < 0 || sx >= 800 || sy < 0 || sy >= 600) continue;
                const double a = Alpha(Pixel(p.image, src.mX + x, src.mY + y)) / 255.0;
                double& c = cover[sy * 800 + sx];
                c = a + c * (1 - a);
            }
    }
    return cover;
}

TEST_F(BuiltScreenContent, FramePiecesCloseAroundThePlayFieldInEveryTheme) {
    for (MemoryImage* themed :
         {IMAGE_IP_TLC, IMAGE_IP_TL1, IMAGE_IP_TL2, IMAGE_IP_TR2, IMAGE_IP_TR1, IMAGE_IP_TRC, IMAGE_IP_L1,
          IMAGE_IP_L2, IMAGE_IP_R1, IMAGE_IP_R2, IMAGE_IP_BLC, IMAGE_IP_B, IMAGE_IP_BRC})
        ASSERT_EQ(themed->mColumns * themed->mRows, 10);
    struct Point {
        const char* what;
        int x, y;
        bool covered;
    } points[] = {
        {"left column", 4, 300, true},
        {"right column", 796, 300, true},
        {"top band", 200, 4, true},
        {"top band over the porthole", 330, 4, true},
        {"bottom bar", 400, 597, true},
        {"left corner", 4, 590, true},
        {"right corner", 796, 590, true},
        {"ball tube window", 39, 300, false},
        {"play field", 400, 300, false},
        {"play field under the windows", 200, 73, false},
        {"character in the porthole", 400, 60, false},
    };
    std::array<std::vector<double>, 10> covers;
    for (int theme = 0; theme < 10; ++theme) {
        covers[theme] = FrameCoverage(theme);
        for (const Point& p : points) {
            const double c = covers[theme][p.y * 800 + p.x];
            if (p.covered)
                EXPECT_GT(c, 0.99) << p.what << ", theme " << theme;
            else
                EXPECT_LT(c, 0.01) << p.what << ", theme " << theme;
        }
    }
    // The stages look different: the corner gem takes the stage's colour.
    EXPECT_NE(Pixel(IMAGE_IP_TLC, IMAGE_IP_TLC->GetCellRect(0).mX + 42, 24),
              Pixel(IMAGE_IP_TLC, IMAGE_IP_TLC->GetCellRect(6).mX + 42, 24));
}

}  // namespace
