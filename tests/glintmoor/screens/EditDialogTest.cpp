/*
 * Checks the text-entry dialog in its two forms, free text and player name. Some tests ask the
 * character filter directly after placing the caret and selection by hand; others send characters
 * through the field of an attached dialog, so that the filter and the length and width limits work
 * together. The last test covers what Enter reports and how a name is tidied.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkinFixture.h"
#include "glintmoor/screens/EditDialog.h"
#include "tovi/widgets/EditWidget.h"

namespace Tovi {
namespace {

// A name font four times as wide as the test font: 24 pixels a character.
class WideFont : public ZuboTest::TestFont {
public:
    int32_t MeasureText(const std::string& text) override { return 24 * int32_t(text.size()); }
    Font* Clone() override { return new WideFont(*this); }
};

// Types each character into the dialog's field.
std::string Typed(EditDialog& dialog, const std::string& text) {
    // A refused character is simply skipped and the loop goes on, so the result is what the field
    // kept out of the whole string.
    for (char ch : text) dialog.mField->OnChar(ch);
    return dialog.GetText();
}

TEST(EditDialogTest, AFreeTextNeverStartsWithASpaceOrPunctuation) {
    // An anchor of -1 means no selection. What counts is where the character would land: in "ab"
    // with caret 2 and anchor 0 everything is selected, so a space would become the first
    // character and is refused, while caret 1 and anchor 2 replace only the b.
    struct Case {
        const char* text;
        int caret, anchor;
        char ch;
        bool allowed;
    } cases[] = {
        {"", 0, -1, '-', false},  {"a", 1, -1, '-', true}, {"a", 0, -1, '_', false},
        {"ab", 2, 0, ' ', false}, {"ab", 1, 2, '(', true}, {"ab", 2, -1, '.', false},
        {"", 0, -1, 'Q', true},   {"", 0, -1, '7', true},  {"ab", 2, -1, ')', true},
    };
    ZuboTest::SkinBench bench;
    EditDialog text(27, "Rename Replay", false);
    EditDialog name(13, "Enter Name", true);
    for (const Case& c : cases) {
        text.mField->mText = c.text;
        text.mField->mCaret = c.caret;
        text.mField->mAnchor = c.anchor;
        EXPECT_EQ(text.AllowChar(0, c.ch), c.allowed) << "'" << c.text << "' + " << c.ch;
    }
    name.mField->mText = "ab";
    name.mField->mCaret = 2;
    // Name entry refuses these marks even at the end of the text, where free text takes a hyphen.
    for (char ch : {'-', '_', '(', '.'}) EXPECT_FALSE(name.AllowChar(0, ch)) << ch;
    EXPECT_TRUE(name.AllowChar(0, ' '));
}

TEST(EditDialogTest, NameEntryStopsAtTwelveCharactersOrTheNameFontsWidth) {
    ZuboTest::SkinBench bench;
    {
        EditDialog text(27, "Rename Replay", false);
        bench.manager.AttachChild(&text);
        EXPECT_EQ(Typed(text, std::string(40, 'r')), std::string(32, 'r'));
        // The dialog is a local object, so it is detached before its scope destroys it.
        bench.manager.DetachChild(&text);
    }
    {
        EditDialog name(13, "Enter Name", true);
        bench.manager.AttachChild(&name);
        // The hyphen is dropped without ending the entry and does not count: WrenBo, a space and
        // Smith make exactly twelve.
        EXPECT_EQ(Typed(name, "Wren-Bo Smithersonian"), "WrenBo Smith");
        bench.manager.DetachChild(&name);
    }
    // 220 pixels of the name font hold nine of its characters.
    bench.skin.fonts["FONT_OVERLOAD24"] = std::make_unique<WideFont>();
    // The wide font is put in place before this dialog is built, so that the dialog picks it up.
    EditDialog wide(13, "Enter Name", true);
    bench.manager.AttachChild(&wide);
    // Nine characters measure 216 pixels and a tenth would make 240, so the width stops the entry
    // before the limit of twelve does.
    EXPECT_EQ(Typed(wide, "Abcdefghijkl"), "Abcdefghi");
    bench.manager.DetachChild(&wide);
}

TEST(EditDialogTest, HighCharactersFollowTheApplicationsSetting) {
    ZuboTest::SkinBench bench;
    for (bool high : {false, true}) {
        bench.app.mAllowHighChars = high;
        EditDialog name(13, "Enter Name", true);
        bench.manager.AttachChild(&name);
        EXPECT_EQ(Typed(name, "Ren\xE9\xF1"), high ? "Ren\xE9\xF1" : "Ren");
        bench.manager.DetachChild(&name);
    }
}

TEST(EditDialogTest, EnterIsOkAndTheNameComesBackClean) {
    ZuboTest::SkinBench bench;
    ZuboTest::AnswerLog answers;
    EditDialog name(33, "Enter Name", true);
    name.mDialogListener = &answers;
    name.SetText("  Wren  Bo ");
    // The caret stands after all eleven characters, spaces included: the field keeps the text as
    // given, and only GetCleanName trims the ends and shrinks the double space.
    EXPECT_EQ(name.mField->mCaret, 11);
    EXPECT_EQ(name.GetCleanName(), "Wren Bo");
    name.OnEditEntered(0, name.GetText());
    EXPECT_EQ(answers.answers, std::vector<std::string>{"33:1000"});
    // Enter has to do both: tell the listener, under the dialog's id 33, and leave the yes button
    // as the result.
    EXPECT_EQ(name.mResult, Dialog::kYesButton);
}

}  // namespace
}  // namespace Tovi
