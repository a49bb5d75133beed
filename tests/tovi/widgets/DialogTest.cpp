/*
 * Tests a dialog's height, button layout, stacking, dragging, painting and reports. The expected
 * sizes are built from the same parts: a 24-pixel inset on each side, 8-pixel gaps and 24-pixel
 * buttons. The mode given to the constructor decides which buttons exist, and the dialog places
 * them when its bounds change. In a manager the buttons are siblings of the dialog, not its
 * children, so attaching, moving, raising and detaching it must carry them along.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestSupport.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/DialogListener.h"

namespace Tovi {
namespace {

using ZuboTest::ControlBench;
using ZuboTest::ScopedTestFonts;
using ZuboTest::TestFont;

// Test fonts: height 13, ascent 10, ascent padding 2, line spacing 13.
// Text insets 24 on every side: 48 before anything is placed.
TEST(DialogTest, HeightForWidthPlacesSeparatorsOnlyAfterSomething) {
    ScopedTestFonts fonts;
    // The body "one two" fits one line of 236 pixels: its wrapped height.
    Dialog probe(nullptr, nullptr, 1, false, "", "one two", "", 0);
    // The wrapped height depends on the font, so it is measured on a dialog holding nothing but a
    // body, and the rows below add to it.
    const int body = probe.HeightForWidth(300) - 48;
    // With a body height of zero, rows with and without a body could agree by accident.
    ASSERT_GT(body, 0);
    struct Case {
        const char* name;
        std::string header, lines, footer;
        int mode;
        int height;
    };
    // A header counts 13 - 2 = 11 and a footer 13. A button row counts 24 + 8 even when alone; a
    // further 8 precedes it only if something stands above. The full dialog is thus 130 plus the
    // body.
    const Case cases[] = {
        {"nothing", "", "", "", 0, 48},
        {"header only", "Head", "", "", 0, 48 + 11},
        {"body only", "", "one two", "", 0, 48 + body},
        {"header and body: the header gap", "Head", "one two", "", 0, 48 + 11 + 10 + body},
        {"footer only", "", "", "Foot", 0, 48 + 13},
        {"one button labelled with the footer, no footer line", "", "", "Foot", 3, 48 + 24 + 8},
        {"body and two buttons", "", "one two", "", 2, 48 + body + 8 + 24 + 8},
        {"everything", "Head", "one two", "Foot", 1, 48 + 11 + 10 + body + 8 + 13 + 8 + 24 + 8},
        {"unknown mode: no buttons", "", "", "", 7, 48},
    };
    for (const Case& c : cases) {
        Dialog d(nullptr, nullptr, 1, false, c.header, c.lines, c.footer, c.mode);
        EXPECT_EQ(d.HeightForWidth(300), c.height) << c.name;
    }
    // A narrower dialog wraps the body onto two lines.
    EXPECT_EQ(probe.HeightForWidth(48 + 4 + 30) - 48, body + 13);
    EXPECT_EQ(ScopedTestFonts::made.back(), "Arial Unicode MS 12 0");
}

TEST(DialogTest, ButtonsByModeLayoutAndColours) {
    ScopedTestFonts fonts;
    struct Case {
        int mode;
        std::string yes, no;
    };
    const Case cases[] = {{1, "YES", "NO"}, {2, "OK", "CANCEL"}, {3, "Done", ""}, {0, "", ""}};
    for (const Case& c : cases) {
        Dialog d(nullptr, nullptr, 1, false, "", "", "Done", c.mode);
        // A button the mode does not create is a null pointer, so it is tested before its label is
        // read.
        EXPECT_EQ(d.mYesButton ? d.mYesButton->mLabel : "", c.yes);
        EXPECT_EQ(d.mNoButton ? d.mNoButton->mLabel : "", c.no);
    }

    Dialog two(nullptr, nullptr, 1, false, "", "", "", 1);
    // Set before SetBounds, which places the buttons. The margin comes off both ends, hence the 10
    // in the width below.
    two.mButtonSideMargin = 5;
    two.SetBounds(10, 20, 200, 100);
    // (200 - 10 - 48 - 8) / 2 = 67 wide, at the bottom inset.
    EXPECT_EQ(two.mYesButton->GetBounds(), Rect(10 + 24 + 5, 20 + 100 - 24 - 24, 67, 24));
    EXPECT_EQ(two.mNoButton->GetBounds(), Rect(39 + 67 + 8, 72, 67, 24));
    two.MoveTo(0, 0);  // the buttons follow every move
    EXPECT_EQ(two.mYesButton->GetBounds(), Rect(29, 52, 67, 24));

    Dialog one(nullptr, nullptr, 1, false, "", "", "Done", 3);
    // These add to the 24-pixel inset: 1 moves x to 25, 1 + 3 come off the width, leaving 148, and
    // 4 lifts y to 48. The 2 has no effect on the button.
    one.mBoxInsets = {1, 2, 3, 4};
    one.SetBounds(0, 0, 200, 100);
    EXPECT_EQ(one.mYesButton->GetBounds(), Rect(25, 100 - 24 - 4 - 24, 200 - 48 - 4, 24));

    // Without a button image the labels are black; colours 3 and 4 recolour them later.
    EXPECT_EQ(two.mYesButton->ColorAt(0).ToARGB(), 0xFF000000u);
    EXPECT_EQ(two.mNoButton->ColorAt(1).ToARGB(), 0xFF000000u);
    // Dialog colour 3 becomes colour 0 of the buttons, and dialog colour 4 their colour 1.
    two.SetColorAt(3, Color::ColorRGB(1, 2, 3));
    two.SetColorAt(4, Color::ColorRGB(4, 5, 6));
    EXPECT_EQ(two.mNoButton->ColorAt(0).ToARGB(), 0xFF010203u);
    EXPECT_EQ(two.mYesButton->ColorAt(1).ToARGB(), 0xFF040506u);
    // A button image sets the button height, 31 here in place of 24, and turns the labels white.
    MemoryImage buttonImage(nullptr);
    ZuboTest::Fill(buttonImage, 30, 31, 0xFF808080);
    Dialog imaged(nullptr, &buttonImage, 1, false, "", "", "", 1);
    EXPECT_EQ(imaged.mButtonHeight, 31);
    EXPECT_EQ(imaged.mYesButton->ColorAt(0).ToARGB(), 0xFFFFFFFFu);
}

TEST(DialogTest, ButtonsLiveBesideTheDialogAndStayJustInFront) {
    ScopedTestFonts fonts;
    ControlBench bench;
    // This widget is given bench.app.trace, so bench is declared first and outlives it.
    ZuboTest::LogWidget other(bench.app.trace, "other", 0, 0, 10, 10);
    Dialog d(nullptr, nullptr, 1, false, "", "", "", 2);
    d.SetBounds(10, 10, 150, 100);
    bench.Attach(d);
    bench.Attach(other);
    auto order = [&] {
        return std::vector<Widget*>(bench.manager.Children().begin(), bench.manager.Children().end());
    };
    EXPECT_EQ(order(), (std::vector<Widget*>{&d, d.mYesButton, d.mNoButton, &other}));
    EXPECT_EQ(d.mYesButton->mParent, &bench.manager);
    // Later in the list means further in front. Raising takes the dialog past other with its
    // buttons still right behind it in the list, though in swapped order.
    bench.manager.RaiseWidget(&d);
    EXPECT_EQ(order(), (std::vector<Widget*>{&other, &d, d.mNoButton, d.mYesButton}));
    bench.Detach(d);
    EXPECT_EQ(order(), (std::vector<Widget*>{&other}));
    EXPECT_EQ(d.mYesButton->mManager, nullptr);
    bench.Detach(other);
}

// At (-100, -100) the dialog stops at -8, and the grab point, which would be -92, becomes 8. The
// pointer at 300 then asks for 300 - 8 = 292, which is cut to 200 + 8 - 100 = 108, with the grab
// point held at 100 - 9 = 91.
TEST(DialogTest, DraggingIsClampedToEightPixelsOutside) {
    ScopedTestFonts fonts;
    struct Case {
        const char* name;
        int clicks;
        std::vector<std::pair<int, int>> path;  // manager points: press, drags, release
        Rect bounds;
        int grabX, grabY;
    };
    // A dialog of 100 x 60 at (50, 40) in a manager of 200 x 150, pressed at its (10, 10).
    const Case cases[] = {
        {"a plain move", 1, {{60, 50}, {70, 65}}, Rect(60, 55, 100, 60), 10, 10},
        {"up and left: 8 outside, grab point kept 8 inside",
         1,
         {{60, 50}, {-100, -100}},
         Rect(-8, -8, 100, 60),
         8,
         8},
        {"down and right: 8 outside, grab point at most W - 9",
         1,
         {{60, 50}, {-100, -100}, {300, 300}},
         Rect(108, 98, 100, 60),
         91,
         51},
        {"a right click does not drag", -1, {{60, 50}, {90, 90}}, Rect(50, 40, 100, 60), 0, 0},
        {"a double click does not drag", 2, {{60, 50}, {90, 90}}, Rect(50, 40, 100, 60), 0, 0},
        {"a middle click does not drag", 3, {{60, 50}, {90, 90}}, Rect(50, 40, 100, 60), 0, 0},
    };
    for (const Case& c : cases) {
        ControlBench bench;
        Dialog d(nullptr, nullptr, 1, false, "", "", "", 1);
        d.SetBounds(50, 40, 100, 60);
        bench.Attach(d);
        bench.manager.OnMouseMove(c.path[0].first, c.path[0].second);
        // (60, 50) is clear of the buttons, which start at (74, 52), so the press reaches the
        // dialog itself.
        bench.manager.OnMouseDown(c.path[0].first, c.path[0].second, c.clicks);
        EXPECT_EQ(bench.Cursor(), c.clicks == 1 ? 2 : 0) << c.name;
        for (size_t i = 1; i < c.path.size(); ++i)
            bench.manager.OnMouseMove(c.path[i].first, c.path[i].second);
        EXPECT_EQ(d.GetBounds(), c.bounds) << c.name;
        EXPECT_EQ(d.mGrabX, c.grabX) << c.name;
        EXPECT_EQ(d.mGrabY, c.grabY) << c.name;
        bench.manager.OnMouseUp(c.path.back().first, c.path.back().second, c.clicks);
        EXPECT_FALSE(d.mDragging) << c.name;
        EXPECT_EQ(bench.Cursor(), 0) << c.name;
        EXPECT_EQ(d.mYesButton->mX, d.mX + 24) << c.name;
        bench.Detach(d);
    }
}

TEST(DialogTest, PaintPlacesHeaderBodyAndFooter) {
    ScopedTestFonts fonts;
    Dialog d(nullptr, nullptr, 1, false, "Head", "Body", "Foot", 0);
    TestFont header, body;
    body.mLineSpacingOffset = 2;
    d.SetTitleFont(&header);
    d.SetBodyFont(&body);
    // The height is computed from the fonts, so both must be set before this call.
    d.SetBounds(0, 0, 200, d.HeightForWidth(200));
    auto& h = static_cast<TestFont*>(d.GetTitleFont())->drawn;
    auto& b = static_cast<TestFont*>(d.GetBodyFont())->drawn;
    b.clear();  // measuring wrote into a scratch context
    MemoryImage screen(nullptr);
    ZuboTest::Blank(screen, 200, d.mHeight);
    Graphics g(&screen);
    d.Paint(&g);
    // The footer is drawn with the title font, so this list holds the header and then the footer.
    ASSERT_EQ(h.size(), 2u);
    ASSERT_EQ(b.size(), 1u);
    // Header base line 24 + 10 - 2, centred; the body 3 further plus the gap.
    EXPECT_EQ(h[0].y, 32);
    EXPECT_EQ(h[0].x, (200 - 24) / 2);
    EXPECT_EQ(h[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(b[0].color, 0xFFFFFF00u);
    // This comes to 88, the header's x as well: both strings are 24 wide and centred.
    EXPECT_EQ(b[0].x, 24 + 2 + (200 - 48 - 4 - 24) / 2);
    EXPECT_GT(b[0].y, h[0].y + 13);
    EXPECT_EQ(h[1].text, "Foot");
    EXPECT_GT(h[1].y, b[0].y + 13 + 8);
    EXPECT_EQ(ZuboTest::PixelAt(screen, 12, 12), 0xFFFFFFFFu) << "outline of the built-in box";
    EXPECT_EQ(ZuboTest::PixelAt(screen, 14, 40), 0xFF505050u) << "fill of the built-in box";
}

TEST(DialogTest, PressAndReleaseReportOnlyTheTwoButtons) {
    struct Log : DialogListener {
        void OnDialogButtonPress(int d, int b) override {
            // Dialog 3 and button 1001 are logged as 31001.
            log.push_back("press " + std::to_string(d * 10000 + b));
        }
        void OnDialogButtonRelease(int d, int b) override {
            log.push_back("release " + std::to_string(d * 10000 + b));
        }
        std::vector<std::string> log;
    } listener;
    Dialog d(nullptr, nullptr, 3, false, "", "", "", 1);
    d.mDialogListener = &listener;
    // The press reaches the listener, even with click code -1, but leaves mResult alone; the
    // release of the yes button sets it. Id 5 belongs to neither button, so its release gives no
    // report and no result.
    d.OnButtonPressClicks(Dialog::kNoButton, -1);
    d.OnButtonRelease(5);
    EXPECT_EQ(d.mResult, Dialog::kNoResult);
    d.OnButtonRelease(Dialog::kYesButton);
    EXPECT_EQ(d.mResult, Dialog::kYesButton);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"press 31001", "release 31000"}));
}

}  // namespace
}  // namespace Tovi
