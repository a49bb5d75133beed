#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tovi/core/CountedRef.h"
#include "tovi/core/EditValObj.h"
#include "tovi/graphics/PointF.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Graphics;
class Image;
class Mover;
class PegInfo;
class SyncStream;

// The base of every play-field object: pegs, bricks, walls, holes, the launcher and the ball. It
// holds what they share (shape kind, bounds, flags, bounce parameters, colours, image, moving
// path, peg data, editor state) and the operations through which the board, the collision code
// and the editor handle any object. Objects are shared through CountedRef.
class PhysObj : public EditValObj {
public:
    // Shape kinds.
    static constexpr int32_t kShapeHole = 1;
    static constexpr int32_t kShapeBall = 2;
    static constexpr int32_t kShapeCircle = 3;
    static constexpr int32_t kShapeLine = 4;
    static constexpr int32_t kShapePoly = 5;

    // Takes the next object number.
    PhysObj();
    // A deep copy with a number of its own: the moving path and the peg data are copied (the copy
    // of the path rides on the same parent); the image stays the cache's.
    PhysObj(const PhysObj& other);
    PhysObj& operator=(const PhysObj&) = delete;

    // Virtual operations, in the order the design lists them.
    ~PhysObj() override;
    virtual int32_t TypeCode() const;
    virtual int32_t FilterFlags() const;
    virtual void DrawMoverPath(Graphics& g);
    virtual void DrawSelection(Graphics& g);
    virtual void DrawHandles(Graphics& g);
    virtual bool HitTest(float x, float y, bool large);
    virtual bool IntersectsRect(const Rect& rect);
    virtual void OffsetWithMover(float dx, float dy);
    virtual void SetPositionWithMover(float x, float y);
    virtual void BeginHandleDrag(float x, float y);
    virtual void DragHandleTo(float x, float y);
    virtual bool ReloadImage();
    virtual void Mirror(float x, float y, bool horizontal, bool flipShape);
    virtual void MoveTo(float x, float y);
    virtual void MoveBy(float dx, float dy);
    virtual void SetVelocity(float vx, float vy);
    virtual void OnPegChanged(bool hasPeg);
    virtual void ReleaseImage();
    virtual void Update();
    virtual void SetDrawFraction(float fraction);
    virtual void DrawShadow(Graphics& g);
    virtual void Draw(Graphics& g);
    virtual void DrawPegEffects(Graphics& g);
    virtual void ClearMotionHistory();
    virtual void OnCollision(PhysObj* other);
    virtual PointF Centre() const;
    virtual float X() const;
    virtual float Y() const;
    virtual bool CanCollideWith(PhysObj* other);
    virtual void SetActive(bool on);
    // Reads or writes the object's body, whichever the stream does.
    virtual void Sync(SyncStream& stream);
    // Drops the references this object holds to other play-field objects (which may form cycles).
    virtual void ReleaseLinks();
    // Whether Update, run now, would change nothing at all: no path (a mover standing still with
    // the object already where it stands counts as none), no timer counting, no animation, nothing
    // to copy. A class whose Update does more answers for it here too.
    virtual bool UpdateIsIdle() const;
    // Whether the object's update would leave it unchanged at the place (x, y) and turn (angle) of
    // a mover that stands still: there already, not moving, the turn taken. No by default: only
    // the classes that know what their update copies from the mover answer yes.
    virtual bool RestsAt(float x, float y, float angle) const;
    // The same bits: a copy of copied into value would change nothing.
    static bool Unchanged(float value, float copied);
    // Moving the bounds by (dx, dy) keeps their bits.
    bool BoundsUnchangedBy(float dx, float dy) const;
    // While a log is set, every object whose body is read is added to it (a reader that fails
    // releases their links so that nothing read is kept alive by a cycle).
    static void SetReadLog(std::vector<CountedRef<PhysObj>>* log);

    // What the surrounding container needs from every body (process-wide, set by whoever starts an
    // exchange): 0 whole state, 1 level file, 2 editor buffer, 3 computer-player trial.
    static constexpr int32_t kSyncState = 0;
    static constexpr int32_t kSyncLevel = 1;
    static constexpr int32_t kSyncEditor = 2;
    static constexpr int32_t kSyncTrial = 3;
    static int32_t SyncMode();
    static void SetSyncMode(int32_t mode);
    // While set, objects read do not load their images.
    static bool NoImageLoad();
    static void SetNoImageLoad(bool on);

    // Idle objects are skipped by the board's physics step (asleep) until something may have given
    // their update work again. Whoever makes an object's update do something (a timer, an
    // animation, a path, a position) wakes it; a change made without knowing the object (a peg's
    // data lighting it) notes a wake, after which the board looks at every sleeper again.
    void Wake() {
        if (asleep) {
            asleep = false;
            NoteWake();
        }
    }
    // Atomic, so that objects read or changed on another thread never race with the count.
    static void NoteWake() { wakeCount.fetch_add(1, std::memory_order_relaxed); }
    // Changes whenever an object was woken or a wake was noted.
    static uint64_t WakeCount() { return wakeCount.load(std::memory_order_relaxed); }
    // Every change of an object's bounds goes through here first: the collision manager looks
    // again at a sleeper's bounds only after a sleeper's bounds may have changed.
    void BoundsChanging() {
        if (asleep) NoteSleepersChanged();
    }
    // Noted when an object falls asleep and when a sleeper's bounds change.
    static void NoteSleepersChanged() { sleepersChanged.fetch_add(1, std::memory_order_relaxed); }
    // Changes whenever NoteSleepersChanged was called.
    static uint64_t SleepersChangedCount() { return sleepersChanged.load(std::memory_order_relaxed); }

    // The members that an object body reset returns to their defaults.
    void ResetToDefaults();
    void SetCollidableAndVisible(bool on);
    // Hides the object (neither collidable nor visible) after the given number of updates.
    void SetHideTicks(int32_t ticks);
    void SetPegType(int32_t type);
    void SetHasPegInfo(bool on);
    float AnchorX() const;
    float AnchorY() const;
    bool HasFilterFlags(int32_t mask) const { return (FilterFlags() & mask) == mask; }
    // Loads imageName through the image cache; true when an image was obtained.
    bool LoadImage();

    // The moving path.
    void SetMover(Mover* newMover);
    void EnsureMover();
    // This object's path rides on other's (both get one); none releases the parent. False, and
    // nothing changes, when other is this object or already rides on this object's path.
    bool SetParentMover(PhysObj* other);
    void SnapToMover();
    void SetMoverTick(int32_t tick);
    // Sends the object along its path to the phase target, at once or by running there; a negative
    // target runs a whole cycle when the object is already there.
    void RunMoverToPhase(float target, bool atOnce);

    // Image drawing shared by every class: the image centred on (x, y) plus the image offset,
    // turned by angle plus imageRot, or mirrored.
    void DrawImageAt(Graphics& g, Image* img, float x, float y, float angle, bool floatDraw, bool mirrored);
    void DrawOwnImage(Graphics& g, float x, float y, float angle, bool floatDraw, bool mirrored);
    // Draws the part of the own image that a grow style reveals at fraction f (0..1).
    void DrawImageGrow(Graphics& g, float x, float y, float angle, bool floatDraw, int32_t growType, float f);

    int32_t shapeKind = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool collidable = true;
    bool visible = true;
    bool moving = true;
    bool background = false;
    bool foreground = false;
    bool foreground2 = false;
    bool baseObj = false;
    bool ballStopReset = false;
    bool drawSort = false;
    bool drawFloat = false;
    bool smoothMotion = false;
    bool silent = false;
    float bouncy = 0;
    float rolly = 0;
    float maxBounceVel = 0;
    int32_t solidColor = 0;
    int32_t outlineColor = 0xFFFFFF;
    CountedRef<Mover> mover;
    int32_t moverTick = 0;
    int32_t stopMovingTicks = 0;
    int32_t sound = 0;
    int32_t objectNumber = 0;
    std::string id;
    std::string logic;
    std::string imageName;
    int32_t subId = 0;
    Image* image = nullptr;
    // The image was in the image cache already when this object took it (so whatever is drawn
    // into a cached picture once is not drawn into it again).
    bool imageFromCache = false;
    float imageDx = 0;
    float imageDy = 0;
    float imageRot = 0;
    int32_t hideTicks = 0;
    int32_t flipperFlags = 0;
    CountedRef<PegInfo> pegInfo;
    int32_t editorSelection = 0;
    int32_t dragHandle = 0;
    int32_t editorGroup = 0;
    bool editorFlag = false;
    bool editorTouched = false;
    // Skipped by the board's physics step until woken (set only by the board).
    bool asleep = false;

protected:
    // The "physobj_" keys, then "peg_" keys to the peg data and "mover_" keys to the path; an
    // emptied child is dropped unless the keep flag is set.
    bool ExchangeProperty(const std::string& key, int mode) override;

private:
    static inline std::atomic<uint64_t> wakeCount{0};
    static inline std::atomic<uint64_t> sleepersChanged{0};
};

// Whether a file name from level data may be opened: relative, every component a plain name
// (no "..", no drive; '\' counts as '/').
bool IsSafeContentName(const std::string& name);

// A new object for a level file's type code (1 plain object, 2 line, 3 polygon, 4 moving ball,
// 5 circular peg, 6 brick, 7 launcher, 8 hole); null for a code that names no object, which a reader refuses.
PhysObj* CreatePhysObj(int32_t typeCode);
// Makes the play field's objects the stream's polymorphic family.
void RegisterPlayFieldObjects();

// A float of an object body; a reader refuses one that is not finite.
void SyncFiniteFloat(SyncStream& stream, float& value);

}  // namespace Tovi
