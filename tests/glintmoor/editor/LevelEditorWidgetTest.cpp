/*
 * Runs the level editor on a real board with a fake host, so that mouse, keys, files and answers
 * to questions are set by the test. Commands are given through the same entry points the
 * application uses, such as OnMouseDown, OnChar and Tick, and results are read from the board's
 * object list, the selection and the files written. Later fixtures add painting into a memory
 * image and a widget manager for stacking and focus. Objects belong to the board, while the editor
 * keeps references to the current one and the selected ones.
 */
#include "glintmoor/editor/LevelEditorWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "glintmoor/board/BoardFakes.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/editor/EditorWidget.h"
#include "glintmoor/editor/MyEdit.h"
#include "glintmoor/editor/GlobalEditVal.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "support/TempDir.h"
#include "tovi/core/PropertyValue.h"
#include "tovi/core/SyncStream.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbuttonWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace {

using Tovi::Ball;
using Tovi::LevelEditorWidget;
using Tovi::PhysObj;

// The editor with its questions, clock and demo state in the test's hands.
class TestEditor : public LevelEditorWidget {
public:
    using LevelEditorWidget::LevelEditorWidget;
    // Records the question and answers at once. Tests use kYes, 7 for No and 2 for Cancel, and the
    // length of asked shows whether a question was put at all.
    int Ask(const std::string& text, const std::string&) override {
        asked.push_back(text);
        return answer;
    }
    bool PlayingDemo() const override { return demo; }
    uint32_t NowMs() const override { return now; }
    void ReportError(const std::string& text, const std::string&) override { errors.push_back(text); }

    int answer = kYes;
    bool demo = false;
    uint32_t now = 1000;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
};

class LevelEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
        // The editor holds a raw pointer to the board, so it is made after it here and destroyed
        // before it in TearDown.
        editor = std::make_unique<TestEditor>(board.get());
        // Field coordinates equal screen coordinates in these tests.
        editor->viewX = editor->viewY = 0;
    }
    void TearDown() override {
        editor.reset();
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    // Adds a ball of radius 10. With peg false it stays a plain obstacle without peg data, which
    // the peg counts and order mode treat differently. The pointer stays good as long as the board
    // or another reference holds the object.
    Ball* AddPeg(float x, float y, bool peg = true) {
        auto* ball = new Ball(1);
        ball->SetRadius(10);
        ball->MoveTo(x, y);
        if (peg) ball->SetHasPegInfo(true);
        // pegInfo exists only once SetHasPegInfo has made it, so the order of these two lines
        // matters.
        if (peg) ball->pegInfo->pegType = 1;
        board->AddObject(ball);
        return ball;
    }
    // Sets the position the editor polls from the host. The mouse events carry their own
    // coordinates, so a test that relies on both must set both.
    void Mouse(int x, int y) { host.mouse = {x, y}; }
    void Click(int x, int y, bool shift = false, bool ctrl = false) {
        // 0x10 and 0x11 are the Windows key codes for Shift and Ctrl. They are set before the
        // press and released afterwards, so that they do not leak into the next click.
        host.keys[0x10] = shift;
        host.keys[0x11] = ctrl;
        Mouse(x, y);
        editor->OnMouseDown(x, y, 1);
        editor->OnMouseUp(x, y, 1);
        host.keys[0x10] = host.keys[0x11] = false;
    }
    // Positions in the board's list of the given objects.
    int IndexOf(PhysObj* obj) {
        int i = 0;
        for (auto& o : board->objects) {
            if (o.Get() == obj) return i;
            ++i;
        }
        return -1;
    }
    std::vector<PhysObj*> Placed() {
        std::vector<PhysObj*> list;
        for (auto& o : board->objects)
            if (o->TypeCode() != 7) list.push_back(o.Get());
        return list;
    }

    ZuboTest::ScopedRoots roots;
    ZuboTest::FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    std::unique_ptr<TestEditor> editor;
};

TEST_F(LevelEditorTest, GridSnapGoesToTheNearerLineAndHalfWayGoesUp) {
    editor->gridOn = true;
    editor->gridX = 3;
    editor->gridY = -2;
    editor->gridWidth = 10;
    editor->gridHeight = 10;
    const struct {
        float in, outX, outY;
    } cases[] = {{3, 3, 8}, {7, 3, 8}, {8, 13, 8}, {12.9f, 13, 8}, {-1, 3, -2}, {-2, 3, -2}, {-3, -7, -2}};
    for (const auto& c : cases) {
        float x = c.in, y = c.in;
        editor->SnapToGrid(x, y);
        EXPECT_FLOAT_EQ(x, c.outX) << c.in;
        EXPECT_FLOAT_EQ(y, c.outY) << c.in;
    }
    editor->gridOn = false;
    float x = 7, y = 7;
    editor->SnapToGrid(x, y);
    EXPECT_EQ(x, 7);
}

TEST_F(LevelEditorTest, ClicksSelectWithCtrlAndShiftAsTheyShould) {
    Ball* a = AddPeg(100, 100);
    Ball* b = AddPeg(200, 100);
    Ball* c = AddPeg(300, 100);
    Click(100, 100);
    EXPECT_EQ(editor->current.Get(), a);
    // editorSelection is 2 for the current object, 1 for another selected one and 0 for the rest.
    EXPECT_EQ(a->editorSelection, 2);

    Click(200, 100, true);  // Shift adds as current
    EXPECT_EQ(editor->current.Get(), b);
    EXPECT_EQ(a->editorSelection, 1);
    EXPECT_EQ(editor->selection.size(), 2u);

    Click(100, 100);  // another selected object becomes current, the selection stays
    EXPECT_EQ(editor->current.Get(), a);
    EXPECT_EQ(editor->selection.size(), 2u);

    Click(100, 100, false, true);  // Ctrl on the current object drops it and leaves none current
    EXPECT_FALSE(editor->current);
    EXPECT_EQ(a->editorSelection, 0);
    EXPECT_EQ(editor->selection.size(), 1u);

    Click(300, 100, false, true);  // Ctrl on an unselected object adds it
    EXPECT_EQ(editor->current.Get(), c);
    EXPECT_EQ(editor->selection.size(), 2u);

    Click(300, 100);  // on the current object nothing changes
    EXPECT_EQ(editor->selection.size(), 2u);

    Click(200, 300);  // empty space empties the selection
    EXPECT_TRUE(editor->selection.empty());
    EXPECT_FALSE(editor->current);
}

TEST_F(LevelEditorTest, ARubberBandSelectsWhatItCrossesOnlyWhenTheMouseMoved) {
    AddPeg(100, 100);
    AddPeg(150, 100);
    Ball* far = AddPeg(400, 400);
    // The first press and release at one point selects nothing. The second drags a band from (50,
    // 50) to (170, 120), which covers the pegs at x 100 and 150 but not the one at (400, 400).
    editor->OnMouseDown(50, 50, 1);
    editor->OnMouseUp(50, 50, 1);
    EXPECT_TRUE(editor->selection.empty());
    editor->OnMouseDown(50, 50, 1);
    editor->OnMouseDrag(170, 120);
    editor->OnMouseUp(170, 120, 1);
    EXPECT_EQ(editor->selection.size(), 2u);
    EXPECT_FALSE(editor->IsSelected(far));
    EXPECT_TRUE(editor->current);
}

TEST_F(LevelEditorTest, BaseLevelObjectsAreHiddenAndUnpickableOutsideViewModeTwo) {
    Ball* base = AddPeg(100, 100);
    base->baseObj = true;
    for (int mode : {0, 1, 2, 3}) {
        editor->SetViewMode(mode);
        // Drawing and picking must agree: an object hidden by the display mask must not be found
        // by HitTest either.
        EXPECT_EQ(base->HasFilterFlags(editor->displayMask), mode >= 2) << mode;
        EXPECT_EQ(editor->HitTest(100, 100) == base, mode >= 2) << mode;
    }
    // Modes run from 0 to 3, and a value below the range wraps to the last one.
    editor->SetViewMode(-1);
    EXPECT_EQ(editor->viewMode, 3);
}

TEST_F(LevelEditorTest, DraggingMovesTheSelectionOnTheGridAndUndoPutsItBack) {
    Ball* a = AddPeg(100, 100);
    Ball* b = AddPeg(130, 100);
    Click(100, 100);
    Click(130, 100, true);
    editor->gridOn = true;
    editor->gridWidth = editor->gridHeight = 10;
    Mouse(130, 100);
    // The press is on b, which is current, so b is the object that snaps: (153, 121) becomes (150,
    // 120). The peg a gets the same shift of 20, which keeps the distance between the two.
    editor->OnMouseDown(130, 100, 1);
    host.left = true;
    editor->OnMouseDrag(153, 121);
    Mouse(153, 121);
    editor->Tick();
    host.left = false;
    editor->OnMouseUp(153, 121, 1);
    EXPECT_FLOAT_EQ(b->X(), 150);
    EXPECT_FLOAT_EQ(b->Y(), 120);
    EXPECT_FLOAT_EQ(a->X(), 120);
    EXPECT_TRUE(editor->changed);

    editor->Undo(true);
    // The list is read again after the undo, as the objects put back need not be the ones a and b
    // point to.
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0]->X(), 100);
    EXPECT_FLOAT_EQ(placed[1]->X(), 130);
    EXPECT_FLOAT_EQ(placed[1]->Y(), 100);
}

TEST_F(LevelEditorTest, CutThenUndoRestoresListPositionsAndCutThenPasteCentresOnTheMouse) {
    AddPeg(10, 10);
    Ball* b = AddPeg(100, 100);
    AddPeg(20, 20);
    Ball* d = AddPeg(140, 100);
    editor->Select(b, true);
    editor->Select(d, false);
    editor->DeleteSelection(true, true);  // Ctrl+X
    EXPECT_EQ(Placed().size(), 2u);
    // The two cut pegs must return to positions 1 and 3, between the ones that stayed, because the
    // list order is saved with the level.
    editor->Undo(true);
    auto placed = Placed();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_FLOAT_EQ(placed[1]->X(), 100);
    EXPECT_FLOAT_EQ(placed[3]->X(), 140);

    // Works on what the undo left selected, so the restored pegs must have come back as the
    // selection.
    editor->DeleteSelection(true, true);
    Mouse(300, 200);
    editor->PasteBuffer(LevelEditorWidget::kClipboard, true);
    ASSERT_EQ(editor->selection.size(), 2u);
    // The anchor is the first object nearest the middle of the centres; it lands on the mouse.
    EXPECT_FLOAT_EQ(editor->current->X(), 300);
    EXPECT_FLOAT_EQ(editor->current->Y(), 200);
    float sum = 0;
    for (auto& [obj, ref] : editor->selection) sum += obj->X();
    // The centres were at x 100 and 140 with their middle at 120, so both are equally near and the
    // first is the anchor. It lands at 300 and the other keeps its distance of 40.
    EXPECT_FLOAT_EQ(sum, 300 + 340);
}

TEST_F(LevelEditorTest, UndoAfterReorderingTwoEditedObjectsPutsBothBack) {
    Ball* a = AddPeg(10, 10);
    Ball* b = AddPeg(50, 10);
    AddPeg(90, 10);
    editor->Select(a, true);
    editor->Select(b, false);
    // Taken before the reorder, so that it holds the old positions 0 and 1. Both objects move by
    // one place, and each must return to its own.
    editor->TakeUndoSnapshot(false);
    editor->Reorder(true, false);
    EXPECT_EQ(IndexOf(a), 1);
    EXPECT_EQ(IndexOf(b), 2);
    editor->Undo(true);
    auto placed = Placed();
    EXPECT_FLOAT_EQ(placed[0]->X(), 10);
    EXPECT_FLOAT_EQ(placed[1]->X(), 50);
    EXPECT_FLOAT_EQ(placed[2]->X(), 90);
}

TEST_F(LevelEditorTest, ReorderAndNeighboursFollowTheList) {
    Ball* a = AddPeg(10, 10);
    Ball* b = AddPeg(50, 10);
    Ball* c = AddPeg(90, 10);
    editor->Select(c, true);
    editor->Reorder(false, false);  // Z: to the start
    EXPECT_EQ(IndexOf(c), 0);
    // Adds a as the current object while c stays selected; the reorder below needs both.
    editor->Select(a, true);
    editor->Reorder(true, true);  // Alt+Z: c right after a
    EXPECT_EQ(IndexOf(a), 0);
    EXPECT_EQ(IndexOf(c), 1);
    editor->DeselectAll();
    editor->Select(b, true);
    // The list is now a, c, b.
    editor->SelectNeighbour(false);  // b was last: wraps to the first object
    EXPECT_EQ(editor->current.Get(), board->objects.front().Get());
}

TEST_F(LevelEditorTest, MovingTheSelectionByACellSnapsToTheGrid) {
    Ball* a = AddPeg(23, 40);
    editor->Select(a, true);
    editor->gridOn = true;
    editor->gridWidth = editor->gridHeight = 10;
    // With the grid on, the step counts cells: 23 + 10 = 33 snaps to 30. The y value is already on
    // a line and stays. With the grid off, the same arguments are plain field units, so -5 takes
    // 40 to 35.
    editor->MoveSelection(1, 0);
    EXPECT_FLOAT_EQ(a->X(), 30);
    EXPECT_FLOAT_EQ(a->Y(), 40);
    editor->gridOn = false;
    editor->MoveSelection(0, -5);
    EXPECT_FLOAT_EQ(a->Y(), 35);
}

TEST_F(LevelEditorTest, NumberedBuffersPasteForPlacingAndSurviveInTheirFiles) {
    Ball* a = AddPeg(100, 100);
    editor->Select(a, true);
    host.keys[0x11] = true;
    editor->OnKeyPress('3');  // Ctrl+3
    host.keys[0x11] = false;
    EXPECT_TRUE(std::filesystem::exists(roots.user / "LevelEditor/buffer3.dat"));

    Mouse(250, 260);
    editor->OnKeyPress('3');
    // A negative number means that the contents of that buffer are hanging on the mouse. They are
    // on the board already, and the click merely ends the placing.
    EXPECT_EQ(editor->placing, -3);
    EXPECT_FLOAT_EQ(editor->current->X(), 250);
    editor->OnMouseDown(250, 260, 1);  // the click leaves it there
    EXPECT_EQ(editor->placing, 0);
    EXPECT_EQ(Placed().size(), 2u);

    // A second editor on the same board starts without the buffers, so what it holds afterwards
    // came from the files.
    TestEditor fresh(board.get());
    fresh.LoadGlobalsAndBuffers();
    EXPECT_EQ(fresh.buffers[3], editor->buffers[3]);
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    // The file loads as an empty buffer.
    roots.user.Write("LevelEditor/buffer4.dat", std::string("\x34\0\0\0\0\0\0\0", 8));
    // A buffer whose list holds an entry of none pastes nothing.
    roots.user.Write("LevelEditor/buffer5.dat", std::string("\x35\0\0\0\x01\0\0\0\0\0\0\0", 12));
    TestEditor other(board.get());
    other.LoadGlobalsAndBuffers();
    EXPECT_TRUE(other.buffers[4].empty());
    other.OnKeyPress('5');
    EXPECT_EQ(other.placing, 0);
    EXPECT_EQ(Placed().size(), 2u);
}

TEST_F(LevelEditorTest, EachCommandBuildsItsObject) {
    const struct {
        // placing is 1 while the new object follows the mouse and 0 when it is put down at once.
        // mouseMode stays nonzero for the line and the polygon, whose remaining points are still
        // to be set.
        const char* name;
        void (*run)(TestEditor&);
        int type;
        int placing;
        int mouseMode;
    } cases[] = {
        {"line", [](TestEditor& e) { e.NewLine(); }, 2, 1, 1},
        {"polygon", [](TestEditor& e) { e.NewPoly(); }, 3, 1, 2},
        {"brick", [](TestEditor& e) { e.NewBrick(0, false); }, 6, 0, 0},
        {"peg", [](TestEditor& e) { e.PlaceNewObject(0); }, 5, 1, 0},
        {"default brick", [](TestEditor& e) { e.PlaceNewObject(1); }, 6, 1, 0},
        {"rectangle", [](TestEditor& e) { e.PlaceNewObject(2); }, 3, 1, 0},
        {"obstacle", [](TestEditor& e) { e.PlaceNewObject(3); }, 5, 1, 0},
        {"hole", [](TestEditor& e) { e.PlaceNewObject(4); }, 8, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor lets go of the last case's object before it is removed from the board. Placed
        // returns a copy of the list, so removing objects inside the loop does not disturb it.
        editor->ResetEditState();
        editor->SetMouseMode(0);
        for (PhysObj* obj : Placed()) board->RemoveObject(obj);
        Mouse(200, 150);
        c.run(*editor);
        ASSERT_EQ(Placed().size(), 1u);
        EXPECT_EQ(Placed()[0]->TypeCode(), c.type);
        EXPECT_EQ(editor->current.Get(), Placed()[0]);
        EXPECT_EQ(editor->placing, c.placing);
        EXPECT_EQ(editor->mouseMode, c.mouseMode);
    }
    // A peg from the table has peg data and radius 10; the obstacle has neither peg nor radius 10.
    editor->ResetEditState();
    editor->PlaceNewObject(0);
    EXPECT_TRUE(editor->current->pegInfo);
}

TEST_F(LevelEditorTest, PressingLAgainChainsLinesFromTheFollowingEnd) {
    Mouse(100, 100);
    editor->NewLine();
    auto* first = static_cast<Tovi::Line*>(editor->current.Get());
    Mouse(180, 120);
    editor->Tick();  // the far end follows the mouse while placing
    // The new line starts at (100, 100). One Tick with the mouse at (180, 120) is enough to move
    // its far end there, and the second NewLine takes that end as its start.
    EXPECT_FLOAT_EQ(first->endX, 180);
    editor->NewLine();
    auto* second = static_cast<Tovi::Line*>(editor->current.Get());
    ASSERT_NE(first, second);
    EXPECT_EQ(Placed().size(), 2u);
    EXPECT_FLOAT_EQ(second->startX, 180);
    EXPECT_FLOAT_EQ(second->startY, 120);
    EXPECT_FLOAT_EQ(first->startX, 100);
}

TEST_F(LevelEditorTest, ARingHasOneBrickPerAngleOnMoversOfPeriod600) {
    Mouse(300, 250);
    editor->brickAngle = 1;
    editor->NewBrickRing(true);
    // An angle of 1 is refused and leaves the board empty.
    EXPECT_TRUE(Placed().empty());
    editor->brickAngle = 30;
    editor->NewBrickRing(true);
    const auto placed = Placed();
    // 360 / 30 = 12 bricks.
    ASSERT_EQ(placed.size(), 12u);
    for (PhysObj* obj : placed) {
        ASSERT_TRUE(obj->mover);
        EXPECT_EQ(obj->mover->period, 600);
        EXPECT_EQ(obj->mover->type, 13);
    }
    // Spread round the cycle: no two bricks share a phase.
    std::set<int> phases;
    // The phases are twelfths of the cycle, so times 12 they round to whole numbers. Twelve
    // different ones mean that the bricks are evenly spread over the 600 of the period.
    for (PhysObj* obj : placed) phases.insert(int(std::lround(obj->mover->phase * 12)));
    EXPECT_EQ(phases.size(), 12u);
    EXPECT_FLOAT_EQ(editor->brickRotation, -90);
    editor->ResetEditState();
    editor->NewBrickRing(false);
    // The newest object is at the end of the list, so back() is a brick of the second ring.
    EXPECT_FALSE(Placed().back()->mover);
}

TEST_F(LevelEditorTest, MirroredCopiesTurnAboutTheRightPivot) {
    const struct {
        bool shapes;
        bool two;
        float wantY;
    } cases[] = {
        {true, false, 100},   // 'f', only the current object: about itself
        {false, false, 380},  // 'F', only the current object: about (320, 240)
        {true, true, 140},    // several: about the current object, which is not copied
    };
    for (const auto& c : cases) {
        editor->ResetEditState();
        for (PhysObj* obj : Placed()) board->RemoveObject(obj);
        Ball* axis = AddPeg(50, 120);
        Ball* other = c.two ? AddPeg(60, 100) : nullptr;
        if (other) editor->Select(other, false);
        editor->Select(axis, true);
        // Alone, the peg stands at y 100. About itself the copy lands at 100 again, and about y
        // 240 it lands at 2 * 240 - 100 = 380. With two objects the axis stays at 120, so the
        // other peg's copy is at 2 * 120 - 100 = 140.
        if (!c.two) axis->MoveTo(50, 100);
        editor->MirrorCopy(0, c.shapes);
        const auto placed = Placed();
        // The pivot itself gets no copy when several are selected: two originals and one copy make
        // 3.
        ASSERT_EQ(placed.size(), c.two ? 3u : 2u);
        EXPECT_FLOAT_EQ(placed.back()->Y(), c.wantY) << c.shapes << c.two;
    }
}

TEST_F(LevelEditorTest, ViewScaleStepsAsListed) {
    const float up[] = {0.5f, 0.75f, 1, 2, 3};
    editor->viewScale = 0.25f;
    for (float want : up) {
        editor->StepViewScale(1);
        EXPECT_FLOAT_EQ(editor->viewScale, want);
    }
    // The last value repeats because stepping below 0.25 leaves the scale where it is.
    const float down[] = {2, 1, 0.75f, 0.5f, 0.25f, 0.25f};
    for (float want : down) {
        editor->StepViewScale(-1);
        EXPECT_FLOAT_EQ(editor->viewScale, want);
    }
    // Without a 3D display the scale leaves field coordinates alone.
    editor->SetBounds(0, 0, 650, 560);
    editor->viewScale = 2;
    EXPECT_FLOAT_EQ(editor->FieldX(100), 100);
    EXPECT_FLOAT_EQ(editor->FieldY(40), 40);
}

TEST_F(LevelEditorTest, SettingsPropertiesChangeTheEditor) {
    auto& settings = *editor->settings;
    Tovi::PropertyValue value;
    editor->gridWidth = editor->gridHeight = 10;
    ASSERT_TRUE(settings.GetProperty("grid_size", value));
    EXPECT_EQ(value.GetNumber(), 2);
    // grid_size is one number for a square cell. A cell of 10 by 15 has no such number, and
    // GetProperty says so by returning false.
    editor->gridHeight = 15;
    EXPECT_FALSE(settings.GetProperty("grid_size", value));
    settings.SetProperty("grid_size", Tovi::PropertyValue::PropertyValueFromNumber(100));
    EXPECT_EQ(editor->gridWidth, 100);
    EXPECT_EQ(editor->gridHeight, 100);
    settings.SetProperty("grid_width", Tovi::PropertyValue::PropertyValueFromNumber(0));
    // A width of 0 is raised to 5, the smallest cell allowed, and not refused.
    EXPECT_EQ(editor->gridWidth, 5);
    settings.SetProperty("grid_zoom", Tovi::PropertyValue::PropertyValueFromNumber(50));
    EXPECT_FLOAT_EQ(editor->viewScale, 20);
    AddPeg(10, 10);
    AddPeg(30, 10, false);
    ASSERT_TRUE(settings.GetProperty("count_pegs", value));
    // Counts balls with peg data, so the plain one at x 30 is left out.
    EXPECT_EQ(value.GetNumber(), 1);
    EXPECT_FALSE(settings.GetProperty("count_other", value));
}

TEST_F(LevelEditorTest, SettingsRoundTripAndAreKeptInRange) {
    editor->gridOn = true;
    editor->gridWidth = 20;
    editor->panelCount = 3;
    editor->brickAngle = 45;
    editor->SetViewMode(2);
    const std::string bytes = editor->GlobalsBytes();
    // Written to the user folder by hand, so that the tests further down can alter single bytes of
    // the same settings.
    roots.user.Write("LevelEditor/globals.dat", bytes);

    TestEditor fresh(board.get());
    fresh.LoadGlobalsAndBuffers();
    EXPECT_TRUE(fresh.gridOn);
    EXPECT_EQ(fresh.gridWidth, 20);
    EXPECT_EQ(fresh.panelCount, 3);
    EXPECT_FLOAT_EQ(fresh.brickAngle, 45);
    EXPECT_EQ(fresh.viewMode, 2);

    // Version 1 has no view mode; a width of 0 is kept at 5.
    std::string v1 = bytes.substr(0, bytes.size() - 4);
    v1[0] = 1;
    // The fields ahead of the grid width add up to 44 bytes. A new field placed before the width
    // must be added here, or the zeros land in another setting.
    const size_t widthAt = 4 + 20 + 4 + 4 + 4 + 8;
    v1[widthAt] = v1[widthAt + 1] = v1[widthAt + 2] = v1[widthAt + 3] = 0;
    roots.user.Write("LevelEditor/globals.dat", v1);
    TestEditor old(board.get());
    old.LoadGlobalsAndBuffers();
    EXPECT_EQ(old.gridWidth, 5);
    EXPECT_EQ(old.viewMode, 0);
    EXPECT_TRUE(old.gridOn);

    // Cut short after the handle switch, which says 7: what was read stays, in range.
    std::string cut = bytes.substr(0, 36);
    cut[32] = 7;
    roots.user.Write("LevelEditor/globals.dat", cut);
    TestEditor shortRead(board.get());
    shortRead.LoadGlobalsAndBuffers();
    EXPECT_TRUE(shortRead.gridOn);
    EXPECT_EQ(shortRead.handleDisplay, 1);

    std::string v3 = bytes;
    v3[0] = 3;
    roots.user.Write("LevelEditor/globals.dat", v3);
    TestEditor newer(board.get());
    newer.LoadGlobalsAndBuffers();
    // A version above 2 is not read at all: the editor keeps its defaults and not the grid and the
    // three panels stored in the file.
    EXPECT_FALSE(newer.gridOn);
    EXPECT_EQ(newer.panelCount, 1);
}

TEST_F(LevelEditorTest, AutosavesRotateAndAreSkippedForAutosavesAndDemos) {
    // Files 3 to 27 make 25 autosaves. The next one becomes 28 and number 3 is deleted, so the
    // count stays at 25.
    for (int n = 3; n <= 27; ++n) roots.user.Write("LevelEditor/autosave" + std::to_string(n) + ".dat", "x");
    AddPeg(10, 10);
    editor->changed = true;
    EXPECT_TRUE(editor->AutoSave(false));
    EXPECT_FALSE(std::filesystem::exists(roots.user / "LevelEditor/autosave3.dat"));
    EXPECT_TRUE(std::filesystem::exists(roots.user / "LevelEditor/autosave28.dat"));
    // The name takes the highest number in use plus one and does not fill gaps.
    EXPECT_EQ(editor->autosaveName, "LevelEditor/autosave28.dat");
    EXPECT_FALSE(editor->changed);
    EXPECT_FALSE(editor->AutoSave(false));  // nothing changed

    editor->demo = true;
    EXPECT_FALSE(editor->AutoSave(true));
    EXPECT_FALSE(std::filesystem::exists(roots.user / "LevelEditor/autosave29.dat"));
    editor->demo = false;

    // The path is spelled with capitals on purpose: an open autosave must be recognised in any
    // case, or the editor would make autosaves of autosaves.
    board->levelPath = "LevelEditor/AutoSave12.dat";
    EXPECT_FALSE(editor->AutoSave(true));
    EXPECT_FALSE(std::filesystem::exists(roots.user / "LevelEditor/autosave29.dat"));
    // An explicit save still works with an autosave open, and it adds the missing extension.
    EXPECT_TRUE(editor->SaveLevel("levels/kept"));
    EXPECT_TRUE(std::filesystem::exists(roots.user / "levels/kept.dat"));
}

TEST_F(LevelEditorTest, AFailedSaveKeepsTheChangedFlagAndSaysSo) {
    AddPeg(10, 10);
    editor->changed = true;
    // A folder where the file should go: the write fails and the old content stays.
    std::filesystem::create_directories(roots.user / "levels/blocked.dat");
    EXPECT_FALSE(editor->SaveLevel("levels/blocked.dat"));
    // The flag has to survive, since the changes are not on disk and a later save must still see
    // them.
    EXPECT_TRUE(editor->changed);
    ASSERT_EQ(editor->errors.size(), 1u);
    EXPECT_FALSE(editor->SaveLevel(""));  // no path chosen
}

TEST_F(LevelEditorTest, ASavedLevelReadsBackInTheGamesReader) {
    AddPeg(100, 120);
    auto* brick = editor->NewDefaultBrick();
    brick->MoveTo(300, 200);
    brick->BuildShape();
    board->AddObject(brick);
    Ball* base = AddPeg(5, 5);
    base->baseObj = true;
    // A Ball made with 0 belongs to play and not to the level, so together with the base object it
    // must be missing from the file, which leaves the peg and the brick.
    auto* moving = new Ball(0);
    board->AddObject(moving);
    ASSERT_TRUE(editor->SaveLevel("levels/mine.dat"));
    const std::string bytes = ZuboTest::ReadBytes(roots.user / "levels/mine.dat");
    std::vector<Tovi::CountedRef<PhysObj>> read;
    Tovi::LevelFile::Read(bytes, read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->TypeCode(), 5);
    EXPECT_FLOAT_EQ(read[0]->X(), 100);
    EXPECT_EQ(read[1]->TypeCode(), 6);

    // Opened again, the level stands on the base level as in the game: its two objects and the
    // base level's one, which is never saved with the level.
    for (PhysObj* obj : Placed())
        if (obj != base) board->RemoveObject(obj);
    // With the flag cleared, the ball is saved as an ordinary object of its own level. When that
    // level is loaded underneath another one, its object gets the flag back.
    base->baseObj = false;
    ASSERT_TRUE(editor->SaveLevel("levels/_base.dat"));
    ASSERT_TRUE(editor->OpenLevel("levels/mine.dat"));
    EXPECT_EQ(board->levelPath, "levels/mine.dat");
    std::vector<PhysObj*> level, baseLevel;
    for (PhysObj* obj : Placed()) (obj->baseObj ? baseLevel : level).push_back(obj);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0]->TypeCode(), 5);
    EXPECT_EQ(level[1]->TypeCode(), 6);
    EXPECT_EQ(baseLevel.size(), 1u);
    // A level that cannot be read leaves the board empty, as the game's loading does.
    roots.user.Write("levels/bad.dat", "garbage");
    EXPECT_FALSE(editor->OpenLevel("levels/bad.dat"));
    EXPECT_TRUE(Placed().empty());
}

TEST_F(LevelEditorTest, AutosavesAreSteppedOlderAndNewer) {
    AddPeg(10, 10);
    for (int n : {4, 7, 9})
        ASSERT_TRUE(editor->SaveLevel("LevelEditor/autosave" + std::to_string(n) + ".dat"));
    // The open level is no autosave, so stepping to an older one begins at the highest number, 9,
    // and the editor asks first.
    board->levelPath = "levels/some.dat";
    editor->answer = 7;  // No
    EXPECT_FALSE(editor->OpenAutoSave(true));
    editor->answer = LevelEditorWidget::kYes;
    ASSERT_TRUE(editor->OpenAutoSave(true));
    EXPECT_EQ(board->levelPath, "LevelEditor/autosave9.dat");
    ASSERT_TRUE(editor->OpenAutoSave(true));
    EXPECT_EQ(board->levelPath, "LevelEditor/autosave7.dat");
    ASSERT_TRUE(editor->OpenAutoSave(false));
    EXPECT_EQ(board->levelPath, "LevelEditor/autosave9.dat");
    // The step to a newer one goes past 9, the last, and wraps to the oldest, 4.
    ASSERT_TRUE(editor->OpenAutoSave(false));
    EXPECT_EQ(board->levelPath, "LevelEditor/autosave4.dat");
}

TEST_F(LevelEditorTest, ClosingHandsTheLatestAutosaveToTheGameOnlyAfterAChange) {
    board->levelPath = "levels/start.dat";
    editor->SetActive(true, false);
    EXPECT_TRUE(Tovi::GetPlayFieldState().editorOpen);
    // Opening the editor stops gravity in the global state, and closing must give it back, or the
    // game would go on without it.
    EXPECT_EQ(Tovi::GetPlayFieldState().gravity, 0);
    editor->SetActive(false, false);
    EXPECT_EQ(board->levelPath, "levels/start.dat");
    EXPECT_FALSE(std::filesystem::exists(roots.user / "LevelEditor/editlevel.dat"));
    // The settings are saved on every close, even when the level was left untouched.
    EXPECT_TRUE(std::filesystem::exists(roots.user / "LevelEditor/globals.dat"));
    EXPECT_FLOAT_EQ(Tovi::GetPlayFieldState().gravity, 0.05f);

    editor->SetActive(true, false);
    Mouse(200, 200);
    editor->PlaceNewObject(0);
    // The click puts the peg down, and this is the change that makes closing write editlevel.dat
    // and point the board at it.
    editor->OnMouseDown(200, 200, 1);
    editor->SetActive(false, false);
    EXPECT_EQ(board->levelPath, "LevelEditor/editlevel.dat");
    std::vector<Tovi::CountedRef<PhysObj>> read;
    Tovi::LevelFile::Read(ZuboTest::ReadBytes(roots.user / "LevelEditor/editlevel.dat"), read);
    EXPECT_EQ(read.size(), 1u);
}

TEST_F(LevelEditorTest, AnImageObjectIsABackgroundRectangleFollowingTheMouse) {
    Mouse(200, 150);
    editor->MakeImageObject("missing");
    ASSERT_EQ(Placed().size(), 1u);
    auto* poly = static_cast<Tovi::Poly*>(Placed()[0]);
    EXPECT_EQ(poly->imageName, "missing");
    EXPECT_TRUE(poly->background);
    EXPECT_FALSE(poly->collidable);
    EXPECT_EQ(editor->placing, 2);
    // There is no image of this name to take a size from, and the rectangle is then about 20 wide.
    EXPECT_NEAR(poly->x2 - poly->x1, 20, 1.5);
}

TEST_F(LevelEditorTest, QuestionsChangeNothingUnlessAnsweredYes) {
    Ball* a = AddPeg(10, 10);
    Ball* b = AddPeg(40, 10);
    editor->Select(a, true);
    editor->Select(b, false);
    editor->answer = 2;  // Cancel
    // Cancel has to stop the command before it gives the pegs a mover, not merely before it sets
    // the phase.
    editor->DistributePhase();
    EXPECT_FALSE(a->mover);
    editor->ClearLevel();
    EXPECT_EQ(Placed().size(), 2u);
    editor->answer = LevelEditorWidget::kYes;
    editor->DistributePhase();
    ASSERT_TRUE(a->mover);
    ASSERT_TRUE(b->mover);
    EXPECT_FLOAT_EQ(a->mover->phase, 0);
    // The phase is the position in the selection divided by its size: 0 / 2 and 1 / 2.
    EXPECT_FLOAT_EQ(b->mover->phase, 0.5f);
    editor->changed = true;
    editor->ClearLevel();
    EXPECT_FALSE(editor->changed);
    // Each of the four commands asked once, with Cancel as with Yes.
    EXPECT_EQ(editor->asked.size(), 4u);
}

// Ctrl+L's "Load Level" is the board's question; the level chosen is loaded as the game loads it
// and played outside the game's modes; Ctrl+Shift+L takes the next file of the levels folder.
TEST_F(LevelEditorTest, TheLevelChosenToOpenIsLoadedByTheBoard) {
    AddPeg(10, 10);
    ASSERT_TRUE(editor->SaveLevel("levels/one.dat"));
    AddPeg(30, 10);
    ASSERT_TRUE(editor->SaveLevel("levels/two.dat"));
    board->gameMode = 2;
    // An empty choice stands for a cancelled question and must leave the objects and the game mode
    // as they were.
    host.chosenLevel.clear();  // cancelled
    EXPECT_FALSE(editor->OpenLevel(""));
    EXPECT_EQ(Placed().size(), 2u);
    EXPECT_EQ(board->gameMode, 2);
    host.chosenLevel = "levels/one.dat";
    ASSERT_TRUE(editor->OpenLevel(""));
    EXPECT_EQ(board->levelPath, "levels/one.dat");
    EXPECT_EQ(Placed().size(), 1u);
    EXPECT_EQ(board->gameMode, 0);
    EXPECT_TRUE(editor->levelToBegin);
    // The next file after one.dat in the folder is two.dat, which was saved with both pegs.
    editor->OpenNextLevel();
    EXPECT_EQ(board->levelPath, "levels/two.dat");
    EXPECT_EQ(Placed().size(), 2u);
}

TEST_F(LevelEditorTest, TheGridIsDrawnOnItsLinesFromTheCachedTile) {
    editor->SetBounds(0, 0, 650, 560);
    editor->gridOn = true;
    editor->gridX = 3;
    editor->gridY = 4;
    editor->gridWidth = 0;  // a bad value draws as the smallest cell
    editor->gridHeight = 30;
    Tovi::MemoryImage image;
    image.SetSize(650, 560);
    {
        Tovi::Graphics g(&image);
        editor->Paint(&g);
    }
    const uint32_t* pixels = image.GetPixels();
    // The green channel: white dots on black.
    auto at = [&](int x, int y) { return (pixels[y * 650 + x] >> 8) & 0xFF; };
    // The width of 0 is drawn as 5, so there are dots at x = 3 + 5k and y = 4 + 30k. Points two
    // pixels off a dot must stay black, which tells dots from solid lines, and the last point
    // checks that the pattern still fits far from the origin.
    EXPECT_GT(at(3 + 5 * 40, 4 + 30 * 10), 0xF0u);
    EXPECT_EQ(at(3 + 5 * 40 + 2, 4 + 30 * 10), 0u);
    EXPECT_EQ(at(3 + 5 * 40, 4 + 30 * 10 + 2), 0u);
    EXPECT_GT(at(3 + 5 * 120, 4 + 30 * 17), 0xF0u);
}

TEST_F(LevelEditorTest, TheCharacterKeysToggleTheirSettings) {
    const struct {
        char key;
        bool (*read)(const TestEditor&);
    } cases[] = {
        {'g', [](const TestEditor& e) { return e.gridOn; }},
        {7, [](const TestEditor& e) { return e.gridOn; }},  // Ctrl+G
        {',', [](const TestEditor& e) { return e.drawSelection; }},
        {'.', [](const TestEditor& e) { return e.handleDisplay == 1; }},
        {';', [](const TestEditor& e) { return e.multiPlace; }},
        {' ', [](const TestEditor& e) { return e.paused; }},
        {'s', [](const TestEditor& e) { return e.singleSelection; }},
        {'k', [](const TestEditor& e) { return e.orderMode; }},
        {4, [](const TestEditor& e) { return e.infoOverlay; }},  // Ctrl+D
    };
    for (const auto& c : cases) {
        const bool before = c.read(*editor);
        // Each key is sent twice, and the second time must restore the setting, so the cases do
        // not affect one another. The codes 7 and 4 are the control characters for the seventh and
        // fourth letters, G and D.
        editor->OnChar(c.key);
        EXPECT_NE(c.read(*editor), before) << int(c.key);
        editor->OnChar(c.key);
        EXPECT_EQ(c.read(*editor), before) << int(c.key);
    }
    editor->OnChar('u');
    editor->OnChar('u');
    EXPECT_EQ(editor->viewMode, 2);
    editor->OnChar('U');
    EXPECT_EQ(editor->viewMode, 1);
    editor->OnChar(1);  // Ctrl+A: one more panel
    EXPECT_EQ(editor->panelCount, 2);
    editor->OnChar('+');
    EXPECT_FLOAT_EQ(editor->viewScale, 2);
}

TEST_F(LevelEditorTest, OrderModeSendsClickedPegsToTheEndHiddenAndUndoShowsTheLast) {
    Ball* a = AddPeg(100, 100);
    Ball* b = AddPeg(200, 100);
    AddPeg(300, 100, false);
    editor->SetOrderMode(true);
    Click(200, 100);
    Click(100, 100);
    // The list goes from a, b, plain to a, plain, b and then to plain, b, a. The order of the
    // clicks becomes the order at the end of the list.
    const auto placed = Placed();
    EXPECT_EQ(placed[1], b);
    EXPECT_EQ(placed[2], a);
    EXPECT_TRUE(a->editorTouched);
    EXPECT_FALSE(editor->HitTest(100, 100));  // hidden until order mode ends
    // Takes back one click at a time: a can be seen again while b stays hidden.
    editor->Undo(true);
    EXPECT_FALSE(a->editorTouched);
    EXPECT_TRUE(b->editorTouched);
    editor->SetOrderMode(false);
    EXPECT_FALSE(b->editorTouched);
}

// Adjacent bricks of a ring share an end; SnapBricks puts moved ones back against the current one.
TEST_F(LevelEditorTest, SnappingBricksMovesTheOthersOntoTheNearestEndOfTheCurrentBrick) {
    Mouse(300, 250);
    editor->NewBrickRing(false);
    auto bricks = Placed();
    ASSERT_EQ(bricks.size(), 12u);
    auto* target = static_cast<Tovi::Brick*>(bricks[0]);
    auto* next = static_cast<Tovi::Brick*>(bricks[1]);
    auto* after = static_cast<Tovi::Brick*>(bricks[2]);
    const float nextX = next->X(), nextY = next->Y(), afterX = after->X(), afterY = after->Y();
    // Selects the others first and the current one last, so that current is the snap target. With
    // a null current the selection has no current object.
    auto select = [&](std::vector<PhysObj*> others, PhysObj* current) {
        editor->DeselectAll();
        for (PhysObj* obj : others) editor->Select(obj, false);
        if (current) editor->Select(current, true);
    };
    auto shiftBoth = [&] {
        next->OffsetWithMover(7, -4);
        after->OffsetWithMover(7, -4);
    };

    // Not done: a non-brick among the selection, or no brick current.
    shiftBoth();
    Ball* peg = AddPeg(50, 50);
    select({next, after, peg}, target);
    editor->SnapBricks();
    EXPECT_FLOAT_EQ(next->X(), nextX + 7);
    select({next, after}, peg);
    editor->SnapBricks();
    EXPECT_FLOAT_EQ(next->X(), nextX + 7);
    EXPECT_FALSE(target->joinedMinus || target->joinedPlus);

    // Every other selected brick moves by the nearest match's offset; the match is joined.
    select({next, after}, target);
    editor->OnChar('e');
    EXPECT_NEAR(next->X(), nextX, 0.01);
    EXPECT_NEAR(next->Y(), nextY, 0.01);
    EXPECT_NEAR(after->X(), afterX, 0.01);
    EXPECT_NEAR(after->Y(), afterY, 0.01);
    EXPECT_TRUE(target->joinedMinus || target->joinedPlus);
    EXPECT_TRUE(next->joinedMinus || next->joinedPlus);
    EXPECT_FALSE(after->joinedMinus || after->joinedPlus);
}

TEST_F(LevelEditorTest, AHoleLinksOnlyToTheOneOtherSelectedObjectAndUnlinks) {
    auto* hole = new Tovi::Hole();
    hole->MoveTo(100, 100);
    board->AddObject(hole);
    Ball* a = AddPeg(200, 100);
    Ball* b = AddPeg(300, 100);

    editor->Select(a, false);
    editor->Select(b, false);
    editor->Select(hole, true);
    editor->OnChar('h');  // three selected: which one would be ambiguous
    EXPECT_FALSE(hole->linked);
    // With b dropped, a is the one object left beside the hole, so the link is clear.
    editor->Deselect(b);
    editor->OnChar('h');
    EXPECT_EQ(hole->linked.Get(), a);
    editor->Select(a, true);  // a peg current: nothing changes
    editor->OnChar('H');
    EXPECT_EQ(hole->linked.Get(), a);
    editor->Select(hole, true);
    editor->OnChar('H');
    EXPECT_FALSE(hole->linked);
}

TEST_F(LevelEditorTest, ParentMoversCarryTheSelectionAndNeverFormALoop) {
    Ball* parent = AddPeg(100, 300);
    Ball* child = AddPeg(400, 300);
    Ball* other = AddPeg(500, 300);
    // Both are selected without being made current, which leaves nobody to act as the parent.
    editor->Select(child, false);
    editor->Select(other, false);
    editor->OnChar('j');  // nothing current: nothing to ride on
    EXPECT_FALSE(child->mover);

    editor->Select(parent, true);
    editor->OnChar('j');
    ASSERT_TRUE(child->mover && parent->mover && other->mover);
    EXPECT_EQ(child->mover->parent.Get(), parent->mover.Get());
    // The link joins mover to mover and not object to object, so the parent is given a mover as
    // well.
    EXPECT_EQ(other->mover->parent.Get(), parent->mover.Get());
    EXPECT_FALSE(parent->mover->parent);
    // The new paths start where the objects stand.
    editor->Tick();
    EXPECT_FLOAT_EQ(child->X(), 400);
    EXPECT_FLOAT_EQ(parent->X(), 100);

    // Moving the parent with its children moves each child once.
    editor->MoveSelection(10, 0);
    editor->Tick();
    EXPECT_FLOAT_EQ(parent->X(), 110);
    EXPECT_FLOAT_EQ(child->X(), 410);

    // The parent cannot be made to ride on its own child.
    editor->DeselectAll();
    // The roles are swapped: the child is current and would carry its own parent. The link is
    // refused, since a loop of movers would have no start.
    editor->Select(parent, false);
    editor->Select(child, true);
    editor->OnChar('j');
    EXPECT_FALSE(parent->mover->parent);

    // The child and the other are both selected now, so one J frees them together.
    editor->Select(other, false);
    editor->OnChar('J');
    EXPECT_FALSE(child->mover->parent);
    EXPECT_FALSE(other->mover->parent);
}

// What the editor paints, read back from a memory image of the board's size.
class EditorPaintTest : public LevelEditorTest {
protected:
    void SetUp() override {
        // The base set-up must come first, as it creates the editor whose bounds are set here.
        LevelEditorTest::SetUp();
        editor->SetBounds(0, 0, 800, 600);
        image.SetSize(800, 600);
    }
    void Paint() {
        // Cleared before each paint, so that a pixel seen afterwards was drawn by this paint and
        // not by an earlier one.
        std::fill(image.GetPixels(), image.GetPixels() + 800 * 600, 0u);
        Tovi::Graphics g(&image);
        editor->Paint(&g);
    }
    uint32_t At(int x, int y) { return image.GetPixels()[y * 800 + x] & 0xFFFFFF; }
    // Images are drawn through blending that may round a channel down by one or two.
    static bool Near(uint32_t got, uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2) return false;
        return true;
    }
    static void Fill(Tovi::MemoryImage& target, int w, int h, uint32_t argb) {
        target.SetSize(w, h);
        std::fill(target.GetPixels(), target.GetPixels() + w * h, argb);
        // The pixels were written directly, so the image has to be told before it is drawn from
        // again.
        target.PixelsChanged();
    }

    Tovi::MemoryImage image;
};

TEST_F(EditorPaintTest, ASelectedChildIsTiedToItsParentByALine) {
    Ball* parent = AddPeg(100, 300);
    Ball* child = AddPeg(400, 300);
    child->SetParentMover(parent);
    editor->Select(child, true);
    Paint();
    // (250, 300) is half way between the pegs and far outside their radius of 10, so the line
    // alone can colour it.
    EXPECT_EQ(At(250, 300), 0x00FF00u);  // the current object's green
    editor->Select(parent, true);
    Paint();
    EXPECT_EQ(At(250, 300), 0xBBBBFFu);  // plain selected
    editor->drawSelection = false;
    Paint();
    EXPECT_EQ(At(250, 300), 0u);
    editor->drawSelection = true;
    child->SetParentMover(nullptr);
    Paint();
    EXPECT_EQ(At(250, 300), 0u);
}

TEST_F(EditorPaintTest, TheInfoOverlayShowsTheCurrentCharacterAtTheLauncher) {
    Tovi::CharacterMgr characters;
    Tovi::MemoryImage strip;
    Fill(strip, 20, 40, 0xFFFF0000u);  // two frames of 20 x 20; the second is blue
    std::fill(strip.GetPixels() + 20 * 20, strip.GetPixels() + 20 * 40, 0xFF0000FFu);
    strip.PixelsChanged();
    Tovi::CharacterRecord record;
    for (int i = 0; i < 2; ++i) {
        Tovi::CharacterFrame frame;
        frame.image = &strip;
        frame.sourceRect = Tovi::Rect(0, 20 * i, 20, 20);
        record.frames.push_back(frame);
    }
    record.currentFrame = 1;
    // An empty record takes index 0, so the blue frame can appear only if the overlay follows
    // current and does not take the first character.
    characters.characters.push_back(Tovi::CharacterRecord());
    characters.characters.push_back(record);
    characters.current = 1;
    board->characterMgr = &characters;

    Paint();
    EXPECT_EQ(At(180, 68), 0u);
    editor->OnChar(4);  // Ctrl+D
    Paint();
    // Centred on (180, 68) of the field: the frame shown, not the strip.
    EXPECT_TRUE(Near(At(180, 68), 0x0000FFu));
    // A frame of 20 by 20 centred on (180, 68) begins at (170, 58), so (171, 59) is inside it and
    // (168, 56) is outside.
    EXPECT_TRUE(Near(At(171, 59), 0x0000FFu));
    EXPECT_EQ(At(168, 56), 0u);
    EXPECT_EQ(At(340, 100), 0x00FFFFu);  // the overlay's outline
    // characters is local to this test while the board lives until TearDown, so the pointer must
    // not stay behind.
    board->characterMgr = nullptr;
}

TEST_F(EditorPaintTest, TheDisplayFrameShowsInTheViewModesAboveZero) {
    Fill(*board->interfaceMgr->leftFrame, 88, 600, 0xFFFF8000u);
    // Scrolled as when the editor opens: the field where the board shows it.
    editor->viewX = -float(board->field.mX);
    editor->viewY = -float(board->field.mY);
    const struct {
        int viewMode;
        bool overlay;
        bool frame;
    } cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {3, false, true}, {1, true, false}};
    for (const auto& c : cases) {
        editor->SetViewMode(c.viewMode);
        editor->infoOverlay = c.overlay;
        Paint();
        // (20, 300) lies in the left frame, which is 88 wide. The last case has view mode 1 and
        // still shows no frame, because the overlay takes its place.
        EXPECT_EQ(Near(At(20, 300), 0xFF8000u), c.frame) << c.viewMode << c.overlay;
    }
}

TEST_F(LevelEditorTest, PanelsAndTheirFieldsStayInFrontWhenTheOrderChanges) {
    Tovi::WidgetManager manager{nullptr};
    manager.AttachChild(editor.get());
    editor->SetPanelCount(2);
    auto indexOf = [&](Tovi::Widget* widget) {
        int i = 0;
        for (Tovi::Widget* child : manager.Children()) {
            if (child == widget) return i;
            ++i;
        }
        return -1;
    };
    auto inFront = [&](Tovi::Widget* back, Tovi::Widget* front) {
        // Later children are in front. A widget that is not attached has index -1 and fails the
        // check on either side.
        return indexOf(back) >= 0 && indexOf(back) < indexOf(front);
    };
    Tovi::EditorWidget* panel0 = editor->panels[0].get();
    Tovi::EditorWidget* panel1 = editor->panels[1].get();

    // Raising the editor must bring its panels along, or it would cover them and take their
    // clicks.
    manager.RaiseWidget(editor.get());
    EXPECT_TRUE(inFront(editor.get(), panel0));
    EXPECT_TRUE(inFront(editor.get(), panel1));
    for (auto& field : panel0->fields) EXPECT_TRUE(inFront(panel0, field.get()));

    manager.RaiseWidget(panel0);
    EXPECT_TRUE(inFront(panel1, panel0));
    for (auto& field : panel0->fields) EXPECT_TRUE(inFront(panel0, field.get()));
    for (auto& button : panel0->scrollButtons) EXPECT_TRUE(inFront(panel0, button.get()));

    editor->OnChar(1);  // Ctrl+A: a third panel is attached in front
    EXPECT_EQ(editor->panelCount, 3);
    EXPECT_TRUE(inFront(editor.get(), editor->panels[2].get()));
    editor->OnChar(1);
    editor->OnChar(1);
    editor->OnChar(1);
    // Three more presses from 3 panels would give 6, but the number stops at 5.
    EXPECT_EQ(editor->panelCount, 5);
    host.keys[0x10] = true;  // Shift: one fewer
    editor->OnChar(1);
    host.keys[0x10] = false;
    // The panel still exists in the editor's list; it has merely left the manager.
    EXPECT_EQ(indexOf(editor->panels[4].get()), -1);
    // The manager is local and the editor outlives it, so the editor is detached here. Its panels
    // must go with it.
    manager.DetachChild(editor.get());
    EXPECT_EQ(indexOf(panel0), -1);
}

TEST_F(LevelEditorTest, WhatIsPlacedFollowsTheMouseOnlyOverTheFieldWithTheKeys) {
    Tovi::WidgetManager manager{nullptr};
    editor->SetBounds(0, 0, 800, 600);
    manager.AttachChild(editor.get());
    editor->SetPanelCount(1);  // the panel covers y 550..600
    manager.GiveFocus(editor.get());
    auto moveTo = [&](int x, int y) {
        // The position is given both to the host, which the editor polls, and to the manager,
        // which works out the widget under the mouse. Tick then moves what is being placed.
        Mouse(x, y);
        manager.OnMouseMove(x, y);
        editor->Tick();
    };
    Mouse(200, 150);
    editor->PlaceNewObject(0);
    PhysObj* peg = editor->current.Get();
    moveTo(300, 200);
    EXPECT_FLOAT_EQ(peg->X(), 300);
    moveTo(300, 570);  // over the panel
    // The panel is under the mouse, so the peg stays at the last position over the field, y 200.
    EXPECT_FLOAT_EQ(peg->Y(), 200);
    moveTo(320, 220);
    EXPECT_FLOAT_EQ(peg->X(), 320);
    manager.GiveFocus(editor->panels[0]->fields[0].get());
    moveTo(340, 240);  // typing in a field
    // The mouse is over the field again, but the keys go to an edit field, so the peg stays at
    // 320.
    EXPECT_FLOAT_EQ(peg->X(), 320);
    manager.DetachChild(editor.get());
}

}  // namespace

// '?' fills the keyboard reference (shown at the mouse by the application); 'c' offers to copy the attributes of the panel
// under the mouse to the selection, and asks only over a panel.
TEST_F(LevelEditorTest, TheKeyboardReferenceAndTheAttributeCopyAreOnTheirKeys) {
    Tovi::WidgetManager manager{nullptr};
    editor->SetBounds(0, 0, 800, 600);
    manager.AttachChild(editor.get());
    editor->SetPanelCount(1);
    Mouse(200, 100);
    editor->OnChar('?');
    ASSERT_NE(editor->keyboardHelp, nullptr);
    EXPECT_EQ(editor->keyboardHelp->mTitle, "Keyboard Reference");
    EXPECT_GE(editor->keyboardHelp->mList->LineCount(), 1);

    editor->Select(AddPeg(100, 100), true);
    editor->answer = 2;  // Cancel
    editor->OnChar('c');
    // The mouse is still at (200, 100), away from the panel, so there is nothing to copy from and
    // no question is put.
    EXPECT_TRUE(editor->asked.empty());
    const Tovi::EditorWidget& panel = *editor->panels[0];
    // Just inside the panel's corner, whatever place the editor gave it.
    Mouse(panel.mX + 10, panel.mY + 10);
    editor->OnChar('c');
    EXPECT_EQ(editor->asked,
              std::vector<std::string>{"Do you want to copy the current group of attributes to all selected objects?"});
    manager.DetachChild(editor.get());
}
