/*
 * Runs the level editor as a widget over the board: it opens and closes the editor, turns mouse
 * input into selections and edits, and paints the field with its marks. A press settles what is
 * selected and where it was grabbed, a drag is merely noted, and Tick then moves objects or
 * handles to the mouse. These steps share placing, mouseMode, selection and current. The display
 * and select masks, rebuilt when the view mode changes, decide what Paint shows and what a click
 * can hit. On closing, the autosave comes before the level goes back to the game.
 */
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/ObjectSyncMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/editor/EditorKeys.h"
#include "glintmoor/editor/EditorWidget.h"
#include "glintmoor/editor/GlobalEditVal.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/Vector2.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/PropertyValue.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SpriteTransform.h"
#include "tovi/platform/Clock.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

LevelEditorWidget::LevelEditorWidget(Board* owner) : LevelEditor(owner) {
    settings.Assign(new GlobalEditVal(this));
    for (auto& panel : panels) panel = std::make_unique<EditorWidget>(this);
    // Builds both masks, since SetDisplayFlags goes on to SetSelectFlags.
    SetDisplayFlags(0);
}

// The panels are owned here but may still hang in the widget manager, so they are detached before
// their memory goes.
LevelEditorWidget::~LevelEditorWidget() {
    for (auto& panel : panels)
        if (panel->mParent) panel->mParent->DetachChild(panel.get());
    if (keyboardHelp && keyboardHelp->IsShown()) keyboardHelp->Close(false);
    autosaveName.clear();
    current.Reset();
    sharedMovers.clear();
    selection.clear();
    settings.Reset();
}

LevelEditor* LevelEditorWidget::MakeFor(Board* owner) {
    return new LevelEditorWidget(owner);
}

// ---- Host services ----

int LevelEditorWidget::Ask(const std::string& text, const std::string& caption) {
    // Without an application nothing is asked and the answer is 2. Callers go on only when they
    // get kYes.
    return gToviApp ? gToviApp->MessageBoxNarrow(text, caption, 35) : 2;
}

bool LevelEditorWidget::PlayingDemo() const {
    return gToviApp && gToviApp->IsPlayingDemo();
}

uint32_t LevelEditorWidget::NowMs() const {
    return Platform::TickCount();
}

bool LevelEditorWidget::ModifierShift() const {
    return KeyHeld(EditorKeys::kShift);
}

bool LevelEditorWidget::ModifierCtrl() const {
    return KeyHeld(EditorKeys::kCtrl);
}

bool LevelEditorWidget::ModifierAlt() const {
    return KeyHeld(EditorKeys::kAlt);
}

bool LevelEditorWidget::WindowHasFocus() const {
    // Without an application the editor counts as focused, or Tick would do nothing.
    return !gToviApp || gToviApp->mHasFocus;
}

bool LevelEditorWidget::KeyHeld(int virtualKey) const {
    return board && board->host && board->host->KeyHeld(virtualKey);
}

void LevelEditorWidget::ReportError(const std::string& text, const std::string& caption) {
    if (gToviApp) gToviApp->MessageBoxNarrow(text, caption, 0);
}

// ---- Opening and closing ----

void LevelEditorWidget::SetActive(bool on, bool prepare) {
    PlayFieldState& state = GetPlayFieldState();
    // However the editor was opened (a developer key, the command line), the game it touched is
    // no longer the player's own: marked on the way in, and again on the way out for a level
    // the editor loaded or cleared meanwhile (a level start unmarks).
    board->debugMgr->MarkEdited();
    if (on) {
        SetBoundsRect(Rect(board->mX, board->mY, board->mWidth, board->mHeight));
        if (board->mManager && !mManager) {
            // The editor joins the manager before SetPanelCount below, which attaches panels only
            // when there is one.
            board->mManager->AttachChild(this);
            board->mManager->GiveFocus(this);
        }
        autosaveName.clear();
        // Only a level loaded or cleared during this session is begun again on closing.
        levelToBegin = false;
        state.OpenEditor();
        if (gToviApp && gToviApp->mMusicInterface) gToviApp->mMusicInterface->HaltAllSongs();
        definitions.Load(EditorDefinitions::kDefaultPath);
        // The panels choose their groups again once the definitions have been loaded.
        for (auto& panel : panels) panel->SelectGroup(panel->groupIndex);
        // Comes before the view mode and the panel count are applied, so that the values just read
        // are the ones used.
        if (!settingsLoaded) LoadGlobalsAndBuffers();
        // Puts the field where the board shows it: with field.mX at 80, a point 80 pixels into the
        // widget is field x 0.
        viewX = -float(board->field.mX);
        viewY = -float(board->field.mY);
        paused = true;
        lastSaveTime = NowMs();
        changed = false;
        SetViewMode(viewMode);
        SetOrderMode(false);
        SetPanelCount(panelCount);
        if (prepare) PrepareForEditing();
        if (board->host) board->host->LogForTests("Editor opened");
        return;
    }
    // Editing is wound up before the save, because ObjectsToSave leaves out whatever is still
    // being placed.
    ResetEditState();
    AutoSave(false);
    // What was autosaved went to the hand-over file too: the game goes on with that level.
    if (!autosaveName.empty() && !PlayingDemo()) board->levelPath = kEditLevel;
    for (Ball* ball : board->balls) ball->stuckTicks = 0;
    state.CloseEditor();
    // View mode 3 may have moved the fever objects, so they go back to the phase the running game
    // is in.
    SetFeverPhase(board->logicMgr && board->logicMgr->fever);
    if (mManager) {
        mManager->GiveFocus(board);
        // The manager is kept in a local so that the call does not depend on mManager while the
        // editor is being detached.
        WidgetManager* manager = mManager;
        manager->DetachChild(this);
    } else {
        // Without a manager no detaching takes place, so the closing work is called directly. The
        // null argument skips the base class.
        OnDetachedFromManager(nullptr);
    }
    // A level loaded or cleared here is begun by the rules as the editor left it: its pegs get
    // their colours and the game plays it.
    if (levelToBegin) {
        levelToBegin = false;
        board->BeginLevel();
        board->debugMgr->MarkEdited();
    }
    if (board->host) board->host->LogForTests("Editor closed");
}

// Also runs when the manager drops the editor without SetActive. After a normal closing the second
// AutoSave finds nothing changed. panelCount is left alone, so it is saved with the settings and
// the same panels come back at the next opening.
void LevelEditorWidget::OnDetachedFromManager(WidgetManager* manager) {
    if (manager) Widget::OnDetachedFromManager(manager);
    AutoSave(false);
    for (auto& panel : panels)
        if (panel->mParent) panel->mParent->DetachChild(panel.get());
    WriteFile(kGlobalsFile, GlobalsBytes());
}

// ---- Property panels ----

int LevelEditorWidget::UpdateCount() const {
    return board->host ? board->host->UpdateCount() : 0;
}

// Panels stack upwards from the bottom edge. In a widget 600 high at y 0, panels 100 high would
// stand at 500, 400 and so on. Surplus panels are detached but not destroyed, and without a
// manager only the count is stored.
void LevelEditorWidget::SetPanelCount(int n) {
    panelCount = std::clamp(n, 0, kPanels);
    for (int i = 0; i < kPanels; ++i) {
        EditorWidget* panel = panels[i].get();
        if (i < panelCount && mManager && !panel->mParent) {
            panel->SetBounds(mX, mY + mHeight - kPanelHeight * (i + 1), mWidth, kPanelHeight);
            mManager->AttachChild(panel);
        } else if (i >= panelCount && panel->mParent) {
            panel->mParent->DetachChild(panel);
        }
    }
}

// The upper edge of the stack built by SetPanelCount; with no panels it is the widget's bottom
// edge.
int LevelEditorWidget::PanelsTop() const {
    return mY + mHeight - kPanelHeight * panelCount;
}

void LevelEditorWidget::OnZOrderChanged() {
    if (!mManager) return;
    // From the last panel down: each goes right in front of the editor and takes its fields with
    // it, so the order ends editor, panel 0 and its fields, panel 1 and its fields, ...
    for (int i = panelCount - 1; i >= 0; --i)
        if (panels[i]->mManager == mManager) mManager->PlaceInFrontOf(panels[i].get(), this);
}

void LevelEditorWidget::RefreshPanels() {
    for (int i = 0; i < panelCount; ++i) panels[i]->Reload(-1);
}

// On equal lastUse the lower panel wins. Panel 0 is the answer even when no panel is open, so the
// result is not null.
EditorWidget* LevelEditorWidget::RecentPanel() {
    EditorWidget* recent = panels[0].get();
    for (int i = 1; i < panelCount; ++i)
        if (panels[i]->lastUse > recent->lastUse) recent = panels[i].get();
    return recent;
}

void LevelEditorWidget::OpenChooserAtObject(bool preview) {
    if (!current || panelCount == 0) return;
    // The object's box in widget coordinates, widened by 8 on each side so that the chooser does
    // not touch it.
    const float left = current->x1 - viewX - 8, right = current->x2 - viewX + 8;
    const float top = current->y1 - viewY - 8, bottom = current->y2 - viewY + 8;
    // The room left over on the four sides of the box.
    const float l = left, r = float(mWidth) - right, t = top, b = float(mHeight) - bottom;
    int x = 0, y = 0, align = 0;
    // A side needs more than 200 to be used. Left and right are tried before above and below, and
    // the mouse position is the last resort.
    if (l > 200 || r > 200) {
        y = int((top + bottom) / 2);
        align = 8;
        // The right side is taken whenever it has room. In a width of 800, a box from 500 to 560
        // leaves 240 on the right and goes there; one from 500 to 700 leaves 100, so the left is
        // used and align becomes 9.
        if (l > r && r <= 200) {
            x = int(left);
            align |= 1;
        } else {
            x = int(right);
        }
    } else if (t > 200 || b > 200) {
        x = int((left + right) / 2);
        align = 4;
        if (t > b && b <= 200) {
            y = int(top);
            align |= 2;
        } else {
            y = int(bottom);
        }
    } else if (board->host) {
        x = board->host->MousePosition().mX;
        y = board->host->MousePosition().mY;
    }
    EditorWidget* panel = RecentPanel();
    // Brought up to date first, because the chooser opens on the panel's focused field.
    panel->RefreshIfChanged();
    panel->OpenChooser(panel->focusedField, preview, x + mX, y + mY, align);
}

void LevelEditorWidget::CopyGroupAttributes() {
    if (!board->host) return;
    const Point mouse = board->host->MousePosition();
    EditorWidget* panel = nullptr;
    // A detached panel may still have its old bounds, so its parent is checked before the mouse
    // position is.
    for (int i = 0; i < panelCount && !panel; ++i)
        if (panels[i]->mParent && panels[i]->ContainsPoint(mouse.mX, mouse.mY)) panel = panels[i].get();
    if (!panel) return;
    if (Ask("Do you want to copy the current group of attributes to all selected objects?",
            "Copy Group Attributes?") != kYes)
        return;
    // Taken after the answer and before the fields are applied, so a refusal leaves no snapshot
    // and the copy can be undone.
    TakeUndoSnapshot(false);
    panel->ApplyAllFields();
}

void LevelEditorWidget::ShowKeyboardReference() {
    if (!keyboardHelp) keyboardHelp = std::make_unique<PopupListWidget>(0, nullptr);
    // The list is kept between calls, so it is closed and emptied before being filled again;
    // otherwise its lines would pile up.
    if (keyboardHelp->IsShown()) keyboardHelp->Close(false);
    keyboardHelp->ClearItems();
    if (Font* font = SkinFont("FONT_SMALLMONO")) keyboardHelp->mList->mFont = font;
    keyboardHelp->mMaxWidth = M(400);
    keyboardHelp->mMaxHeight = M(300);
    keyboardHelp->mTitle = "Keyboard Reference";
    // Panel 0 exists even when none is shown, so the help does not depend on the panel count.
    panels[0]->FillKeyboardHelp(*keyboardHelp);
    keyboardHelp->mBottomLimit = PanelsTop();
    if (mManager && board->host) {
        const Point mouse = board->host->MousePosition();
        keyboardHelp->ShowAt(mouse.mX, mouse.mY, 0);
    }
}

// ---- View ----

bool LevelEditorWidget::ViewScaled() const {
    // Paint can scale only through a 3D device. Without one the mouse must be read unscaled as
    // well, or clicks would miss what is drawn.
    return viewScale != 1.0f && board->host && board->host->Device3D();
}

// The reverse of the transform in Paint, which scales about the widget's centre. With a width of
// 800, scale 2 and no offset, screen x 600 is (600 - 400) / 2 + 400 = 500 in the field.
float LevelEditorWidget::FieldX(float sx) const {
    const float x = sx - float(mX), half = float(mWidth) / 2;
    return ViewScaled() ? (x - half) / viewScale + half + viewX : x + viewX;
}

float LevelEditorWidget::FieldY(float sy) const {
    const float y = sy - float(mY), half = float(mHeight) / 2;
    return ViewScaled() ? (y - half) / viewScale + half + viewY : y + viewY;
}

float LevelEditorWidget::MouseFieldX() const {
    return FieldX(float(board->host ? board->host->MousePosition().mX : 0));
}

float LevelEditorWidget::MouseFieldY() const {
    return FieldY(float(board->host ? board->host->MousePosition().mY : 0));
}

// Rounds to the nearest grid line counted from the grid's origin; a point halfway goes up. With
// cells of 10 from 0, 13 gives 10, 15 gives 20 and -3 gives 0.
void LevelEditorWidget::SnapToGrid(float& x, float& y) const {
    if (!gridOn) return;
    auto snap = [](float p, int origin, int size) {
        const float s = float(std::max(size, 1));
        const float d = p - float(origin);
        // fmod keeps the sign of its first argument, so points before the origin are measured from
        // the line below them: -3 gives 7, not -3.
        const float r = d >= 0 ? std::fmod(d, s) : s - std::fmod(-d, s);
        return r < s / 2 ? p - r : p + (s - r);
    };
    x = snap(x, gridX, gridWidth);
    y = snap(y, gridY, gridHeight);
}

void LevelEditorWidget::StepViewScale(int direction) {
    float step = float(direction);
    // Steps are whole above 1 and quarters below it: from 1, up leads to 2 and down to 0.75.
    if (viewScale < 1 || (viewScale == 1 && direction < 0)) step *= 0.25f;
    float scale = viewScale + step;
    if (scale < 0.25f) scale = 0.25f;
    // Brings the scale back to a whole number. The added 0.1 absorbs rounding, so 0.75 plus 0.25
    // ends at exactly 1, which ViewScaled compares against.
    if (scale >= 0.9f) scale = FloorFloat(scale + 0.1f);
    viewScale = scale;
}

// View modes 0 and 1 add both high bits, modes 2 and 3 only 0x20000: 5 becomes 0x30005 or 0x20005.
int LevelEditorWidget::BuildMask(int bits) const {
    if (viewMode <= 1) return bits | 0x10000 | 0x20000;
    return (bits & ~(0x10000 | 0x20000)) | 0x20000;
}

void LevelEditorWidget::SetDisplayFlags(int bits) {
    // The bits are kept as given, so that SetViewMode can build the mask anew for another mode.
    givenDisplay = bits;
    displayMask = BuildMask(bits);
    // The select mask contains the display mask, so it has to follow.
    SetSelectFlags(givenSelect);
}

void LevelEditorWidget::SetSelectFlags(int bits) {
    givenSelect = bits;
    selectMask = BuildMask(bits | displayMask);
    // Deselect erases from the selection, so the objects to drop are gathered first and the map is
    // not changed while it is walked.
    std::vector<PhysObj*> drop;
    for (auto& [obj, ref] : selection)
        if (!obj->HasFilterFlags(bits)) drop.push_back(obj);
    for (PhysObj* obj : drop) Deselect(obj);
}

void LevelEditorWidget::SetViewMode(int mode) {
    // Wraps both ways, so stepping down from 0 gives 3 and stepping up from 3 gives 0.
    viewMode = ((mode % 4) + 4) % 4;
    SetFeverPhase(viewMode == 3);
    // These base-level objects are marked unless the view mode is 2 or the level's file name
    // begins with an underscore.
    const bool show = viewMode == 2 || PathFileName(board->levelPath).rfind('_', 0) == 0;
    for (auto& obj : board->objects)
        if (obj->baseObj && (obj->id == "freeball" || obj->id == "bumperhole" || obj->id == "freeballcover"))
            obj->editorTouched = !show;
    // The masks depend on the view mode and are rebuilt last.
    SetDisplayFlags(givenDisplay);
}

void LevelEditorWidget::SetFeverPhase(bool on) {
    for (auto& obj : board->objects)
        if (obj->id == "fever") obj->RunMoverToPhase(on ? 0.5f : 0.0f, true);
}

void LevelEditorWidget::SetOrderMode(bool on) {
    // Without this, setting the same mode again would wipe the marks of the pegs already clicked.
    if (on == orderMode) return;
    SetSelectFlags(on ? 1 : 0);
    for (auto& obj : board->objects) obj->editorTouched = false;
    orderMode = on;
    // The loop above also cleared the marks that the view mode puts on base-level objects; this
    // sets them again.
    SetViewMode(viewMode);
}

void LevelEditorWidget::SetSingleSelection(bool on) {
    singleSelection = on;
    // Single selection works on the current object, so one is chosen if there is none.
    if (on && !current) SelectNeighbour(true);
}

void LevelEditorWidget::ResetMovers() {
    for (auto& obj : board->objects) obj->SetMoverTick(0);
}

// Undoes what play did to the pegs: they are unlit, visible and collidable again. Objects without
// peg data only have their movers set back.
void LevelEditorWidget::PrepareForEditing() {
    ResetMovers();
    for (auto& obj : board->objects) {
        if (!obj->pegInfo) continue;
        obj->pegInfo->SetLit(false);
        obj->SetCollidableAndVisible(true);
    }
}

// ---- Selection ----

PhysObj* LevelEditorWidget::HitTest(float x, float y) {
    // In a mouse mode the current object is tried first, so it can still be worked on when another
    // lies over it.
    if (mouseMode != 0 && current && current->HasFilterFlags(selectMask) && current->HitTest(x, y, true))
        return current.Get();
    // Runs from the back of the list, because later objects are drawn over earlier ones.
    for (auto it = board->objects.rbegin(); it != board->objects.rend(); ++it) {
        PhysObj* obj = it->Get();
        if (obj->HasFilterFlags(selectMask) && obj->HitTest(x, y, false)) return obj;
    }
    return nullptr;
}

// editorSelection is 2 for the current object, 1 for others selected and 0 for the rest. The map
// holds a counted reference, so a selected object outlives its removal from the board. Selecting
// it twice adds no second entry.
void LevelEditorWidget::Select(PhysObj* obj, bool makeCurrent) {
    if (!obj) return;
    selection[obj] = CountedRef<PhysObj>(obj);
    if (makeCurrent) {
        if (current) current->editorSelection = 1;
        current.Assign(obj);
    }
    obj->editorSelection = current.Get() == obj ? 2 : 1;
}

void LevelEditorWidget::Deselect(PhysObj* obj) {
    auto it = selection.find(obj);
    obj->editorSelection = 0;
    if (current.Get() == obj) current.Reset();
    // Erased last, since this may be the final reference that keeps the object alive.
    if (it != selection.end()) selection.erase(it);
}

void LevelEditorWidget::DeselectAll() {
    for (auto& [obj, ref] : selection) obj->editorSelection = 0;
    // An object being placed is on the board already, so letting go of it changes the level.
    if (placing != 0) changed = true;
    rubberBand = false;
    selection.clear();
    current.Reset();
}

void LevelEditorWidget::AddAndSelect(PhysObj* obj, bool makeCurrent) {
    // Selecting first takes a counted reference to a new object before the board is given the raw
    // pointer.
    Select(obj, makeCurrent);
    board->AddObject(obj);
}

void LevelEditorWidget::SetMouseMode(int mode) {
    // Leaving mode 2 finishes the polygon: its path is closed and its winding put in order, unless
    // Shift is held to keep it open. Either way it is centred on its points.
    if (mouseMode == 2 && current && current->shapeKind == PhysObj::kShapePoly) {
        Poly* poly = static_cast<Poly*>(current.Get());
        if (!ModifierShift()) {
            poly->ClosePath();
            poly->NormaliseWinding();
        }
        poly->CentreOnPoints();
    }
    mouseMode = mode;
    if (mode != 0) {
        // A position far from the mouse, so that Tick sees a move at once and does not take the
        // first position for the old one.
        lastDragX = MouseFieldX() - 1000;
        lastDragY = MouseFieldY() + 1000;
    } else {
        for (auto& obj : board->objects) obj->dragHandle = 0;
    }
}

// ---- Mouse ----

void LevelEditorWidget::OnMouseDown(int sx, int sy, int clicks) {
    Invalidate();
    if (mManager) mManager->GiveFocus(this);
    DiscardUndo();
    const float fx = FieldX(float(sx)), fy = FieldY(float(sy));
    // Kept as whole numbers for OnMouseDrag, which compares against them to tell a drag from a
    // click.
    downX = int(fx);
    downY = int(fy);
    dragStarted = false;
    rubberBand = false;
    // A negative click count breaks off placing or a mouse mode and does nothing else.
    if (clicks < 0 && (placing != 0 || mouseMode != 0)) {
        ResetEditState();
        return;
    }
    if (placing != 0) {
        changed = true;
        // Remembered because placing is cleared before the next object is taken up, which may set
        // it again.
        const int was = placing;
        placing = 0;
        if (mouseMode != 0) {
            SetMouseMode(0);
        } else if (multiPlace) {
            selection.clear();
            if (current) current->editorSelection = 0;
            current.Reset();
            // Multi place goes on with the same source: 1 asks for the same kind again, and -3
            // takes buffer 3 once more.
            if (was == 1)
                CyclePlaceKind(0);
            else if (was < 0)
                UseBuffer(-was, false);
        }
        return;
    }
    PhysObj* hit = HitTest(fx, fy);
    if (orderMode) {
        if (hit && hit->pegInfo) {
            const CountedRef<PhysObj> keep(hit);
            // The peg moves to the end of the list, so clicking pegs one after another leaves them
            // in that order. Splicing moves the entry itself, without a copy.
            board->objects.splice(board->objects.end(), board->objects, board->FindObject(hit, false));
            hit->editorTouched = true;
        }
        return;
    }
    const bool shift = ModifierShift(), ctrl = ModifierCtrl();
    bool deselected = false;
    PhysObj* madeCurrent = nullptr;
    if (mouseMode == 0 && !shift && !ctrl) {
        // A plain press on the current object changes nothing, and one on another selected object
        // only makes that current. The group stays selected in both cases and can be dragged as a
        // whole.
        if (hit && hit == current.Get()) {
        } else if (hit && IsSelected(hit)) {
            Select(hit, true);
            madeCurrent = hit;
        } else {
            DeselectAll();
            if (hit) {
                Select(hit, true);
                madeCurrent = hit;
            }
        }
    } else if (mouseMode == 0 && ctrl && hit && IsSelected(hit)) {
        Deselect(hit);
        deselected = true;
    } else {
        // Ctrl or Shift: the current object stays selected but is current no more, and what was
        // hit becomes current. A mouse mode keeps the selection as it is and adds what was hit.
        if (mouseMode == 0 && current) {
            current->editorSelection = 1;
            current.Reset();
        }
        if (hit) {
            Select(hit, true);
            madeCurrent = hit;
        }
    }
    if (madeCurrent || (hit && hit == current.Get())) {
        PhysObj* obj = current.Get();
        // The distance from the anchor to the mouse. Tick subtracts it again, so the object does
        // not jump to the mouse when the drag begins.
        grabX = fx - obj->AnchorX();
        grabY = fy - obj->AnchorY();
    }
    if (mouseMode == 0 && !hit && !deselected) {
        // A press on empty ground starts the rubber band, and grabX and grabY then hold its fixed
        // corner instead of an offset.
        rubberBand = clicks > 0;
        grabX = fx;
        grabY = fy;
    }
    if (mouseMode != 0) {
        lastDragX = fx - 1000;
        lastDragY = fy + 1000;
        for (auto& [obj, ref] : selection) {
            // In mode 3 a polygon gets handle -1 instead of one looked up at the mouse. Other
            // handle drags start only when a single object is selected.
            if (mouseMode == 3 && obj->shapeKind == PhysObj::kShapePoly) {
                obj->dragHandle = -1;
            } else if (selection.size() == 1) {
                TakeUndoSnapshot(false);
                // Shared state that BeginHandleDrag may look at; it goes back to 0 straight after,
                // so that the modifier applies to this press alone.
                GetPlayFieldState().pointEditMode = shift ? 1 : ctrl ? 2 : 0;
                obj->BeginHandleDrag(fx, fy);
                GetPlayFieldState().pointEditMode = 0;
            }
        }
    } else if (clicks < 0) {
        OpenChooserAtObject(clicks == -2);
    }
}

void LevelEditorWidget::OnMouseDrag(int sx, int sy) {
    Invalidate();
    // The mouse must reach another whole field unit before this counts as a drag: from 10.2 to
    // 10.9 nothing happens.
    if (int(FieldX(float(sx))) == downX && int(FieldY(float(sy))) == downY) return;
    RefreshPanels();
    if (!dragStarted) {
        dragStarted = true;
        // Tick moves nothing until dragStarted is set, so the snapshot shows the objects where
        // they were before the drag.
        if (board->host && board->host->LeftButtonHeld()) TakeUndoSnapshot(false);
    }
}

void LevelEditorWidget::OnMouseUp(int sx, int sy, int) {
    Invalidate();
    if (mouseMode != 0) SetMouseMode(0);
    RefreshPanels();
    if (!rubberBand) return;
    rubberBand = false;
    // A press and release on one spot spans no area and selects nothing.
    if (!dragStarted) return;
    const float mx = FieldX(float(sx)), my = FieldY(float(sy));
    // The band may be pulled in any direction: from 50 back to 20 gives left edge 20 and width 30.
    const Rect rect(int(std::min(grabX, mx)), int(std::min(grabY, my)), int(std::fabs(mx - grabX)),
                    int(std::fabs(my - grabY)));
    for (auto& obj : board->objects) {
        if (!obj->HasFilterFlags(selectMask) || !obj->IntersectsRect(rect)) continue;
        // The first object caught becomes current if there is none; the others are just added.
        Select(obj.Get(), !current);
    }
}

void LevelEditorWidget::OnMouseWheel(int delta) {
    Invalidate();
    // Type code 6 is what makes the cast to Brick valid. The radius changes by 10 per wheel step
    // within 10 to 10000, and the shape is rebuilt from it.
    if (mouseMode == 3 && current && current->TypeCode() == 6) {
        Brick* brick = static_cast<Brick*>(current.Get());
        brick->SetRadius(std::clamp(brick->radius + 10.0f * float(delta), 10.0f, 10000.0f));
        brick->BuildShape();
        RefreshPanels();
        return;
    }
    if (board->host) {
        const Point mouse = board->host->MousePosition();
        // Over an open panel the wheel is not taken as an editor step.
        for (int i = 0; i < panelCount; ++i)
            if (panels[i]->mParent && panels[i]->ContainsPoint(mouse.mX, mouse.mY)) return;
    }
    if (delta != 0) WheelStep(delta > 0);
}

// ---- Tick and drawing ----

void LevelEditorWidget::Tick() {
    // Without focus the whole tick is left out, autosave included.
    if (!WindowHasFocus()) return;
    // The field may move under the editor's own drawing every tick: the widget
    // manager finds what changed and repaints only that.
    InvalidateContent();
    const uint32_t now = NowMs();
    // Unsigned subtraction stays right when the millisecond counter wraps. The time is reset
    // whether or not anything was saved, so a try comes about once a minute.
    if (now - lastSaveTime > 59999) {
        AutoSave(false);
        lastSaveTime = now;
    }
    // A copy with counted references, so a change to the board's list during an update cannot
    // break the loop.
    std::vector<CountedRef<PhysObj>> objects(board->objects.begin(), board->objects.end());
    for (auto& obj : objects) {
        if (paused) {
            // While paused, an object is held at its mover's position and updated as if standing
            // still. The flag is put back so that it moves on when the pause ends.
            const bool wasMoving = obj->moving;
            obj->moving = false;
            obj->SnapToMover();
            obj->Update();
            obj->moving = wasMoving;
        } else {
            obj->Update();
        }
    }
    const bool leftHeld = board->host && board->host->LeftButtonHeld();
    if (!current || !((leftHeld && dragStarted) || placing != 0)) return;
    // Nothing follows the mouse while a panel field has the keys or the mouse is off the field.
    if (mManager && (mManager->mFocusWidget != this || mManager->mOverWidget != this)) return;
    float mx = MouseFieldX(), my = MouseFieldY();
    if (mouseMode != 0) {
        SnapToGrid(mx, my);
        // Between two grid points nothing is done, so handles are dragged only when the snapped
        // point changes.
        if (mx == lastDragX && my == lastDragY) return;
        lastDragX = mx;
        lastDragY = my;
        for (auto& [obj, ref] : selection) {
            if (mouseMode == 4) {
                obj->imageDx = mx - obj->X();
                obj->imageDy = my - obj->Y();
            } else {
                obj->DragHandleTo(mx, my);
            }
        }
        return;
    }
    // Where the current object's anchor should be. With the mouse at 118, a grab offset of 2 and
    // cells of 10 from 0, 116 snaps to 120; an anchor at 103 then moves by 17.
    float tx = mx - grabX, ty = my - grabY;
    SnapToGrid(tx, ty);
    const float dx = tx - current->AnchorX(), dy = ty - current->AnchorY();
    if (dx == 0 && dy == 0) return;
    // The current object's step is applied to the whole selection. Only its anchor lands on the
    // grid, and the others keep their distances to it.
    for (auto& [obj, ref] : selection) {
        ShiftChildMovers(obj, dx, dy);
        obj->OffsetWithMover(dx, dy);
    }
}

void LevelEditorWidget::DrawGrid(Graphics& g) {
    if (!gridOn) return;
    // Cell sizes are kept in 5..100 wherever they are set; the clamp keeps the loops finite anyway.
    const int w = std::clamp(gridWidth, 5, 100), h = std::clamp(gridHeight, 5, 100);
    constexpr int kTile = 200;
    // The dots are drawn once into a tile, which is made again when the grid's origin or cell size
    // differs from the cached one.
    if (!gridTile || gridCache[0] != gridX || gridCache[1] != gridY || gridCache[2] != w ||
        gridCache[3] != h) {
        if (!gridTile) gridTile = std::make_unique<MemoryImage>();
        gridTile->SetSize(kTile, kTile);
        uint32_t* pixels = gridTile->GetPixels();
        std::fill(pixels, pixels + kTile * kTile, 0u);
        // The dots start at pixel 1 and the tile is drawn one pixel up and left, so they fall
        // exactly on the grid.
        for (int y = 1; y < kTile; y += h)
            for (int x = 1; x < kTile; x += w) pixels[y * kTile + x] = 0xFFFFFFFFu;
        gridTile->PixelsChanged();
        gridCache[0] = gridX;
        gridCache[1] = gridY;
        gridCache[2] = w;
        gridCache[3] = h;
    }
    // Tiles advance by the largest multiple of the cell that fits in 199, for cells of 30 by 180.
    // They overlap a little, dot upon dot, and leave no gap.
    const int stepX = ((kTile - 1) / w) * w, stepY = ((kTile - 1) / h) * h;
    const int left = int(viewX), top = int(viewY);
    // The last grid line before the view's edge or one further out: with origin 0, cells of 30 and
    // left at 250, drawing starts at 210.
    int startX = gridX - ((gridX - left) / w + 1) * w, startY = gridY - ((gridY - top) / h + 1) * h;
    for (int y = startY; y < top + mHeight; y += stepY)
        for (int x = startX; x < left + mWidth; x += stepX) g.DrawImage(gridTile.get(), x - 1, y - 1);
}

void LevelEditorWidget::Paint(Graphics* g) {
    g->SetColor(Color::ColorRGB(0, 0, 0));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SaveState();
    // The view scale takes effect only on a 3D display, through its transform.
    D3DInterface* device = ViewScaled() && g->mIs3D ? board->host->Device3D() : nullptr;
    if (device) {
        Matrix3x3 m;
        // Moves the widget's centre to the origin, scales, and moves it back. FieldX and FieldY
        // must stay the reverse of this.
        m.PreTranslate(-viewX - float(mWidth) / 2, -viewY - float(mHeight) / 2);
        m.PreScale(viewScale, viewScale);
        m.PreTranslate(float(mWidth) / 2, float(mHeight) / 2);
        device->PushMatrix(m, true);
        // Zoomed out, the field reaches past the editor's own rectangle.
        g->mClipRect = Rect(-100000, -100000, 200000, 200000);
    } else {
        g->Translate(int32_t(-viewX), int32_t(-viewY));
    }
    const Color selectionColour =
        Color::ColorFromRGBAndAlpha(uint32_t(singleSelection ? M(0x808080) : M(0xBBBBFF)), 255);
    // Layers go from back to front: background objects, shadows of the others, the overlay or
    // display frame, the grid, then the remaining objects with their marks.
    for (auto& obj : board->objects)
        if (obj->HasFilterFlags(displayMask) && obj->background) obj->Draw(*g);
    for (auto& obj : board->objects)
        if (obj->HasFilterFlags(displayMask) && !obj->background) obj->DrawShadow(*g);
    if (infoOverlay)
        DrawInfoOverlay(*g);
    else if (viewMode > 0)
        DrawDisplayFrame(*g);
    DrawGrid(*g);
    const Color green = Color::ColorRGB(0, 255, 0);
    for (auto& obj : board->objects) {
        if (!obj->HasFilterFlags(displayMask)) continue;
        if (!obj->background) obj->Draw(*g);
        if (obj != current)
            DrawObjectDecor(*g, obj.Get(), selectionColour);
        else if (!singleSelection)
            DrawObjectDecor(*g, obj.Get(), green);
    }
    // In single selection the current object's marks come last, over everything else.
    if (singleSelection && current) DrawObjectDecor(*g, current.Get(), green);
    if (rubberBand) {
        const float mx = MouseFieldX(), my = MouseFieldY();
        g->SetColor(Color::ColorRGB(255, 255, 255));
        // The same rectangle that OnMouseUp selects with.
        g->DrawRect(int(std::min(grabX, mx)), int(std::min(grabY, my)), int(std::fabs(mx - grabX)),
                    int(std::fabs(my - grabY)));
    }
    if (!infoOverlay) {
        g->SetColor(Color::ColorRGB(0, 255, 255));
        g->DrawRect(0, 0, board->field.mWidth - 1, board->field.mHeight - 1);
    }
    // The view transform ends here, so the caption below keeps its size and place at any scale.
    if (device) device->PopMatrix();
    g->RestoreState();
    std::string caption = "Edit";
    if (orderMode) {
        caption = "Edit (Order Mode)";
    } else {
        if (multiPlace) caption += " (Multi Place)";
        static const char* const kModes[] = {"", " (Drag)", " (Make Poly)", " (Center Drag)",
                                             " (Image Drag)"};
        caption += kModes[std::clamp(mouseMode, 0, 4)];
        if (singleSelection) caption += " (Single Sel)";
        if (!drawSelection) caption += " (No Draw Sel)";
        if (paused) caption += " (Paused)";
    }
    // If the skin has no such font, the one already set is used; with none at all the caption is
    // left out.
    if (Font* font = SkinFont("FONT_SMALL")) g->SetFont(font);
    if (Font* font = g->GetFont()) {
        const int baseline = font->GetAscent();
        g->SetColor(Color::ColorRGB(0, 0, 0));
        // Black text two pixels lower and to the right keeps the white text readable on a bright
        // field.
        g->DrawText(caption, 12, baseline + 2);
        g->SetColor(Color::ColorRGB(255, 255, 255));
        g->DrawText(caption, 10, baseline);
    }
}

void LevelEditorWidget::DrawObjectDecor(Graphics& g, PhysObj* obj, const Color& colour) {
    g.SetColor(colour);
    // The mover's path depends on editorFlag alone, so it can show for an object that is not
    // selected.
    if (obj->editorFlag) obj->DrawMoverPath(g);
    if (obj->editorSelection == 0) return;
    // The handles of a polygon are left out while it is being made in mode 2.
    if (handleDisplay == 1 && !(mouseMode == 2 && obj == current.Get())) obj->DrawHandles(g);
    // Switches off the outline and the line to the parent path; the path and the handles above are
    // not affected.
    if (!drawSelection) return;
    // A path that rides on another is tied to it by a line between the two centres.
    if (obj->mover && obj->mover->parent) {
        const Mover* parent = obj->mover->parent.Get();
        g.DrawLine(obj->mover->centreX, obj->mover->centreY, parent->centreX, parent->centreY);
    }
    obj->DrawSelection(g);
}

void LevelEditorWidget::DrawInfoOverlay(Graphics& g) {
    // Where the launcher and the character stand over the field, to place objects clear of them.
    g.SetColor(Color::ColorRGB(0, 255, 255));
    g.DrawRect(0, 0, M(340), M(330));
    const int centreX = M(180);
    GameServices* services = GetGameServices();
    if (Image* back = services ? services->ResourceImage("IMAGE_IP_SHOOTERBACK") : nullptr)
        g.DrawImageCell(back, M(0) + centreX - back->GetCellWidth() / 2, M(15) - back->GetCellHeight() / 2, 0,
                        0);
    CharacterMgr* characters = board->characterMgr;
    const CharacterRecord* record = characters ? characters->GetRecord(characters->current) : nullptr;
    // Checked before the frame is chosen, since the clamp below needs at least one frame to have a
    // valid range.
    if (!record || record->frames.empty()) return;
    const CharacterFrame& frame =
        record->frames[size_t(std::clamp(record->currentFrame, 0, int(record->frames.size()) - 1))];
    if (!frame.image) return;
    SpriteTransform transform;
    transform.Translate(0, float(M(68)));
    transform.Translate(float(centreX), 0);
    g.DrawImageRegionTransformed(frame.image, transform, frame.sourceRect, 0, 0);
}

void LevelEditorWidget::DrawDisplayFrame(Graphics& g) {
    if (!board->interfaceMgr || !board->host) return;
    // The display is laid out in the board's own coordinates, the field's origin inside it.
    Graphics boardG(g);
    // Takes the field's origin off again, because the painter already stands in field coordinates.
    // This is done on a copy, so the caller's offset stays as it is.
    boardG.Translate(-board->field.mX, -board->field.mY);
    board->interfaceMgr->Draw(boardG);
    board->interfaceMgr->DrawBallPanel(boardG);
}

}  // namespace Tovi
