/*
 * Advances effects by logic steps, fades banners while balls pass behind them, and reads or writes
 * an effect in the board's state. Update counts the age, lets Step do the kind's own work and then
 * applies speed and gravity. In slow motion Update still ages ordinary effects but leaves the
 * common motion to UpdateFraction; realtime effects skip Update then and take a whole step in each
 * UpdateFraction call. What the general parameters mean depends on the kind, and the drawing
 * methods read the values that Step leaves in them.
 */
#include "glintmoor/board/Effect.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

// The bubbles' sideways jitter: a generator of its own, so that effects never move the game's.
MersenneTwister& JitterGenerator() {
    static MersenneTwister generator;
    return generator;
}

}  // namespace

Effect::Effect() = default;

Effect::Effect(const Effect& other) {
    CopyFields(other);
}

Effect::~Effect() = default;

// The cached images are unique pointers and cannot be copied, so the fields are listed by hand;
// one left out would keep its default in the copy.
void Effect::CopyFields(const Effect& other) {
    layer = other.layer;
    kind = other.kind;
    age = other.age;
    duration = other.duration;
    x = other.x;
    y = other.y;
    vx = other.vx;
    vy = other.vy;
    gravity = other.gravity;
    fParamA = other.fParamA;
    fParamB = other.fParamB;
    iParamA = other.iParamA;
    iParamB = other.iParamB;
    jitter = other.jitter;
    iParamC = other.iParamC;
    realtime = other.realtime;
    target = other.target;
    target2 = other.target2;
}

void Effect::Reset() {
    cacheImageA.reset();
    cacheImageB.reset();
    layer = kind = age = duration = 0;
    x = y = vx = vy = gravity = fParamA = fParamB = 0;
    iParamA = iParamB = iParamC = 0;
    jitter = 0;
    realtime = false;
}

bool Effect::Update(bool slowMotion) {
    if (slowMotion && realtime) return true;
    ++age;
    // An age of -3 waits through two calls; the third brings it to 0 and is the first to move the
    // effect.
    if (age < 0) return true;
    // The step on which age equals duration still runs, and kinds 7 and 18 do their closing action
    // on it. A duration of 0 sets no end.
    if (duration != 0 && age > duration) return false;
    if (!Step(slowMotion)) return true;
    if (slowMotion) return true;
    x += vx;
    y += vy;
    // The new speed counts from the next step on, and gravity never takes it beyond 10.
    if (gravity > 0) vy = std::min(vy + gravity, 10.0f);
    return true;
}

bool Effect::UpdateFraction(float fraction) {
    if (realtime) return Update(false);
    if (age < 0) return true;
    // Step holds this counter still in slow motion, so it goes on here, one whole count a call
    // whatever the fraction.
    if (kind == 16) ++iParamC;
    x += fraction * vx;
    y += fraction * vy;
    if (gravity > 0) vy = std::min(vy + fraction * gravity, 10.0f);
    return true;
}

// The kind's own part of a step; false when the kind has moved itself (no motion step follows).
bool Effect::Step(bool slowMotion) {
    Board* board = GetBoard();
    switch (kind) {
        case 7:
            if (age > 0 && age == duration && board) board->clearedRibbon = true;
            break;
        case 8:
            // While the coin turns, iParamA is its angle in degrees. Once it stops, iParamA is the
            // negated age of the stop, from which DrawCoinFlip counts the steps since.
            if (iParamA >= 0) {
                const int old = iParamA % 360;
                iParamA = (old + M(9)) % 360;
                if (M(1) != 0) {
                    const int skip = M(3);
                    // At 90 and 270 degrees the coin would be drawn with no width, so the angle
                    // jumps past: 81 plus 9 gives 90, which becomes 93.
                    if (iParamA > 90 - skip && iParamA < 90 + skip) iParamA = 93;
                    if (iParamA > 270 - skip && iParamA < 270 + skip) iParamA = 273;
                }
                if (duration - age < 150) {
                    // The coin may stop only near the end: with iParamB 1 when the angle wraps
                    // past 360, otherwise when it reaches 180, so that it rests on the right face.
                    const bool stop = iParamB == 1 ? iParamA < old : (old <= 180 && iParamA >= 180);
                    if (stop) iParamA = -age;
                }
            }
            break;
        case 9:
            // With duration set to the present age, the next Update finds the effect finished.
            if (y < -20) duration = age;
            // Taken in the step, so that each painting of it (the repaint's fingerprint, the
            // repaint) draws it alike.
            jitter = age % 3 == 0 ? int32_t(JitterGenerator().Next() % 2) : 0;
            break;
        case 15:
            if (x < 0 || x > 650) vx = -vx;
            if (y > 630) duration = age;
            break;
        case 16:
            if (!slowMotion) ++iParamC;
            break;
        case 18:
            // Until this step DrawObjectGlide shows the object on its way; from now on it shows
            // itself.
            if (iParamC != 0 && age == duration && target) target->visible = true;
            break;
        case 21:
            FadeBehindBalls(M(50), M(5), M(192), M(5));
            break;
        case 24:
            FadeBehindBalls(M(50), M(5), M(100), M(5));
            break;
        case 25:
            if (y > 630) duration = age;
            break;
        case 27:
            if (target && target2) {
                // A damped spring: from rest and 100 pixels away the speed becomes (0 + 20) * 0.7
                // = 14, then (14 + 17.2) * 0.7 = 21.84. Without both objects the speed just dies
                // away.
                vx += M(0.2f) * (target2->X() - x);
                vy += M(0.2f) * (target2->Y() - y);
            }
            vx *= M(0.7f);
            vy *= M(0.7f);
            x += vx;
            y += vy;
            return false;
        default:
            break;
    }
    return true;
}

// A ball passing behind a banner word or letter fades it down to a floor; clear again, it climbs
// back by rise a step and turns opaque (0) past 255.
void Effect::FadeBehindBalls(int fromAge, int drop, int floor, int rise) {
    Board* board = GetBoard();
    if (!board || age < fromAge) return;
    // The areas and the balls are both shifted by the field's origin, because BallBehind applies
    // the close-up about a centre in those shifted coordinates.
    const int ox = board->field.mX, oy = board->field.mY;
    const int sx = int(x) + ox, sy = int(y) + oy;
    Rect areas[3];
    int count = 0;
    if (kind == 21) {
        Image* first = GetResourceImage("IMAGE_EXTREMETEXT");
        Image* second = GetResourceImage("IMAGE_FEVERTEXT");
        const int w1 = first ? first->GetWidth() : 0, h1 = first ? first->GetHeight() : 0;
        const int w2 = second ? second->GetWidth() : 0, h2 = second ? second->GetHeight() : 0;
        const int top = sy - h1 / 2;
        areas[count++] = Rect(sx - w1 / 2, top, w1, h1);
        // The second word is placed from the top of the first, not from its own height. A missing
        // picture gives an empty area, which no ball can be in.
        areas[count++] = Rect(sx - w2 / 2, top + 80, w2, h2);
        if (iParamC != 0) areas[count++] = Rect(sx - w1 / 2, top - 80, w1, h1);
    } else {
        const int w = M(80), h = M(80);
        areas[count++] = Rect(sx - w / 2, sy - h / 2, w, h);
    }
    if (BallBehind(areas, count)) {
        // 0 stands for opaque, so a fade has to start from 255: 250, 245 and so on to the floor.
        // From a floor of 192 the climb reaches 252, then 257, which becomes 0.
        if (iParamB == 0) iParamB = 255;
        iParamB = std::max(iParamB - drop, floor);
    } else if (iParamB >= 1 && iParamB <= 254) {
        iParamB += rise;
        if (iParamB >= 256) iParamB = 0;
    }
}

// Needs a board, which FadeBehindBalls has checked. Only the centre of a ball counts, not its
// size.
bool Effect::BallBehind(const Rect* areas, int count) const {
    Board* board = GetBoard();
    const bool magnified = board->host && board->host->Device3D() && board->closeUpAmount > 0;
    // At closeUpAmount 1 the scale is 2: a ball 30 pixels right of the close-up's centre is tested
    // 60 pixels right of it.
    const float s = M(1.0f) * board->closeUpAmount + 1;
    for (Ball* ball : board->balls) {
        float px = ball->x + float(board->field.mX), py = ball->y + float(board->field.mY);
        if (magnified) {
            px = board->closeUpCentreX + s * (px - board->closeUpCentreX);
            py = board->closeUpCentreY + s * (py - board->closeUpCentreY);
        }
        const int bx = int(px), by = int(py);
        for (int i = 0; i < count; ++i) {
            const Rect& r = areas[i];
            if (bx >= r.mX && bx < r.mX + r.mWidth && by >= r.mY && by < r.mY + r.mHeight) return true;
        }
    }
    return false;
}

void Effect::Sync(SyncStream& stream) {
    const bool reading = stream.IsReading();
    const int version = stream.Version();
    // Fields that the stream leaves out have to come back as zero.
    if (reading) Reset();
    stream.SyncBytes(&kind, 4);
    if (reading && (kind < 1 || kind > kKinds)) throw DataReaderException();
    stream.SyncInt32(age);
    stream.SyncInt32(duration);
    stream.SyncFloat(x);
    stream.SyncFloat(y);
    if (version <= 16) {
        stream.SyncFloat(vx);
        stream.SyncFloat(vy);
        stream.SyncUInt16(iParamA);
        return;
    }
    // In writing, each bit tells whether its field is nonzero and follows; in reading, SyncBit
    // replaces these values. The order of the bits and of the fields below is the format, so
    // changing it breaks stored states.
    bool hasVx = vx != 0, hasVy = vy != 0, hasA = iParamA != 0, hasGravity = gravity != 0;
    bool hasB = iParamB != 0, hasFA = fParamA != 0, hasFB = fParamB != 0, hasC = iParamC != 0;
    stream.SyncBit(hasVx);
    stream.SyncBit(hasVy);
    stream.SyncBit(hasA);
    stream.SyncBit(hasGravity);
    stream.SyncBit(hasB);
    stream.SyncBit(hasFA);
    stream.SyncBit(hasFB);
    stream.SyncBit(hasC);
    stream.SyncEndBits();
    bool hasTarget = false, hasTarget2 = false;
    if (version >= 44) {
        hasTarget = target.Get() != nullptr;
        hasTarget2 = target2.Get() != nullptr;
        stream.SyncBit(hasTarget);
        stream.SyncBit(realtime);
        stream.SyncBit(hasTarget2);
        stream.SyncEndBits();
    }
    if (hasVx) stream.SyncFloat(vx);
    if (hasVy) stream.SyncFloat(vy);
    if (hasA) stream.SyncInt32(iParamA);
    if (hasGravity) stream.SyncFloat(gravity);
    if (hasB) stream.SyncInt32(iParamB);
    if (hasFA) stream.SyncFloat(fParamA);
    if (hasFB) stream.SyncFloat(fParamB);
    if (hasC) stream.SyncUInt8(iParamC);
    if (hasTarget) target = SyncPolyObject<PhysObj>(stream, target.Get());
    if (hasTarget2) target2 = SyncPolyObject<PhysObj>(stream, target2.Get());
    // Reset keeps the references, so an object the record does not name must be let go here.
    if (reading && version >= 44) {
        if (!hasTarget) target = nullptr;
        if (!hasTarget2) target2 = nullptr;
    }
    if (version >= 35) {
        stream.SyncInt8(layer);
        if (reading && (layer < kMinLayer || layer > kMaxLayer)) throw DataReaderException();
    }
}

}  // namespace Tovi
