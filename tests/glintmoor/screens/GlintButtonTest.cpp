/*
 * Checks how the game's button flashes, glows, paints, sounds and reports, and how its label font
 * is recoloured. Flashing runs on a countdown that Tick lowers while the application has the
 * focus, and both the blink and the glow are worked out from that number, so tests set it directly
 * to look at one moment. Painting is judged by the hue of the middle pixel, and mouse input goes
 * through the widget manager.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SkinFixture.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/graphics/ActiveFontLayer.h"
#include "tovi/graphics/FontLayerDef.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/widgets/ButtonListener.h"

namespace Tovi {
namespace {

using ZuboTest::SkinBench;

// Presses and releases share one log, so their order can be checked.
struct Presses : ButtonListener {
    void OnButtonPress(int id) override { log.push_back("press " + std::to_string(id)); }
    void OnButtonRelease(int id) override { log.push_back("release " + std::to_string(id)); }
    std::vector<std::string> log;
};

TEST(GlintButtonTest, FlashCountdownStartsAndPausesInTheBackground) {
    SkinBench bench;
    Presses presses;
    GlintButton b(nullptr, 1, &presses);
    b.StartFlashing(3, true);
    // A flash lasts 60 ticks, so three starting at once give 3 x 60 - 1 = 179. Passing false adds
    // a pause of 30 ticks and gives 209.
    EXPECT_EQ(b.mFlashCountdown, 179);
    b.StartFlashing(3, false);
    EXPECT_EQ(b.mFlashCountdown, 209);
    b.Tick();
    EXPECT_EQ(b.mFlashCountdown, 208);
    bench.app.mHasFocus = false;
    b.Tick();
    EXPECT_EQ(b.mFlashCountdown, 208) << "no flashing while the game is in the background";
    bench.app.mHasFocus = true;
    b.StopFlashing();
    b.Tick();
    // The tick after stopping must not take the countdown below zero.
    EXPECT_EQ(b.mFlashCountdown, 0);

    // The mouse stops the flashing only with the flag.
    b.StartFlashing(1, true);
    b.OnMouseEnter();
    // A single flash starts at 60 - 1 = 59, and the mouse has left it alone.
    EXPECT_EQ(b.mFlashCountdown, 59);
    b.mStopFlashOnHover = true;
    b.OnMouseEnter();
    EXPECT_EQ(b.mFlashCountdown, 0);
}

TEST(GlintButtonTest, GlowRisesHoldsAndFalls) {
    SkinBench bench;
    Presses presses;
    GlintButton b(nullptr, 1, &presses);
    // Period 60, pause 30: a cycle of 90.
    const std::pair<int, double> cases[] = {{0, 0.0},  {15, 0.5}, {30, 1.0}, {59, 1.0},
                                            {60, 1.0}, {75, 0.5}, {90, 0.0}, {120, 1.0}};
    // The glow climbs from 0 to 30, holds until 60 and sinks to nothing at 90, so 75 gives (90 -
    // 75) / 30 = 0.5. A larger countdown wraps round: 120 is 30 in the next cycle and gives 1.
    for (const auto& [e, alpha] : cases) EXPECT_DOUBLE_EQ(b.GlowAlpha(e), alpha) << "countdown " << e;
}

// A 3 x 1 button strip of three solid cells (red, green, blue, each 10 x 6).
struct StripButton {
    StripButton() {
        std::vector<uint32_t> pixels(30 * 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 30; ++x)
                pixels[size_t(y * 30 + x)] = x < 10 ? 0xFFFF0000 : x < 20 ? 0xFF00FF00 : 0xFF0000FF;
        strip.SetPixels(pixels.data(), 30, 6, true);
        button = std::make_unique<GlintButton>(&strip, 1, &presses);
        // True reads the strip as cells lying side by side: red is the idle look, green the hover
        // look and blue the pressed one.
        SetupButtonFrames(button.get(), true);
        button->SetBounds(0, 0, 10, 6);
    }
    char Look() {
        MemoryImage canvas;
        // Each look starts from an empty canvas, so nothing of an earlier paint remains and '0'
        // means that the button drew nothing.
        ZuboTest::Fill(canvas, 10, 6, 0);
        Graphics g(&canvas);
        button->Paint(&g);
        return ZuboTest::Hue(ZuboTest::PixelAt(canvas, 5, 3));
    }
    // The button holds pointers to the strip and to presses. Members are destroyed in reverse
    // order, so both must be declared before it to outlive it.
    MemoryImage strip;
    Presses presses;
    std::unique_ptr<GlintButton> button;
};

TEST(GlintButtonTest, BlinkShowsTheHoverCellOnOddHalfPeriods) {
    SkinBench bench;
    StripButton s;
    EXPECT_EQ(s.Look(), 'R');
    s.button->StartFlashing(3, true);
    EXPECT_EQ(s.Look(), 'G') << "179 / 30 is odd: the blink shows at once";
    // 120 / 30 is 4, an even half period, so the idle cell is back.
    s.button->mFlashCountdown = 120;
    EXPECT_EQ(s.Look(), 'R');
    s.button->mIsOver = true;
    s.button->mFlashCountdown = 179;
    // The blink does not swap the hover cell for the idle one when the mouse is already over the
    // button.
    EXPECT_EQ(s.Look(), 'G');
    s.button->mIsOver = false;
    // With this flag off the button paints nothing, even in the middle of a blink.
    s.button->mVisibleLook = false;
    EXPECT_EQ(s.Look(), '0');
}

TEST(GlintButtonTest, PressPlaysTheClickSoundThenReports) {
    SkinBench bench;
    Presses presses;
    GlintButton b(nullptr, 4, &presses);
    b.SetBounds(0, 0, 50, 20);
    bench.manager.AttachChild(&b);
    bench.manager.OnMouseMove(10, 10);
    bench.manager.OnMouseDown(10, 10, 1);
    bench.manager.OnMouseUp(10, 10, 1);
    EXPECT_TRUE(bench.app.sounds.empty()) << "no sound of its own";
    EXPECT_FALSE(b.mRightReleased);
    b.mClickSound = 11;
    // A button number of -1 is the right button. It clicks like the left one but also sets
    // mRightReleased, which stayed false after the first click.
    bench.manager.OnMouseDown(10, 10, -1);
    bench.manager.OnMouseUp(10, 10, -1);
    EXPECT_EQ(bench.app.sounds, std::vector<int>{11});
    EXPECT_TRUE(b.mRightReleased);
    EXPECT_EQ(presses.log.front(), "press 4");
    bench.manager.DetachChild(&b);
}

TEST(GlintButtonTest, FontStyleRecoloursTheThreeLayersOnlyForImageFontsAndKnownStyles) {
    MemoryImage glyphs;
    ZuboTest::Fill(glyphs, 4, 4, 0xFFFFFFFF);
    ImageFont font(&glyphs, "/nonexistent-metrics");
    FontLayerDef layers[3] = {FontLayerDef(nullptr), FontLayerDef(nullptr), FontLayerDef(nullptr)};
    // The font's own layers are replaced by three made here, so that each colour can be read back.
    // The font only points at the definitions in the local array.
    font.mActiveLayers.clear();
    for (FontLayerDef& layer : layers) {
        font.mActiveLayers.push_back(std::make_unique<ActiveFontLayer>());
        font.mActiveLayers.back()->mLayer = &layer;
    }
    font.mActiveLayersValid = true;
    ApplyButtonFontStyle(&font, 5);
    EXPECT_EQ(layers[0].mColorMult.ToARGB(), Color::ColorRGBA(229, 94, 4, 255).ToARGB());
    EXPECT_EQ(layers[1].mColorMult.ToARGB(), Color::ColorRGBA(255, 255, 255, 255).ToARGB());
    EXPECT_EQ(layers[2].mColorAdd.ToARGB(), Color::ColorRGBA(255, 254, 172, 255).ToARGB());
    EXPECT_EQ(layers[0].mColorAdd.ToARGB(), Color::ColorRGBA(0, 0, 0, 0).ToARGB()) << "only the named colours";

    // Unknown styles must change nothing, so the colour that style 5 left behind has to survive
    // each of these calls.
    for (int style : {-1, 17, 18}) {
        ApplyButtonFontStyle(&font, style);
        EXPECT_EQ(layers[0].mColorMult.ToARGB(), Color::ColorRGBA(229, 94, 4, 255).ToARGB()) << style;
    }
    ZuboTest::TestFont plain;
    ApplyButtonFontStyle(&plain, 5);  // not an image font: nothing to recolour
    ApplyButtonFontStyle(nullptr, 5);
}

}  // namespace
}  // namespace Tovi
