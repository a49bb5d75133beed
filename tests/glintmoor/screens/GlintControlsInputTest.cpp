/*
 * Drives the game's checkbox, slider, frame and image buttons with mouse events, ticks and direct
 * state changes, then checks what they report, sound and paint. Mouse tests attach the widget to
 * the bench's manager and detach it before it is destroyed. Paint tests draw one widget on an
 * empty canvas and read a single pixel as a letter for its hue. The closing tests check the sizes
 * and picture cells that the factory functions choose.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SkinFixture.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintFrame.h"
#include "glintmoor/screens/GlintSlider.h"
#include "glintmoor/screens/SimpleButton.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/SliderListener.h"

namespace Tovi {
namespace {

using ZuboTest::Hue;
using ZuboTest::PixelAt;
using ZuboTest::SkinBench;

// The id and the new state go into one string, so the order of several changes can be compared.
struct Checks : CheckboxListener {
    void OnCheckChanged(int id, bool checked) override {
        log.push_back(std::to_string(id) + (checked ? " on" : " off"));
    }
    std::vector<std::string> log;
};

// Each reported value is kept, since one drag may report more than once.
struct Moves : SliderListener {
    void OnSliderMoved(int, double value) override { values.push_back(value); }
    std::vector<double> values;
};

// The hue at (x, y) after painting the widget alone into a canvas of w x h, offset by (dx, dy).
char PaintedHue(Widget& w, int cw, int ch, int x, int y, int dx = 0, int dy = 0) {
    MemoryImage canvas;
    ZuboTest::Fill(canvas, cw, ch, 0);
    Graphics g(&canvas);
    // The offset moves the widget but not the sampled point: x and y stay canvas coordinates, so a
    // caller adds the offset to them itself. It also brings parts drawn left of the widget's
    // origin onto the canvas.
    g.Translate(dx, dy);
    w.Paint(&g);
    return Hue(PixelAt(canvas, x, y));
}

TEST(GlintCheckboxTest, ClicksToggleButACheckedRadioBoxStaysCheckedAndStillSounds) {
    SkinBench bench;
    Checks checks;
    std::unique_ptr<GlintCheckbox> box(CreateLabelledCheckbox(3, &checks, "Sound", 0));
    bench.manager.AttachChild(box.get());
    auto click = [&] {
        bench.manager.OnMouseMove(5, 5);
        bench.manager.OnMouseDown(5, 5, 1);
        bench.manager.OnMouseUp(5, 5, 1);
    };
    click();
    click();
    EXPECT_EQ(checks.log, (std::vector<std::string>{"3 on", "3 off"}));
    EXPECT_EQ(bench.app.sounds, (std::vector<int>{12, 12}));

    // The box is unticked here. The first click ticks it and adds the third log entry; the second
    // finds it ticked and adds none, but both make a sound, which brings the sounds to four.
    box->mRadio = true;
    click();
    click();
    EXPECT_TRUE(box->mTicked);
    EXPECT_EQ(checks.log.size(), 3u) << "a ticked radio box ignores the click";
    EXPECT_EQ(bench.app.sounds.size(), 4u) << "but still sounds";
    bench.manager.DetachChild(box.get());
}

TEST(GlintCheckboxTest, HoverFadesInAndOutAndTheLookFollows) {
    SkinBench bench;
    Checks checks;
    std::unique_ptr<GlintCheckbox> box(CreateGlintCheckbox(1, &checks, 0));
    // Four stacked 30 x 20 cells: unticked red, hover green, ticked blue, ticked-hover white.
    EXPECT_EQ(box->GetBounds(), Rect(0, 0, 30, 20));
    EXPECT_EQ(PaintedHue(*box, 30, 20, 15, 10), 'R');
    // No manager moves a mouse here, so the flag is set by hand along with the call that a real
    // entry would make.
    box->mIsOver = true;
    box->OnMouseEnter();
    for (int i = 0; i < 5; ++i) box->Tick();
    // Five ticks are enough for a full fade-in, after which the hover cell covers the plain one
    // completely.
    EXPECT_DOUBLE_EQ(box->mHoverAlpha, 1.0);
    EXPECT_EQ(PaintedHue(*box, 30, 20, 15, 10), 'G');
    box->mTicked = true;
    EXPECT_EQ(PaintedHue(*box, 30, 20, 15, 10), 'W');
    box->mIsOver = false;
    box->OnMouseLeave();
    box->Tick();
    // Each tick outside takes off 0.08. Twenty more would take off 1.6, more than the 0.92 left,
    // so the value has to stop at exactly 0 and not turn negative.
    EXPECT_NEAR(box->mHoverAlpha, 0.92, 1e-9);
    for (int i = 0; i < 20; ++i) box->Tick();
    EXPECT_EQ(box->mHoverAlpha, 0.0);
    EXPECT_EQ(PaintedHue(*box, 30, 20, 15, 10), 'B');
}

TEST(GlintCheckboxTest, LabelStyleVariantsByState) {
    SkinBench bench;
    struct Case {
        int style;
        bool ticked, down, over;
        int variant;
    };
    // In style 1 a button held down with the mouse over it already shows the ticked variant 16,
    // while only one of the two gives 15. A ticked box gives 16 with neither.
    const Case cases[] = {
        {0, false, false, false, 13}, {0, true, false, true, 14}, {1, false, false, false, 13},
        {1, true, false, false, 16},  {1, false, true, true, 16}, {1, false, true, false, 15},
        {1, false, false, true, 15},
    };
    for (const Case& c : cases) {
        // The listener can be null because nothing is clicked; only the state fields are set.
        std::unique_ptr<GlintCheckbox> box(CreateGlintCheckbox(1, nullptr, c.style));
        box->mTicked = c.ticked;
        box->mIsDown = c.down;
        box->mIsOver = c.over;
        EXPECT_EQ(box->LabelStyleVariant(), c.variant) << c.style << " " << c.ticked << c.down << c.over;
    }
}

TEST(GlintSliderTest, DraggingReportsAndTheHighlightFillsToTheValue) {
    SkinBench bench;
    Moves moves;
    GlintSlider slider("Music", 2, &moves);
    slider.SetBounds(200, 100, 112, 12);
    bench.manager.AttachChild(&slider);
    // The 12-pixel orb at value 0 sits at the left; drag it halfway along the 100-pixel travel.
    bench.manager.OnMouseMove(205, 105);
    // The press lands on the orb, 5 pixels from its left edge, and the drag keeps that grip. A
    // slider 112 wide with a 12-pixel orb has 100 pixels of travel, so moving 50 gives 0.5.
    bench.manager.OnMouseDown(205, 105, 1);
    bench.manager.OnMouseMove(255, 105);
    bench.manager.OnMouseUp(255, 105, 1);
    ASSERT_FALSE(moves.values.empty());
    // Only the last report has to be exact, as the drag may report values on the way.
    EXPECT_DOUBLE_EQ(moves.values.back(), 0.5);
    bench.manager.DetachChild(&slider);

    EXPECT_EQ(slider.FilledWidth(100), 50);
    EXPECT_EQ(slider.FilledWidth(101), 50) << "truncated";
    // Real pixels: the highlight (green) fills the left half at y 9; the plate (blue) lies to the
    // left of the slider; the orb (white) is drawn last at the thumb.
    const int ox = 200, oy = 20;
    // The value is still 0.5 from the drag. Samples are taken at canvas positions, so the slider's
    // own x of 40 becomes ox + 40.
    EXPECT_EQ(PaintedHue(slider, 400, 60, ox + 40, oy + 13, ox, oy), 'G');
    // This point is past the filled half, so the highlight must not reach it.
    EXPECT_EQ(PaintedHue(slider, 400, 60, ox + 99, oy + 13, ox, oy), '0');
    // The plate lies outside the slider's bounds, which is why the slider is painted 200 pixels in
    // from the canvas edge.
    EXPECT_EQ(PaintedHue(slider, 400, 60, ox - 160, oy + 5, ox, oy), 'B');
    // At 0.5 the orb covers x 50 to 62, so 55 is on it and shows it lying over the highlight.
    EXPECT_EQ(PaintedHue(slider, 400, 60, ox + 55, oy + 6, ox, oy), 'W');
}

TEST(GlintFrameTest, DrawsTheBlueFrameAndLetsClicksThrough) {
    SkinBench bench;
    GlintFrame frame;
    frame.SetBounds(0, 0, 50, 40);
    // Being invisible to the mouse is what lets clicks pass to whatever lies beneath.
    EXPECT_FALSE(frame.mMouseVisible);
    EXPECT_EQ(PaintedHue(frame, 50, 40, 25, 20), 'B');
    // The canvas is larger than the frame here, so a point beyond 50 x 40 shows that the drawing
    // stops at the bounds.
    EXPECT_EQ(PaintedHue(frame, 60, 50, 55, 45), '0');
}

TEST(SimpleButtonTest, TintByStateAndPressSound) {
    SkinBench bench;
    ButtonListener listener;
    std::unique_ptr<SimpleButton> b(
        CreateSimpleImageButton(1, &listener, bench.skin.ResourceImage("IMAGE_DLG_SEGMENT"), 10, 4));
    EXPECT_EQ(b->GetBounds(), Rect(0, 0, 20, 20));
    // A white picture tinted yellow while idle, green under the mouse.
    EXPECT_EQ(PaintedHue(*b, 20, 20, 10, 10), 'Y');
    // The picture is narrower than the button, so x 4 stays empty while x 10 is painted.
    EXPECT_EQ(PaintedHue(*b, 20, 20, 4, 10), '0') << "centred";
    b->mIsOver = true;
    // The hover tint reads as '?', so this check only tells it apart from the idle yellow.
    EXPECT_EQ(PaintedHue(*b, 20, 20, 10, 10), '?');
    bench.manager.AttachChild(b.get());
    bench.manager.OnMouseMove(10, 10);
    bench.manager.OnMouseDown(10, 10, 1);
    // The sound belongs to the press, so it is checked before the button is released.
    EXPECT_EQ(bench.app.sounds, std::vector<int>{11});
    bench.manager.OnMouseUp(10, 10, 1);
    bench.manager.DetachChild(b.get());
}

TEST(GlintControlsTest, ImageButtonCellsByImageShape) {
    SkinBench bench;
    ButtonListener listener;
    MemoryImage twoColumns, oneColumn, single;
    ZuboTest::Fill(twoColumns, 80, 30, 0xFFFFFFFF);
    // The column count is set by hand. It makes the 80-pixel picture two cells of 40 lying side by
    // side.
    twoColumns.mColumns = 2;
    ZuboTest::Fill(oneColumn, 40, 60, 0xFFFFFFFF);
    ZuboTest::Fill(single, 40, 30, 0xFFFFFFFF);
    struct Case {
        const char* name;
        MemoryImage* image;
        bool singleFrame;
        Rect bounds, hover, pressed;
        bool highlight;
    };
    // Two columns put the pressed cell to the right at x 40, and one column puts it below at y 30.
    // A single frame has only one cell for both hover and pressed, so pressing is shown by the
    // highlight instead.
    const Case cases[] = {
        {"two columns", &twoColumns, false, Rect(0, 0, 40, 30), Rect(0, 0, 40, 30), Rect(40, 0, 40, 30),
         false},
        {"one column", &oneColumn, false, Rect(0, 0, 40, 30), Rect(0, 0, 40, 30), Rect(0, 30, 40, 30), false},
        {"one cell, single frame", &single, true, Rect(0, 0, 40, 30), Rect(0, 0, 40, 30), Rect(0, 0, 40, 30),
         true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GlintButton> b(CreateGlintImageButton(1, &listener, c.image, c.singleFrame));
        EXPECT_EQ(b->GetBounds(), c.bounds) << c.name;
        // A face cell of zero height draws nothing, so such a button stays invisible until the
        // mouse is over it. The paint check at the end of the loop confirms this.
        EXPECT_EQ(b->mFaceCel, Rect(0, 0, 1, 0)) << c.name;
        EXPECT_EQ(b->mHoverCel, c.hover) << c.name;
        EXPECT_EQ(b->mPressedCel, c.pressed) << c.name;
        EXPECT_EQ(b->mPressedHighlight, c.highlight) << c.name;
        EXPECT_EQ(b->mLabelStyle, GlintButton::kNoStyle) << c.name;
        EXPECT_EQ(PaintedHue(*b, 40, 30, 20, 15), '0') << c.name << ": nothing while idle";
    }

    std::unique_ptr<GlintButton> play(CreatePlayButton(2, &listener, "Play"));
    EXPECT_EQ(play->GetBounds(), Rect(0, 0, 120, 40));
    // The pressed look is the second row of the picture, one button height of 40 down.
    EXPECT_EQ(play->mPressedCel, Rect(0, 40, 120, 40));
    std::unique_ptr<GlintButton> purple(CreateGlintPurpleButton(2, &listener, "Duel"));
    EXPECT_EQ(purple->mLabelStyle, 10);
}

TEST(GlintControlsTest, LabelledCheckboxWidthAndRadio) {
    SkinBench bench;
    // Test-font labels are 6 pixels a character.
    struct Case {
        int style;
        std::string label;
        int width;
    };
    // The width is the label plus a fixed allowance that depends on the style: 16 characters of 6
    // pixels plus 30 in style 1, and 10 characters plus 60 in style 0.
    const Case cases[] = {{1, std::string(16, 'x'), 96 + 30}, {0, std::string(10, 'x'), 60 + 60}};
    for (const Case& c : cases) {
        std::unique_ptr<GlintCheckbox> box(CreateLabelledCheckbox(1, nullptr, c.label, c.style));
        EXPECT_EQ(box->mWidth, c.width);
        EXPECT_FALSE(box->mRadio);
    }
    std::unique_ptr<GlintCheckbox> radio(CreateLabelledRadioBox(1, nullptr, "x", 1));
    EXPECT_TRUE(radio->mRadio);
    EXPECT_EQ(radio->mHeight, 20);
    // A width of zero marks the cell as absent.
    EXPECT_EQ(radio->mTickedHoverCel.mWidth, 0) << "style 1 has no ticked-hover look";
}

}  // namespace
}  // namespace Tovi
