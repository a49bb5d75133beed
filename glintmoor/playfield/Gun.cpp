/*
 * Turns the launcher towards its target aim a step per update, fires the loaded ball and predicts
 * and draws its path. The aim, the pivot and the loaded ball are the source state; edges, bounding
 * box, muzzle and the ball's place are derived from them by RebuildShape, so a change of aim has
 * to be followed by it. While the rules are in the aiming phase, Update then runs SimulateGuide
 * from the fresh muzzle, and the draw methods read the path and first hit it leaves. Fire copies
 * aim, muzzle and speed into the shot fields, so the guide of a flying ball does not follow later
 * aiming.
 */
#include "glintmoor/playfield/Gun.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// Updates of aim changes that make the turn rate; updates unchanged that make a rest.
constexpr int32_t kTurnRateUpdates = 20;
constexpr int32_t kRestUpdates = 30;
constexpr int32_t kRestAimUpdates = 10;
// A shot's guide is kept this many updates into the ball's flight at most.
constexpr int32_t kShotGuideUpdates = 150;
// The fading guide of a shot is drawn for this many updates of the ball's flight.
constexpr int32_t kFadingGuideUpdates = 106;

// Tuning of the launcher.
float MuzzleSideOffset() {
    return M(1.0f);
}
int32_t GuideUpdates(bool extended) {
    return extended ? M(300) : M(200);
}
int32_t GuideHits(bool extended) {
    return extended ? M(1) : M(1);
}
int32_t UpdatesAfterMovingHit() {
    return M(5);
}
int32_t UpdatesAfterLongGuideHit() {
    return M(100);
}
float TurnStep() {
    return M(0.2f);
}
Color Opaque(int32_t rgb) {
    return Color::ColorFromRGBAndAlpha(uint32_t(rgb), 255);
}
Color GuideColour(bool passThrough) {
    return Opaque(passThrough ? M(0x903010) : M(0x009090));
}
Color GuidePastHitColour() {
    return Opaque(M(0x404040));
}
Color GuideHitColour() {
    return Opaque(M(0xFFFF00));
}
Color LongGuidePassThroughColour() {
    return Opaque(M(0xFF6020));
}
int32_t ExtendedLongGuideUpdates() {
    return M(10);
}
Color LongGuideColour(bool extended) {
    return Opaque(extended ? M(0xFFFFFF) : M(0x00FFFF));
}
bool LongGuideAsImages() {
    return M(1) != 0;
}
bool LongGuidePointImages() {
    return M(1) != 0;
}
bool LongGuideLines() {
    return M(0) != 0;
}
bool LongGuideDirections() {
    return M(0) != 0;
}

// The image centred on (x, y), turned by angle.
void DrawTurned(Graphics& g, Image* image, float x, float y, float angle) {
    if (!image) return;
    g.DrawImageRotatedCenteredFloat(image, x - float(image->GetWidth()) / 2,
                                    y - float(image->GetHeight()) / 2, double(angle));
}

int32_t Sign(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

Gun::Gun(Board* owner) : board(owner) {
    normalDir = 1;
    // Makes the three edges at once, since CoversTip reads the first one unchecked. No ball is
    // loaded yet, so the default ball radius from the play-field state is used.
    RebuildShape();
}

Gun::~Gun() = default;

int32_t Gun::TypeCode() const {
    return kTypeCode;
}

void Gun::RebuildShape() {
    convex = true;
    closed = true;
    // Existing edges are kept and only get new ends below; they are made anew just when their
    // number is not three.
    if (edges.size() != 3) {
        edges.clear();
        edgeOffsets.clear();
        for (int i = 0; i < 3; ++i) {
            Line* edge = TOVI_NEW Line(0, 0, 0, 0);
            edge->oneSided = true;
            edges.emplace_back(edge);
            edgeOffsets.emplace_back();
        }
    }
    const float px = pivotX, py = pivotY;
    const float r = loadedBall ? loadedBall->radius : GetPlayFieldState().defaultBallRadius;
    // Tip, the two base corners, and the muzzle point, which is no corner of the polygon. With the
    // default sizes they lie 90, 60, 60 and 86 + r from the pivot along the aim, once barrelOffset
    // is added.
    float p[4][2] = {{px + tipLength, py},
                     {px, py - halfWidth},
                     {px, py + halfWidth},
                     {px + r + muzzleGap, py + MuzzleSideOffset()}};
    // The offset is added before the turn, so it pushes the shape out along the aim and not along
    // the screen's x axis.
    for (auto& q : p) {
        q[0] += barrelOffset;
        RotatePoint(q[0], q[1], px, py, aim);
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        edges[size_t(i)]->SetEnds(p[i][0], p[i][1], p[j][0], p[j][1]);
        edgeOffsets[size_t(i)] = Vector2(p[i][0] - px, p[i][1] - py);
    }
    if (loadedBall) loadedBall->PlaceAt(p[3][0], p[3][1]);
    muzzleX = p[3][0];
    muzzleY = p[3][1];
    // Called while x1 to y2 still hold the old box, so it has to stay ahead of the assignments
    // below.
    BoundsChanging();
    // The box spans the triangle only; the muzzle point and the loaded ball are left out of it.
    x1 = x2 = p[0][0];
    y1 = y2 = p[0][1];
    for (int i = 1; i < 3; ++i) {
        x1 = std::min(x1, p[i][0]);
        x2 = std::max(x2, p[i][0]);
        y1 = std::min(y1, p[i][1]);
        y2 = std::max(y2, p[i][1]);
    }
}

bool Gun::CoversTip(const Ball& ball) {
    EnsureEdgesCurrent();
    // The first edge starts at the tip. Squared lengths are compared strictly, so a tip exactly on
    // the ball's rim is not covered.
    const float dx = edges[0]->startX - ball.x, dy = edges[0]->startY - ball.y;
    return dx * dx + dy * dy < ball.radius * ball.radius;
}

bool Gun::SetAimAngle(float angle, bool immediate) {
    if (angle == aim) return false;
    if (immediate) {
        aimHistory.clear();
        // Puts the last rest far outside the 10-update window of Fire, so a shot right after a
        // jump is not pulled back to an older aim.
        restTick = tick - 1000;
        aim = targetAim = angle;
        RebuildShape();
        return true;
    }
    if (angle != targetAim) {
        // The shorter way round, from above -pi up to pi: from aim 0.1 to 6.2 the change is about
        // -0.18, not 6.1. An exact half turn counts as positive.
        float delta = std::remainder(angle - aim, kTwoPi);
        if (delta <= -kPi) delta += kTwoPi;
        // Kept as the launcher always did: a change in the same direction as the newest one
        // starts the history again.
        if (!aimHistory.empty() && Sign(aimHistory.back().first) == Sign(delta)) aimHistory.clear();
        aimHistory.emplace_back(delta, tick);
        targetAim = angle;
    }
    return true;
}

float Gun::TurnRate() {
    // Entries are in order of time, so everything before the first one at most 20 updates old can
    // be dropped in one cut.
    auto stale = std::find_if(aimHistory.begin(), aimHistory.end(), [this](const auto& entry) {
        return tick - entry.second < kTurnRateUpdates + 1;
    });
    aimHistory.erase(aimHistory.begin(), stale);
    if (aimHistory.empty()) return 0;
    float sum = 0;
    for (const auto& entry : aimHistory) sum += entry.first;
    // Turn per update since the oldest kept change: 0.3 at update 100 and -0.1 at 104 give 0.2 /
    // 10 = 0.02 at update 110. The floor of 1 avoids dividing by zero when the change came in this
    // very update.
    return sum / float(std::max(1, tick - aimHistory.front().second));
}

void Gun::TrackRest() {
    if (aim != lastAim) {
        lastAim = aim;
        aimStillTicks = 0;
        return;
    }
    // From the 30th unchanged call on, the rest is renewed at each call, so restTick marks the
    // latest moment of rest and not its beginning.
    if (++aimStillTicks >= kRestUpdates) {
        restAim = aim;
        restTick = tick;
    }
}

bool Gun::UpdateIsIdle() const {
    // Its clock runs every update.
    return false;
}

void Gun::Update() {
    Poly::Update();
    ++tick;
    ApplyPendingVelocity();
    const float ex = edges.empty() ? 0 : edges[0]->vx, ey = edges.empty() ? 0 : edges[0]->vy;
    const float omega = TurnRate();
    if (loadedBall) {
        // The loaded ball moves at right angles to the aim, with the first edge's own velocity
        // added. Screen y grows downward, hence the minus: at aim 0 a rate of 0.02 gives 0.2
        // upward.
        loadedBall->SetVelocity(10 * omega * std::cos(aim + kPi / 2) + ex,
                                ey - 10 * omega * std::sin(aim + kPi / 2));
    }
    rotationStep = omega;
    PlayFieldState& state = GetPlayFieldState();
    // In slow motion the count is left to SetDrawFraction, which calls TrackRest as well.
    if (!state.slowMotion) TrackRest();
    if (aim != targetAim) {
        const float step = TurnStep();
        float a = aim, t = targetAim;
        // Lifting angles below pi/2 by a full turn puts the seam at straight up, so the launcher
        // turns by way of the lower side. Aim 0.1 and target 6.2 compare as 6.38 and 6.2, and a
        // step of 0.2 lands on the target. Steps on the way may leave aim above a full turn;
        // landing wraps it.
        if (a < kPi / 2) a += kTwoPi;
        if (t < kPi / 2) t += kTwoPi;
        if (a < t) {
            aim = a + step;
            if (t <= a + step) aim = targetAim = WrapRadians(t);
        } else {
            aim = a - step;
            if (t >= a - step) aim = targetAim = WrapRadians(t);
        }
        // Must come before the guide is simulated, which starts at the muzzle set here.
        RebuildShape();
    }
    // Without rules the launcher is in none of their phases: no guide, and no shot to fade.
    const GunHost::Phase phase = host ? host->GunPhase() : GunHost::Phase::Other;
    if (!state.editorOpen && phase == GunHost::Phase::Aiming) SimulateGuide();
    // BallInPlay can only have come from a host, so host is not null where its steps are read. A
    // speed of 0 marks that there is no shot to draw.
    if (shotSpeed != 0 && (phase != GunHost::Phase::BallInPlay || host->PhaseSteps() > kShotGuideUpdates))
        shotSpeed = 0;
}

void Gun::SetDrawFraction(float fraction) {
    Poly::SetDrawFraction(fraction);
    TrackRest();
}

void Gun::LoadBall(Ball* ball) {
    loadedBall = ball;
    // The ball is held static until Fire releases it. A null ball just empties the launcher.
    if (ball) ball->isStatic = true;
    passThroughShot = false;
    RebuildShape();
}

void Gun::SetPassThroughShot(bool on) {
    if (!loadedBall) return;
    // Both copies are needed: the ball's own state steers the simulation, while passThroughShot
    // picks the guide's colour.
    loadedBall->SetPassThrough(on);
    passThroughShot = on;
    RebuildShape();
}

CountedRef<Ball> Gun::Fire(bool useRestAim) {
    if (!loadedBall) return {};
    const float saved = aim;
    // A rest noted at update 200 serves shots up to update 209. The test for a negative age
    // matters after Reset, which sets tick to 0 but keeps restTick: 3 - 500 must not pass as
    // recent.
    if (useRestAim && tick - restTick >= 0 && tick - restTick < kRestAimUpdates) {
        aim = restAim;
        RebuildShape();
        // The long guide stays visible during the flight, so its path has to be that of the rested
        // aim.
        if (longGuide) SimulateGuide();
    }
    CountedRef<Ball> ball = loadedBall;
    // The local reference keeps the ball alive. Emptying the launcher first also keeps the
    // RebuildShape below from moving the fired ball back to the muzzle.
    loadedBall.Reset();
    shotAim = aim;
    shotX = muzzleX;
    shotY = muzzleY;
    shotSpeed = launchSpeed;
    ball->isStatic = false;
    // Y grows downward, so an aim of 3 pi / 2 at speed 4 gives (0, 4), straight down.
    ball->SetVelocity(std::cos(aim) * launchSpeed, -launchSpeed * std::sin(aim));
    if (aim != saved) {
        aim = saved;
        RebuildShape();
    }
    return ball;
}

void Gun::Reset() {
    loadedBall.Reset();
    guidePath.clear();
    // The entries carry update numbers of the old clock, which would be meaningless once tick
    // restarts at 0.
    aimHistory.clear();
    tick = 0;
    longGuide = passThroughShot = extendedGuide = false;
}

void Gun::SetLongGuide(bool on) {
    longGuide = on;
    guidePath.clear();
}

bool Gun::IsHitBeyondGuide() const {
    // Without the long guide, no hit at all counts as beyond. With it, a firstHitTick of -1 fails
    // the comparison below and gives false.
    if (!longGuide && firstHitTick < 0) return true;
    return GuideLength() < firstHitTick;
}

void Gun::SimulateGuide() {
    guidePath.clear();
    firstHitTick = -1;
    if (!collisionMgr) return;
    CountedRef<Ball> ghost(TOVI_NEW Ball(0));
    ghost->MoveTo(muzzleX, muzzleY);
    ghost->radius = loadedBall ? loadedBall->radius : GetPlayFieldState().defaultBallRadius;
    ghost->collidesWithBalls = false;
    ghost->SetVelocity(std::cos(aim) * launchSpeed, -launchSpeed * std::sin(aim));
    const int32_t n = GuideUpdates(extendedGuide);
    CollisionMgr& mgr = *collisionMgr;
    mgr.teleported = false;
    mgr.passThroughPreview = loadedBall && loadedBall->passThrough;
    if (mgr.passThroughPreview) ghost->radius = 10;
    PlayFieldState& state = GetPlayFieldState();
    // The callback is taken out so that the ghost's hits do not reach it. It is put back after the
    // loop, so no return may be added in between.
    const CollisionCallback savedCallback = state.collisionCallback;
    state.collisionCallback = nullptr;
    mgr.GatherNear(*ghost);
    guideHitMoving = false;
    const int32_t maxHits = GuideHits(extendedGuide);
    int32_t hits = 0, stop = 0;
    for (int32_t i = 0; i < n; ++i) {
        ghost->Update();
        Vector2 hit;
        if (mgr.StepBall(*ghost, &hit)) {
            if (hits == 0) {
                // The loop index equals the index in guidePath of the point added in this pass,
                // which the draw methods rely on.
                firstHitTick = i;
                firstHitX = hit.x;
                firstHitY = hit.y;
                if (mgr.StepMetMoving()) {
                    guideHitMoving = true;
                    const int32_t after = UpdatesAfterMovingHit();
                    stop = stop != 0 ? std::min(stop, after) : after;
                }
            }
            // Once set, stop counts the points still to be added, the one of this pass included: 1
            // ends the path at the hit, 5 follows a moving object's hit, 100 goes on for the long
            // guide. With a limit of one hit, a second one breaks off before its point is stored.
            if (++hits == maxHits && stop == 0) stop = longGuide ? UpdatesAfterLongGuideHit() : 1;
        }
        if (hits > maxHits || ghost->y > guideBottom) break;
        guidePath.emplace_back(ghost->x, ghost->y);
        if (stop != 0 && --stop == 0) break;
    }
    // A path that met a teleport is not clear, and neither draw method shows it once the ball is
    // in play.
    guideClear = !mgr.teleported;
    mgr.passThroughPreview = false;
    state.collisionCallback = savedCallback;
}

void Gun::DrawGuide(Graphics& g, bool showGuide) {
    const int32_t intro = host ? host->GuideIntro() : 0;
    const int32_t length = GuideLength();
    if (showGuide) {
        if (intro > 10) {
            // Nothing is drawn for intro 1 to 10, then four steps more each time: 11 gives 4, and
            // 20 gives 40, the full short guide, which then gets its arrow.
            const int32_t grown = 4 * intro - 40;
            DrawGuidePath(g, muzzleX, muzzleY, aim, launchSpeed, firstHitTick, std::min(grown, length), 2,
                          grown >= length);
        } else if (intro == 0) {
            DrawGuidePath(g, muzzleX, muzzleY, aim, launchSpeed, firstHitTick, length, 2, true);
        }
    }
    if (!longGuide || intro != 0) return;
    // The shot's guide shrinks from the muzzle as the ball flies.
    if (host && host->GunPhase() == GunHost::Phase::BallInPlay && host->PhaseSteps() < kFadingGuideUpdates &&
        guideClear && shotSpeed != 0) {
        // The start trails the ball by six steps: 66 steps into the flight, dots before step 60
        // are gone. Once it reaches count, nothing is left to draw.
        const int32_t start = std::max(host->PhaseSteps() - 6, 0);
        const bool hitInGuide = firstHitTick >= 0 && firstHitTick < length;
        const int32_t count = hitInGuide ? firstHitTick : length;
        if (start < count)
            DrawGuidePath(g, shotX, shotY, shotAim, shotSpeed, firstHitTick, count, start, !hitInGuide);
    }
    DrawLongGuide(g);
}

void Gun::DrawGuidePath(Graphics& g, float x, float y, float aimAngle, float speed, int32_t firstHit,
                        int32_t count, int32_t start, bool fullLength) {
    g.SetDrawMode(DRAW_ADDITIVE);
    g.SetTintImages(true);
    g.SetColor(GuideColour(passThroughShot));
    const float vx = std::cos(aimAngle) * speed, vy = -speed * std::sin(aimAngle);
    const float gravity = GetPlayFieldState().gravity;
    start = std::max(start, 1);
    if (count > 2) {
        // The free-flight position at step 2, where the fall is 2 * 2 * gravity / 2; it only
        // serves to give the first dot its direction.
        float prevX = x + 2 * vx, prevY = y + 2 * vy + 2 * gravity;
        bool passed = firstHit == -1, hitShown = false;
        for (int32_t s = 6;; s += 4) {
            float px, py;
            // Dots fall on steps 6, 10, 14 and so on, read three places earlier in the path. A
            // path cut short by a hit or the bottom is continued by the formula below.
            if (size_t(s - 3) < guidePath.size()) {
                px = guidePath[size_t(s - 3)].first;
                py = guidePath[size_t(s - 3)].second;
            } else {
                px = x + float(s) * vx;
                py = y + float(s) * vy + float(s) * float(s) * gravity / 2;
            }
            const bool last = s >= count && fullLength;
            // The closing arrow gets two steps of grace. With count 40 it falls on step 42, so a
            // hit at 40 still shows the arrow and a hit at 39 the hit image.
            const int32_t limit = last ? firstHit + 2 : firstHit;
            if (!passed && s > limit) {
                g.SetColor(GuidePastHitColour());
                passed = hitShown = true;
            }
            // Dots before start are skipped but still walked through, so the previous point and
            // the passed hit are right when drawing begins.
            if (s >= start) {
                const float angle = std::atan2(prevY - py, px - prevX);
                if (hitShown) {
                    g.SaveState();
                    g.SetColor(GuideHitColour());
                    DrawTurned(g, ServicesImage<"IMAGE_GUIDEHIT">(), firstHitX, firstHitY, angle);
                    g.RestoreState();
                    break;
                }
                DrawTurned(g, ServicesImage(last ? "IMAGE_GUIDEARROW" : "IMAGE_GUIDERECT"), px, py, angle);
            }
            prevX = px;
            prevY = py;
            if (s >= count) break;
        }
    }
    g.SetDrawMode(DRAW_NORMAL);
    g.SetTintImages(false);
}

void Gun::DrawLongGuide(Graphics& g) {
    if (guidePath.empty()) return;
    int32_t first = GuideLength() + 1;
    // The points begin at step 81 with the long guide, or at an earlier hit. They never begin
    // below 1, because the drawing loop also reads the point before each one.
    if (firstHitTick == 0 || firstHitTick == 1) {
        first = 1;
    } else if (firstHitTick >= 2 && firstHitTick <= first) {
        first = firstHitTick;
    }
    int32_t last = int32_t(guidePath.size()) - 1;
    const GunHost::Phase phase = host ? host->GunPhase() : GunHost::Phase::Other;
    const int32_t intro = host ? host->GuideIntro() : 0;
    const int32_t steps = host ? host->PhaseSteps() : 0;
    switch (phase) {
        case GunHost::Phase::Aiming:
        case GunHost::Phase::SearchingShot:
            if (intro >= 1) {
                if (intro < 11) return;
                last = std::min(last, 5 * intro - 50);
            }
            break;
        case GunHost::Phase::BallInPlay:
            if (!guideClear || shotSpeed == 0) return;
            // Points more than ten steps behind the flight's count are dropped: at step 95 the
            // first one left is 85.
            first = std::max(first, steps - 10);
            break;
        case GunHost::Phase::Other:
            return;
    }
    // The path may be shorter than the guide, so first can lie past its end.
    if (first >= int32_t(guidePath.size())) return;
    Color colour;
    if (passThroughShot) {
        colour = LongGuidePassThroughColour();
    } else if (extendedGuide) {
        if (phase == GunHost::Phase::BallInPlay && steps > ExtendedLongGuideUpdates()) return;
        colour = LongGuideColour(true);
    } else {
        colour = LongGuideColour(false);
    }
    g.SetDrawMode(DRAW_ADDITIVE);
    g.SetColor(colour);
    if (LongGuideAsImages()) {
        g.SetTintImages(true);
        Image* point = ServicesImage<"IMAGE_GUIDEPOINT">();
        Image* direction = ServicesImage<"IMAGE_GUIDERECT">();
        for (int32_t i = first; i <= last; ++i) {
            const auto [px, py] = guidePath[size_t(i)];
            const auto [qx, qy] = guidePath[size_t(i - 1)];
            if (LongGuidePointImages()) {
                if (point) g.DrawImageFloat(point, px - 1, py - 1);
            } else if (LongGuideLines()) {
                g.DrawLine(qx, qy, px, py);
            }
            if (LongGuideDirections() && (i - first) % 4 == 0)
                DrawTurned(g, direction, (px + qx) / 2, (py + qy) / 2, std::atan2(qy - py, px - qx));
        }
        g.SetTintImages(false);
    } else {
        for (int32_t i = first; i <= last; ++i)
            g.FillRect(int32_t(guidePath[size_t(i)].first), int32_t(guidePath[size_t(i)].second), 1, 1);
    }
    g.SetDrawMode(DRAW_NORMAL);
}

void Gun::Sync(SyncStream& stream) {
    SyncPoly(stream, false);
    const bool reading = stream.IsReading();
    // A tick of 0 is not stored, only its cleared bit, so it has to be 0 before a read that may
    // find none.
    if (reading) tick = 0;
    bool hasTick = tick != 0, hasShot = shotSpeed != 0;
    // The order of these bits is part of the stored format, and they come before the values
    // because hasTick and hasShot decide which of those follow.
    for (bool* bit : {&hasTick, &longGuide, &hasShot, &guideClear, &passThroughShot, &extendedGuide})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    if (hasTick) stream.SyncInt32(tick);
    if (hasShot) {
        for (float* v : {&shotAim, &shotX, &shotY, &shotSpeed}) SyncFiniteFloat(stream, *v);
    } else if (reading) {
        // Clears what an earlier shot left, so no guide fades for a shot the stream does not hold.
        shotAim = shotX = shotY = shotSpeed = 0;
    }
    SyncFiniteFloat(stream, aim);
    SyncBallRef(stream, loadedBall);
    if (!reading) return;
    // Edges and muzzle follow from the aim and ball just read, so this has to come after both.
    RebuildShape();
    // Otherwise the next Update would turn the launcher towards the target it had before the read.
    targetAim = aim;
}

}  // namespace Tovi
