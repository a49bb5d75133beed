/*
 * Feeds definition texts to EditorDefinitions through a fake file reader and checks the groups,
 * rows and choice lists that come out. A read either yields a full set of definitions or none,
 * with an error text. The rows then act as the link between an object's property and the text of a
 * field: ShowValue and ApplyValue convert in the two directions, and CycleChoice steps through a
 * row's list.
 */
#include "glintmoor/editor/EditorDefinitions.h"

#include <gtest/gtest.h>

#include <string>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/CountedRef.h"
#include "tovi/core/PropertyValue.h"

namespace {

using Tovi::EditorDefinitions;

bool LoadText(EditorDefinitions& defs, const std::string& text) {
    return defs.Load("LevelEditor/LevelEditor.cfg", [&](const std::string& path, std::string& out) {
        // Any other path is reported as unreadable, so the test also fails if Load asks for a
        // different file.
        if (path != "LevelEditor/LevelEditor.cfg") return false;
        out = text;
        return true;
    });
}

// Each kind of list entry occurs once: Val labels an entry with its value and text, Val1 with the
// text alone, Vals adds several plain values, and Sep and SepName add entries without a value.
// Ball_Radius in the group differs in case from its definition on purpose.
const char* const kGood = R"(
Choice shapes {
    Val: 1, round
    Val1: 2, Square
    Sep: 3
    Vals: 4, 5
    SepName: more
    Val: 6
}
num: physobj_xpos
num: ball_radius, local, shapes
hex6: physobj_solidcolor
bool: physobj_collidable
string: physobj_id
num: grid_width, global
Group Basics {
    Val: X, physobj_xpos
    Val: Radius, Ball_Radius
    Val: Colour, physobj_solidcolor
    Val: Solid, physobj_collidable
    Val: Id, physobj_id
    Val: Grid, grid_width
}
Choice help_keyboard {
    Val1: a, autosave now
}
)";

TEST(EditorDefinitions, ReadsTypesGroupsAndChoiceLists) {
    EditorDefinitions defs;
    ASSERT_TRUE(LoadText(defs, kGood)) << defs.ErrorText();
    ASSERT_EQ(defs.Groups().size(), 1u);
    const auto& rows = defs.Groups()[0].rows;
    ASSERT_EQ(rows.size(), 6u);
    // Keys are kept in lower case, which is how Ball_Radius found its type.
    EXPECT_EQ(rows[1].key, "ball_radius");
    EXPECT_EQ(rows[1].choice, "shapes");
    // A bool without a list of its own gets the built-in choice_bool.
    EXPECT_EQ(rows[3].choice, "choice_bool");
    EXPECT_TRUE(rows[5].global);
    const auto* shapes = defs.FindChoices("shapes");
    ASSERT_NE(shapes, nullptr);
    // Separators have an empty value: Sep shows dashes and SepName its own text. An entry without
    // a text is labelled with its value.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"1", "1 - round"}, {"2", "Square"}, {"", "---"}, {"4", "4"}, {"5", "5"}, {"", "more"}, {"6", "6"}};
    ASSERT_EQ(shapes->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ((*shapes)[i].value, want[i].first) << i;
        EXPECT_EQ((*shapes)[i].label, want[i].second) << i;
    }
}

TEST(EditorDefinitions, EachErrorStopsTheReadAndLeavesNoDefinitions) {
    const struct {
        const char* text;
        // Looked for inside the full error text, letter for letter, so a reworded message in the
        // reader must be changed here as well.
        const char* error;
    } cases[] = {
        {"Group { Val: a, b }", "Need Group Name"},
        {"num: x, sideways", "Expection local or global"},
        {"num: x, local, nolist", "Choice undefinded: nolist"},
        {"num: x\nnum: X", "Type already defined above: x"},
        {"Group G { Val: a, missing }", "Undefined val - missing"},
        {"float: x", "Unexpected"},
        {"Group G { Group H { } }", "Unexpected"},
        {"Other O { }", "Unexpected"},
    };
    for (const auto& c : cases) {
        EditorDefinitions defs;
        EXPECT_FALSE(LoadText(defs, c.text)) << c.text;
        EXPECT_NE(defs.ErrorText().find(c.error), std::string::npos) << c.text << " -> " << defs.ErrorText();
        EXPECT_TRUE(defs.Groups().empty());
        // Even the built-in list is gone after an error, so callers must be ready for null from
        // FindChoices.
        EXPECT_EQ(defs.FindChoices("choice_bool"), nullptr);
    }
    EditorDefinitions missing;
    EXPECT_FALSE(
        missing.Load("LevelEditor/none.cfg", [](const std::string&, std::string&) { return false; }));
    EXPECT_NE(missing.ErrorText().find("none.cfg"), std::string::npos) << missing.ErrorText();
}

TEST(EditorDefinitions, FieldTextsShowAndApplyProperties) {
    Tovi::GetPlayFieldState().Reset();
    EditorDefinitions defs;
    ASSERT_TRUE(LoadText(defs, kGood));
    const auto& rows = defs.Groups()[0].rows;
    Tovi::CountedRef<Tovi::Ball> peg(new Tovi::Ball(1));
    peg->SetRadius(10);
    peg->MoveTo(30, 40);
    peg->solidColor = 0x12AB;

    EXPECT_EQ(EditorDefinitions::ShowValue(peg.Get(), rows[0]), "30");
    // The hex6 type pads to six digits, so 0x12AB shows as 0012AB.
    EXPECT_EQ(EditorDefinitions::ShowValue(peg.Get(), rows[2]), "0012AB");
    EXPECT_EQ(EditorDefinitions::ShowValue(peg.Get(), rows[3]), "y");
    EXPECT_EQ(EditorDefinitions::ShowValue(peg.Get(), rows[5]), "");  // a global key the object lacks

    // The cases run in order on one object, each starting from the value the last one left: 30 * 2
    // = 60, / 0 is refused and leaves 60, / 4 = 15, + 5 = 20. "-3" then sets -3 and does not
    // subtract.
    const struct {
        size_t row;
        const char* text;
        bool applied;
        const char* shown;
    } cases[] = {
        {0, "*2", true, "60"},       {0, "/0", false, "60"},      {0, "/4", true, "15"},
        {0, "+5", true, "20"},       {0, "-3", true, "-3"},       {0, "abc", false, "-3"},
        {2, "ff00", true, "00FF00"}, {2, "zz", false, "00FF00"},  {3, "N", true, "n"},
        {3, "Y", true, "y"},         {4, "fever", true, "fever"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditorDefinitions::ApplyValue(peg.Get(), rows[c.row], c.text, false), c.applied) << c.text;
        EXPECT_EQ(EditorDefinitions::ShowValue(peg.Get(), rows[c.row]), c.shown) << c.text;
    }
    EXPECT_TRUE(EditorDefinitions::IsRelative("*2"));
    EXPECT_TRUE(EditorDefinitions::IsRelative("+1"));
    // A sign without a number is not relative, and neither is a leading minus, which has to stay
    // free for negative values.
    EXPECT_FALSE(EditorDefinitions::IsRelative("+"));
    EXPECT_FALSE(EditorDefinitions::IsRelative("-3"));

    // A value found in the row's list shows the entry's label.
    peg->SetRadius(1);
    EXPECT_EQ(defs.ShowWithLabel(peg.Get(), rows[1]), "1 - round");
    peg->SetRadius(9);
    EXPECT_EQ(defs.ShowWithLabel(peg.Get(), rows[1]), "9");
}

TEST(EditorDefinitions, CyclingSkipsSeparatorsAndStopsAtTheEnds) {
    const EditorDefinitions::ChoiceList list = {{"a", "a"}, {"", "--"}, {"b", "b"}};
    // Index -1 means the position is looked up by value: "a" is at 0, and the next entry that is
    // no separator is 2.
    EXPECT_EQ(EditorDefinitions::CycleChoice(list, "a", -1, false), 2);
    EXPECT_EQ(EditorDefinitions::CycleChoice(list, "b", 2, false), 2);
    EXPECT_EQ(EditorDefinitions::CycleChoice(list, "b", 2, true), 0);
    EXPECT_EQ(EditorDefinitions::CycleChoice(list, "a", 0, true), 0);
    // A value missing from the list steps as if from the first entry, so the result is 2 and not
    // 0.
    EXPECT_EQ(EditorDefinitions::CycleChoice(list, "unknown", -1, false), 2);
    // Above "a" there is nothing but a separator. The result is -1 and not the old index, so a
    // caller must check it before indexing.
    EXPECT_EQ(EditorDefinitions::CycleChoice({{"", "--"}, {"a", "a"}}, "a", 1, true), -1);
}

}  // namespace
