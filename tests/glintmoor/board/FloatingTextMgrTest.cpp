/*
 * Pins down how floating texts are numbered, measured, aged, moved, drawn and saved. The tests
 * step a FloatingTextMgr with Update and draw it into a memory image; DisplayServices records what
 * is written, so DrawnAlpha can tell whether a text shows and how strongly. The last tests write
 * the manager to a byte block of a given state version and read it back, comparing it with its
 * source, with a fixed block and with damaged copies.
 */
#include "glintmoor/board/FloatingTextMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DisplayFakes.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using ZuboTest::DisplayServices;

namespace {

class FloatingTextTest : public ::testing::Test {
protected:
    FloatingTextTest() { screen.SetSize(800, 600); }

    // A text of FONT_PLAIN with the line "Hi".
    Tovi::FloatingText* Add(const std::string& line = "Hi") {
        Tovi::FloatingText* text = texts.AddText();
        text->font = 22;
        text->colour = 0xffff00;
        // Comes after the font, since the lines are measured here.
        text->SetText(line);
        return text;
    }
    // Draws every layer-0 text; the alpha of the one written, or -1 when none was.
    int DrawnAlpha() {
        // Throws away what was written before, so only this draw is judged.
        services.Take();
        Tovi::Graphics g(&screen);
        texts.DrawLayer(g, 0);
        const auto written = services.Take();
        // Alpha is the top byte. The colour set in Add leaves it at 0, so the value found here was
        // put in by the drawing.
        return written.empty() ? -1 : int(written.back().colour >> 24);
    }

    DisplayServices services;
    Tovi::MemoryImage screen;
    Tovi::FloatingTextMgr texts;
};

TEST_F(FloatingTextTest, IdsNeverZeroAndFoundOrRemovedByFirstMatch) {
    // nextId holds the id given last. Counting on from -1 would give 0, which is skipped.
    texts.nextId = -1;
    EXPECT_EQ(Add()->id, 1);
    // Past the largest value the count has to wrap. Which id comes out is left open, as long as it
    // is not 0.
    texts.nextId = INT32_MAX;
    const int wrapped = Add()->id;
    EXPECT_NE(wrapped, 0);
    EXPECT_NE(texts.FindText(1), nullptr);
    texts.RemoveText(1);
    // Ids that no text has are ignored.
    texts.RemoveText(0);
    texts.RemoveText(12345);
    EXPECT_EQ(texts.FindText(1), nullptr);
    ASSERT_EQ(texts.texts.size(), 1u);
    texts.Clear();
    EXPECT_TRUE(texts.texts.empty());
    // Clear does not set the counter back, so an id kept from before cannot find a newer text.
    EXPECT_EQ(Add()->id, wrapped + 1);
}

TEST_F(FloatingTextTest, LinesAndMeasures) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        int width, height;
    } cases[] = {
        {"ab\ncdef", {"ab", "cdef"}, 24, 26},
        {"ab\n", {"ab", ""}, 12, 26},
        {"", {""}, 0, 13},
        // A colour code takes no room.
        {"^ff0000^red", {"^ff0000^red"}, 18, 13},
    };
    // The fake font takes 6 pixels a character and 13 a line. The widest line sets the width:
    // "cdef" gives 4 * 6 = 24, and two lines give 26. A line break at the end opens an empty line
    // that still adds its height.
    for (const Case& c : cases) {
        Tovi::FloatingText* text = Add(c.text);
        EXPECT_EQ(text->lines, c.lines) << c.text;
        EXPECT_EQ(text->width, c.width) << c.text;
        EXPECT_EQ(text->height, c.height) << c.text;
    }
}

TEST_F(FloatingTextTest, TimelineOfLifetimeDelayBlinkAndFade) {
    // Lifetime 100: drawn at age 100, removed by the update that brings it to 101.
    Tovi::FloatingText* text = Add();
    text->lifetime = 100;
    text->age = 99;
    texts.Update();
    EXPECT_EQ(DrawnAlpha(), 255);
    texts.Update();
    EXPECT_TRUE(texts.texts.empty());

    // A start delay: invisible and still until the age reaches 0.
    text = Add();
    text->age = -50;
    text->vy = 1;
    for (int i = 0; i < 49; ++i) texts.Update();
    EXPECT_EQ(DrawnAlpha(), -1);
    EXPECT_EQ(text->y, 0.0f);
    // The age goes from -1 to 0, and this same update already moves the text.
    texts.Update();
    EXPECT_EQ(text->age, 0);
    EXPECT_EQ(text->y, 1.0f);
    texts.Clear();

    // Blinking: hidden while blinkSteps / 30 is even.
    text = Add();
    const struct {
        int blink;
        bool shown;
    } blinks[] = {{120, false}, {119, true}, {90, true},  {89, false}, {60, false},
                  {59, true},   {30, true},  {29, false}, {1, false},  {0, true}};
    // For example 119 / 30 = 3 is odd and shown, 89 / 30 = 2 is even and hidden. A count of 0
    // means no blinking, so the text shows although 0 is even.
    for (const auto& b : blinks) {
        text->blinkSteps = b.blink;
        EXPECT_EQ(DrawnAlpha() != -1, b.shown) << b.blink;
    }
    texts.Clear();

    // Fade-in over 10 steps and fade-out of 20 before a lifetime of 100.
    text = Add();
    text->lifetime = 100;
    text->fadeIn = 10;
    text->fadeOut = 20;
    const struct {
        int age, alpha;
    } fades[] = {{0, -1}, {5, 127}, {10, 255}, {80, 255}, {81, 243}, {99, 13}, {100, -1}};
    // Both fades cut off fractions. Fading in at age 5 gives 255 * 5 / 10 = 127. Fading out takes
    // its share away from 255: 255 - 12 = 243 at age 81 and 255 - 242 = 13 at age 99. At an alpha
    // of 0 nothing is written, hence the -1 at both ends.
    for (const auto& f : fades) {
        text->age = f.age;
        EXPECT_EQ(DrawnAlpha(), f.alpha) << f.age;
    }
}

TEST_F(FloatingTextTest, MoveScaleAndSpinKeys) {
    Tovi::FloatingText* text = Add();
    text->vx = 2;
    // The path starts where the text stands, at (0, 0), so after 15 of the 30 steps it is at (50,
    // 100). The velocity has no effect until the keys are used up.
    text->AddMoveKey(100, 200, 30);
    text->AddScaleKey(0.2f, 0);
    text->AddScaleKey(1.0f, 10);
    // A key at step 0 counts at once, before any update.
    EXPECT_FLOAT_EQ(text->scale, 0.2f);
    for (int i = 0; i < 5; ++i) texts.Update();
    EXPECT_FLOAT_EQ(text->scale, 0.6f);
    for (int i = 0; i < 10; ++i) texts.Update();
    EXPECT_FLOAT_EQ(text->scale, 1.0f);
    EXPECT_FLOAT_EQ(text->x, 50);
    EXPECT_FLOAT_EQ(text->y, 100);
    for (int i = 0; i < 15; ++i) texts.Update();
    EXPECT_FLOAT_EQ(text->x, 100);
    texts.Update();
    EXPECT_FLOAT_EQ(text->x, 102);  // past the keys: the velocity
    EXPECT_FLOAT_EQ(text->y, 200);

    // A pause keeps the truncated last position until the pause ends.
    text = Add();
    text->x = 10.7f;
    text->AddPause(5);
    text->AddMoveKey(20, 0, 10);
    for (int i = 0; i < 5; ++i) texts.Update();
    EXPECT_FLOAT_EQ(text->x, 10);
    for (int i = 0; i < 5; ++i) texts.Update();
    // The move starts from the truncated 10: 10 + (20 - 10) * 5 / 10 = 15. From 10.7 it would be
    // 15.35.
    EXPECT_FLOAT_EQ(text->x, 15);

    // A spin that passes spinSteps stops upright at the end of that turn.
    text = Add();
    text->spinSpeed = 0.5f;
    text->spinSteps = 20;
    int stoppedAt = 0;
    for (int step = 1; step <= 60 && !stoppedAt; ++step) {
        texts.Update();
        // A text that has not turned yet also has the angle 0, so the first step does not count as
        // a stop.
        if (step > 1 && text->angle == 0) stoppedAt = step;
    }
    EXPECT_GE(stoppedAt, 20);
    // A turn takes 2 * pi / 0.5, about 12.6 steps, so the one under way at step 20 ends at most 13
    // steps later.
    EXPECT_LE(stoppedAt, 33);
}

TEST_F(FloatingTextTest, ScaledOrTurnedTextIsRenderedOnceIntoItsImage) {
    Tovi::FloatingText* text = Add("Big");
    text->x = 300;
    text->y = 200;
    text->scale = 2;
    // The image is made by drawing, not by setting the scale.
    DrawnAlpha();
    ASSERT_NE(text->image, nullptr);
    EXPECT_EQ(text->image->GetWidth(), 18 + 5);
    EXPECT_EQ(text->image->GetHeight(), 18);  // 13 + 5 rounded up to even
    Tovi::MemoryImage* first = text->image;
    text->scale = 1;
    DrawnAlpha();
    EXPECT_EQ(text->image, first);  // kept until the text changes
    text->SetText("Other");
    EXPECT_EQ(text->image, nullptr);
}

using ZuboTest::ReadBlock;
using ZuboTest::WriteBlock;

TEST_F(FloatingTextTest, StateRoundTrip) {
    Tovi::FloatingText* text = Add("Free Ball!\n^00ff00^+1");
    text->lifetime = 100;
    text->age = 7;
    text->fadeOut = 20;
    text->pointer = 3;
    text->layer = 2;
    text->spinSpeed = 0.25f;
    text->spinSteps = 40;
    text->angle = 1.5f;
    text->backing = true;
    text->AddMoveKey(5, 6, 10);
    text->AddScaleKey(2, 4);
    const auto bytes = WriteBlock(texts, 53);

    Tovi::FloatingTextMgr loaded;
    // Reading has to replace this text, not add to it.
    loaded.AddText()->SetText("to be replaced");
    ReadBlock(loaded, bytes, 53);
    ASSERT_EQ(loaded.texts.size(), 1u);
    const Tovi::FloatingText& back = loaded.texts.front();
    EXPECT_EQ(loaded.nextId, texts.nextId);
    EXPECT_EQ(back.lines, text->lines);
    EXPECT_EQ(back.lineWidths, text->lineWidths);
    EXPECT_EQ(back.age, 7);
    EXPECT_EQ(back.fadeOut, 20);
    EXPECT_EQ(back.pointer, 3);
    EXPECT_EQ(back.layer, 2);
    EXPECT_EQ(back.spinSteps, 40);
    EXPECT_FLOAT_EQ(back.angle, 1.5f);
    EXPECT_TRUE(back.backing);
    EXPECT_TRUE(back.colourCodes);
    ASSERT_EQ(back.moveKeys.size(), 2u);
    // Keys hold ages, not durations: the text was 7 steps old when it got a key of 10 steps. The
    // entry before it is the starting place.
    EXPECT_EQ(back.moveKeys[1].step, 17);
    ASSERT_EQ(back.scaleKeys.size(), 1u);
    // Writing again also catches a lost field that has no check of its own above.
    EXPECT_EQ(WriteBlock(loaded, 53), bytes);

    // Older states: no layer before 32, no spin before 35.
    Tovi::FloatingTextMgr old;
    // Written and read as version 31, so the layer 2 and the 40 spin steps fall back to 0.
    ReadBlock(old, WriteBlock(texts, 31), 31);
    EXPECT_EQ(old.texts.front().layer, 0);
    EXPECT_EQ(old.texts.front().spinSteps, 0);
}

TEST_F(FloatingTextTest, GoldenBlock) {
    // clang-format off
    const std::vector<uint8_t> golden = {
        1, 0, 0, 0, 1, 0, 0, 0,                                 // nextId 1, one text
        1, 0, 0, 0, 2, 0, 'H', 'i', 1, 0, 0, 0, 12, 0, 0, 0,    // lines ("Hi"), widths (12)
        13, 0, 0, 0, 12, 0, 0, 0, 0, 0,                         // height, width, hAlign, vAlign
        1, 0, 0, 0, 36, 0, 0, 0, 0x00, 0xFF, 0xFF, 0x00,        // id, font, colour
        0, 0, 0, 0, 100, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0,       // shadow, lifetime, age, blink
        0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0x48, 0x43,         // x 100, y 200
        0x00, 0x00, 0x00, 0x00, 0xCD, 0xCC, 0xCC, 0xBD,         // vx 0, vy -0.1
        0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // no scale keys, one move key
        0x00, 0x00, 0x80, 0x3F,                                 // scale 1
        0x22, 20, 0, 0, 0, 3,                                   // bits: fade-out, pointer; 20; 3
        1, 0, 0, 0,                                             // layer
    };
    // clang-format on
    Tovi::FloatingTextMgr loaded;
    // The fixed block holds the layout itself in place: a round trip alone would still pass if
    // writer and reader changed together.
    ReadBlock(loaded, golden, 53);
    ASSERT_EQ(loaded.texts.size(), 1u);
    const Tovi::FloatingText& text = loaded.texts.front();
    EXPECT_EQ(text.lines, std::vector<std::string>{"Hi"});
    EXPECT_EQ(text.font, 36);
    EXPECT_EQ(text.fadeOut, 20);
    EXPECT_EQ(text.pointer, 3);
    EXPECT_EQ(text.layer, 1);
    EXPECT_FLOAT_EQ(text.vy, -0.1f);
    EXPECT_EQ(WriteBlock(loaded, 53), golden);
}

TEST_F(FloatingTextTest, ImpossibleStatesAreRefusedOrMended) {
    Tovi::FloatingText* text = Add("Two\nLines");
    text->font = 50;
    auto bytes = WriteBlock(texts, 53);
    Tovi::FloatingTextMgr loaded;
    ReadBlock(loaded, bytes, 53);
    // An unknown font does not make the state unreadable; the text falls back to font 22.
    EXPECT_EQ(loaded.texts.front().font, 22);

    // Layout at 53: nextId, text count, line count, the lines ("Two", "Lines"), width count.
    const size_t widthCount = 4 + 4 + 4 + (2 + 3) + (2 + 5);
    ASSERT_EQ(bytes[widthCount], 2);
    std::vector<uint8_t> fewer = bytes;
    // Lowers the count and takes out one 4-byte width, so the block stays well formed and only the
    // mismatch with its two lines is left to refuse.
    fewer[widthCount] = 1;
    fewer.erase(fewer.begin() + widthCount + 4, fewer.begin() + widthCount + 8);
    EXPECT_THROW(ReadBlock(loaded, fewer, 53), Tovi::DataReaderException);

    std::vector<uint8_t> huge = bytes;
    huge[8] = 0xA1, huge[9] = 0x86, huge[10] = 0x01, huge[11] = 0x00;  // 100001 lines
    EXPECT_THROW(ReadBlock(loaded, huge, 53), Tovi::DataReaderException);
    // Cuts into the last 4-byte field, the layer.
    EXPECT_THROW(ReadBlock(loaded, std::vector<uint8_t>(bytes.begin(), bytes.end() - 3), 53),
                 Tovi::DataReaderException);
}

}  // namespace
