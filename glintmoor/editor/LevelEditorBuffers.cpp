// The level editor's object buffers, undo, placing and list order.
#include <algorithm>
#include <cmath>
#include <set>

#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/ObjectSyncMode.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/SyncObjectMembers.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

namespace {

// CopyToBuffer writes this ahead of the objects, so ReadObjects has to consume it before it can
// read the first one.
constexpr int32_t kBufferVersion = 53;

}  // namespace

void LevelEditorWidget::DiscardUndo() {
    buffers[kUndo].clear();
}

// Saves the selection for Undo, replacing the previous snapshot; with nothing selected the undo
// buffer stays empty. Pass true when the selection is about to be removed from the board: Undo
// then pastes without first deleting what is selected at that time.
void LevelEditorWidget::TakeUndoSnapshot(bool afterDelete) {
    changed = true;
    DiscardUndo();
    snapshotBeforeDelete = afterDelete;
    int position = 1;
    for (auto& obj : board->objects) {
        // Positions count from 1 because 0 means "none". The third object on the board carries 3
        // into the buffer, and Undo puts it back at index 2. The tags serve the copy alone and are
        // cleared right after it.
        if (IsSelected(obj.Get())) obj->editorGroup = position;
        ++position;
    }
    CopyToBuffer(kUndo);
    for (auto& [obj, ref] : selection) obj->editorGroup = 0;
}

// Writes the selected objects to buffer n in board order, not in the order they were selected.
// With nothing selected or n out of range it returns false and the buffer keeps its old contents.
bool LevelEditorWidget::CopyToBuffer(int n) {
    if (selection.empty() || n < 0 || n >= kBuffers) return false;
    RegisterPlayFieldObjects();
    ObjectSyncMode mode(PhysObj::kSyncEditor);
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(32);
    int32_t version = kBufferVersion;
    stream.SetVersion(version);
    stream.SyncInt32(version);
    std::vector<CountedRef<PhysObj>> list;
    for (auto& obj : board->objects)
        if (IsSelected(obj.Get())) list.push_back(obj);
    SyncObjectMembers(stream, list);
    if (n == kUndo) {
        // Undo replaces the selected objects with new copies that bring new movers. Unselected
        // objects that share one of those movers, directly or as a parent, would stay tied to the
        // old instance. They are remembered in sharedMovers, and their references are appended to
        // the buffer so that ReadObjects can bind them to the new movers.
        std::set<Mover*> movers;
        for (auto& obj : list) {
            if (!obj->mover) continue;
            movers.insert(obj->mover.Get());
            if (obj->mover->parent) movers.insert(obj->mover->parent.Get());
        }
        sharedMovers.clear();
        for (auto& obj : board->objects) {
            if (IsSelected(obj.Get()) || !obj->mover) continue;
            if (movers.count(obj->mover.Get()) ||
                (obj->mover->parent && movers.count(obj->mover->parent.Get())))
                sharedMovers.push_back(obj);
        }
        // The order, mover and then parent for each object of sharedMovers, must match the reading
        // loop in ReadObjects.
        for (auto& obj : sharedMovers) {
            SyncMoverRef(stream, obj->mover);
            SyncMoverRef(stream, obj->mover->parent);
        }
    }
    stream.ResolvePendingRefs();
    buffers[n].assign(writer.Data(), writer.Data() + writer.Size());
    stream.Detach();
    // Buffers 0 to 9 also go to disk, buffer 3 as LevelEditor/buffer3.dat; higher numbers live in
    // memory only.
    if (n <= 9) {
        char name[64];
        std::snprintf(name, sizeof(name), "LevelEditor/buffer%d.dat", n);
        WriteFile(name, std::string(buffers[n].begin(), buffers[n].end()));
    }
    return true;
}

// Builds new objects from buffer n and leaves it to the caller to put them on the board. Reading
// the undo buffer also has an effect on objects already there: those in sharedMovers are moved
// over to the newly read movers.
void LevelEditorWidget::ReadObjects(int n, std::vector<CountedRef<PhysObj>>& out) {
    out.clear();
    RegisterPlayFieldObjects();
    ObjectSyncMode mode(PhysObj::kSyncEditor);
    SyncStream stream;
    stream.ReadFromMemory(buffers[n].data(), buffers[n].size());
    std::vector<CountedRef<PhysObj>> log;
    PhysObj::SetReadLog(&log);
    try {
        int32_t version = 0;
        stream.SyncInt32(version);
        stream.SetVersion(kBufferVersion);
        std::vector<CountedRef<PhysObj>> read;
        SyncObjectMembers(stream, read);
        if (n == kUndo) {
            for (auto& obj : sharedMovers) {
                CountedRef<Mover> mover, parent;
                SyncMoverRef(stream, mover);
                SyncMoverRef(stream, parent);
                if (mover) obj->SetMover(mover.Get());
                if (obj->mover && obj->mover->parent) obj->mover->parent = parent;
            }
        }
        stream.ResolvePendingRefs();
        // The result is handed over only after every reference is resolved, so a read that throws
        // leaves out empty and PasteBuffer stops there.
        out.swap(read);
    } catch (const DataReaderException&) {
        for (auto& obj : log) obj->ReleaseLinks();
    }
    // The log is a local variable, so its address has to be withdrawn on the failing path as well
    // as the good one.
    PhysObj::SetReadLog(nullptr);
    stream.Detach();
}

// Puts the contents of buffer n on the board as the new selection. A paste from any buffer but the
// undo buffer itself discards the snapshot. With atMouse false the objects keep their stored
// positions, which Undo and MirrorCopy depend on.
void LevelEditorWidget::PasteBuffer(int n, bool atMouse) {
    if (n < 0 || n >= kBuffers || buffers[n].empty()) return;
    EndPlacing();
    DeselectAll();
    if (n != kUndo) DiscardUndo();
    std::vector<CountedRef<PhysObj>> read;
    ReadObjects(n, read);
    if (read.empty()) return;
    float mx = MouseFieldX(), my = MouseFieldY();
    SnapToGrid(mx, my);
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    for (auto& obj : read) {
        const PointF c = obj->Centre();
        left = std::min(left, c.mX);
        right = std::max(right, c.mX);
        top = std::min(top, c.mY);
        bottom = std::max(bottom, c.mY);
    }
    const float midX = (left + right) / 2, midY = (top + bottom) / 2;
    // The anchor is the object nearest the middle of the group, and it becomes the current one.
    // With centres at x = 0, 40 and 100 the middle is 50 and the anchor stands at 40; for a mouse
    // at 200 the whole group then moves by 160.
    PhysObj* anchor = nullptr;
    float best = 0;
    for (auto& obj : read) {
        const PointF c = obj->Centre();
        const float d = (c.mX - midX) * (c.mX - midX) + (c.mY - midY) * (c.mY - midY);
        if (!anchor || d < best) {
            anchor = obj.Get();
            best = d;
        }
    }
    const float dx = mx - anchor->Centre().mX, dy = my - anchor->Centre().mY;
    for (auto& obj : read) AddAndSelect(obj.Get(), obj.Get() == anchor);
    Select(anchor, true);
    if (!atMouse) return;
    // This needs the whole group selected already, because ShiftChildMovers searches the selection
    // for the parent's object.
    for (auto& obj : read) {
        ShiftChildMovers(obj.Get(), dx, dy);
        obj->OffsetWithMover(dx, dy);
    }
}

// Replaces the present selection with the snapshot and restores the old list order. With discard
// false the snapshot is kept and can be restored again. In order mode it merely clears the mark of
// the last object in the list, and the snapshot is left alone.
void LevelEditorWidget::Undo(bool discard) {
    if (orderMode) {
        if (!board->objects.empty()) {
            PhysObj* last = board->objects.back().Get();
            if (last->editorTouched && last->pegInfo) last->editorTouched = false;
        }
        return;
    }
    if (buffers[kUndo].empty()) return;
    dragStarted = false;
    downX = int(MouseFieldX());
    downY = int(MouseFieldY());
    if (!snapshotBeforeDelete) DeleteSelection(false, false);
    PasteBuffer(kUndo, false);
    std::vector<PhysObj*> pasted;
    for (auto& [obj, ref] : selection) pasted.push_back(obj);
    std::set<int> positions;
    bool usable = true;
    // The order is restored only if every pasted object has a position of its own; one zero or
    // duplicate leaves all of them where the paste put them.
    for (PhysObj* obj : pasted)
        usable = usable && obj->editorGroup > 0 && positions.insert(obj->editorGroup).second;
    if (usable) {
        // Going upward, each object lands with its predecessors already in place: positions 2 and
        // 5 become indexes 1 and 4.
        std::sort(pasted.begin(), pasted.end(),
                  [](PhysObj* a, PhysObj* b) { return a->editorGroup < b->editorGroup; });
        for (PhysObj* obj : pasted) board->MoveObjectTo(obj, obj->editorGroup - 1);
    }
    for (PhysObj* obj : pasted) obj->editorGroup = 0;
    if (discard) DiscardUndo();
}

void LevelEditorWidget::DeleteSelection(bool copy, bool snapshot) {
    if (selection.empty()) return;
    if (copy) CopyToBuffer(kClipboard);
    // The snapshot has to precede the removal, since it takes both the objects and their positions
    // from the board.
    if (snapshot) TakeUndoSnapshot(true);
    // Separate references keep the objects alive and the loop independent of the selection while
    // the board lets go of them.
    std::vector<CountedRef<PhysObj>> doomed;
    for (auto& [obj, ref] : selection) doomed.push_back(ref);
    for (auto& obj : doomed) board->RemoveObject(obj.Get());
    DeselectAll();
}

void LevelEditorWidget::UseBuffer(int n, bool copy) {
    if (n < 0 || n > 9) return;
    if (copy) {
        CopyToBuffer(n);
        return;
    }
    ResetEditState();
    PasteBuffer(n, true);
    if (!current) return;
    grabX = current->X() - current->AnchorX();
    grabY = current->Y() - current->AnchorY();
    // A negative value marks objects that came from a buffer, as against 1 for a new object;
    // CyclePlaceKind tells them apart by it.
    placing = -n;
}

// The brick has no position or built shape yet, and nothing owns it: the caller must place it and
// hand it to AddAndSelect or a counted reference.
Brick* LevelEditorWidget::NewDefaultBrick() {
    Brick* brick = new Brick();
    brick->radius = brickRadius;
    brick->spanAngle = brickAngle;
    brick->leftAngle = brickLeftAngle;
    brick->rightAngle = brickRightAngle;
    brick->thickness = brickThickness;
    brick->brickRotation = brickRotation;
    brick->subdivisions = brickSubdiv;
    brick->brickType = brickType;
    brick->SetHasPegInfo(true);
    return brick;
}

void LevelEditorWidget::PlaceNewObject(int kind) {
    placing = 1;
    // After the clamp, 4 is the one kind that reaches the default branch, the hole.
    placeKind = std::clamp(kind, 0, 4);
    const float mx = MouseFieldX(), my = MouseFieldY();
    PhysObj* obj = nullptr;
    switch (placeKind) {
        case 0:
        case 3: {
            Ball* ball = new Ball(1);
            ball->SetRadius(placeKind == 0 ? 10.0f : 20.0f);
            if (placeKind == 0) ball->SetHasPegInfo(true);
            obj = ball;
            break;
        }
        case 1: {
            Brick* brick = NewDefaultBrick();
            brick->MoveTo(mx, my);
            brick->BuildShape();
            obj = brick;
            break;
        }
        case 2:
            obj = Poly::PolyFromRect(mx - 20, my - 20, 40, 40);
            break;
        default: {
            Hole* hole = new Hole();
            hole->solidColor = 0x0000FF;
            obj = hole;
            break;
        }
    }
    obj->MoveTo(mx, my);
    AddAndSelect(obj, true);
}

// Steps to another kind only if a new object is being placed; coming from a buffer or from no
// placing at all, it offers the last kind again. The range stops at its ends: a step up from 4
// stays at 4.
void LevelEditorWidget::CyclePlaceKind(int step) {
    DiscardUndo();
    if (placing != 0) {
        const int was = placing;
        DeleteSelection(false, false);
        placing = 0;
        if (was == 1) placeKind += step;
    } else {
        grabX = grabY = 0;
        DeselectAll();
    }
    PlaceNewObject(std::clamp(placeKind, 0, 4));
}

void LevelEditorWidget::WheelStep(bool up) {
    if (singleSelection)
        SelectNeighbour(up);
    else
        CyclePlaceKind(up ? 1 : -1);
}

// Cancels placing by deleting the selection, which at that time is the object not yet dropped.
// Code that wants to keep that object must set placing to 0 itself beforehand, as NewLine does.
void LevelEditorWidget::EndPlacing() {
    if (placing == 0) return;
    placing = 0;
    DeleteSelection(false, false);
}

void LevelEditorWidget::ResetEditState() {
    // This must come before DeselectAll, or the undropped object would no longer be selected and
    // would stay on the board.
    EndPlacing();
    DeselectAll();
    DiscardUndo();
}

// Makes the previous or next object in list order current, wrapping at both ends. With several
// objects selected it walks among those and keeps the selection; otherwise it walks the whole
// list.
void LevelEditorWidget::SelectNeighbour(bool towardStart) {
    auto& list = board->objects;
    if (list.empty()) return;
    auto it = current ? board->FindObject(current.Get(), false) : list.end();
    const bool keep = selection.size() > 1;
    if (!keep) DeselectAll();
    // The bound ends the walk even if no object passes the test below.
    for (size_t guard = 0; guard <= list.size(); ++guard) {
        if (towardStart) {
            if (it == list.begin()) it = list.end();
            --it;
        } else {
            if (it != list.end()) ++it;
            if (it == list.end()) it = list.begin();
        }
        if (!keep || IsSelected(it->Get())) break;
    }
    Select(it->Get(), true);
    TakeUndoSnapshot(false);
}

// Moves the selected objects to the front or back of the list, or right before or after the
// current one, and keeps their order among themselves.
void LevelEditorWidget::Reorder(bool toEnd, bool nextToCurrent) {
    if (selection.empty()) return;
    auto& list = board->objects;
    Board::ObjectList::iterator at;
    if (nextToCurrent) {
        if (!current || selection.size() < 2) return;
        at = board->FindObject(current.Get(), false);
        if (at == list.end()) return;
        if (toEnd) ++at;
    } else {
        at = toEnd ? list.end() : list.begin();
    }
    std::vector<Board::ObjectList::iterator> moving;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (IsSelected(it->Get()) && !(nextToCurrent && *it == current)) moving.push_back(it);
    for (auto it : moving) {
        // An object already at the target stays, and the target moves past it. With A and C
        // selected in A B C D and a move to the front, A is skipped and C goes before B, giving A
        // C B D.
        if (it == at) {
            ++at;
            continue;
        }
        list.splice(at, list, it);
    }
}

// With the grid on and a current object, dx and dy count grid cells, otherwise plain units. The
// current object sets the offset for all, so the group keeps its shape: if it stands at 103 and
// its target snaps to 110, everything moves by 7.
void LevelEditorWidget::MoveSelection(int dx, int dy) {
    DiscardUndo();
    float mx = float(dx), my = float(dy);
    if (current && gridOn) {
        float tx = current->X() + float(gridWidth * dx), ty = current->Y() + float(gridHeight * dy);
        SnapToGrid(tx, ty);
        mx = std::trunc(tx - current->X());
        my = std::trunc(ty - current->Y());
    }
    for (auto& [obj, ref] : selection) {
        ShiftChildMovers(obj, mx, my);
        obj->OffsetWithMover(mx, my);
    }
}

// When the object that owns the parent mover is moved along, its shift would reach the child a
// second time through the parent. Adding the offset to the remembered parent position cancels
// that. It is called before OffsetWithMover and stops at the first match, so the offset is added
// once.
void LevelEditorWidget::ShiftChildMovers(PhysObj* obj, float dx, float dy) {
    if (!obj->mover || !obj->mover->parent) return;
    for (auto& [other, ref] : selection) {
        if (other->mover.Get() != obj->mover->parent.Get()) continue;
        obj->mover->lastParentX += dx;
        obj->mover->lastParentY += dy;
        return;
    }
}

}  // namespace Tovi
