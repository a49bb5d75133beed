/*
 * Exercises push buttons, dialog buttons, hyperlinks and scroll arrows, comparing their reports
 * and pixels with worked-out values. Event tests route the mouse through a WidgetManager or call
 * the widget's handlers themselves, and a listener records what comes back. Paint tests set the
 * state fields directly, paint into a MemoryImage and read single pixels; LookScene gives each
 * look its own colour for this. Tests that place text create a ScopedTestFonts first, and their
 * label positions follow from letters 6 pixels wide.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/ButtonWidget.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/HyperlinkWidget.h"
#include "tovi/widgets/ScrollbuttonWidget.h"

namespace Tovi {
namespace {

using ZuboTest::Join;
using ZuboTest::ScopedTestFonts;
using ZuboTest::TestFont;

// Overrides only OnButtonPress, so a press arrives through the default forwarding.
struct LogListener : ButtonListener {
    void OnButtonPress(int id) override { log.push_back("press " + std::to_string(id)); }
    void OnButtonRelease(int id) override { log.push_back("release " + std::to_string(id)); }
    void OnButtonHeld(int id) override { log.push_back("held " + std::to_string(id)); }
    void OnButtonEnter(int id) override { log.push_back("enter " + std::to_string(id)); }
    void OnButtonLeave(int id) override { log.push_back("leave " + std::to_string(id)); }
    // x and y are relative to the widget: the pointer at (15, 15) over a button placed at (10, 10)
    // logs "hover 7 5,5".
    void OnButtonHover(int id, int x, int y) override {
        log.push_back("hover " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    // Empties the log as it returns it, so each expectation covers just the events since the
    // previous Take.
    std::string Take() {
        std::string s = Join(log);
        log.clear();
        return s;
    }
    std::vector<std::string> log;
};

// Three rounds on one button: released outside, released inside, and pressed after deactivation.
// The log is emptied between rounds but the pointer state carries over, so each expected string
// depends on the round before it.
TEST(ButtonWidgetTest, PressDragOffAndReleaseOutsideReportsNoRelease) {
    LogListener listener;
    WidgetManager manager(nullptr);
    ZuboTest::SizeManager(manager);
    ButtonWidget button(7, &listener);
    button.SetBounds(10, 10, 40, 20);
    manager.AttachChild(&button);

    manager.OnMouseMove(15, 15);
    manager.OnMouseDown(15, 15, 2);
    // The held report comes from the update, not from the press: one RunUpdate with the pointer
    // over the pressed button adds one.
    manager.RunUpdate();
    EXPECT_EQ(listener.Take(), "enter 7; hover 7 5,5; press 7; held 7");
    manager.OnMouseMove(100, 100);  // dragged off: no held reports
    manager.RunUpdate();
    manager.OnMouseUp(100, 100, 1);
    EXPECT_EQ(listener.Take(), "leave 7");

    // No move precedes this press and the manager's last point is (100, 100), so enter and hover
    // must come out of OnMouseDown itself, ahead of the press. On the way up, the release is
    // reported before the hover at the new point.
    manager.OnMouseDown(15, 15, -1);
    manager.OnMouseUp(16, 15, -1);
    EXPECT_EQ(listener.Take(), "enter 7; hover 7 5,5; press 7; release 7; hover 7 6,5");

    manager.OnAppDeactivated();  // a release while inactive reports nothing
    // The pointer is still over the button, so no enter appears; the hover comes from the change
    // from (16, 15) to (15, 15).
    manager.OnMouseDown(15, 15, 1);
    manager.OnMouseUp(15, 15, 1);
    EXPECT_EQ(listener.Take(), "hover 7 5,5; press 7");
    // The button is declared after the manager and so destroyed first; detaching it here keeps the
    // manager from holding a pointer to a dead widget.
    manager.DetachChild(&button);
}

TEST(ButtonWidgetTest, ClickCodeReachesOnButtonPressClicksAndDefaultListenersAcceptEverything) {
    struct ClickListener : ButtonListener {
        // Packs id and code into one number: id 3 with code -1 gives 3 * 10 - 1 = 29.
        void OnButtonPressClicks(int id, int clicks) override { codes.push_back(id * 10 + clicks); }
        std::vector<int> codes;
    } clicks;
    ButtonWidget button(3, &clicks);
    for (int code : {1, 2, -1, -2, 3}) button.OnMouseDown(0, 0, code);
    EXPECT_EQ(clicks.codes, std::vector<int>({31, 32, 29, 28, 33}));

    struct Silent : EditListener {
    } edit;
    EXPECT_TRUE(edit.AllowKey(1, 13));
    EXPECT_TRUE(edit.AllowChar(1, 'x'));
    EXPECT_TRUE(edit.AllowText(1, "anything"));
}

// Plays each event string on a fresh button and records mHoverAlpha after each T. With fade-in
// 0.4, the third tick gives 1, not 1.2. With fade-in 0 and fade-out 0.3, entering and leaving
// before the first tick already gives 0.7, so that fade starts from a full 1.
TEST(ButtonWidgetTest, HoverFadeTable) {
    // Events: E enter, L leave, D press, U release, T one update.
    struct Case {
        double fadeIn, fadeOut;
        const char* events;
        std::vector<double> alphas;  // after each T
    } cases[] = {
        {0, 0, "ETTLT", {0, 0, 0}},
        {0.4, 0, "ETTTLT", {0.4, 0.8, 1, 0}},     // clamped at 1; no fade-out drops at once
        {0, 0.3, "ELTTTTE", {0.7, 0.4, 0.1, 0}},  // fade-out only starts from 1, clamped at 0
        {0.5, 0.5, "ETLTETT", {0.5, 0, 0.5, 1}},
        {0.5, 0, "EDTLTETUT", {0.5, 0, 0.5, 1}},  // held: the fade goes on only while over
    };
    for (const Case& c : cases) {
        LogListener listener;
        ButtonWidget button(1, &listener);
        button.mHoverFadeInStep = c.fadeIn;
        button.mHoverFadeOutStep = c.fadeOut;
        std::vector<double> alphas;
        for (const char* e = c.events; *e; ++e) {
            switch (*e) {
                case 'E':
                    // No manager is attached, so the test keeps mIsOver itself and sets it before
                    // the handler runs, which then sees the new state.
                    button.mIsOver = true, button.OnMouseEnter();
                    break;
                case 'L':
                    button.mIsOver = false, button.OnMouseLeave();
                    break;
                case 'D':
                    button.mIsDown = true;
                    break;
                case 'U':
                    button.mIsDown = false;
                    break;
                case 'T':
                    button.Tick();
                    alphas.push_back(button.mHoverAlpha);
                    break;
            }
        }
        ASSERT_EQ(alphas.size(), c.alphas.size()) << c.events;
        // The tolerance absorbs binary rounding: 1 - 0.3 - 0.3 - 0.3 is not exactly 0.1.
        for (size_t i = 0; i < alphas.size(); ++i)
            EXPECT_NEAR(alphas[i], c.alphas[i], 1e-9) << c.events << " " << i;
    }
}

// Image looks drawn onto a 12 x 6 screen image: each look is a 4 x 4 image
// (or cel) of one colour; the test reads back which colour lies where.
struct LookScene {
    // The looks have blue values 0x10, 0x20, 0x30 and 0x40 at full alpha, so a pixel painted with
    // one is not 0 and At can tell it from blank screen.
    LookScene() {
        ZuboTest::Blank(screen, 12, 6);
        for (int i = 0; i < 4; ++i) {
            std::vector<uint32_t> px(16, 0xFF000000u | uint32_t(0x10 * (i + 1)));
            looks[i].SetPixels(px.data(), 4, 4, true);
        }
        // A sheet of four cels side by side, with the same colours.
        std::vector<uint32_t> px(16 * 4);
        // x / 4 picks the cel: columns 0 to 3 get 0x10 and columns 12 to 15 get 0x40, so cel i
        // matches looks[i].
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) px[size_t(y * 16 + x)] = 0xFF000000u | uint32_t(0x10 * (x / 4 + 1));
        sheet.SetPixels(px.data(), 16, 4, true);
    }
    // The look index (1 face, 2 hover, 3 pressed, 4 disabled) at (x, y), 0 for none.
    int At(int x, int y) {
        uint32_t p = screen.GetPixels()[size_t(y * 12 + x)];
        // Adding 8 before dividing rounds to the nearest look, so a channel slightly off still
        // counts: 0x2F gives 0x37 / 0x10 = 3, just as 0x30 does.
        return p == 0 ? 0 : int((p & 0xFF) + 8) / 0x10;
    }
    MemoryImage screen{nullptr},
        looks[4] = {MemoryImage{nullptr}, MemoryImage{nullptr}, MemoryImage{nullptr}, MemoryImage{nullptr}};
    MemoryImage sheet{nullptr};
};

// Disabled wins over hover, and a held button shows the pressed look only while the pointer is
// over it; dragged off, it shows hover. Without a pressed look the hover look, or failing that the
// face, stands in, moved by (1, 1). mInvertPressed brings up the pressed look on an idle button,
// unmoved.
TEST(ButtonWidgetTest, LookSelectionTable) {
    struct Case {
        const char* name;
        bool cels;      // cels from the face sheet instead of separate images
        int available;  // bits: 1 face, 2 hover, 4 pressed, 8 disabled
        bool over, down, disabled, invert;
        int look, offset;  // the look drawn, and at (0, 0) or (1, 1)
    } cases[] = {
        {"idle", false, 15, false, false, false, false, 1, 0},
        {"hover", false, 15, true, false, false, false, 2, 0},
        {"held, dragged off", false, 15, false, true, false, false, 2, 0},
        {"pressed", false, 15, true, true, false, false, 3, 0},
        {"pressed, no pressed look", false, 3, true, true, false, false, 2, 1},
        {"pressed, face only", false, 1, true, true, false, false, 1, 1},
        {"disabled", false, 15, true, false, true, false, 4, 0},
        {"inverted idle", false, 15, false, false, false, true, 3, 0},
        {"hover without hover look", false, 1, true, false, false, false, 1, 0},
        {"cel idle", true, 15, false, false, false, false, 1, 0},
        {"cel pressed", true, 15, true, true, false, false, 3, 0},
        {"cel disabled", true, 15, false, false, true, false, 4, 0},
    };
    for (const Case& c : cases) {
        LookScene scene;
        LogListener listener;
        ButtonWidget button(1, &listener);
        button.mWidth = 6, button.mHeight = 6;
        Image** images[4] = {&button.mFaceImage, &button.mHoverImage, &button.mPressedImage,
                             &button.mDisabledImage};
        Rect* cels[4] = {&button.mFaceCel, &button.mHoverCel, &button.mPressedCel, &button.mDisabledCel};
        for (int i = 0; i < 4; ++i) {
            if (!(c.available & (1 << i))) continue;
            if (c.cels) {
                *cels[i] = Rect(4 * i, 0, 4, 4);
                // In cel mode mFaceImage is the one image set; the hover, pressed and disabled
                // cels are cut from that sheet too.
                button.mFaceImage = &scene.sheet;
            } else {
                *images[i] = &scene.looks[i];
            }
        }
        button.mIsOver = c.over, button.mIsDown = c.down, button.mDisabled = c.disabled;
        button.mInvertPressed = c.invert;
        Graphics g(&scene.screen);
        button.Paint(&g);
        EXPECT_EQ(scene.At(c.offset, c.offset), c.look) << c.name;
        // A look is 4 pixels wide, so the pixel just past its right edge must stay clear: the look
        // is not stretched and no neighbouring cel shows.
        EXPECT_EQ(scene.At(4 + c.offset, c.offset), 0) << c.name;
        if (c.offset) {
            EXPECT_EQ(scene.At(0, 0), 0) << c.name;
        }
    }
}

TEST(ButtonWidgetTest, HalfFadedHoverLookIsBlendedOverTheIdleLook) {
    LookScene scene;
    LogListener listener;
    ButtonWidget button(1, &listener);
    button.mFaceImage = &scene.looks[0];   // blue 0x10
    button.mHoverImage = &scene.looks[3];  // blue 0x40
    button.mHoverAlpha = 0.5;
    Graphics g(&scene.screen);
    button.Paint(&g);
    const uint32_t p = scene.screen.GetPixels()[0];
    EXPECT_NEAR(int(p & 0xFF), 0x28, 2);
    // Tinting left on would carry over to whatever is painted next with the same Graphics.
    EXPECT_FALSE(g.GetTintImages());
}

// mLabelAlign 0 centres the label, 1 puts it at the right (40 - 18 = 22) and 2 at the left. A
// press swaps the corner colours and moves the label one pixel right and down.
TEST(ButtonWidgetTest, ImagelessBevelAndLabelPlacement) {
    ScopedTestFonts fonts;
    // The list is static and may hold fonts from earlier tests; emptying it makes made[0] the
    // first font created here.
    ScopedTestFonts::made.clear();
    LogListener listener;
    struct Case {
        bool pressed;
        int align;
        int labelX, labelY;
        uint32_t topLeft, bottomRight;
    } cases[] = {
        {false, 0, 11, 14, 0xFFFFFFFF, 0xFF000000},  // x = (40 - 18) / 2, y = (20 - 1 + 10 - 1) / 2
        {true, 0, 12, 15, 0xFF000000, 0xFFFFFFFF},
        {false, 1, 22, 14, 0xFFFFFFFF, 0xFF000000},
        {false, 2, 0, 14, 0xFFFFFFFF, 0xFF000000},
    };
    for (const Case& c : cases) {
        MemoryImage screen(nullptr);
        ZuboTest::Blank(screen, 40, 20);
        ButtonWidget button(1, &listener);
        button.mWidth = 40, button.mHeight = 20;
        button.mLabel = "abc";
        button.mLabelAlign = c.align;
        button.mIsOver = button.mIsDown = c.pressed;
        Graphics g(&screen);
        button.Paint(&g);
        // The cast relies on the label font being a TestFont, whose drawn list records where each
        // string went.
        auto* font = static_cast<TestFont*>(button.GetLabelFont());
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->drawn.size(), 1u);
        EXPECT_EQ(font->drawn[0].x, c.labelX) << c.align;
        EXPECT_EQ(font->drawn[0].y, c.labelY) << c.align;
        EXPECT_EQ(font->drawn[0].color, 0xFF000000u);
        EXPECT_EQ(screen.GetPixels()[0], c.topLeft);
        EXPECT_EQ(screen.GetPixels()[40 * 20 - 1], c.bottomRight);
        // (36, 16) lies inside the bevel and below the base line at 14 or 15, so no letter covers
        // it even with the label at the right edge.
        EXPECT_EQ(screen.GetPixels()[40 * 16 + 36], 0xFFD4D4D4u);  // face fill
    }
    EXPECT_EQ(ScopedTestFonts::made[0], "Arial Unicode MS 10 0");

    // skipFrame draws only the label, skipPaint nothing at all.
    for (bool skipPaint : {false, true}) {
        MemoryImage screen(nullptr);
        ZuboTest::Blank(screen, 40, 20);
        ButtonWidget button(1, &listener);
        button.mWidth = 40, button.mHeight = 20;
        button.mLabel = "abc";
        button.mSkipFrame = true;
        button.mSkipPaint = skipPaint;
        Graphics g(&screen);
        button.Paint(&g);
        EXPECT_EQ(screen.GetPixels()[0], 0u);
        // (12, 5) is inside because the label starts at x = 11 and reaches 10 rows up from its
        // base line at 14.
        EXPECT_EQ(screen.GetPixels()[40 * 5 + 12] != 0, !skipPaint);  // inside the first letter's box
    }
}

TEST(ButtonWidgetTest, DialogButtonLooksAndPressOffsets) {
    ScopedTestFonts fonts;
    ScopedTestFonts::made.clear();
    LogListener listener;
    LookScene scene;
    for (bool pressed : {false, true}) {
        MemoryImage screen(nullptr);
        ZuboTest::Blank(screen, 24, 16);
        DialogButton button(&scene.sheet, 1000, &listener);
        EXPECT_TRUE(button.mHandCursor);
        button.mWidth = 20, button.mHeight = 14;
        button.mFaceCel = Rect(0, 0, 4, 4);
        button.mPressedCel = Rect(8, 0, 4, 4);
        button.mLabel = "ok";
        button.mIsOver = button.mIsDown = pressed;
        Graphics g(&screen);
        button.Paint(&g);
        auto at = [&](int x, int y) { return screen.GetPixels()[size_t(y * 24 + x)]; };
        // The pressed cel is not shifted; the label is: x = (20 - 12) / 2, y = (14 - 1 - 2 + 10 - 1) / 2.
        EXPECT_EQ(int((at(0, 0) & 0xFF) + 8) / 0x10, pressed ? 3 : 1);
        // The cel is 4 x 4 but also colours the far corner of the 20 x 14 button: unlike the plain
        // button's looks, it is stretched.
        EXPECT_EQ(int((at(19, 13) & 0xFF) + 8) / 0x10, pressed ? 3 : 1);
        EXPECT_EQ(at(4, 0) == 0xFFFFFFFFu, !pressed);
        // Row 10 is just below the resting label, which fills rows 0 to 9, and is covered once the
        // label moves down.
        EXPECT_EQ(at(9, 10) == 0xFFFFFFFFu, pressed);
        EXPECT_EQ(g.mTransX, 0);  // translated back
    }
    EXPECT_EQ(ScopedTestFonts::made[0], "Arial Unicode MS 12 1");
}

// Runs the link under a manager that also paints, so the colour change is checked in pixels as
// well as in the log. The label is 4 * 6 = 24 wide, covering x 8 to 31, and the underline must
// have that same width.
TEST(ButtonWidgetTest, HyperlinkHoverAndPress) {
    ScopedTestFonts fonts;
    LogListener listener;
    WidgetManager manager(nullptr);
    ZuboTest::SizeManager(manager, 60, 30);
    MemoryImage screen(nullptr);
    ZuboTest::Blank(screen, 60, 30);
    manager.mScreenImage = &screen;
    HyperlinkWidget link(4, &listener);
    link.mLabel = "link";
    link.mLinkColor = Color::ColorRGB(0, 0, 200);
    link.mLinkHoverColor = Color::ColorRGB(200, 0, 0);
    link.mUnderlineThickness = 2;
    link.SetBounds(0, 0, 40, 20);
    manager.AttachChild(&link);
    manager.PaintDirty();
    // x = (40 - 24) / 2 = 8; base line y = (10 + 20) / 2 - 1 = 14; underline rows 17 and 18.
    auto* font = static_cast<TestFont*>(link.GetLabelFont());
    ASSERT_EQ(font->drawn.size(), 1u);
    EXPECT_EQ(font->drawn[0].x, 8);
    EXPECT_EQ(font->drawn[0].y, 14);
    // Checks the underline's first pixel, then its last, then the clear pixels just beyond. 0xC8
    // is the 200 given to mLinkColor.
    EXPECT_EQ(screen.GetPixels()[17 * 60 + 8], 0xFF0000C8u);
    EXPECT_EQ(screen.GetPixels()[18 * 60 + 31], 0xFF0000C8u);
    EXPECT_EQ(screen.GetPixels()[19 * 60 + 8], 0u);
    EXPECT_EQ(screen.GetPixels()[17 * 60 + 32], 0u);

    manager.OnMouseMove(20, 10);
    // The hover has to mark the link dirty, or PaintDirty would leave the old colour on the
    // screen.
    EXPECT_TRUE(link.mDirty);
    manager.PaintDirty();
    EXPECT_EQ(screen.GetPixels()[17 * 60 + 8], 0xFFC80000u);
    manager.OnMouseDown(20, 10, 1);
    manager.OnMouseUp(20, 10, 1);
    manager.OnMouseMove(50, 25);
    // The press and release fall on the same point as the move, so no second hover appears; the
    // leave comes from (50, 25), outside the 40 x 20 link.
    EXPECT_EQ(listener.Take(), "enter 4; hover 4 20,10; press 4; release 4; leave 4");
    EXPECT_TRUE(link.mDirty);
    manager.DetachChild(&link);
}

// With type 0 the id picks the direction, 0 for up or left and 1 for down or right, and
// mHorizontal picks the axis. Types 1 to 4 give up, down, left and right, here with id 1 and
// mHorizontal off.
TEST(ButtonWidgetTest, ScrollArrowDirectionTable) {
    // The first row (k = 0) of the arrow on a 16 x 16 button.
    struct Case {
        int id, type;
        bool horizontal, pressed;
        Rect firstRow;
    } cases[] = {
        {0, 0, false, false, Rect(7, 6, 1, 1)},  // up
        {1, 0, false, false, Rect(7, 9, 1, 1)},  // down
        {1, 1, false, false, Rect(7, 6, 1, 1)},  // type 1: up
        {1, 2, false, false, Rect(7, 9, 1, 1)},  // the drop-down field's arrow
        {0, 0, true, false, Rect(6, 7, 1, 1)},   // left
        {1, 0, true, false, Rect(9, 7, 1, 1)},   // right
        {1, 3, false, false, Rect(6, 7, 1, 1)},  // type 3: left, even when vertical
        {1, 4, false, false, Rect(9, 7, 1, 1)},  // type 4: right
        {0, 0, false, true, Rect(8, 7, 1, 1)},   // pressed: shifted by one
    };
    for (const Case& c : cases) {
        MemoryImage screen(nullptr);
        ZuboTest::Blank(screen, 16, 16);
        LogListener listener;
        ScrollbuttonWidget button(c.id, &listener, c.type);
        button.mWidth = button.mHeight = 16;
        button.mHorizontal = c.horizontal;
        button.mIsOver = button.mIsDown = c.pressed;
        Graphics g(&screen);
        button.Paint(&g);
        auto black = [&](int x, int y) { return screen.GetPixels()[size_t(y * 16 + x)] == 0xFF000000u; };
        EXPECT_TRUE(black(c.firstRow.mX, c.firstRow.mY)) << c.id << " " << c.type;
        // The tip is one pixel: its neighbours along the row are face grey.
        const bool alongX = !c.horizontal && c.type != 3 && c.type != 4;
        // For an upward tip at (7, 6) the two checks read (8, 6) and (6, 6); for a leftward tip at
        // (6, 7) they read (6, 8) and (6, 6).
        EXPECT_FALSE(black(c.firstRow.mX + (alongX ? 1 : 0), c.firstRow.mY + (alongX ? 0 : 1))) << c.id;
        EXPECT_FALSE(black(c.firstRow.mX - (alongX ? 1 : 0), c.firstRow.mY - (alongX ? 0 : 1))) << c.id;
    }
}

}  // namespace
}  // namespace Tovi
