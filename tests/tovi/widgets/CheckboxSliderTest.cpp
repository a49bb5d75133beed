/*
 * Tests a checkbox and a slider through mouse input and painting. A ControlBench routes presses,
 * moves and releases to the attached widget and remembers the cursor number asked for, while
 * CheckLog and SliderLog store reports in order. Paint tests do without the bench: they draw onto
 * a MemoryImage and turn pixels into colour letters with Hue. The slider's numbers follow from its
 * travel, its length less the thumb's, which maps thumb positions to values from 0 to 1.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/Checkbox.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/Slider.h"
#include "tovi/widgets/SliderListener.h"

namespace Tovi {
namespace {

using ZuboTest::ControlBench;
using ZuboTest::Fill;
using ZuboTest::Hue;
using ZuboTest::PixelAt;

struct CheckLog : CheckboxListener {
    // Stores id and state as one number: box 3 logs 31 when ticked and 30 when unticked.
    void OnCheckChanged(int id, bool checked) override { log.push_back(id * 10 + (checked ? 1 : 0)); }
    std::vector<int> log;
};

// Expects id 4 in each report, so a slider wired to this log must be created with that id.
struct SliderLog : SliderListener {
    void OnSliderMoved(int id, double value) override {
        EXPECT_EQ(id, 4);
        values.push_back(value);
    }
    std::vector<double> values;
};

// The click code makes no difference to the box: right, double and middle presses flip it like a
// plain one. Starting unticked, five presses leave it ticked.
TEST(CheckboxTest, EveryPressFlipsAndReportsAndSetTickedTellsOnlyWhenAsked) {
    ControlBench bench;
    CheckLog listener;
    Checkbox box(nullptr, nullptr, 3, &listener);
    box.SetBounds(10, 10, 20, 20);
    bench.Attach(box);
    for (int clicks : {1, 2, -1, -2, 3}) {
        bench.manager.OnMouseDown(15, 15, clicks);
        bench.manager.OnMouseUp(15, 15, clicks);
    }
    EXPECT_EQ(listener.log, (std::vector<int>{31, 30, 31, 30, 31}));
    EXPECT_TRUE(box.IsTicked());

    listener.log.clear();
    // The second argument decides whether the listener hears of the change.
    box.SetTicked(false, false);
    EXPECT_FALSE(box.IsTicked());
    EXPECT_TRUE(listener.log.empty());
    box.SetTicked(true, true);
    EXPECT_EQ(listener.log, (std::vector<int>{31}));
    EXPECT_TRUE(box.mHandCursor);

    // Without a listener a press still flips.
    box.mListener = nullptr;
    // The last SetTicked left the box ticked, so one flip unticks it.
    bench.manager.OnMouseDown(15, 15, 1);
    EXPECT_FALSE(box.IsTicked());
    bench.Detach(box);
}

// With useCels both looks come from the one sheet and the ticked image stays null. A single image
// without cels draws nothing in either state, and no images at all bring up the built-in box.
TEST(CheckboxTest, LooksFromImagesCelsOrThePlainBox) {
    constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
    MemoryImage red(nullptr), blue(nullptr), sheet(nullptr);
    Fill(red, 8, 8, kRed);
    Fill(blue, 8, 8, kBlue);
    // A sheet of two cels: red on the left, blue on the right.
    std::vector<uint32_t> cels(16 * 8);
    for (size_t i = 0; i < cels.size(); ++i) cels[i] = i % 16 < 8 ? kRed : kBlue;
    sheet.SetPixels(cels.data(), 16, 8, true);

    struct Case {
        const char* name;
        Image* unticked;
        Image* ticked;
        bool useCels;
        char untickedHue, tickedHue;  // at (4, 4)
    };
    const Case cases[] = {
        {"two images", &red, &blue, false, 'R', 'B'},
        {"two cels", &sheet, nullptr, true, 'R', 'B'},
        {"one image only draws nothing", &red, nullptr, false, '0', '0'},
        {"plain box: grey fill, yellow cross when ticked", nullptr, nullptr, false, '?', 'Y'},
    };
    for (const Case& c : cases) {
        for (bool ticked : {false, true}) {
            Checkbox box(c.unticked, c.ticked, 1, nullptr);
            // An odd size puts (4, 4) in the exact middle, where the cross passes.
            box.SetBounds(0, 0, 9, 9);
            if (c.useCels) {
                box.mUntickedCel = Rect(0, 0, 8, 8);
                box.mTickedCel = Rect(8, 0, 8, 8);
            }
            box.SetTicked(ticked, false);
            MemoryImage screen(nullptr);
            ZuboTest::Blank(screen, 9, 9);
            Graphics g(&screen);
            box.Paint(&g);
            EXPECT_EQ(Hue(PixelAt(screen, 4, 4)), ticked ? c.tickedHue : c.untickedHue)
                << c.name << " " << ticked;
            if (!c.unticked && !c.ticked) {
                EXPECT_EQ(PixelAt(screen, 0, 0), 0xFFFFFFFFu) << "outline";
            }
        }
    }
}

// The value is (pointer - slider start - grab offset) / travel: the press at 15 grabs the thumb 5
// pixels in, so 65 gives (65 - 10 - 5) / 100 = 0.5. A move that leaves the value unchanged reports
// nothing, but the release reports once more, even if nothing was dragged.
TEST(SliderTest, MouseSequencesLeaveValueReportsAndCursor) {
    // A 110-pixel slider at (10, 10) with a 10-pixel thumb: the thumb travels 100 pixels.
    MemoryImage thumb(nullptr);
    Fill(thumb, 10, 20, 0xFF00FF00);
    struct Case {
        const char* name;
        // The length along the direction of travel, so it becomes the height of a vertical slider.
        int width;
        bool horizontal;
        double start;
        std::vector<std::pair<int, int>> path;  // press, drags, release at the last
        std::vector<double> reports;
        double value;
    };
    // In the vertical case the travel is 110 - 20 = 90, so 36 pixels give 0.4. In the last case
    // the travel is 0 and cannot serve as a divisor; the value stays 0.
    const Case cases[] = {
        {"drag past both ends holds at 0 and 1, reports changes, release reports again",
         110,
         true,
         0.0,
         {{15, 15}, {65, 15}, {-40, 15}, {-50, 15}, {210, 15}, {300, 15}},
         {0.5, 0.0, 1.0, 1.0},
         1.0},
        {"press on the track beside the thumb: no drag, release reports the value",
         110,
         true,
         0.25,
         {{90, 15}, {100, 15}, {20, 15}},
         {0.25},
         0.25},
        {"grab point kept: thumb at 30 grabbed at its 5th pixel",
         110,
         true,
         0.3,
         {{45, 15}, {46, 15}},
         {0.31, 0.31},
         0.31},
        {"vertical: y drives the value", 110, false, 0.0, {{15, 15}, {15, 15 + 36}}, {0.4, 0.4}, 0.4},
        {"a slider no wider than its thumb stays at 0",
         10,
         true,
         0.0,
         {{15, 15}, {60, 15}, {-20, 15}},
         {0.0},
         0.0},
    };
    for (const Case& c : cases) {
        ControlBench bench;
        SliderLog listener;
        Slider slider(nullptr, &thumb, 4, &listener);
        slider.mHorizontal = c.horizontal;
        if (c.horizontal)
            slider.SetBounds(10, 10, c.width, 20);
        else
            slider.SetBounds(10, 10, 20, c.width);  // the thumb image is 20 high: it travels 90
        slider.SetPosition(c.start);
        bench.Attach(slider);
        bench.manager.OnMouseMove(c.path.front().first, c.path.front().second);
        bench.manager.OnMouseDown(c.path.front().first, c.path.front().second, 1);
        // Read before the release clears it. It is false when the press misses the thumb, as at 90
        // with the thumb covering 35 to 44.
        const bool dragging = slider.mDragging;
        if (dragging) {
            EXPECT_EQ(bench.Cursor(), 2) << c.name;
        }
        for (size_t i = 1; i < c.path.size(); ++i)
            bench.manager.OnMouseMove(c.path[i].first, c.path[i].second);
        bench.manager.OnMouseUp(c.path.back().first, c.path.back().second, 1);
        ASSERT_EQ(listener.values.size(), c.reports.size()) << c.name;
        for (size_t i = 0; i < c.reports.size(); ++i)
            EXPECT_NEAR(listener.values[i], c.reports[i], 1e-9) << c.name;
        EXPECT_NEAR(slider.mValue, c.value, 1e-9) << c.name;
        EXPECT_FALSE(slider.mDragging) << c.name;
        // The cursor goes back even if the release is over the thumb, as in the grab point case,
        // where 46 lies within 41 to 50.
        EXPECT_EQ(bench.Cursor(), 0) << c.name;
        bench.Detach(slider);
    }
}

TEST(SliderTest, SetPositionClampsSilentlyAndHoverShowsTheDragCursor) {
    ControlBench bench;
    SliderLog listener;
    MemoryImage thumb(nullptr);
    Fill(thumb, 10, 20, 0xFF00FF00);
    Slider slider(nullptr, &thumb, 4, &listener);
    slider.SetBounds(0, 0, 110, 20);
    bench.Attach(slider);
    slider.SetPosition(1.5);
    EXPECT_EQ(slider.mValue, 1.0);
    // Besides testing the lower clamp, this leaves the thumb at x 0 to 9, where the hover moves
    // below expect it.
    slider.SetPosition(-2);
    EXPECT_EQ(slider.mValue, 0.0);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_TRUE(slider.NeedsBackdrop());

    bench.manager.OnMouseMove(5, 5);
    EXPECT_EQ(bench.Cursor(), 2);
    bench.manager.OnMouseMove(50, 5);
    EXPECT_EQ(bench.Cursor(), 0);
    // Back onto the thumb first, so that leaving the slider has a drag cursor to reset.
    bench.manager.OnMouseMove(5, 5);
    bench.manager.OnMouseMove(150, 5);  // left the slider
    EXPECT_EQ(bench.Cursor(), 0);
    bench.Detach(slider);
}

// The track image is split into three equal cels, 12 / 3 = 4 pixels wide. The caps take 8 of the
// 23 pixels, leaving 15 for the middle: three whole cels and 3 pixels of a fourth.
TEST(SliderTest, PaintTilesTheTrackAndPlacesTheThumb) {
    // Track cels of 4 x 6: start red, middle green, end blue.
    std::vector<uint32_t> cels(12 * 6);
    for (size_t i = 0; i < cels.size(); ++i)
        cels[i] = i % 12 < 4 ? 0xFFFF0000 : i % 12 < 8 ? 0xFF00FF00 : 0xFF0000FF;
    MemoryImage track(nullptr), thumb(nullptr);
    track.SetPixels(cels.data(), 12, 6, true);
    Fill(thumb, 3, 10, 0xFFFFFFFF);
    SliderLog listener;
    Slider slider(&track, &thumb, 4, &listener);
    slider.SetBounds(0, 0, 23, 10);
    slider.SetPosition(0.5);
    MemoryImage screen(nullptr);
    ZuboTest::Blank(screen, 23, 10);
    Graphics g(&screen);
    slider.Paint(&g);
    // Row y0 = 2: start cap 0..3, middle 4..18 (clipped before the end cap),
    // end 19..22; the thumb at (23 - 3) / 2 = 10.
    std::string row;
    // Row 3 lies inside the track, which covers rows 2 to 7. The thumb is painted over the track
    // and hides x 10 to 12.
    for (int x = 0; x < 23; ++x) {
        row += Hue(PixelAt(screen, x, 3));
    }
    EXPECT_EQ(row, "RRRRGGGGGGWWWGGGGGGBBBB");
    EXPECT_EQ(PixelAt(screen, 0, 1), 0u) << "the track is centred vertically";
}

}  // namespace
}  // namespace Tovi
