/*
 * Checks a skinned dialog: how it is dressed and laid out, how it slides on and off the screen,
 * what Escape answers, when it can be dragged and how it draws its hanging chain. Each test builds
 * a SkinBench before the dialog, since the dialog takes its images from that skin, and a dialog on
 * the stack is then destroyed before the bench. Slides are driven by hand with Tick, so the
 * expected positions are exact to the pixel. Drawing is checked twice, as recorded blits and as
 * pixels on a canvas.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../playfield/DrawRecorder.h"
#include "SkinFixture.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintDialog.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {
namespace {

using ZuboTest::AnswerLog;
using ZuboTest::SkinBench;

TEST(GlintDialogTest, DressedInTheSkinWithSkinnedButtons) {
    SkinBench bench;
    GlintDialog d(5, false, "Title", "Lines", "", 1);
    EXPECT_EQ(d.mBoxImage, bench.skin.ResourceImage("IMAGE_DLG_DIALOGBOX"));
    EXPECT_EQ(d.mButtonHeight, 30);
    EXPECT_FALSE(d.mClips);
    EXPECT_EQ(d.ColorAt(0).ToARGB(), 0xFF63F7FFu);
    EXPECT_EQ(d.ColorAt(1).ToARGB(), 0xFFFFFFFFu);
    for (DialogButton* b : {d.mYesButton, d.mNoButton}) {
        // Any other kind of button makes the cast give null, so the assertion has to stop the test
        // before the fields are read.
        auto* glint = dynamic_cast<GlintButton*>(b);
        ASSERT_NE(glint, nullptr);
        EXPECT_EQ(glint->mClickSound, 11);
        EXPECT_EQ(glint->mLabelStyle, 3);
        EXPECT_EQ(glint->mPressedCel, Rect(0, 60, 100, 30));
    }
    EXPECT_EQ(d.mYesButton->mLabel, "YES");
    EXPECT_EQ(d.mNoButton->mId, Dialog::kNoButton);
    d.SetBounds(100, 50, 300, 200);
    // Test fonts are 13 high; insets 35/20 and the 32-pixel header gap, less 12.
    EXPECT_EQ(d.ContentLeft(), 135);
    // The right edge is 100 + 300 - 35 = 365, which leaves 365 - 135 = 230 for the content.
    EXPECT_EQ(d.ContentRight(), 365);
    EXPECT_EQ(d.ContentTop(), 50 + 20 + 32 + 13 - 12);
    EXPECT_EQ(d.ContentWidth(), 230);
}

// Ticks until the slide ends (or a limit), returning each y.
std::vector<int> SlideYs(GlintDialog& d, int limit = 100) {
    // The starting position is not in the result, because each tick moves the dialog before its y
    // is stored; the landing position is the last entry. The limit keeps a slide that does not end
    // from hanging the test.
    std::vector<int> ys;
    for (int i = 0; i < limit && d.IsSliding(); ++i) {
        d.Tick();
        ys.push_back(d.mY);
    }
    return ys;
}

// The full step of 40 last applies at 320, where 220 remain. From 280 the 180 left give 36 and y
// 244, then 144 gives 28 and y 216, fractions dropped. At 148 a fifth of 48 would be 9, so the
// minimum of 10 takes over, and the step for the last 8 pixels is cut short so that y ends on 100.
TEST(GlintDialogTest, SlideInEasesAndLandsExactly) {
    SkinBench bench;
    GlintDialog d(5, false, "", "", "", 0);
    d.SetBounds(100, 100, 300, 200);
    // The sign is the direction of travel: -1 comes up from y 600, while 1 comes down from -200,
    // one dialog height above the top edge.
    d.SlideIn(-1);
    EXPECT_EQ(d.mY, 600);
    // 40 a tick while 200 or more remain, then a fifth of the distance but at least 10.
    EXPECT_EQ(SlideYs(d), (std::vector<int>{560, 520, 480, 440, 400, 360, 320, 280, 244, 216, 193, 175, 160,
                                            148, 138, 128, 118, 108, 100}));
    EXPECT_FALSE(d.IsSliding());
    EXPECT_EQ(d.mRestingY, 100);

    d.SlideIn(1);
    EXPECT_EQ(d.mY, -200);
    const std::vector<int> ys = SlideYs(d);
    // front and back may not be called on an empty vector, so a slide that did not start has to
    // end the test here.
    ASSERT_FALSE(ys.empty());
    EXPECT_EQ(ys.front(), -160);
    EXPECT_EQ(ys.back(), 100);
    EXPECT_EQ(d.mX, 100);
}

TEST(GlintDialogTest, FinishSlideJumpsAndEndsOnTheNextTick) {
    SkinBench bench;
    GlintDialog d(5, false, "", "", "", 0);
    d.SetBounds(10, 120, 300, 200);
    // With no slide running the call leaves y alone.
    d.FinishSlide();
    EXPECT_EQ(d.mY, 120);
    d.SlideIn(1);
    d.FinishSlide();
    EXPECT_EQ(d.mY, 120);
    // The jump only moves the dialog. The slide itself ends on the next tick, so code that waits
    // for IsSliding to clear needs one more Tick after FinishSlide.
    EXPECT_TRUE(d.IsSliding());
    d.Tick();
    EXPECT_EQ(d.mY, 120);
    EXPECT_FALSE(d.IsSliding());
}

TEST(GlintDialogTest, SlideOutLeavesTheTableDetachesAndIsDeletedAfterTheUpdate) {
    SkinBench bench;
    // Allocated with new because SlideOut(true) hands the dialog over for deletion. A dialog on
    // the stack must use SlideOut(false), as the second half does.
    auto* d = new GlintDialog(5, false, "", "", "", 0);
    d->SetBounds(100, 30, 300, 100);
    bench.app.AddDialog(d);
    ASSERT_EQ(bench.app.GetDialog(5), d);
    d->SlideOut(true);
    // The lookup by id fails as soon as the slide begins, while the dialog is still on its way
    // out.
    EXPECT_EQ(bench.app.GetDialog(5), nullptr);
    EXPECT_FALSE(d->mMouseVisible);
    // The fixed 40-pixel step from 30 to -100, not the eased one.
    EXPECT_EQ(SlideYs(*d), (std::vector<int>{-10, -50, -90, -100}));
    // The dialog can still be read here because the last tick only puts it on the deferred list.
    // Deleting it inside its own Tick would leave SlideYs reading a dead object.
    EXPECT_EQ(d->mParent, nullptr);
    EXPECT_EQ(bench.app.deferred, std::vector<Widget*>{d});

    // Without the fixed speed the step eases; without deletion the dialog is only detached.
    GlintDialog kept(6, false, "", "", "", 0);
    kept.SetBounds(100, 30, 300, 100);
    bench.manager.AttachChild(&kept);
    kept.mFixedSpeedSlideOut = false;
    // The 130 pixels from 30 to -100 give steps of 26, 20, 16, 13 and 11. Then a fifth of 44 falls
    // below 10 and the minimum applies until the last 4.
    kept.SlideOut(false);
    EXPECT_EQ(SlideYs(kept), (std::vector<int>{4, -16, -32, -45, -56, -66, -76, -86, -96, -100}));
    EXPECT_FALSE(bench.manager.HasChild(&kept));
    // Still the one entry from the first dialog, so this one was not queued.
    EXPECT_EQ(bench.app.deferred.size(), 1u);
}

TEST(GlintDialogTest, EscapeAnswersWithTheSecondOrFirstButton) {
    SkinBench bench;
    struct Case {
        int mode;
        std::vector<std::string> answers;
    };
    // An answer reads dialog id, colon, button id. Mode 0 gives no answer, modes 1 and 2 answer
    // with the second button, 1001, and mode 3 with the first, 1000.
    const Case cases[] = {{0, {}}, {1, {"7:1001"}}, {2, {"7:1001"}}, {3, {"7:1000"}}};
    for (const Case& c : cases) {
        GlintDialog d(7, false, "", "", "Done", c.mode);
        AnswerLog log;
        d.mDialogListener = &log;
        d.OnKeyPress(27);
        d.OnKeyPress('a');
        EXPECT_EQ(log.answers, c.answers) << "mode " << c.mode;
    }

    // A subclass's own release handling gets Escape.
    struct Own : GlintDialog {
        Own() : GlintDialog(9, false, "", "", "", 2) {}
        void OnButtonRelease(int id) override { released.push_back(id); }
        std::vector<int> released;
    } own;
    // No listener is set, so the id can only arrive through the virtual OnButtonRelease.
    own.OnKeyPress(27);
    EXPECT_EQ(own.released, std::vector<int>{1001});
}

TEST(GlintDialogTest, NoDragWhileSliding) {
    SkinBench bench;
    GlintDialog d(5, false, "", "", "", 0);
    d.SetBounds(100, 100, 300, 200);
    d.SlideIn(1);
    d.OnMouseDown(20, 20, 1);
    EXPECT_FALSE(d.mDragging);
    // FinishSlide alone would leave the dialog sliding; the tick is what lets the second press
    // start a drag.
    d.FinishSlide();
    d.Tick();
    d.OnMouseDown(20, 20, 1);
    EXPECT_TRUE(d.mDragging);
}

TEST(GlintDialogTest, ChainHangsFromTheBracketUpOffTheScreen) {
    SkinBench bench;
    GlintDialog d(5, false, "", "", "", 0);
    d.SetBounds(100, 150, 300, 200);
    ZuboTest::DrawRecorder recorder;
    Graphics g(&recorder);
    // Paint draws relative to the dialog's corner, so the caller supplies the offset and the
    // recorded positions come out in screen coordinates.
    g.Translate(100, 150);
    d.Paint(&g);
    Image* segment = bench.skin.ResourceImage("IMAGE_DLG_SEGMENT");
    Image* connector = bench.skin.ResourceImage("IMAGE_DLG_CONNECTOR");
    for (const auto& blit : recorder.blits) EXPECT_NE(blit.image, segment) << "no chain without the flag";

    d.mHangingConnector = true;
    recorder.blits.clear();
    d.Paint(&g);
    // Bracket top 6 - 20 = -14 in the dialog; segments from 30 above it, every 35, while any part
    // is on the screen (y + 16 + s >= 0).
    std::vector<std::pair<float, float>> segments, connectors;
    for (const auto& blit : recorder.blits) {
        if (blit.image == segment) segments.push_back({blit.x, blit.y});
        if (blit.image == connector) connectors.push_back({blit.x, blit.y});
    }
    // The bracket stands at 150 - 14 = 136 and the first segment at 106. After y 1 the next would
    // be at -34, and -34 + 16 is below 0, so the chain ends with four.
    EXPECT_EQ(segments, (std::vector<std::pair<float, float>>{{245, 106}, {245, 71}, {245, 36}, {245, 1}}));
    EXPECT_EQ(connectors, (std::vector<std::pair<float, float>>{{230, 136}}));
    EXPECT_EQ(recorder.blits.back().image, connector) << "the bracket is drawn over the chain";
}

TEST(GlintDialogTest, PaintsTheBoxAndTheChainInRealPixels) {
    SkinBench bench;
    GlintDialog d(5, false, "", "", "", 0);
    d.SetBounds(100, 150, 300, 200);
    d.mHangingConnector = true;
    MemoryImage canvas;
    ZuboTest::Fill(canvas, 800, 600, 0);
    Graphics g(&canvas);
    g.Translate(100, 150);
    d.Paint(&g);
    // Blits may round a channel by one.
    auto near = [&](int x, int y, uint32_t argb) {
        const uint32_t p = ZuboTest::PixelAt(canvas, x, y);
        for (int shift : {0, 8, 16, 24})
            if (std::abs(int(p >> shift & 0xFF) - int(argb >> shift & 0xFF)) > 1) return false;
        return true;
    };
    // The dialog covers 100 to 400 across, so x 250 is its middle column, through which box,
    // bracket and chain all pass.
    EXPECT_TRUE(near(250, 250, 0xFF204080u)) << "the box";
    EXPECT_TRUE(near(250, 150 - 14 + 10, 0xFFFFFFFFu)) << "the bracket";
    EXPECT_TRUE(near(250, 150 - 44 + 8, 0xFFFFFFFFu)) << "a segment";
    // The first segment starts at 106 and the bracket at 136; y 126 lies between them and must
    // keep the 0 the canvas was filled with.
    EXPECT_EQ(ZuboTest::PixelAt(canvas, 250, 150 - 44 + 20), 0u) << "the gap between segment and bracket";
    EXPECT_EQ(ZuboTest::PixelAt(canvas, 120, 100), 0u) << "nothing beside the chain";
}

}  // namespace
}  // namespace Tovi
