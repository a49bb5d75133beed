// The level editor's keyboard map and the tools behind it.
#include <algorithm>
#include <cmath>

#include "glintmoor/editor/EditorKeys.h"
#include "glintmoor/editor/EditorWidget.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/Vector2.h"
#include "tovi/core/PropertyValue.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265358979f;

void SetNumber(PhysObj* obj, const char* key, double value) {
    obj->SetProperty(key, PropertyValue::PropertyValueFromNumber(value));
}

}  // namespace

// Handles typed characters; keys without one, such as the arrows, go to OnKeyPress. Codes 1 to 26
// are Ctrl with a letter, so 3 is Ctrl+C and 26 is Ctrl+Z. They have no upper case, which is why
// their second form asks for the Shift state instead.
void LevelEditorWidget::OnChar(char c) {
    // Whatever a key changes shows at once, even while the editor stands still.
    Invalidate();
    const bool shift = ModifierShift();
    // Without the cast, characters above 127 would be negative where char is signed.
    const int ch = static_cast<unsigned char>(c);
    // Letters are compared in lower case: the upper case (Shift) is the other form of a command
    // that has two, and the same command for one that has a single form.
    const int lower = ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
    const bool upper = lower != ch;
    switch (lower) {
        case 1:
            SetPanelCount(panelCount + (shift ? -1 : 1));
            return;
        case 3:
            CopyToBuffer(kClipboard);
            return;
        case 4:
            SetViewMode(0);
            infoOverlay = !infoOverlay;
            return;
        case 5:
            SetActive(false, false);
            return;
        case 7:
        case 'g':
            gridOn = !gridOn;
            return;
        case 12:
            if (shift)
                OpenNextLevel();
            else
                OpenLevel("");
            return;
        // Enter clears the path marks of all objects here, while OnKeyPress uses the same key to
        // drop an object being placed.
        case 13:
            SetShowPath(false, true);
            return;
        case 14:
            ClearLevel();
            return;
        case 15:
            board->RefreshObjects(true);
            return;
        case 18:
            OpenAutoSave(!shift);
            return;
        case 19:
            SaveLevel("");
            return;
        case 20:
        case 't':
            ResetMovers();
            return;
        case 22:
            PasteBuffer(kClipboard, true);
            return;
        case 24:
            DeleteSelection(true, true);
            return;
        case 26:
            Undo(true);
            return;
        case ' ':
            paused = !paused;
            return;
        case '+':
            StepViewScale(1);
            return;
        case '-':
            StepViewScale(-1);
            return;
        case ',':
            drawSelection = !drawSelection;
            return;
        case '.':
            handleDisplay = 1 - handleDisplay;
            return;
        case ';':
            multiPlace = !multiPlace;
            return;
        case '=':
            DistributePhase();
            return;
        case '?':
            ShowKeyboardReference();
            return;
        case 'a':
            AutoSave(true);
            return;
        case 'b':
            NewBrick(0, upper);
            return;
        case 'v':
            NewBrick(1, upper);
            return;
        case 'c':
            CopyGroupAttributes();
            return;
        case 'd':
            // An active mouse mode of any kind is switched off first; only from mode 0 does the
            // key choose 1 or 3.
            SetMouseMode(mouseMode != 0 ? 0 : upper ? 3 : 1);
            return;
        case 'e':
            SnapBricks();
            return;
        case 'f':
            MirrorCopy(0, !upper);
            return;
        case 'r':
            MirrorCopy(1, !upper);
            return;
        case 'h':
            LinkHole(!upper);
            return;
        case 'i':
            if (upper)
                LoadImageObject();
            else
                SetMouseMode(4);
            return;
        case 'j':
            SetParentMovers(!upper);
            return;
        case 'k':
            SetOrderMode(!orderMode);
            return;
        case 'l':
            NewLine();
            return;
        case 'm':
            SetShowPath(!upper, false);
            return;
        case 'n':
            TakeBrickDefaults();
            return;
        case 'o':
            GetPlayFieldState().StepShapeViewMode();
            return;
        case 'p':
            if (upper)
                ReversePolys();
            else
                NewPoly();
            return;
        case 'q':
            NewBrickRing(!upper);
            return;
        case 's':
            SetSingleSelection(!singleSelection);
            return;
        case 'u':
            SetViewMode(viewMode + (upper ? -1 : 1));
            return;
        case 'z':
            Reorder(!upper, false);
            return;
        default:
            return;
    }
}

// The order of the tests matters: Alt+E comes first, then digits whatever modifiers are held, and
// then the Alt block, which swallows every other Alt combination so that it can't scroll the view
// or delete.
void LevelEditorWidget::OnKeyPress(int key) {
    Invalidate();
    const bool shift = ModifierShift(), ctrl = ModifierCtrl(), alt = ModifierAlt();
    if (alt && key == 'E') {
        OpenLevel(kEditLevel);
        return;
    }
    if (key >= '0' && key <= '9') {
        // Ctrl with a digit stores the selection in that buffer; the digit without Ctrl pastes
        // from it.
        UseBuffer(key - '0', ctrl);
        return;
    }
    if (alt) {
        RefreshPanels();
        // Alt alone moves by 1, with Ctrl by 5, with Shift by 20 and with both by 50.
        // MoveSelection takes these as cells when the grid is on, so Ctrl with cells 10 wide moves
        // by 50 units before snapping.
        const int step = ctrl && shift ? 50 : shift ? 20 : ctrl ? 5 : 1;
        if (key == EditorKeys::kLeft) MoveSelection(-step, 0);
        if (key == EditorKeys::kRight) MoveSelection(step, 0);
        if (key == EditorKeys::kUp) MoveSelection(0, -step);
        if (key == EditorKeys::kDown) MoveSelection(0, step);
        if (key == 'Z') Reorder(!shift, true);
        RefreshPanels();
        return;
    }
    const float scroll = shift ? float(M(0.1)) : 50.0f;
    switch (key) {
        case EditorKeys::kReturn:
            if (placing != 0 && board->host) {
                const Point mouse = board->host->MousePosition();
                // Enter stands in for a single click at the mouse position, so the object is
                // dropped the same way as with the mouse.
                OnMouseDown(mouse.mX, mouse.mY, 1);
            }
            return;
        case EditorKeys::kEscape:
            SetOrderMode(false);
            ResetEditState();
            SetMouseMode(0);
            return;
        case EditorKeys::kPrior:
        case EditorKeys::kNext:
            if (ctrl)
                RecentPanel()->StepGroup(key == EditorKeys::kPrior ? -1 : 1);
            else
                WheelStep(key == EditorKeys::kPrior);
            return;
        case EditorKeys::kLeft:
            viewX -= scroll;
            return;
        case EditorKeys::kRight:
            viewX += scroll;
            return;
        case EditorKeys::kUp:
            viewY -= scroll;
            return;
        case EditorKeys::kDown:
            viewY += scroll;
            return;
        case EditorKeys::kDelete:
            // An object still being placed is removed here without a snapshot. The selection is
            // then empty and the next call does nothing, so Delete during placing is a plain
            // cancel.
            EndPlacing();
            DeleteSelection(false, true);
            return;
        default:
            return;
    }
}

// Starts a line that is drawn with the mouse. If the current object is a line, the new one begins
// at whichever of its ends is nearer to the mouse, so repeated use draws a connected chain;
// otherwise it begins at the snapped mouse position.
void LevelEditorWidget::NewLine() {
    DiscardUndo();
    float sx = MouseFieldX(), sy = MouseFieldY();
    SnapToGrid(sx, sy);
    if (current && current->shapeKind == PhysObj::kShapeLine) {
        Line* line = static_cast<Line*>(current.Get());
        const float mx = MouseFieldX(), my = MouseFieldY();
        // Squared distances are enough to compare the two ends.
        const float d1 =
            (line->startX - mx) * (line->startX - mx) + (line->startY - my) * (line->startY - my);
        const float d2 = (line->endX - mx) * (line->endX - mx) + (line->endY - my) * (line->endY - my);
        sx = d1 < d2 ? line->startX : line->endX;
        sy = d1 < d2 ? line->startY : line->endY;
        // The line being drawn stays where it is.
        placing = 0;
    } else {
        ResetEditState();
    }
    DeselectAll();
    Line* line = new Line(sx, sy, sx + 40, sy + 40);
    AddAndSelect(line, true);
    placing = 1;
    SetMouseMode(1);
    line->dragHandle = 2;
}

// Starts a polygon or, in mouse mode 2 with a polygon current, adds a point to it. Repeated use
// therefore draws one polygon point by point.
void LevelEditorWidget::NewPoly() {
    DiscardUndo();
    float mx = MouseFieldX(), my = MouseFieldY();
    SnapToGrid(mx, my);
    if (mouseMode == 2 && current && current->shapeKind == PhysObj::kShapePoly) {
        Poly* poly = static_cast<Poly*>(current.Get());
        // Points are stored relative to the polygon's position: with the polygon at (100, 100) and
        // the mouse at (130, 90) the new point is (30, -10).
        poly->AddPoint(mx - poly->X(), my - poly->Y());
        poly->dragHandle = int32_t(poly->points.size());
        return;
    }
    ResetEditState();
    Poly* poly = new Poly();
    // The shift by 20 puts the first point, (20, 20), right under the mouse and the second one 20
    // units further along both axes.
    poly->MoveTo(mx - 20, my - 20);
    poly->AddPoint(20, 20);
    poly->AddPoint(40, 40);
    poly->RebuildEdges();
    AddAndSelect(poly, true);
    placing = 1;
    SetMouseMode(2);
    // Handles count from 1 here, so 2 is the last of the two points, just as points.size() is
    // after a point is added above.
    poly->dragHandle = 2;
}

// With a brick current, the new one is attached to it at a corner chosen from the mouse position;
// otherwise a default brick is put at the mouse.
void LevelEditorWidget::NewBrick(int reversed, bool drag) {
    DiscardUndo();
    changed = true;
    const float mx = MouseFieldX(), my = MouseFieldY();
    // Type code 6 is what makes the cast to Brick valid; SnapBricks and TakeBrickDefaults check
    // for it in the same way.
    if (current && current->TypeCode() == 6) {
        Brick* previous = static_cast<Brick*>(current.Get());
        Vector2 corners[4];
        if (!previous->GetCorners(corners)) return;
        CountedRef<Brick> brick(NewDefaultBrick());
        // The alignment has to come before ResetEditState, which deletes the previous brick if
        // that was still being placed. The counted reference holds the new brick until the board
        // has it.
        brick->AlignToCorner(*previous, mx, my, reversed != 0);
        ResetEditState();
        AddAndSelect(brick.Get(), true);
        if (drag) {
            placing = 1;
            brick->BeginHandleDrag(mx, my);
            SetMouseMode(1);
        }
        return;
    }
    ResetEditState();
    Brick* brick = NewDefaultBrick();
    brick->MoveTo(mx, my);
    brick->BuildShape();
    AddAndSelect(brick, true);
}

// Lays a closed ring of default bricks around the mouse and, if asked, gives each a mover that
// circles the same centre.
void LevelEditorWidget::NewBrickRing(bool withMovers) {
    if (brickAngle <= 0) return;
    // The count is rounded down and the bricks are then spread evenly: an angle of 25 gives 14
    // bricks about 25.7 degrees apart. An angle above 360 gives 0 and is refused, as is one so
    // small that more than 200 bricks would be needed.
    const int n = int(360.0f / brickAngle);
    if (n > 200 || n < 1) return;
    const float mx = MouseFieldX(), my = MouseFieldY();
    ResetEditState();
    // NewDefaultBrick reads its rotation from the editor's setting, so the loop changes that
    // setting for each brick and the last line of the method restores it.
    const float r0 = brickRotation;
    Brick* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        brickRotation = r0 + float(i) * 360.0f / float(n);
        Brick* brick = NewDefaultBrick();
        brick->BuildShape();
        const float a = brick->brickRotation * kPi / 180.0f;
        // The sine is subtracted because y grows downward on the field: a rotation of 90 puts the
        // brick above the mouse.
        brick->MoveTo(mx + brick->radius * std::cos(a), my - brick->radius * std::sin(a));
        if (previous) {
            Vector2 offset;
            float best = 1e20f;
            // Each brick is shifted to fit the one before it, which closes small gaps left by the
            // computed positions.
            if (brick->FindSnapOffset(*previous, offset, best)) brick->MoveBy(offset.x, offset.y);
        }
        AddAndSelect(brick, i == 0);
        previous = brick;
    }
    if (withMovers) {
        for (auto& [obj, ref] : selection) {
            // The cast holds because ResetEditState emptied the selection and the loop above added
            // nothing but bricks.
            Brick* brick = static_cast<Brick*>(obj);
            Mover* mover = new Mover();
            mover->MoveCentreTo(mx, my);
            obj->SetMover(mover);
            SetNumber(obj, "mover_type", 13);
            SetNumber(obj, "mover_time", 600);
            // The path runs through the middle of the brick's thickness: radius 100 and thickness
            // 20 give 110.
            SetNumber(obj, "mover_radius", std::trunc(brick->thickness / 2 + brick->radius));
            // A percentage of the cycle: where the brick stands on the ring.
            SetNumber(obj, "mover_phase", 100.0 * WrapFloat(-brick->brickRotation, 360.0f) / 360.0);
            SetNumber(obj, "mover_rotation", -brick->brickRotation);
        }
    }
    brickRotation = r0;
}

// Adds a mirrored copy of the selection and leaves the originals alone. With several objects
// selected, the current one is the pivot and isn't copied. A single object is mirrored about its
// own position if shapes is set; in the remaining cases the pivot is (320, 240).
void LevelEditorWidget::MirrorCopy(int leftRight, bool shapes) {
    DiscardUndo();
    float px = 320, py = 240;
    if (current) {
        px = current->X();
        py = current->Y();
        if (selection.size() > 1) {
            Deselect(current.Get());
        } else if (!shapes) {
            px = 320;
            py = 240;
        }
    }
    if (!CopyToBuffer(kMirror)) return;
    // The copies arrive exactly on top of the originals and replace them as the selection, so the
    // loop below mirrors the copies alone.
    PasteBuffer(kMirror, false);
    for (auto& [obj, ref] : selection) obj->Mirror(px, py, leftRight != 0, shapes);
}

// Attaching makes the current object the parent of all other selected ones and skips the object
// itself; detaching applies to the whole selection, the current object included.
void LevelEditorWidget::SetParentMovers(bool attach) {
    if (attach) {
        if (!current) return;
        for (auto& [obj, ref] : selection)
            if (obj != current.Get()) obj->SetParentMover(current.Get());
        return;
    }
    for (auto& [obj, ref] : selection) obj->SetParentMover(nullptr);
}

// With all set, the marks are cleared on the entire board and the value of on is ignored.
void LevelEditorWidget::SetShowPath(bool on, bool all) {
    if (all) {
        for (auto& obj : board->objects) obj->editorFlag = false;
        return;
    }
    for (auto& [obj, ref] : selection) obj->editorFlag = on;
}

// Moves the other selected bricks up to the current one, which stays put. If the selection holds
// anything but bricks, or no fit is found, nothing changes.
void LevelEditorWidget::SnapBricks() {
    if (!current || current->TypeCode() != 6) return;
    Brick* target = static_cast<Brick*>(current.Get());
    for (auto& [obj, ref] : selection)
        if (obj->TypeCode() != 6) return;
    Vector2 offset, best;
    // The running best goes into every FindSnapOffset call, and the last call to return true
    // settles both the offset and the brick that is joined.
    float bestSquared = 1e8f;
    Brick* match = nullptr;
    for (auto& [obj, ref] : selection) {
        if (obj == target) continue;
        if (static_cast<Brick*>(obj)->FindSnapOffset(*target, offset, bestSquared)) {
            best = offset;
            match = static_cast<Brick*>(obj);
        }
    }
    if (!match) return;
    // All the others move by the one offset, so their arrangement among themselves is kept.
    for (auto& [obj, ref] : selection)
        if (obj != target) obj->OffsetWithMover(best.x, best.y);
    match->JoinWith(*target);
}

void LevelEditorWidget::LinkHole(bool link) {
    if (!current || current->shapeKind != PhysObj::kShapeHole) return;
    Hole* hole = static_cast<Hole*>(current.Get());
    if (!link) {
        hole->linked.Reset();
        return;
    }
    // The link needs exactly two selected objects, so that there is no doubt which one the current
    // hole is tied to.
    if (selection.size() != 2) return;
    for (auto& [obj, ref] : selection)
        if (obj != hole) hole->linked = ref;
}

// These settings feed NewDefaultBrick, and the angle also decides how many bricks NewBrickRing
// lays.
void LevelEditorWidget::TakeBrickDefaults() {
    if (!current || current->TypeCode() != 6) return;
    const Brick* brick = static_cast<const Brick*>(current.Get());
    brickRadius = brick->radius;
    brickAngle = brick->spanAngle;
    brickThickness = brick->thickness;
    brickRotation = brick->brickRotation;
    brickSubdiv = brick->subdivisions;
    brickType = brick->brickType;
    // The settings' fields show the new defaults.
    RefreshPanels();
}

void LevelEditorWidget::ReversePolys() {
    for (auto& [obj, ref] : selection)
        if (obj->shapeKind == PhysObj::kShapePoly) static_cast<Poly*>(obj)->ReversePoints();
}

// Spreads the phases evenly in board order, not in the order of selection. Four objects get 0, 25,
// 50 and 75; 100 is left out because it is the same point of the cycle as 0. With nothing selected
// the loop finds no object, so the division by zero isn't reached.
void LevelEditorWidget::DistributePhase() {
    if (Ask("Would you like to distribute movement phase among selected objects?", "Distribute Phase?") !=
        kYes)
        return;
    const double count = double(selection.size());
    int i = 0;
    for (auto& obj : board->objects) {
        if (!IsSelected(obj.Get())) continue;
        obj->EnsureMover();
        // The key takes a percentage of the cycle; kept even while the path is still empty (type 0).
        obj->SetProperty("mover_phase", PropertyValue::PropertyValueFromNumber(100.0 * double(i++) / count),
                         true);
    }
}

void LevelEditorWidget::ClearLevel() {
    if (Ask("Do you want to clear the level?", "Clear Level?") != kYes) return;
    // The old level is saved while it is still on the board and autosaveName still belongs to it;
    // the name is cleared only at the end.
    AutoSave(false);
    UpdateWindowTitle("");
    lastSaveTime = NowMs();
    changed = false;
    // Selection, placing and undo all refer to objects of the old level, so they are dropped
    // before the board is replaced.
    ResetEditState();
    // The cleared level stands on the base level as any level does, and has no file yet.
    board->LoadEmptyLevel();
    autosaveName.clear();
    levelToBegin = true;
}

}  // namespace Tovi
