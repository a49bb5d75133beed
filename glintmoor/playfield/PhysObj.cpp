/*
 * Gives play-field objects their shared base: a bounding box, an optional mover that carries them
 * along a path, optional peg data, an image, and storage. Update runs the hide countdown, the peg
 * and then the mover, whose position it copies into the object through MoveTo. Code that moves an
 * object therefore has to shift the mover as well, which OffsetWithMover and SetPositionWithMover
 * do. Changes that give Update new work call Wake, the counterpart of UpdateIsIdle. Sync and
 * ExchangeProperty are the two ways in and out for the data, by stream and by named property.
 */
#include "glintmoor/playfield/PhysObj.h"

#include <bit>
#include <cmath>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

bool IsSafeContentName(const std::string& name) {
    // Every component a plain name: no root, no drive, no "..".
    size_t start = 0;
    // Both slashes separate, so "a/b.png" is tested as "a" and then "b.png". A trailing slash
    // leaves start at the string's length, which substr accepts and turns into an empty last
    // component.
    while (true) {
        const size_t end = name.find_first_of("/\\", start);
        const size_t length = end == std::string::npos ? std::string::npos : end - start;
        if (!Platform::Paths::IsSimpleName(std::string_view(name).substr(start, length))) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// The number comes from the play-field state, so constructing an object moves that shared counter
// on.
PhysObj::PhysObj() : objectNumber(GetPlayFieldState().NextObjectNumber()) {}

// The copy gets its own Mover and PegInfo, so changing one object's path or peg leaves the other's
// alone, and it takes a new objectNumber. A member added to the class must be added to this list
// too, or copies silently get its default.
PhysObj::PhysObj(const PhysObj& other)
    : EditValObj(other),
      shapeKind(other.shapeKind),
      x1(other.x1),
      y1(other.y1),
      x2(other.x2),
      y2(other.y2),
      collidable(other.collidable),
      visible(other.visible),
      moving(other.moving),
      background(other.background),
      foreground(other.foreground),
      foreground2(other.foreground2),
      baseObj(other.baseObj),
      ballStopReset(other.ballStopReset),
      drawSort(other.drawSort),
      drawFloat(other.drawFloat),
      smoothMotion(other.smoothMotion),
      silent(other.silent),
      bouncy(other.bouncy),
      rolly(other.rolly),
      maxBounceVel(other.maxBounceVel),
      solidColor(other.solidColor),
      outlineColor(other.outlineColor),
      mover(other.mover ? TOVI_NEW Mover(*other.mover) : nullptr),
      moverTick(other.moverTick),
      stopMovingTicks(other.stopMovingTicks),
      sound(other.sound),
      objectNumber(GetPlayFieldState().NextObjectNumber()),
      id(other.id),
      logic(other.logic),
      imageName(other.imageName),
      subId(other.subId),
      image(other.image),
      imageFromCache(other.imageFromCache),
      imageDx(other.imageDx),
      imageDy(other.imageDy),
      imageRot(other.imageRot),
      hideTicks(other.hideTicks),
      flipperFlags(other.flipperFlags),
      pegInfo(other.pegInfo ? TOVI_NEW PegInfo(*other.pegInfo) : nullptr),
      editorSelection(other.editorSelection),
      dragHandle(other.dragHandle),
      editorGroup(other.editorGroup),
      editorFlag(other.editorFlag),
      editorTouched(other.editorTouched) {}

PhysObj::~PhysObj() = default;

int32_t PhysObj::TypeCode() const {
    return 1;
}

// Five properties set one bit when they hold and a different one when they don't, so a filter can
// ask for either case; the later ones set a bit in one case alone. A collidable ball-shaped peg of
// type code 1 that is touched, variable, not a base object, not crumbling and without sound gives
// 0x1C003.
int32_t PhysObj::FilterFlags() const {
    int32_t flags = 0;
    const PegInfo* peg = pegInfo.Get();
    // Peg data with type 0 counts as no peg here, yet its variable and crumble flags are still
    // reported below.
    flags |= peg && peg->pegType != 0 ? 0x0001 : 0x1000;
    flags |= shapeKind == kShapeBall || shapeKind == kShapeCircle ? 0x0002 : 0x2000;
    flags |= TypeCode() == 6 ? 0x0004 : 0x4000;
    flags |= collidable ? 0x8000 : 0x0008;
    flags |= baseObj ? 0x0010 : 0x10000;
    if (!editorTouched) flags |= 0x20000;
    if (peg && !peg->variable) flags |= 0x0020;
    if (peg && peg->crumble) flags |= 0x0040;
    if (sound != 0) flags |= 0x0080;
    return flags;
}

void PhysObj::DrawMoverPath(Graphics& g) {
    if (mover) mover->DrawPath(g);
}

void PhysObj::DrawSelection(Graphics& g) {
    g.DrawRect(int32_t(x1), int32_t(y1), int32_t(x2 - x1), int32_t(y2 - y1));
}

void PhysObj::DrawHandles(Graphics&) {}

bool PhysObj::HitTest(float x, float y, bool) {
    // The edges belong to the box, and x1 <= x2 and y1 <= y2 are taken for granted.
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool PhysObj::IntersectsRect(const Rect& rect) {
    // Works on whole pixels, and touching edges don't count: a box from 10 to 20 does not meet a
    // rectangle that starts at 20.
    const int32_t x = int32_t(x1), y = int32_t(y1), w = int32_t(x2 - x1), h = int32_t(y2 - y1);
    return rect.mX < x + w && rect.mY < y + h && x < rect.mX + rect.mWidth && y < rect.mY + rect.mHeight;
}

void PhysObj::OffsetWithMover(float dx, float dy) {
    Wake();
    // If the box alone were shifted, the next Update would take the position from the unshifted
    // mover again.
    if (mover) mover->ShiftBy(dx, dy);
    MoveBy(dx, dy);
}

void PhysObj::SetPositionWithMover(float x, float y) {
    Wake();
    if (!mover) {
        MoveTo(x, y);
        return;
    }
    // With a mover, the position given is that of the path's centre. With the centre at 100 and
    // the object at 130, asking for 150 shifts both by 50, and the object ends at 180 on the same
    // point of its path.
    const float dx = x - mover->centreX, dy = y - mover->centreY;
    mover->ShiftBy(dx, dy);
    MoveBy(dx, dy);
}

void PhysObj::BeginHandleDrag(float, float) {
    dragHandle = 0;
}

void PhysObj::DragHandleTo(float, float) {}

bool PhysObj::ReloadImage() {
    return LoadImage();
}

void PhysObj::Mirror(float x, float y, bool horizontal, bool) {
    // Reflects the centre about the given point: with x = 320 and a centre at 300, the shift of 40
    // puts it at 340. The whole path moves by the same amount.
    if (horizontal)
        OffsetWithMover(2 * (x - X()), 0);
    else
        OffsetWithMover(0, 2 * (y - Y()));
}

void PhysObj::MoveTo(float, float) {}

void PhysObj::MoveBy(float dx, float dy) {
    // Called while the box still holds its old values, so it has to stay ahead of the additions.
    BoundsChanging();
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
}

void PhysObj::SetVelocity(float, float) {}

void PhysObj::OnPegChanged(bool) {}

void PhysObj::ReleaseImage() {
    image = nullptr;
}

void PhysObj::Update() {
    // Acts on the step from 1 to 0, so the object is switched off once and a count of 0 means no
    // countdown.
    if (hideTicks != 0 && --hideTicks == 0) SetCollidableAndVisible(false);
    if (pegInfo) pegInfo->Update(*this);
    if (Mover* m = mover.Get()) {
        // The position before the step is kept because the velocity below is the distance covered
        // in this one update.
        const float px = m->x, py = m->y;
        if (moving) {
            ++moverTick;
            m->Compute(moverTick, 0);
        } else if (m->parent) {
            // The tick stands still, but the parent may have moved, so the position has to be
            // worked out again to follow it.
            m->Compute(moverTick, 0);
        }
        MoveTo(m->x, m->y);
        SetVelocity(m->x - px, m->y - py);
    }
    // Counted after the mover's step so that the last tick is still travelled: a count of 5 gives
    // five steps before moving goes off.
    if (stopMovingTicks != 0 && --stopMovingTicks == 0) moving = false;
}

bool PhysObj::UpdateIsIdle() const {
    if (hideTicks != 0 || stopMovingTicks != 0 || (pegInfo && !pegInfo->UpdateIsIdle())) return false;
    const Mover* m = mover.Get();
    // A mover that stands still (not moving, no parent) is copied again by every update: idle once
    // the object is where the mover is.
    return !m || (!moving && !m->parent && RestsAt(m->x, m->y, m->angle));
}

// With this answer an object that has a mover is not reported idle by UpdateIsIdle.
bool PhysObj::RestsAt(float, float, float) const {
    return false;
}

bool PhysObj::Unchanged(float value, float copied) {
    // Compares bits, since == would call 0.0 and -0.0 equal although copying one over the other
    // changes the stored value.
    return std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(copied);
}

bool PhysObj::BoundsUnchangedBy(float dx, float dy) const {
    // A shift can be nonzero and still change nothing: adding 0.000001 to 1000 rounds back to 1000
    // in a float.
    return Unchanged(x1, x1 + dx) && Unchanged(x2, x2 + dx) && Unchanged(y1, y1 + dy) && Unchanged(y2, y2 + dy);
}

void PhysObj::SetHideTicks(int32_t ticks) {
    // A count of 1 hides the object in the next Update, and 0 cancels a running countdown.
    hideTicks = ticks;
    Wake();
}

void PhysObj::SetDrawFraction(float fraction) {
    Mover* m = mover.Get();
    if (!m || !moving) return;
    // The parent's motion is followed by the next update, not here.
    const float sx = m->x, sy = m->y, scx = m->centreX, scy = m->centreY;
    const float slx = m->lastParentX, sly = m->lastParentY;
    // Places the object between the last two ticks: at tick 10 with fraction 0.25 it is computed
    // from tick 9 plus a quarter.
    m->Compute(moverTick - 1, fraction);
    MoveTo(m->x, m->y);
    // The object keeps the in-between position for drawing while the mover goes back to its
    // whole-tick one. Otherwise the next Update would measure its velocity from the drawn
    // position.
    m->x = sx;
    m->y = sy;
    m->centreX = scx;
    m->centreY = scy;
    m->lastParentX = slx;
    m->lastParentY = sly;
}

void PhysObj::DrawShadow(Graphics&) {}

void PhysObj::Draw(Graphics&) {}

void PhysObj::DrawPegEffects(Graphics& g) {
    if (pegInfo) pegInfo->DrawEffects(g, *this);
}

void PhysObj::ClearMotionHistory() {}

void PhysObj::OnCollision(PhysObj*) {}

PointF PhysObj::Centre() const {
    return PointF(X(), Y());
}

float PhysObj::X() const {
    return (x1 + x2) / 2;
}

float PhysObj::Y() const {
    return (y1 + y2) / 2;
}

bool PhysObj::CanCollideWith(PhysObj* other) {
    return other->collidable;
}

void PhysObj::SetActive(bool on) {
    SetCollidableAndVisible(on);
}

// Sync calls this before reading, because values at their default are not in the stream. The
// defaults here must agree with its tests, such as 0xFFFFFF for outlineColor.
void PhysObj::ResetToDefaults() {
    id.clear();
    logic.clear();
    imageName.clear();
    bouncy = rolly = maxBounceVel = 0;
    solidColor = moverTick = stopMovingTicks = sound = hideTicks = flipperFlags = 0;
    outlineColor = 0xFFFFFF;
    pegInfo.Reset();
    mover.Reset();
    ReleaseImage();
    imageDx = imageDy = imageRot = 0;
    foreground = foreground2 = drawSort = drawFloat = smoothMotion = false;
}

void PhysObj::SetCollidableAndVisible(bool on) {
    collidable = on;
    visible = on;
}

void PhysObj::SetPegType(int32_t type) {
    if (!pegInfo) return;
    // Without peg data the call is ignored; it does not turn the object into a peg.
    pegInfo->pegType = type;
    OnPegChanged(true);
}

void PhysObj::SetHasPegInfo(bool on) {
    Wake();
    // OnPegChanged is called just when peg data appears or goes. Asking for the present state
    // keeps the existing data, while switching off discards it.
    if (on && !pegInfo) {
        pegInfo = TOVI_NEW PegInfo();
        OnPegChanged(true);
    } else if (!on && pegInfo) {
        pegInfo.Reset();
        OnPegChanged(false);
    }
}

float PhysObj::AnchorX() const {
    // The counterpart of SetPositionWithMover: setting the position to the anchor's own value
    // moves nothing.
    return mover ? mover->centreX : X();
}

float PhysObj::AnchorY() const {
    return mover ? mover->centreY : Y();
}

bool PhysObj::LoadImage() {
    if (imageName.empty()) return false;
    // The old image goes first, so a failed load leaves none. With an empty name the function has
    // already returned and the present image stays.
    ReleaseImage();
    // A name from level data names a file under the game's folder, nothing else.
    if (!IsSafeContentName(imageName)) return false;
    ImageMgr* cache = GetImageMgr();
    if (!cache) return false;
    const uint32_t alphaColor =
        FindIgnoringCase(imageName, "shadow") >= 0 ? 0x000000 : ImageLib::kDefaultAlphaImageColor;
    // A bare name is looked up among the level images, "rock" as "images/levels/rock", while a
    // name with a slash is used as it stands.
    const bool hasSlash = imageName.find_first_of("/\\") != std::string::npos;
    const std::string path = hasSlash ? imageName : "images/levels/" + imageName;
    image = cache->GetImage(path, &imageFromCache, true, alphaColor);
    return image != nullptr;
}

void PhysObj::SetMover(Mover* newMover) {
    Wake();
    // Null takes the mover away; SnapToMover then does nothing and the object stays where it is.
    mover = newMover;
    SnapToMover();
}

void PhysObj::EnsureMover() {
    if (mover) return;
    Wake();
    mover = TOVI_NEW Mover();
    // Centres the new path on the object.
    mover->MoveCentreTo(X(), Y());
}

bool PhysObj::SetParentMover(PhysObj* other) {
    // Null cuts the tie to the parent but keeps the object's own mover.
    if (!other) {
        if (mover) {
            Wake();
            mover->SetParent(nullptr);
        }
        return true;
    }
    if (other == this) return false;
    // Refuses a parent that already rides on this object, which would close the chain into a loop.
    // Both refusals come before the first change, so a refused call leaves both objects as they
    // were.
    if (mover && other->mover && other->mover->RidesOn(mover.Get())) return false;
    Wake();
    // The tie is between movers, so both objects need one.
    EnsureMover();
    other->EnsureMover();
    mover->SetParent(other->mover.Get());
    return true;
}

void PhysObj::SnapToMover() {
    if (!mover) return;
    Wake();
    // Computes the present tick without advancing it. SetVelocity is not called, so the jump does
    // not count as motion.
    mover->Compute(moverTick, 0);
    MoveTo(mover->x, mover->y);
}

void PhysObj::SetMoverTick(int32_t tick) {
    moverTick = tick;
    SnapToMover();
}

void PhysObj::RunMoverToPhase(float target, bool atOnce) {
    if (!mover) return;
    // A negative target means the same phase, but with a full cycle if the object is there
    // already: with d = 0, pauses of 10 and 20 and a period of 100, it runs for 130 ticks. Phase 0
    // has no negative form, as -0 is not below 0.
    const bool wholeCycle = target < 0;
    if (wholeCycle) target = -target;
    int32_t d = mover->TicksToPhase(moverTick, target);
    if (d <= 0 && wholeCycle) d += mover->pause1 + mover->pause2 + mover->period;
    // Already there and no full cycle asked for: moving and the tick stay as they are.
    if (d <= 0) return;
    if (atOnce) {
        SetMoverTick(moverTick + d);
    } else {
        Wake();
        moving = true;
        // Update counts this down along with the mover's ticks and clears moving after d of them.
        stopMovingTicks = d;
    }
}

void PhysObj::DrawImageAt(Graphics& g, Image* img, float x, float y, float angle, bool floatDraw,
                          bool mirrored) {
    if (!img) return;
    const float w = float(img->GetWidth()), h = float(img->GetHeight());
    // The top left corner of a picture centred on the point plus its offset: x = 100, imageDx = 5
    // and a width of 40 give 85.
    const float px = x + imageDx - w / 2, py = y + imageDy - h / 2;
    const float a = angle + imageRot;
    if (mirrored || a == 0) {
        if (!g.Reaches(px, py, px + w, py + h)) return;
    } else {
        // Turned about (x, y): within the circle through the picture's farthest corner.
        const float rx = std::fabs(imageDx) + w / 2, ry = std::fabs(imageDy) + h / 2;
        const float r = std::sqrt(rx * rx + ry * ry);
        if (!g.Reaches(x - r, y - r, x + r, y + r)) return;
    }
    // A mirrored picture is drawn unturned: the angle is ignored on this path, which is why the
    // reach test above uses the plain rectangle for it.
    if (mirrored) {
        if (!floatDraw || !g.mIs3D) {
            g.DrawImageFlipped(img, int32_t(px), int32_t(py), true);
        } else {
            SpriteTransform transform;
            transform.Scale(-1, 1);
            g.DrawImageTransformedFloat(img, transform, px + w / 2, py + h / 2);
        }
        return;
    }
    // The pivot is given relative to the corner, and w / 2 - imageDx is x - px, so the picture
    // turns about (x, y) and not about its own middle.
    if (a != 0)
        g.DrawImageRotatedFloat(img, px, py, a, w / 2 - imageDx, h / 2 - imageDy);
    else if (floatDraw)
        g.DrawImageFloat(img, px, py);
    else
        g.DrawImage(img, int32_t(px), int32_t(py));
}

void PhysObj::DrawOwnImage(Graphics& g, float x, float y, float angle, bool floatDraw, bool mirrored) {
    DrawImageAt(g, image, x, y, angle, floatDraw, mirrored);
}

void PhysObj::DrawImageGrow(Graphics& g, float x, float y, float angle, bool floatDraw, int32_t growType,
                            float f) {
    if (!image) return;
    f = f < 0 ? 0 : (f > 1 ? 1 : f);
    // The flag 0x100 makes the visible share grow with f; without it the picture shrinks as f
    // rises.
    const float t = (growType & 0x100) ? f : 1 - f;
    const int32_t w = image->GetWidth(), h = image->GetHeight();
    const int32_t u = int32_t(float(w) * t), v = int32_t(float(h) * t);
    const float px = x + imageDx - float(w) / 2, py = y + imageDy - float(h) / 2;
    Rect source(0, 0, u, h);
    float ox = 0, oy = 0;
    // The low byte picks which strip is shown and where. Some cases uncover the picture in place:
    // with 0x102, f = 0.25 and a width of 100, columns 75 to 99 are drawn 75 to the right. Others
    // slide it: case 3 draws those same columns at the left edge.
    switch (growType & 0xFF) {
        case 2:
            source = Rect(w - u, 0, u, h);
            ox = float(w - u);
            break;
        case 3:
            source = Rect(w - u, 0, u, h);
            break;
        case 4:
            ox = float(w - u);
            break;
        case 5:
            source = Rect((w - u) / 2, 0, u, h);
            ox = float((w - u) / 2);
            break;
        case 6:
            source = Rect(0, h - v, w, v);
            oy = float(h - v);
            break;
        case 7:
            source = Rect(0, 0, w, v);
            oy = float(h - v);
            break;
        case 8:
            source = Rect(0, 0, w, h);
            break;
        default:
            break;
    }
    // Near the end of the effect the strip rounds down to no pixels, and there is nothing to draw.
    if (source.mWidth <= 0 || source.mHeight <= 0) return;
    const float dx = px + ox, dy = py + oy;
    const float a = angle + imageRot;
    // The pivot is measured from the shifted corner, so a turned strip stays where it would lie in
    // the whole turned picture.
    if (a != 0)
        g.DrawImageRotatedFloat(image, dx, dy, a, x - dx, y - dy, &source);
    else if (floatDraw)
        g.DrawImageRegionFloat(image, dx, dy, source);
    else
        g.DrawImageRegion(image, int32_t(dx), int32_t(dy), source);
}

namespace {

int32_t gSyncMode = PhysObj::kSyncState;
bool gNoImageLoad = false;
// Borrowed: the vector must outlive its use here, until SetReadLog replaces it. Null means no log.
std::vector<CountedRef<PhysObj>>* gReadLog = nullptr;

}  // namespace

int32_t PhysObj::SyncMode() {
    return gSyncMode;
}
void PhysObj::SetSyncMode(int32_t mode) {
    gSyncMode = mode;
}
bool PhysObj::NoImageLoad() {
    return gNoImageLoad;
}
void PhysObj::SetNoImageLoad(bool on) {
    gNoImageLoad = on;
}

void SyncFiniteFloat(SyncStream& stream, float& value) {
    stream.SyncFloat(value);
    // NaN or infinity in a stream ends the read with an exception; values being written are not
    // tested.
    if (stream.IsReading() && !std::isfinite(value)) throw DataReaderException();
}

void PhysObj::SetReadLog(std::vector<CountedRef<PhysObj>>* log) {
    gReadLog = log;
}

void PhysObj::ReleaseLinks() {}

void PhysObj::Sync(SyncStream& stream) {
    const bool reading = stream.IsReading();
    // Logged before the first value is read, so an object whose read fails halfway is in the log
    // too.
    if (reading && gReadLog) gReadLog->emplace_back(this);
    if (reading) {
        Wake();
        ResetToDefaults();
    }
    // The bits tell the reader which values follow, and their order and grouping are the format.
    // While reading, the bits from the stream replace these first values.
    bool hasRolly = rolly != 0, hasBouncy = bouncy != 0, hasPeg = bool(pegInfo), hasMover = bool(mover);
    bool hasMoverTick = moverTick != 0;
    stream.SyncBit(hasRolly);
    stream.SyncBit(hasBouncy);
    stream.SyncBit(hasPeg);
    stream.SyncBit(hasMover);
    stream.SyncBit(hasMoverTick);
    stream.SyncBit(collidable);
    stream.SyncBit(visible);
    stream.SyncBit(moving);
    stream.SyncEndBits();

    bool hasSolid = solidColor != 0, hasOutline = outlineColor != 0xFFFFFF, hasImage = !imageName.empty();
    bool hasDx = imageDx != 0, hasDy = imageDy != 0, hasRot = imageRot != 0;
    stream.SyncBit(hasSolid);
    stream.SyncBit(hasOutline);
    stream.SyncBit(hasImage);
    stream.SyncBit(hasDx);
    stream.SyncBit(hasDy);
    stream.SyncBit(hasRot);
    stream.SyncBit(background);
    stream.SyncBit(baseObj);
    stream.SyncEndBits();

    bool hasHide = hideTicks != 0, hasId = !id.empty(), hasStop = stopMovingTicks != 0, hasSound = sound != 0;
    bool hasLogic = !logic.empty(), hasMaxBounce = maxBounceVel != 0;
    stream.SyncBit(hasHide);
    stream.SyncBit(hasId);
    stream.SyncBit(hasStop);
    stream.SyncBit(hasSound);
    stream.SyncBit(ballStopReset);
    stream.SyncBit(hasLogic);
    stream.SyncBit(foreground);
    stream.SyncBit(hasMaxBounce);
    stream.SyncEndBits();

    bool hasSubId = subId != 0, hasFlipper = flipperFlags != 0;
    // Streams before version 15 lack this group. Clearing the two flags in the other branch also
    // keeps the writer from adding values that no bit announces.
    if (stream.Version() >= 15) {
        stream.SyncBit(drawSort);
        stream.SyncBit(foreground2);
        stream.SyncBit(hasSubId);
        stream.SyncBit(hasFlipper);
        stream.SyncBit(drawFloat);
        stream.SyncBit(silent);
        stream.SyncEndBits();
    } else {
        hasSubId = hasFlipper = false;
    }

    if (hasRolly) SyncFiniteFloat(stream, rolly);
    if (hasBouncy) SyncFiniteFloat(stream, bouncy);
    if (hasMoverTick) stream.SyncInt32(moverTick);
    if (hasSolid) stream.SyncInt32(solidColor);
    if (hasOutline) stream.SyncInt32(outlineColor);
    if (hasImage) stream.SyncString(imageName);
    if (hasDx) SyncFiniteFloat(stream, imageDx);
    if (hasDy) SyncFiniteFloat(stream, imageDy);
    if (hasRot) SyncFiniteFloat(stream, imageRot);
    if (hasHide) stream.SyncInt32(hideTicks);
    if (hasId) stream.SyncString(id);
    if (hasStop) stream.SyncInt32(stopMovingTicks);
    if (hasSound) stream.SyncUInt8(sound);
    if (hasLogic) stream.SyncString(logic);
    if (hasMaxBounce) SyncFiniteFloat(stream, maxBounceVel);
    if (hasSubId) stream.SyncInt32(subId);
    if (hasFlipper) stream.SyncUInt8(flipperFlags);
    if (hasPeg) {
        // ResetToDefaults has dropped any earlier peg data, so the reader needs a new object to
        // fill.
        if (reading) pegInfo = TOVI_NEW PegInfo();
        pegInfo->Sync(stream);
    }
    if (hasMover) SyncMoverRef(stream, mover);

    // The mode is not recorded in the stream, so reader and writer must have the same one set, or
    // what follows is read out of step.
    if (SyncMode() == kSyncEditor) {
        bool hasGroup = editorGroup != 0;
        stream.SyncBit(editorFlag);
        stream.SyncBit(hasGroup);
        stream.SyncEndBits();
        if (hasGroup) stream.SyncInt32(editorGroup);
    }

    if (reading) {
        // smoothMotion is not stored but worked out from drawFloat and the path type. The sign of
        // the type is ignored, so -8 counts as 8.
        int32_t pathType = mover ? std::abs(mover->type) : 0;
        smoothMotion = drawFloat || pathType == 8 || pathType == 9 || pathType == 13;
        // A failed load does not fail the read; the object is left without an image but keeps its
        // name.
        if (!NoImageLoad()) LoadImage();
    }
}

// An unknown code gives null. Brick is made for 6, the code FilterFlags and PegInfo's hit glow
// compare with, so a change here has to be made there too.
PhysObj* CreatePhysObj(int32_t typeCode) {
    switch (typeCode) {
        case 1:
            return TOVI_NEW PhysObj();
        case 2:
            return TOVI_NEW Line();
        case 3:
            return TOVI_NEW Poly();
        case 4:
            return TOVI_NEW Ball(0);
        case 5:
            return TOVI_NEW Ball(1);
        case 6:
            return TOVI_NEW Brick();
        case 7:
            return TOVI_NEW Gun(GetBoard());
        case 8:
            return TOVI_NEW Hole();
        default:
            return nullptr;
    }
}

void RegisterPlayFieldObjects() {
    SyncStream::RegisterPolyFamily<PhysObj>(&CreatePhysObj);
}

namespace {

constexpr double kToRadians = 0.017453292;
constexpr double kToDegrees = 57.29578;

// Where an alignment code puts a coordinate on a field of the given size: 1 the low edge at 0,
// 2 the middle, 3 the high edge at size, 0 where it is.
float AlignedCoordinate(int32_t code, float anchor, float low, float high, float size) {
    switch (code) {
        case 1:
            return anchor - low;
        case 2:
            return size / 2;
        case 3:
            return size - (high - anchor);
        default:
            return anchor;
    }
}

int32_t AlignmentCode(float anchor, float low, float high, float size) {
    // Repeats the formulas of AlignedCoordinate, so that a coordinate is compared with exactly
    // what aligning would produce, rounding included. The first match wins.
    if (anchor == anchor - low) return 1;
    if (anchor == size / 2) return 2;
    if (anchor == size - (high - anchor)) return 3;
    return 0;
}

}  // namespace

bool PhysObj::ExchangeProperty(const std::string& key, int mode) {
    const bool setting = mode == kSetMode;
    if (setting) Wake();
    if (key == "physobj_xpos" || key == "physobj_ypos") {
        const bool isX = key == "physobj_xpos";
        if (!setting) return SetExchangedNumber(isX ? AnchorX() : AnchorY());
        const float value = float(ExchangedNumber());
        // The key is known, so the answer is true, but a NaN or infinite position is dropped
        // before it can reach the box or the mover.
        if (!std::isfinite(value)) return true;
        SetPositionWithMover(isX ? value : AnchorX(), isX ? AnchorY() : value);
        return true;
    }
    if (key == "physobj_align") {
        const float ax = AnchorX(), ay = AnchorY();
        if (!setting) {
            // Vertical code times 16 plus horizontal code: low edge at the bottom of the range and
            // centred across would be 3 * 16 + 2 = 50 when the vertical code is 3.
            return SetExchangedNumber(AlignmentCode(ay, y1, y2, 480) * 16 + AlignmentCode(ax, x1, x2, 640));
        }
        int32_t code = 0;
        ExchangeInt(code);
        // Takes the two codes apart again: 50 & 3 is 2 and (50 >> 4) & 3 is 3. Code 0 keeps that
        // coordinate.
        SetPositionWithMover(AlignedCoordinate(code & 3, ax, x1, x2, 640),
                             AlignedCoordinate((code >> 4) & 3, ay, y1, y2, 480));
        return true;
    }
    struct BoolKey {
        const char* key;
        bool PhysObj::*member;
    };
    static const BoolKey kBools[] = {
        {"physobj_collidable", &PhysObj::collidable},
        {"physobj_visible", &PhysObj::visible},
        {"physobj_moving", &PhysObj::moving},
        {"physobj_background", &PhysObj::background},
        {"physobj_ballstopreset", &PhysObj::ballStopReset},
        {"physobj_foreground", &PhysObj::foreground},
        {"physobj_foreground2", &PhysObj::foreground2},
        {"physobj_drawsort", &PhysObj::drawSort},
        {"physobj_drawfloat", &PhysObj::drawFloat},
        {"physobj_baseobj", &PhysObj::baseObj},
    };
    for (const BoolKey& k : kBools)
        if (key == k.key) return ExchangeBool(this->*k.member);
    struct FloatKey {
        const char* key;
        float PhysObj::*member;
    };
    static const FloatKey kFloats[] = {
        {"physobj_bouncy", &PhysObj::bouncy},   {"physobj_maxbouncevel", &PhysObj::maxBounceVel},
        {"physobj_rolly", &PhysObj::rolly},     {"physobj_imagedx", &PhysObj::imageDx},
        {"physobj_imagedy", &PhysObj::imageDy},
    };
    for (const FloatKey& k : kFloats)
        if (key == k.key) return ExchangeFloatScaled(this->*k.member, 1, 1);
    // The property is in degrees and the member in radians: 90 is held as about 1.5708.
    if (key == "physobj_imagerot") return ExchangeFloatScaled(imageRot, kToRadians, kToDegrees);
    if (key == "physobj_solidcolor" || key == "physobj_outlinecolor") {
        int32_t& member = key == "physobj_solidcolor" ? solidColor : outlineColor;
        // Goes through an unsigned copy so that a colour with its top bit set keeps its bits in
        // the signed member.
        uint32_t colour = uint32_t(member);
        ExchangeUInt(colour);
        member = int32_t(colour);
        return true;
    }
    if (key == "physobj_id") return ExchangeString(id);
    if (key == "physobj_logic") return ExchangeString(logic);
    if (key == "physobj_image") return ExchangeString(imageName);
    // Stored in a byte.
    if (key == "physobj_sound") return ExchangeIntClamped(sound, 0, 255);
    if (key == "physobj_flipperflags") return ExchangeIntClamped(flipperFlags, 0, 255);
    if (key == "physobj_subid") return ExchangeInt(subId);

    if (KeyHasPrefix(key, "peg_")) {
        // Setting a peg property on an object without peg data creates it first, so there is
        // something to write to.
        if (setting) SetHasPegInfo(true);
        // Read after that creation, so a new peg starts from type 1: setting its type to 2 reports
        // a change below, setting just its crumble flag does not.
        const int32_t oldType = pegInfo ? pegInfo->pegType : 0;
        if (!ExchangeWithChild(pegInfo.Get(), key)) return false;
        // Type 0 takes the peg data away again, unless ExchangeFlag holds it.
        if (setting && pegInfo->pegType == 0 && !ExchangeFlag()) SetHasPegInfo(false);
        const int32_t newType = pegInfo ? pegInfo->pegType : 0;
        if (newType != oldType) OnPegChanged(bool(pegInfo));
        return true;
    }
    if (KeyHasPrefix(key, "mover_")) {
        if (setting && !mover) {
            mover = TOVI_NEW Mover();
            mover->MoveCentreTo(X(), Y());
        }
        if (!ExchangeWithChild(mover.Get(), key)) return false;
        // A mover of type 0 has no use without a parent and is dropped, unless ExchangeFlag holds
        // it; with a parent it stays, since it carries the tie.
        if (setting && mover->type == 0 && !mover->parent && !ExchangeFlag()) mover.Reset();
        return true;
    }
    return false;
}

}  // namespace Tovi
