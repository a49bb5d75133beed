/*
 * Works an attribute panel the way a user would, by typing into fields, cycling choices and
 * opening choosers, and checks what reaches the three selected pegs. Typing only marks a field as
 * dirty; ApplyDirtyFields carries the text to the objects, or to the editor for a global key. Each
 * test starts from the fixture's group First, with the first peg as the current object.
 */
#include "glintmoor/editor/EditorWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "glintmoor/board/BoardFakes.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/editor/MyEdit.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "support/TempDir.h"

namespace {

using Tovi::Ball;
using Tovi::EditorWidget;
using Tovi::PhysObj;

const char* const kPanels = R"(
Choice sizes {
    Val: 5, tiny
    Sep: 4
    Val: 10
    Val: 20
}
num: physobj_xpos
num: ball_radius, local, sizes
bool: physobj_collidable
num: grid_width, global
Group First {
    Val: X, physobj_xpos
    Val: Radius, ball_radius
    Val: Solid, physobj_collidable
    Val: Grid, grid_width
}
Group Second {
    Val: Radius, ball_radius
}
)";

class EditorWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
        editor = std::make_unique<Tovi::LevelEditorWidget>(board.get());
        // The definitions must be loaded before SelectGroup, which picks one of the groups they
        // define.
        ASSERT_TRUE(editor->definitions.Load("p.cfg", [](const std::string&, std::string& out) {
            out = kPanels;
            return true;
        }));
        panel = editor->panels[0].get();
        panel->SelectGroup(0);
        for (int i = 0; i < 3; ++i) {
            pegs[i] = new Ball(1);
            pegs[i]->SetRadius(10);
            pegs[i]->MoveTo(100.0f + 50 * float(i), 100);
            board->AddObject(pegs[i]);
            // The pegs stand at x 100, 150 and 200. All are selected and the first is made
            // current, so the fields show its values.
            editor->Select(pegs[i], i == 0);
        }
        // Fills the fields from the selection made just above.
        panel->Reload(-1);
    }
    void TearDown() override {
        // The editor was given a raw pointer to the board, so it has to go first.
        editor.reset();
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    std::vector<float> Xs() {
        std::vector<float> xs;
        for (auto& obj : board->objects) xs.push_back(obj->X());
        return xs;
    }

    ZuboTest::ScopedRoots roots;
    ZuboTest::FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    std::unique_ptr<Tovi::LevelEditorWidget> editor;
    EditorWidget* panel = nullptr;
    Ball* pegs[3] = {};
};

TEST_F(EditorWidgetTest, FieldsShowTheCurrentObjectAndChoiceLabels) {
    EXPECT_EQ(panel->FieldText(0), "100");
    EXPECT_EQ(panel->FieldText(1), "10");
    EXPECT_EQ(panel->FieldText(2), "y");
    EXPECT_EQ(panel->FieldText(3), "5");  // the editor's grid
    pegs[0]->SetRadius(5);
    panel->Reload(-1);
    EXPECT_EQ(panel->FieldText(1), "5 - tiny");
    // Group First has four rows, so the fifth field has nothing to show.
    EXPECT_FALSE(panel->fields[4]->mVisible);
}

TEST_F(EditorWidgetTest, RelativeTextWaitsForEnterAndAbsoluteTextAppliesToAllAtOnce) {
    panel->TypeInto(0, "*2");
    panel->ApplyDirtyFields();
    // A relative text is left alone until Enter, as applying it on every pass would double the
    // values again and again.
    EXPECT_EQ(Xs(), (std::vector<float>{100, 150, 200}));
    panel->TypeInto(0, "*2");
    panel->OnEditEntered(0, "*2");
    panel->ApplyDirtyFields();
    // Each object is changed from its own value, while the field shows the result for the current
    // one.
    EXPECT_EQ(Xs(), (std::vector<float>{200, 300, 400}));
    EXPECT_EQ(panel->FieldText(0), "200");

    panel->TypeInto(0, "-3");
    panel->ApplyDirtyFields();
    EXPECT_EQ(Xs(), (std::vector<float>{-3, -3, -3}));

    panel->TypeInto(2, "n");
    panel->ApplyDirtyFields();
    EXPECT_FALSE(pegs[1]->collidable);
    panel->TypeInto(2, "Y");
    panel->ApplyDirtyFields();
    EXPECT_TRUE(pegs[2]->collidable);

    panel->TypeInto(3, "40");
    panel->ApplyDirtyFields();
    // grid_width is a global key, so it changes the editor and not the pegs.
    EXPECT_EQ(editor->gridWidth, 40);
}

TEST_F(EditorWidgetTest, SingleSelectionChangesOnlyThePanelsObject) {
    editor->singleSelection = true;
    panel->TypeInto(1, "20");
    panel->ApplyDirtyFields();
    EXPECT_EQ(pegs[0]->radius, 20);
    EXPECT_EQ(pegs[1]->radius, 10);
}

TEST_F(EditorWidgetTest, UpAndDownCycleTheChoicesAndStopAtTheEnds) {
    panel->CycleChoice(1, false);  // 10 -> 20
    EXPECT_EQ(panel->FieldText(1), "20");
    panel->CycleChoice(1, false);  // stays at 20
    EXPECT_EQ(panel->FieldText(1), "20");
    // Cycling changes just the text of the field; the pegs get the value here.
    panel->ApplyDirtyFields();
    EXPECT_EQ(pegs[2]->radius, 20);
    panel->CycleChoice(1, true);
    panel->CycleChoice(1, true);  // over the separator to 5
    EXPECT_EQ(panel->FieldText(1), "5");
}

TEST_F(EditorWidgetTest, APreviewClosedWithoutAChoiceRestoresTheObjects) {
    panel->OpenChooser(1, true, 0, 0, -1);
    panel->OnHiliteChanged(0, -1, 3);  // hovering "20"
    for (auto& obj : board->objects) EXPECT_EQ(static_cast<Ball*>(obj.Get())->radius, 20);
    panel->OnListClosed(0);
    ASSERT_EQ(board->objects.size(), 3u);
    // Read through the board's list and not through pegs, so the check also holds if restoring
    // puts new objects in their place.
    for (auto& obj : board->objects) EXPECT_EQ(static_cast<Ball*>(obj.Get())->radius, 10);

    panel->OpenChooser(1, true, 0, 0, -1);
    panel->OnHiliteChanged(0, -1, 0);
    panel->OnLineClicked(0, 0, 1);
    // The click settles the choice, so closing the list no longer restores the old radius.
    panel->OnListClosed(0);
    for (auto& obj : board->objects) EXPECT_EQ(static_cast<Ball*>(obj.Get())->radius, 5);
}

TEST_F(EditorWidgetTest, GroupsStepWithinTheirRangeAndTheGroupChooserSelects) {
    panel->StepGroup(1);
    EXPECT_EQ(panel->groupIndex, 1);
    panel->StepGroup(1);
    EXPECT_EQ(panel->groupIndex, 1);
    // Group Second has the radius as its first row, so field 0 has changed its meaning.
    EXPECT_EQ(panel->FieldText(0), "10");
    panel->StepGroup(-5);
    EXPECT_EQ(panel->groupIndex, 0);
    // Row -1 opens the chooser for the groups, with one value for each of the two.
    panel->OpenChooser(-1, false, 0, 0, 2);
    ASSERT_EQ(panel->popup->mValues.size(), 2u);
    panel->OnLineClicked(0, 1, 1);
    EXPECT_EQ(panel->groupIndex, 1);

    Tovi::PopupListWidget help(1, nullptr);
    panel->FillKeyboardHelp(help);
    // kPanels has no help_keyboard list, and the help still receives one entry.
    ASSERT_EQ(help.mValues.size(), 1u);
}

}  // namespace
