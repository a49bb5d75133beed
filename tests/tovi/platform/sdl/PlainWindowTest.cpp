/*
 * Checks the two calculations PlainWindow makes for showing long text: Wrap, which breaks text
 * into lines by measured width, and ScrollThumb, which places the scroll bar's thumb. Both are
 * called without opening a window, though Wrap needs a real font to measure with.
 */
#include "tovi/platform/sdl/PlainWindow.h"

#include <gtest/gtest.h>

#include "tovi/platform/sdl/SystemFont.h"

namespace {

using Tovi::Platform::PlainWindow;
using Tovi::Platform::SystemFont;

// The blank at a break is dropped. The 29-character word starts on a line of its own and is cut
// into 10, 10 and 9 characters.
TEST(PlainWindow, LongLinesWrapAtBlanksAndWithinWordsWiderThanTheLine) {
    std::unique_ptr<SystemFont> font = SystemFont::Open("Liberation Mono", 11, false, false, false);
    ASSERT_TRUE(font);
    const int width = font->MeasureText("0123456789");  // ten characters of the fixed-width face
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", "short line", {"short line"}},
        {"breaks at blanks", "aaaa bbbb cccc", {"aaaa bbbb", "cccc"}},
        {"line ends kept", "one\r\ntwo\r\n\r\nthree", {"one", "two", "", "three"}},
        {"word wider than the line",
         "x 00005555DEADBEEF0002:0000EF67",
         {"x", "00005555DE", "ADBEEF0002", ":0000EF67"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainWindow::Wrap(c.text, width, *font), c.lines) << c.name;
        for (const std::string& line : PlainWindow::Wrap(c.text, width, *font))
            EXPECT_LE(font->MeasureText(line), width) << c.name;
    }
}

TEST(PlainWindow, ScrollThumbShowsWhereAndHowMuchOfTheTextShows) {
    struct Case {
        // With 100 lines and 10 visible, the length is 136 * 10 / 100 = 13, which leaves 123 of
        // the track free. first runs to 90, so 45 gives 123 * 45 / 90 = 61, rounded down.
        int lines, visible, first, track;
        int offset, length;
    } cases[] = {
        {10, 12, 0, 136, 0, 136},    // everything shows: the whole track
        {100, 10, 0, 136, 0, 13},    // a tenth shows, from the top
        {100, 10, 90, 136, 123, 13}, // the last lines: at the bottom
        {100, 10, 45, 136, 61, 13},  // half way
        {10000, 10, 0, 136, 0, 8},   // never thinner than 8
        {100, 10, 500, 136, 123, 13} // past the end counts as the end
    };
    for (const Case& c : cases) {
        PlainWindow::Thumb t = PlainWindow::ScrollThumb(c.lines, c.visible, c.first, c.track);
        EXPECT_EQ(t.offset, c.offset) << c.lines << " " << c.first;
        EXPECT_EQ(t.length, c.length) << c.lines << " " << c.first;
    }
}

}  // namespace
