/*
 * Drives one edit field through key presses, typed characters, the clipboard, the mouse, updates
 * and painting, then checks the text, caret, anchor, scroll position or pixels it is left with. A
 * bench puts the field on a widget manager with a listener that can refuse input. Table tests set
 * the field's state directly, feed it steps through the bench and compare a "text caret anchor"
 * string. The caret is an index between characters, and the anchor is the selection's other end,
 * or -1 when nothing is selected. Character positions in the expected values rest on a test font
 * six pixels wide per character, with text starting at x 4.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/EditWidget.h"

namespace Tovi {
namespace {

using ZuboTest::ControlBench;
using ZuboTest::ScopedTestFonts;

// Refuses the character '#', the key F1 and any text holding '!'; notes Enter.
struct Gate : EditListener {
    void OnEditEntered(int, const std::string& text) override { entered.push_back(text); }
    bool AllowKey(int, int key) override { return key != 112; }
    bool AllowChar(int, char ch) override { return ch != '#'; }
    // A refusal here undoes the whole step, not just the character: with "llo" of "hello" selected
    // (caret 5, anchor 2), typing '!' leaves the text and the selection as they were.
    bool AllowText(int, const std::string& text) override { return text.find('!') == std::string::npos; }
    std::vector<std::string> entered;
};

// A key press (key) or a typed character (ch), with Shift and Control.
struct In {
    // Zero means the step is a typed character; Do picks the handler by this field, so a character
    // step must leave it 0.
    int key;
    char ch;
    bool shift = false, ctrl = false;
};
// Ctrl here is for key steps such as Ctrl+Left. Clipboard and undo commands come as control
// characters through Char instead: 3 copies, 22 pastes, 24 cuts, 26 undoes.
In Key(int key, bool shift = false, bool ctrl = false) {
    return {key, 0, shift, ctrl};
}
In Char(char ch) {
    return {0, ch};
}

// Windows virtual-key codes, as OnKeyPress takes them.
constexpr int kBack = 8, kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;

// An edit field of 200 x 20 with test fonts and the gate. Without video the
// clipboard is the process's own.
struct EditBench : ControlBench {
    EditBench() {
        edit.SetBounds(0, 0, 200, 20);
        Attach(edit);
    }
    // Runs before the members are destroyed, so the field leaves the manager while it still
    // exists.
    ~EditBench() { Detach(edit); }
    void SetClipboard(const std::string& text) { app.clipboard = text; }
    std::string Clipboard() { return app.clipboard; }
    // Writes the fields directly, so no listener is asked and no limit trims the text. Caret and
    // anchor must lie within the text, with anchor -1 for no selection; a caret below the anchor
    // is a selection made leftwards.
    void Set(const std::string& text, int caret, int anchor) {
        edit.mText = text;
        edit.mCaret = caret;
        edit.mAnchor = anchor;
    }
    // OnKeyPress is given only the key, so Shift (16) and Control (17) are put into the manager's
    // key table for the length of the step.
    void Do(const In& in) {
        manager.mKeyDown[16] = in.shift;
        manager.mKeyDown[17] = in.ctrl;
        if (in.key)
            edit.OnKeyPress(in.key);
        else
            edit.OnChar(in.ch);
        // Releases both modifiers, or the next step, and mouse input sent straight to the manager,
        // would find them still held.
        manager.mKeyDown[16] = manager.mKeyDown[17] = false;
    }
    void Type(const std::string& text) {
        for (char ch : text) Do(Char(ch));
    }
    // An empty text still gets its separating space, so an empty field at the start reads " 0 -1".
    std::string State() {
        return edit.mText + " " + std::to_string(edit.mCaret) + " " + std::to_string(edit.mAnchor);
    }

    ScopedTestFonts fonts;
    // Declared before the field, which holds a pointer to it: members are destroyed in reverse
    // order, so the listener outlives the field.
    Gate gate;
    EditWidget edit{5, &gate};
};

TEST(EditWidgetTest, EditingStepsTable) {
    struct Case {
        const char* name;
        std::string text;
        int caret, anchor;
        std::vector<In> steps;
        std::string state;  // "text caret anchor"
        // A case that leaves these out starts with an empty clipboard and also expects it to be
        // empty afterwards.
        std::string clipboardBefore = "", clipboardAfter = "";
    };
    // Words start at 0, 4 and 13 and the text ends at 16. The underscore belongs to its word and
    // the double space is crossed in one jump, so Ctrl+Left from 16 goes to 13, then 4.
    const std::string words = "foo bar_baz  qux";
    // In the paste case "a#c\r\nzz" replaces "ell" in "hello": '#' is dropped and reading stops at
    // the line end, so "ac" goes in between "h" and "o", giving "haco" with the caret at 3.
    const Case cases[] = {
        {"shift+end selects to the end", "hello world", 6, -1, {Key(kEnd, true)}, "hello world 11 6"},
        {"left collapses to the left end", "hello", 5, 1, {Key(kLeft)}, "hello 1 -1"},
        {"right collapses to the right end", "hello", 1, 4, {Key(kRight)}, "hello 4 -1"},
        {"shift+left extends", "hello", 3, -1, {Key(kLeft, true), Key(kLeft, true)}, "hello 1 3"},
        {"ctrl+left by words", words, 16, -1, {Key(kLeft, false, true)}, words + " 13 -1"},
        {"ctrl+left twice",
         words,
         16,
         -1,
         {Key(kLeft, false, true), Key(kLeft, false, true)},
         words + " 4 -1"},
        {"ctrl+left stops at 0", words, 2, -1, {Key(kLeft, false, true)}, words + " 0 -1"},
        {"ctrl+right by words", words, 0, -1, {Key(kRight, false, true)}, words + " 4 -1"},
        {"ctrl+right twice",
         words,
         0,
         -1,
         {Key(kRight, false, true), Key(kRight, false, true)},
         words + " 13 -1"},
        {"ctrl+right to the end", words, 13, -1, {Key(kRight, false, true)}, words + " 16 -1"},
        {"home and end", "abc", 1, -1, {Key(kHome)}, "abc 0 -1"},
        {"backspace at 0 changes nothing", "abc", 0, -1, {Key(kBack)}, "abc 0 -1"},
        {"backspace", "abc", 2, -1, {Key(kBack)}, "ac 1 -1"},
        {"backspace removes the selection", "hello", 4, 1, {Key(kBack)}, "ho 1 -1"},
        {"delete", "abc", 1, -1, {Key(kDelete)}, "ac 1 -1"},
        {"delete at the end", "abc", 3, -1, {Key(kDelete)}, "abc 3 -1"},
        {"delete removes the selection", "hello", 1, 4, {Key(kDelete)}, "ho 1 -1"},
        {"a typed character replaces the selection", "hello", 1, 4, {Char('X')}, "hXo 2 -1"},
        {"a typed character at the caret", "hello", 2, -1, {Char('X')}, "heXllo 3 -1"},
        {"control characters are not typed and keep the selection",
         "hello",
         1,
         4,
         {Char(1), Char(9)},
         "hello 1 4"},
        {"a refused character keeps the selection", "hello", 1, 4, {Char('#')}, "hello 1 4"},
        {"letter keys do nothing (they come as characters)", "abc", 1, -1, {Key('A')}, "abc 1 -1"},
        {"a refused key does nothing", "abc", 1, 2, {Key(112)}, "abc 1 2"},
        {"high characters are typed", "ab", 2, -1, {Char(char(0xE9))}, "ab\xE9 3 -1"},
        {"paste stops at the line end and drops refused characters",
         "hello",
         1,
         4,
         {Char(22)},
         "haco 3 -1",
         "a#c\r\nzz",
         "a#c\r\nzz"},
        {"paste of high characters", "", 0, -1, {Char(22)}, "\xE9t\xE9 3 -1", "\xE9t\xE9", "\xE9t\xE9"},
        {"a paste that keeps nothing removes the selection", "hello", 1, 4, {Char(22)}, "ho 1 -1", "#", "#"},
        {"paste of an empty clipboard changes no text", "hello", 1, 4, {Char(22)}, "hello 1 -1"},
        {"copy keeps the selection", "hello", 1, 4, {Char(3)}, "hello 1 4", "", "ell"},
        {"copy without a selection copies nothing", "hello", 1, -1, {Char(3)}, "hello 1 -1", "old", "old"},
        {"cut", "hello", 4, 1, {Char(24)}, "ho 1 -1", "", "ell"},
        {"copy of high characters", "\xE9t\xE9", 0, 3, {Char(3)}, "\xE9t\xE9 0 3", "", "\xE9t\xE9"},
        {"a step the listener refuses is taken back whole", "hello", 5, 2, {Char('!')}, "hello 5 2"},
    };
    for (const Case& c : cases) {
        // A new bench for each case keeps text, selection and undo state from reaching the next
        // one.
        EditBench b;
        b.Set(c.text, c.caret, c.anchor);
        b.SetClipboard(c.clipboardBefore);
        for (const In& in : c.steps) b.Do(in);
        EXPECT_EQ(b.State(), c.state) << c.name;
        EXPECT_EQ(b.Clipboard(), c.clipboardAfter) << c.name;
    }
}

TEST(EditWidgetTest, PasswordFieldShowsAndCopiesTheMask) {
    EditBench b;
    b.edit.mPasswordChar = '*';
    b.Type("secret");
    EXPECT_EQ(b.edit.DisplayText(), "******");
    // Selects "sec". Copying takes the mask, not the letters, and keeps the selection, so the
    // paste below replaces those three real characters: "secret" becomes "xyret".
    b.Set("secret", 0, 3);
    b.Do(Char(3));
    EXPECT_EQ(b.Clipboard(), "***");
    b.SetClipboard("xy");
    b.Do(Char(22));
    EXPECT_EQ(b.edit.mText, "xyret");
    EXPECT_EQ(b.edit.DisplayText(), "*****");
}

TEST(EditWidgetTest, UndoIsOneStepThatGroupsRunsAndRedoes) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<In> steps;
        std::string afterUndo, afterRedo;
    };
    // In the run of deletes the caret goes from 6 to 3, then "d" and "e" are deleted; one undo
    // brings both back. Moving the caret ends a run: after "ab", Home and "x", undo takes away
    // only the "x". Undoing a replacement restores the selection too, here caret 0 and anchor 5.
    const Case cases[] = {
        {"a typed run", "", {Char('a'), Char('b'), Char('c')}, " 0 -1", "abc 3 -1"},
        {"a run of backspaces", "abcdef", {Key(kBack), Key(kBack), Key(kBack)}, "abcdef 6 -1", "abc 3 -1"},
        {"a run of deletes",
         "abcdef",
         {Key(kLeft), Key(kLeft), Key(kLeft), Key(kDelete), Key(kDelete)},
         "abcdef 3 -1",
         "abcf 3 -1"},
        {"typing elsewhere starts a new step",
         "",
         {Char('a'), Char('b'), Key(kHome), Char('x')},
         "ab 0 -1",
         "xab 1 -1"},
        {"replacing a selection is a step", "hello", {Key(kHome, true), Char('J')}, "hello 0 5", "J 1 -1"},
    };
    for (const Case& c : cases) {
        EditBench b;
        b.Set(c.start, int(c.start.size()), -1);
        for (const In& in : c.steps) b.Do(in);
        b.Do(Char(26));
        EXPECT_EQ(b.State(), c.afterUndo) << c.name;
        // There is a single undo step, so the same character a second time redoes it.
        b.Do(Char(26));
        EXPECT_EQ(b.State(), c.afterRedo) << c.name;
    }
}

TEST(EditWidgetTest, LimitsTrimFromTheEnd) {
    struct Case {
        const char* name;
        // Any other value is passed to AddWidthLimit, -1 included; with -1 the text is cut to
        // maxPixels, 24 pixels or four characters.
        int maxChars, maxPixels, limitWidth;  // limitWidth 0: no width-limit entry
        std::string expected;
    };
    // "abcde" with the caret at 2, then 'X' typed (6 pixels a character).
    const Case cases[] = {
        {"no limits", -1, -1, 0, "abXcde 3"},
        {"five characters", 5, -1, 0, "abXcd 3"},
        {"30 pixels in the field's font", -1, 30, 0, "abXcd 3"},
        {"a width limit of 18 pixels", -1, -1, 18, "abX 3"},
        {"a width limit of 0 stands for maxPixels", -1, 24, -1, "abXc 3"},
    };
    for (const Case& c : cases) {
        EditBench b;
        b.edit.mMaxChars = c.maxChars;
        b.edit.mMaxPixels = c.maxPixels;
        ZuboTest::TestFont font;
        if (c.limitWidth) b.edit.AddWidthLimit(&font, c.limitWidth);
        // Set trims nothing, so the typed 'X' is what brings the limits in. Characters go from the
        // end, not at the caret: "abXcde" under a limit of five becomes "abXcd", and the caret
        // stays after the 'X'.
        b.Set("abcde", 2, -1);
        b.Do(Char('X'));
        EXPECT_EQ(b.edit.mText + " " + std::to_string(b.edit.mCaret), c.expected) << c.name;
    }
}

TEST(EditWidgetTest, EnterKeysAndHighCharacterSetting) {
    EditBench b;
    b.Type("go");
    b.Do(Key(kEnter));
    // Enter arrives both as a key and as character 13. The key alone reports the text; the
    // character must neither report it again nor be typed.
    b.Do(Char(13));
    EXPECT_EQ(b.gate.entered, (std::vector<std::string>{"go"}));
    // With this off, 0xE9 is refused, while 127 still counts as an ordinary character and is
    // typed.
    b.app.mAllowHighChars = false;
    b.Do(Char(char(0xE9)));
    b.Do(Char(127));
    EXPECT_EQ(b.edit.mText, "go\x7F");
    // SetContent selects the whole text: the next character replaces it.
    b.edit.SetContent("replace me", true);
    EXPECT_EQ(b.State(), "replace me 10 0");
    b.Type("n");
    EXPECT_EQ(b.State(), "n 1 -1");
}

TEST(EditWidgetTest, MouseSelectsByCharactersAndWords) {
    EditBench b;
    b.edit.SetContent("foo bar_baz qux", true);
    // Characters of 6 pixels from x 4: index i + 1 from x = 6 i + 8 on.
    struct Case {
        std::vector<std::pair<int, int>> path;
        int clicks;
        std::string state;
    };
    // The text's words span 0 to 3, 4 to 11 and 12 to 15. For x 44, 6 x 6 + 8 gives index 7, and x
    // 20 gives index 3, so that drag leaves caret 7 and anchor 3; the caret is at the end where
    // the button was released.
    const Case cases[] = {
        {{{7, 5}}, 1, "0 -1"},
        {{{8, 5}}, 1, "1 -1"},
        {{{20, 5}, {44, 5}}, 1, "7 3"},    // a drag selects
        {{{44, 5}, {20, 5}}, 1, "3 7"},    // backwards too
        {{{32, 5}}, 2, "11 4"},            // a double click selects the word
        {{{8, 5}}, 3, "3 0"},              // so does the middle button
        {{{32, 5}, {80, 5}}, 2, "15 12"},  // released over another word: that word
        {{{32, 5}, {70, 5}}, 2, "15 4"},   // released on the space: the words on both sides
        {{{190, 5}}, 1, "15 -1"},          // beyond the end
    };
    // The cases share one field without a reset, so a press must replace whatever selection the
    // case before it left.
    for (const Case& c : cases) {
        b.DragThrough(c.path, c.clicks);
        EXPECT_EQ(std::to_string(b.edit.mCaret) + " " + std::to_string(b.edit.mAnchor), c.state)
            << c.path.front().first << " clicks " << c.clicks;
    }
    EXPECT_EQ(b.Cursor(), 3) << "the text cursor over the field";
    // x 300 lies outside the field, which is 200 pixels wide, so the cursor must change back, and
    // change again on return.
    b.manager.OnMouseMove(300, 5);
    EXPECT_EQ(b.Cursor(), 0);
    b.manager.OnMouseMove(10, 5);
    EXPECT_EQ(b.Cursor(), 3);
}

TEST(EditWidgetTest, ScrollingFollowsTheCaret) {
    EditBench b;
    ZuboTest::TestFont font;
    b.edit.SetTextFont(&font, nullptr);
    b.edit.SetBounds(0, 0, 100, 20);
    const std::string text(50, 'a');
    b.edit.SetContent(text, false);  // 300 pixels: scrolled in steps of 10 until the caret shows
    // The room is 100 - 8 = 92 pixels. At 30 the caret would stand at 300 - 180 = 120, out of
    // sight; at 40 it stands at 60.
    EXPECT_EQ(b.edit.mFirstVisible, 40);
    b.manager.OnMouseDown(2, 5, 1);  // left of the first visible character: index 0, back to the start
    b.manager.OnMouseUp(2, 5, 1);
    EXPECT_EQ(b.edit.mCaret, 0);
    EXPECT_EQ(b.edit.mFirstVisible, 0);
    b.Do(Key(kEnd));
    EXPECT_EQ(b.edit.mFirstVisible, 40);
    // A typed character scrolls by one (306 - 6 x 36 < 92); a caret move by ten.
    b.edit.mFirstVisible = 0;
    b.Type("b");
    EXPECT_EQ(b.edit.mFirstVisible, 36);
    // Put back by hand, since at 36 the caret would still be in view after the move and nothing
    // would scroll.
    b.edit.mFirstVisible = 0;
    b.Do(Key(kLeft));
    EXPECT_EQ(b.edit.mFirstVisible, 40);

    // The width less 8 leaves no room at all, so no scroll position could bring the caret into
    // view; the field must stay at 0 instead of scrolling on.
    b.edit.SetBounds(0, 0, 8, 20);  // too narrow to scroll right
    b.edit.SetContent(text, true);
    b.Do(Key(kEnd));
    EXPECT_EQ(b.edit.mFirstVisible, 0);
}

TEST(EditWidgetTest, CaretBlinksWhileFocused) {
    EditBench b;
    b.manager.GiveFocus(&b.edit);
    EXPECT_TRUE(b.edit.mCaretVisible);
    // The caret keeps each state for 41 updates: 40 leave it showing and the next one hides it.
    for (int i = 0; i < 40; ++i) b.manager.RunUpdate();
    EXPECT_TRUE(b.edit.mCaretVisible);
    b.manager.RunUpdate();
    EXPECT_FALSE(b.edit.mCaretVisible);
    for (int i = 0; i < 41; ++i) b.manager.RunUpdate();
    EXPECT_TRUE(b.edit.mCaretVisible);
    b.manager.GiveFocus(nullptr);
    EXPECT_FALSE(b.edit.mCaretVisible);
    // More than one blink period, so a caret still blinking without focus would have turned
    // visible by now.
    for (int i = 0; i < 50; ++i) b.manager.RunUpdate();
    EXPECT_FALSE(b.edit.mCaretVisible);
}

TEST(EditWidgetTest, PaintDrawsTheTextAndTheHighlight) {
    EditBench b;
    b.edit.SetBounds(0, 0, 60, 21);
    b.edit.SetContent("abcd", true);
    b.edit.mCaret = 3;
    b.edit.mAnchor = 1;
    b.manager.GiveFocus(&b.edit);
    MemoryImage screen(nullptr);
    ZuboTest::Blank(screen, 60, 21);
    Graphics g(&screen);
    b.edit.Paint(&g);
    // Fetched after Paint, which makes the field's font; the cast relies on the test fonts being
    // in force.
    auto* font = static_cast<ZuboTest::TestFont*>(b.edit.GetFont());
    ASSERT_EQ(font->drawn.size(), 2u);
    // Base line (21 - 13) / 2 + 10; the highlight pass in colour 4.
    EXPECT_EQ(font->drawn[0].y, 14);
    EXPECT_EQ(font->drawn[0].color, 0xFF000000u);
    EXPECT_EQ(font->drawn[1].color, 0xFFFFFFFFu);
    // The band x 10 to 21 (4 + 6 to 4 + 18), rows 4 to 16: black fill, white
    // glyph boxes; outside it black glyph boxes (rows 4 to 13) on white.
    EXPECT_EQ(ZuboTest::PixelAt(screen, 10, 16), 0xFF000000u);
    // The last column of the band; x 22, checked below at the same row, is the first one outside
    // it.
    EXPECT_EQ(ZuboTest::PixelAt(screen, 21, 16), 0xFF000000u);
    EXPECT_EQ(ZuboTest::PixelAt(screen, 12, 8), 0xFFFFFFFFu);
    EXPECT_EQ(ZuboTest::PixelAt(screen, 22, 16), 0xFFFFFFFFu);
    EXPECT_EQ(ZuboTest::PixelAt(screen, 23, 8), 0xFF000000u);
    EXPECT_EQ(ZuboTest::PixelAt(screen, 8, 8), 0xFF000000u);
    EXPECT_EQ(ZuboTest::PixelAt(screen, 0, 0), 0xFF000000u) << "outline";
}

// A centred field draws a text that fits in the middle of its room (width less 8), the caret and
// a click following it there; a text too long for the field starts at the left as usual.
TEST(EditWidgetTest, ACentredFieldDrawsItsTextInTheMiddleAndClicksFindItsLetters) {
    EditBench b;
    b.edit.mCentred = true;
    b.edit.SetBounds(0, 0, 60, 21);
    struct Case {
        std::string text;
        int x;       // where the text is drawn
        int clickX;  // a click there puts the caret after the first letter
    } cases[] = {
        {"abcd", 4 + (52 - 24) / 2, 8 + 14},
        {"abcdefghij", 4, 8},  // 60 pixels: too long to centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        b.edit.SetContent(c.text, true);
        MemoryImage screen(nullptr);
        ZuboTest::Blank(screen, 60, 21);
        Graphics g(&screen);
        b.edit.Paint(&g);  // makes the field's font
        auto* font = static_cast<ZuboTest::TestFont*>(b.edit.GetFont());
        ASSERT_NE(font, nullptr);
        // Drops what the first Paint recorded, so that drawn[0] comes from the second.
        font->drawn.clear();
        b.edit.Paint(&g);
        ASSERT_FALSE(font->drawn.empty());
        EXPECT_EQ(font->drawn[0].x, c.x);
        // One pixel left of the boundary must still give index 0, and the boundary itself index 1;
        // the pair pins the exact place where clicks change letters.
        b.DragThrough({{c.clickX - 1, 5}}, 1);
        EXPECT_EQ(b.edit.mCaret, 0);
        b.DragThrough({{c.clickX, 5}}, 1);
        EXPECT_EQ(b.edit.mCaret, 1);
    }
}

}  // namespace
}  // namespace Tovi
