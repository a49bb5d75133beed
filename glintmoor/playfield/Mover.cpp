/*
 * Turns a tick into a position and angle on a periodic path. PhaseAt maps the tick to a point of
 * the cycle, holding it still through the pauses, and Compute shapes that phase into x, y and
 * angle by the path's type. Before that, Compute follows the parent by the distance it moved since
 * the last call, so a parent has to be computed before its rider. Sync and ExchangeProperty bring
 * the settings in from a stream or by key.
 */
#include "glintmoor/playfield/Mover.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;

// Truncates toward zero; NaN gives 0 and values beyond the range their nearest end, so that
// numbers read from a file cannot make the conversion undefined.
int64_t Truncate(double value) {
    if (!(value == value)) return 0;
    // 9.0e18 stays under the int64 limit of about 9.22e18, which leaves PhaseAt room to add the
    // tick without overflow.
    if (value >= 9.0e18) return INT64_C(9000000000000000000);
    if (value <= -9.0e18) return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(value);
}

}  // namespace

Mover::Mover() {
    Reset();
}

Mover::Mover(const Mover& other) = default;

Mover::~Mover() = default;

void Mover::Reset() {
    type = offset = radius = 0;
    period = 200;
    phase = pathTurn = 0;
    radius2 = pause1 = phase1 = pause2 = phase2 = 0;
    maxAngle = postDelayPhase = rotation = 0;
    parent.Reset();
    x = y = centreX = centreY = angle = 0;
}

void Mover::ShiftBy(float dx, float dy) {
    x += dx;
    y += dy;
    centreX += dx;
    centreY += dy;
}

void Mover::MoveCentreTo(float cx, float cy) {
    ShiftBy(cx - centreX, cy - centreY);
}

void Mover::SetParent(Mover* newParent) {
    parent = newParent;
    if (newParent) {
        // With the position noted here, the next Compute adds only motion the parent makes after
        // being attached.
        lastParentX = newParent->x;
        lastParentY = newParent->y;
    }
}

// The walk ends at other or at a path without a parent, so the chain must never close into a loop;
// Sync tests a parent with this before taking it.
bool Mover::RidesOn(const Mover* other) const {
    for (const Mover* m = this; m; m = m->parent.Get()) {
        if (m == other) return true;
    }
    return false;
}

bool Mover::HasPauses() const {
    // A pause1 of 0 switches off both pauses, whatever pause2 holds. The sum is the cycle length
    // PhaseAt divides by, so it has to be above 0.
    return pause1 > 0 && int64_t(period) + pause1 + pause2 > 0;
}

float Mover::PhaseAt(int32_t tick) const {
    const int64_t T = period;
    if (T <= 0) return 0;
    const int64_t t = int64_t(tick) + offset;
    int64_t u = t;
    if (HasPauses()) {
        const int64_t L = T + pause1 + pause2;
        // With period 200, phase1 25, phase2 75, pause1 50 and pause2 30, L is 280, p1 is 50 and q
        // is 100. The path runs until r = 50, stands until 100, runs on to 150 until r = 200,
        // stands until 230, then finishes. So r = 260 gives u = 180, a phase of 0.9.
        const int64_t p1 = int64_t(phase1) * T / 100;
        const int64_t q = (int64_t(phase2) - phase1) * T / 100;
        const int64_t r = (Truncate(double(float(L) * postDelayPhase)) + t) % L;
        if (r <= p1)
            u = r;
        else if (r <= p1 + pause1)
            u = p1;
        else if (r <= p1 + pause1 + q)
            u = r - pause1;
        else if (r <= p1 + pause1 + q + pause2)
            u = p1 + q;
        else
            u = r - pause1 - pause2;
    }
    // phase is a share of the period: 0.5 of 200 moves u = 150 to 250, which wraps to 50, a phase
    // of 0.25. The remainder keeps its sign, so early ticks can give a negative phase.
    const int64_t shifted = Truncate(double(float(T) * phase + float(u)));
    return float(shifted % T) / float(T);
}

int32_t Mover::TicksToPhase(int32_t tick, float target) const {
    const int64_t T = period;
    if (T <= 0) return 0;
    if (pause1 > 0 && T + pause1 + pause2 <= 0) return 0;
    // n is the tick of the run at which target is reached, plus the pauses that lie before it.
    // With period 200, target 0.5 and no offset or pauses, n is 100: tick 30 has 70 to wait, and
    // tick 130, already 30 past it, has 170.
    int64_t n = Truncate(double(float(T) * target));
    if (pause1 > 0) {
        if (float(phase1) / 100.0f < target) n += pause1;
        if (float(phase2) / 100.0f < target) n += pause2;
    }
    const int64_t value = n - offset - tick;
    return int32_t(value >= 0 ? value % T : T - (-value) % T);
}

void Mover::Compute(int32_t tick, float fraction) {
    if (Mover* p = parent.Get()) {
        // The centre moves too, so the whole path travels with the parent; a second call while the
        // parent stands still adds nothing.
        ShiftBy(p->x - lastParentX, p->y - lastParentY);
        lastParentX = p->x;
        lastParentY = p->y;
    }
    if (type == 0 || period <= 0) {
        x = centreX;
        y = centreY;
        angle = rotation;
        return;
    }
    const int32_t k = std::abs(type);
    // These types set no position: x, y and angle stay as they were, apart from the parent's
    // shift.
    if (k == 10 || k > 13) return;
    const float s = type > 0 ? 1.0f : -1.0f;
    const float v = PhaseAt(tick) + fraction / float(period);
    const float r1 = float(radius);
    const float r2 = radius2 != 0 ? float(radius2) : r1;
    const float theta = kTwoPi * s * v;
    const float m = maxAngle != 0 ? maxAngle : kPi;
    // Swings from 0 to m and back in one period: 0 at v = 0, m at 0.5 and 0 again at 1. It leaves
    // out s, so types 6 and -6 move alike.
    const float w = m / 2 * (std::sin(kTwoPi * v - kPi / 2) + 1);
    const float cx = centreX, cy = centreY;
    x = cx;
    y = cy;
    angle = rotation;
    switch (k) {
        case 1:
            y = cy - r2 * std::sin(theta);
            break;
        case 2:
            x = cx + r1 * std::cos(theta);
            break;
        case 3:
            x = cx + r1 * std::cos(theta);
            y = cy - r2 * std::sin(theta);
            break;
        // x swings once and y twice in a period, which draws a figure eight; type 5 swaps the two
        // rates.
        case 4:
            x = cx + r1 * std::cos(theta);
            y = cy - 0.5f * r2 * std::sin(2 * theta);
            break;
        case 5:
            x = cx + r1 * std::sin(2 * theta);
            y = cy - r2 * std::sin(theta);
            break;
        case 6:
            x = cx + r1 * std::cos(w);
            y = cy - r2 * std::sin(w);
            break;
        case 7:
            x = cx + r1 * std::sin(w);
            y = cy - r2 * std::cos(w);
            break;
        case 8:
            angle = maxAngle == 0 ? rotation + theta : rotation + s * maxAngle;
            break;
        // Here pathTurn is the middle of the wobble; the turn after the switch does not shift the
        // object, which sits on the centre.
        case 9:
            angle = rotation + s * (pathTurn + m * std::sin(kTwoPi * v));
            break;
        // A sawtooth: the object leaves the centre evenly and jumps back at the end of the run. At
        // radius 100 and v = 0.25 it is 25 away.
        case 11:
            y = cy - s * (v - std::trunc(v)) * r2;
            break;
        case 12:
            x = cx + s * (v - std::trunc(v)) * r1;
            break;
        case 13:
            x = cx + r1 * std::cos(theta);
            y = cy - r2 * std::sin(theta);
            if (radius == 0 || radius2 == 0)
                angle = rotation + theta;
            else
                angle = rotation + std::atan2(r2 * std::sin(theta + kPi / 2), r1 * std::cos(theta + kPi / 2));
            break;
        default:
            break;
    }
    // Comes last because it turns the finished point about the centre; angle is not turned with
    // it.
    if (pathTurn != 0) RotatePoint(x, y, cx, cy, pathTurn);
}

void Mover::DrawPath(Graphics& g) {
    if (type <= 0 || period <= 0) return;
    const int32_t savedPause = pause1;
    const float savedX = x, savedY = y, savedAngle = angle;
    // The preview must not consume the parent's motion, which the next update follows.
    CountedRef<Mover> savedParent = parent;
    parent.Reset();
    // Without pauses the ten ticks spread evenly over the run: period 200 gives 0, 20 and so on to
    // 180.
    pause1 = 0;
    int32_t px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        Compute(int32_t(int64_t(i) * period / 10), 0);
        px[i] = int32_t(Truncate(x));
        py[i] = int32_t(Truncate(y));
    }
    for (int i = 0; i < 10; ++i) g.DrawLine(px[i], py[i], px[(i + 1) % 10], py[(i + 1) % 10]);
    // Assigned directly, as SetParent would note the parent's present position and lose motion not
    // yet followed.
    parent = savedParent;
    pause1 = savedPause;
    x = savedX;
    y = savedY;
    angle = savedAngle;
}

void Mover::Sync(SyncStream& stream) {
    const bool reading = stream.IsReading();
    // A field left out of the stream means its start value, so older values must be gone before
    // reading.
    if (reading) Reset();
    stream.SyncInt8(type);
    SyncFiniteFloat(stream, centreX);
    SyncFiniteFloat(stream, centreY);
    stream.SyncUInt16(period);
    // These tests matter only for writing; on reading, the bits from the stream replace them. The
    // values then follow in one fixed order that both directions share.
    bool hasOffset = offset != 0, hasRadius = radius != 0, hasPhase = phase != 0, hasTurn = pathTurn != 0;
    bool hasRadius2 = radius2 != 0, hasPause1 = pause1 != 0, hasPause2 = pause2 != 0, hasPhase1 = phase1 != 0;
    bool hasPhase2 = phase2 != 0, hasPostDelay = postDelayPhase != 0, hasMaxAngle = maxAngle != 0;
    bool hasAngle = angle != 0, hasParent = bool(parent), hasPosition = x != centreX || y != centreY;
    bool hasRotation = rotation != 0;
    for (bool* bit :
         {&hasOffset, &hasRadius, &hasPhase, &hasTurn, &hasRadius2, &hasPause1, &hasPause2, &hasPhase1})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    for (bool* bit :
         {&hasPhase2, &hasPostDelay, &hasMaxAngle, &hasAngle, &hasParent, &hasPosition, &hasRotation})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    if (hasOffset) stream.SyncInt16(offset);
    if (hasRadius) stream.SyncInt16(radius);
    if (hasPhase) SyncFiniteFloat(stream, phase);
    if (hasTurn) SyncFiniteFloat(stream, pathTurn);
    if (hasRadius2) stream.SyncInt16(radius2);
    if (hasPause1) stream.SyncUInt16(pause1);
    if (hasPause2) stream.SyncUInt16(pause2);
    if (hasPhase1) stream.SyncInt8(phase1);
    if (hasPhase2) stream.SyncInt8(phase2);
    if (hasPostDelay) SyncFiniteFloat(stream, postDelayPhase);
    if (hasMaxAngle) SyncFiniteFloat(stream, maxAngle);
    if (hasAngle) SyncFiniteFloat(stream, angle);
    if (hasRotation) SyncFiniteFloat(stream, rotation);
    if (hasParent) {
        SyncFiniteFloat(stream, lastParentX);
        SyncFiniteFloat(stream, lastParentY);
        // Read into a separate reference, so that parent is set only once the loop test has
        // passed.
        CountedRef<Mover> read = parent;
        SyncMoverRef(stream, read);
        // A path may not ride on itself, directly or through its parents.
        if (reading && (read.Get() == this || (read && read->RidesOn(this)))) throw DataReaderException();
        if (reading) parent = read;
    }
    if (hasPosition) {
        SyncFiniteFloat(stream, x);
        SyncFiniteFloat(stream, y);
    } else if (reading) {
        x = centreX;
        y = centreY;
    }
    // PhaseAt and Compute divide by the period; a stored 0 becomes 20.
    if (reading) period = ClampInt(period, 20, 65000);
}

bool Mover::ExchangeProperty(const std::string& key, int mode) {
    constexpr double kToRadians = 0.017453292, kToDegrees = 57.29578;
    // Each integer is clamped to what its stored field holds, so that every value set comes back
    // from a file; a negative pause means no pauses and is kept as 0.
    if (key == "mover_type") return ExchangeIntClamped(type, -128, 127);
    if (key == "mover_radius") return ExchangeIntClamped(radius, -32768, 32767);
    if (key == "mover_time") return ExchangeIntClamped(period, 20, 65000);
    if (key == "mover_radius2") return ExchangeIntClamped(radius2, -32768, 32767);
    if (key == "mover_offset") return ExchangeIntClamped(offset, -32768, 32767);
    if (key == "mover_pause1") return ExchangeIntClamped(pause1, 0, 65535);
    if (key == "mover_pause2") return ExchangeIntClamped(pause2, 0, 65535);
    if (key == "mover_phase1") return ExchangeIntClamped(phase1, -128, 127);
    if (key == "mover_phase2") return ExchangeIntClamped(phase2, -128, 127);
    if (key == "mover_phase") {
        if (mode != kSetMode) return SetExchangedNumber(double(phase) * 100);
        // Percentages wrap into one cycle: 250 is kept as 0.5 and -25 as 0.75. An infinite or NaN
        // number leaves phase unchanged, yet the key still counts as handled.
        double percent = std::fmod(ExchangedNumber(), 100.0);
        if (percent < 0) percent += 100;
        if (std::isfinite(percent)) phase = float(percent * 0.01);
        return true;
    }
    if (key == "mover_postdelayphase") {
        if (mode != kSetMode) return SetExchangedNumber(double(postDelayPhase) * 100);
        const double fraction = ExchangedNumber() * 0.01;
        // Clamped, not wrapped, and the sign is kept: 250 percent becomes 1 and -250 becomes -1.
        if (!std::isnan(fraction)) postDelayPhase = float(std::clamp(fraction, -1.0, 1.0));
        return true;
    }
    if (key == "mover_moverotation") return ExchangeFloatScaled(pathTurn, kToRadians, kToDegrees);
    if (key == "mover_maxangle") return ExchangeFloatScaled(maxAngle, kToRadians, kToDegrees);
    if (key == "mover_rotation") return ExchangeFloatScaled(rotation, kToRadians, kToDegrees);
    return false;
}

}  // namespace Tovi
