/*
 * Runs strings through Graphics and checks the segments that reach the font: markup colours,
 * justification, wrapping, measured heights and shadowed text. The font has fixed metrics and
 * stores what it is asked to draw, so text, position and colour compare exactly. Table cases each
 * build a new font and Graphics, because recorded segments pile up from call to call.
 */
#include <gtest/gtest.h>

#include "tovi/graphics/DrawShadowedText.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {
namespace {

// Every character is 10 pixels wide; drawn segments are recorded with their colour.
class FixedFont : public Font {
public:
    struct Drawn {
        int32_t x, y;
        std::string text;
        uint32_t color;
    };
    // The first baseline lies 8 - 1 = 7 below the top, the descent is 12 - 8 = 4 and lines are 12
    // + 2 = 14 apart. The heights expected from wrapped text rest on these numbers.
    FixedFont() {
        mAscent = 8;
        mAscentPadding = 1;
        mHeight = 12;
        mLineSpacingOffset = 2;
    }
    int32_t MeasureText(const std::string& text) override { return 10 * static_cast<int32_t>(text.size()); }
    void RenderText(Graphics*, int32_t x, int32_t y, const std::string& text, const Color& color,
                    const Rect&) override {
        // Empty segments are not recorded, so the expected lists need no entry for the nothing
        // before a leading markup code.
        if (!text.empty()) drawn.push_back({x, y, text, color.ToARGB()});
    }
    Font* Clone() override { return new FixedFont(*this); }
    std::vector<Drawn> drawn;
};

// A markup code replaces red, green and blue but keeps the current alpha: FF0000 on 0x80102030
// gives 0x80FF0000, and oldclr takes AABBCC from 0x11AABBCC without its 0x11. A doubled caret
// draws one, an unclosed code is dropped, and a closed code that isn't hex gives black.
TEST(TextTest, MarkupTable) {
    struct Case {
        const char* text;
        bool markup;
        std::vector<std::pair<std::string, uint32_t>> drawn;
        int32_t width;
    } cases[] = {
        {"p^FF0000^q^oldclr^r", true, {{"p", 0x80102030}, {"q", 0x80FF0000}, {"r", 0x80AABBCC}}, 30},
        {"x^^y", true, {{"x^y", 0x80102030}}, 30},
        {"xyz^12", true, {{"xyz", 0x80102030}}, 30},
        {"^GG0000^z", true, {{"z", 0x80000000}}, 10},
        {"a^oops!!^b", true, {{"a", 0x80102030}, {"b", 0x80000000}}, 20},
        {"^FF0000^", false, {{"^FF0000^", 0x80102030}}, 80},
        {"", true, {}, 0},
    };
    for (const Case& c : cases) {
        FixedFont font;
        Graphics g;
        g.SetFont(&font);
        g.SetColor(Color::ColorFromARGB(0x80102030));
        g.mWriteColoredString = c.markup ? 1 : 0;
        EXPECT_EQ(g.WriteText(c.text, 5, 7, 0x11AABBCC), c.width) << c.text;
        ASSERT_EQ(font.drawn.size(), c.drawn.size()) << c.text;
        int32_t x = 5;
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            EXPECT_EQ(font.drawn[i].text, c.drawn[i].first) << c.text;
            EXPECT_EQ(font.drawn[i].color, c.drawn[i].second) << c.text;
            EXPECT_EQ(font.drawn[i].x, x) << c.text;
            x += 10 * static_cast<int32_t>(c.drawn[i].first.size());
        }
    }
    // oldColour -1 is the colour at the call; justification centres and right-aligns.
    FixedFont font;
    Graphics g;
    g.SetFont(&font);
    g.SetColor(Color::ColorFromARGB(0xFF0000FF));
    // The two visible characters are 20 wide, so centring in 101 starts at (101 - 20) / 2 = 40,
    // rounded down.
    g.WriteMarkupText("^00FF00^a^oldclr^b", 0, 0, 101, 0, true, 0, -1, -1);
    EXPECT_EQ(font.drawn[0].x, 40);
    EXPECT_EQ(font.drawn[1].color, 0xFF0000FFu);
    EXPECT_EQ(g.WriteMarkupText("abcde", 0, 0, 101, 1, true, 1, 2, -1), 20);
    EXPECT_EQ(font.drawn.back().x, 81);
    EXPECT_EQ(font.drawn.back().text, "bc");
}

// A word that is too long is cut between characters, with one character on a line even at width 5.
// The limit also counts the space lost at a break: 8 characters of "hello world" leave "wo".
TEST(TextTest, WrapTable) {
    struct Case {
        const char* text;
        int32_t width;
        int32_t limit;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two", 1000, -1, {"one two"}}, {"one\ntwo", 1000, -1, {"one", "two"}},
        {"x   y", 40, -1, {"x  ", "y"}},    {"abcdefgh", 30, -1, {"abc", "def", "gh"}},
        {"abc", 5, -1, {"a", "b", "c"}},    {"hello world", 60, 8, {"hello", "wo"}},
        {"a\n\nb", 1000, -1, {"a", "b"}},   {"a^FF0000^bc d", 30, -1, {"abc", "d"}},
    };
    for (const Case& c : cases) {
        FixedFont font;
        Graphics g;
        g.SetFont(&font);
        int32_t widest = -1;
        int32_t height = g.WriteWrappedText(Rect(3, 100, c.width, 50), c.text, -1, -1, &widest, c.limit);
        // Segments on one baseline form a line; markup between them is not drawn.
        std::vector<std::string> texts;
        for (size_t i = 0; i < font.drawn.size(); ++i)
            if (i == 0 || font.drawn[i].y != font.drawn[i - 1].y)
                texts.push_back(font.drawn[i].text);
            else
                texts.back() += font.drawn[i].text;
        EXPECT_EQ(texts, c.lines) << c.text;
        // ascent - padding + (n - 1) spacing + descent, spacing = 14, descent = 4
        int32_t written = std::string(c.text) == "a\n\nb" ? 3 : static_cast<int32_t>(c.lines.size());
        // The blank line draws no segment but still takes its 14 pixels, hence the separate count
        // of written lines.
        EXPECT_EQ(height, 7 + (written - 1) * 14 + 4) << c.text;
        EXPECT_EQ(font.drawn[0].y, 107) << c.text;
    }
    FixedFont font;
    Graphics g;
    g.SetFont(&font);
    g.SetColor(Color::ColorRGBA(255, 255, 255, 255));
    // Markup colours carry over to the next line; "^oldclr^" goes back to opaque white.
    g.WriteWrappedText(Rect(0, 0, 30, 50), "^FF0000^ab cd^oldclr^e", -1, -1);
    ASSERT_EQ(font.drawn.size(), 3u);
    EXPECT_EQ(font.drawn[1].color, 0xFFFF0000u);
    EXPECT_EQ(font.drawn[2].color, 0xFFFFFFFFu);
    EXPECT_EQ(g.GetColor().ToARGB(), 0xFFFFFFFFu);
    int32_t widest = 0;
    EXPECT_EQ(g.MeasureWrappedTextHeight(30, "abc def ghi", -1, &widest), 7 + 2 * 14 + 4);
    EXPECT_EQ(widest, 30);
    // Empty text has no lines, so n is 0 and the height goes negative: 7 - 14 + 4 = -3.
    EXPECT_EQ(g.MeasureWrappedTextHeight(30, "", -1), 7 - 14 + 4);
}

TEST(TextTest, ShadowedText) {
    FixedFont font;
    Graphics g;
    g.SetFont(&font);
    g.SetColor(Color::ColorFromARGB(0xFF00FF00));
    // The shadow comes first so that the text covers it, and its colour, given without alpha, is
    // drawn opaque.
    DrawShadowedText(&g, "hi", 10, 20, 0x000000, 2);
    ASSERT_EQ(font.drawn.size(), 2u);
    EXPECT_EQ(font.drawn[0].x, 12);
    EXPECT_EQ(font.drawn[0].color, 0xFF000000u);
    EXPECT_EQ(font.drawn[1].x, 10);
    EXPECT_EQ(font.drawn[1].color, 0xFF00FF00u);
}

}  // namespace
}  // namespace Tovi
