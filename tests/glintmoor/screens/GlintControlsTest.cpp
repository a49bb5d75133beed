/*
 * Checks the functions that build and place the game's controls and dialogs. Button tests compare
 * the cells and styles that follow from the chosen picture. PlaceDialog is tested as plain
 * arithmetic on a table of cases, and PositionDialog then with real dialogs held by the
 * application. The last test paints a labelled box and reads from the test font where its words
 * were drawn.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SkinFixture.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintDialog.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/ButtonListener.h"

namespace Tovi {
namespace {

using ZuboTest::SkinBench;

TEST(GlintControlsTest, GlintButtonStyleSizeSoundAndCells) {
    SkinBench bench;
    ButtonListener listener;
    std::unique_ptr<GlintButton> plain(CreateGlintButton(3, &listener, "Go"));
    EXPECT_EQ(plain->mComponentImage, bench.skin.ResourceImage("IMAGE_DLG_BUTTON3"));
    EXPECT_EQ(plain->GetBounds(), Rect(0, 0, 100, 30));
    EXPECT_EQ(plain->mLabelStyle, 3);
    EXPECT_EQ(plain->mClickSound, 11);
    EXPECT_EQ(plain->mLabelOffsetY, 5);
    // The picture is three rows of 30 pixels, in the order idle, hover, pressed, and the button
    // takes the size of one row.
    EXPECT_EQ(plain->mFaceCel, Rect(0, 0, 100, 30));
    EXPECT_EQ(plain->mHoverCel, Rect(0, 30, 100, 30));
    EXPECT_EQ(plain->mPressedCel, Rect(0, 60, 100, 30));
    EXPECT_NE(plain->GetLabelFont(), nullptr);

    std::unique_ptr<GlintButton> brown(
        CreateGlintButton(3, &listener, "Go", bench.skin.ResourceImage("IMAGE_DLG_BROWNBUTTON1")));
    // The picture passed in also decides the label style, which is 0 here and not the 3 of the
    // default picture, and its cells give the size.
    EXPECT_EQ(brown->mLabelStyle, 0);
    EXPECT_EQ(brown->GetBounds(), Rect(0, 0, 80, 20));

    SetupButtonFrames(brown.get(), true);
    // True cuts the same 80 x 60 picture into three columns. 80 / 3 is truncated to 26, so the
    // third cell starts at 52 and keeps the full height of 60.
    EXPECT_EQ(brown->mPressedCel, Rect(52, 0, 26, 60));
    // A null button must be accepted and left alone.
    SetupButtonFrames(nullptr, true);
}

TEST(GlintControlsTest, PlaceDialogByTheRules) {
    // A top of -1 leaves the height on the screen to the function; other values ask for that y.
    struct Case {
        const char* name;
        int width, height;
        bool centre;
        int top;
        DialogPlacement where;
        Rect expected;
    };
    DialogPlacement none;
    // The new dialog is centred across the open one, 100 + (400 - 200) / 2 = 200, and shares its
    // top at 60.
    DialogPlacement overOther{true, Rect(100, 60, 400, 300), false, false};
    // Over the new-player dialog it sits 140 lower than that top, at 60 + 140 = 200.
    DialogPlacement overNewPlayer{true, Rect(100, 60, 400, 300), true, false};
    DialogPlacement menu{false, {}, false, true};
    // A height of 500 from 150 would end at 650, so it moves up to 580 - 500 = 80. With 600 the
    // same sum gives -20, and the limit of 10 takes over.
    const Case cases[] = {
        {"centred on the screen", 300, 200, false, -1, none, Rect(250, 150, 300, 200)},
        {"asked top", 300, 200, false, 40, none, Rect(250, 40, 300, 200)},
        {"pushed up to end at 580", 300, 500, false, 150, none, Rect(250, 80, 300, 500)},
        {"but not above 10", 300, 600, false, 150, none, Rect(250, 10, 300, 600)},
        {"over an open dialog", 200, 100, false, -1, overOther, Rect(200, 60, 200, 100)},
        {"over the new-player dialog", 200, 100, false, -1, overNewPlayer, Rect(200, 200, 200, 100)},
        {"small over the main menu", 200, 100, false, -1, menu, Rect(350, 50, 200, 100)},
        {"tall over the main menu", 200, 400, false, -1, menu, Rect(350, 50, 200, 400)},
        {"centred over the main menu", 200, 400, true, -1, menu, Rect(300, 150, 200, 400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceDialog(c.width, c.height, c.centre, c.top, 0, c.where), c.expected) << c.name;
    // The fifth argument lifts the dialog: 150 - 12 = 138.
    EXPECT_EQ(PlaceDialog(300, 200, false, -1, 12, none), Rect(250, 138, 300, 200));
}

TEST(GlintControlsTest, PositionDialogWidensForTheHeaderAndCentresOverTheLowestOpenDialog) {
    SkinBench bench;
    // Header of 40 characters, 240 pixels in the test font, plus 35 + 35 insets and 20.
    GlintDialog d(12, false, std::string(40, 'x'), "", "", 0);
    PositionDialog(&d, 200, false, -1);
    // The header needs 240 + 70 + 20 = 330 pixels, more than the 200 asked for, so the larger
    // width wins.
    EXPECT_EQ(d.mWidth, 330);
    EXPECT_EQ(d.mX, 400 - 165);
    // The height has to be worked out again for the widened dialog.
    EXPECT_EQ(d.mHeight, d.HeightForWidth(330));

    auto* low = new GlintDialog(8, false, "", "", "", 0);
    low->SetBounds(50, 100, 500, 300);
    low->mForNewPlayer = true;
    auto* high = new GlintDialog(9, false, "", "", "", 0);
    high->SetBounds(400, 0, 100, 100);
    bench.app.AddDialog(high);
    // The dialog with the lower id is added second, so choosing it cannot come from taking the
    // first one added.
    bench.app.AddDialog(low);
    PositionDialog(&d, 400, false, -1);
    // The 400 asked for exceeds the header's 330 and is kept, which gives x 100. The other dialog
    // would have given 250.
    EXPECT_EQ(d.mX, 50 + (500 - 400) / 2);
    // The drop of 140 comes from mForNewPlayer on the dialog underneath.
    EXPECT_EQ(d.mY, 100 + 140);
    bench.app.KillDialog(low);
    bench.app.KillDialog(high);
}

// A box's label starts at its offset; one that would reach the right edge from there moves left
// as far as the tick's socket (x 28), and one too long even for that is centred, so a narrow box
// never cuts its words off.
TEST(GlintControlsTest, ACheckboxLabelTooLongForItsOffsetMovesLeftToTheTickThenIsCentred) {
    SkinBench bench;
    struct Case {
        int width, x;
    } cases[] = {{200, 40}, {126, 40}, {125, 39}, {114, 28}, {113, 17}, {60, 0}};
    // The label's 13 characters measure 78 pixels, and 8 stay free at the right. Width 125 gives
    // 125 - 8 - 78 = 39, and 114 gives 28, just at the socket. At 113 it is centred instead, (113
    // - 78) / 2 = 17 truncated, and at 60 the centred start would be negative, so it becomes 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        std::unique_ptr<GlintCheckbox> box(CreateLabelledRadioBox(0, nullptr, "Play Computer", 0));
        box->SetBounds(0, 0, c.width, 30);
        // The cast relies on the bench supplying test fonts. The list of drawn texts is cleared so
        // that it holds only this paint.
        auto* font = static_cast<ZuboTest::TestFont*>(box->mLabelFont);
        font->drawn.clear();
        MemoryImage canvas;
        canvas.SetSize(c.width, 30);
        Graphics g(&canvas);
        box->Paint(&g);
        // Exactly one drawn text is required before the first entry is read.
        ASSERT_EQ(font->drawn.size(), 1u);
        EXPECT_EQ(font->drawn[0].x, c.x);
    }
}

}  // namespace
}  // namespace Tovi
