#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GunHost.h"
#include "glintmoor/playfield/Poly.h"

namespace Tovi {

class Board;
class CollisionMgr;
class Graphics;

// The launcher at the top of the play field: a triangle of three one-sided edges turned about its
// pivot to the aim, holding the loaded ball at its muzzle. It turns smoothly towards the target
// aim, keeps how fast it turns (which a ball hitting it feels), remembers the aim at which it last
// rested, fires with a fixed launch speed and simulates the aim guide with a ghost ball.
class Gun : public Poly {
public:
    static constexpr int32_t kTypeCode = 7;

    explicit Gun(Board* owner = nullptr);
    ~Gun() override;
    int32_t TypeCode() const override;
    void Sync(SyncStream& stream) override;
    void Update() override;
    bool UpdateIsIdle() const override;
    void SetDrawFraction(float fraction) override;

    // False when angle is the current aim. Immediate: the aim is set at once; otherwise the
    // launcher turns towards it.
    bool SetAimAngle(float angle, bool immediate);
    void LoadBall(Ball* ball);
    void SetPassThroughShot(bool on);
    // The fired ball, or none without a loaded ball. With useRestAim a shot within 10 updates of
    // the aim's last rest goes along the rested aim.
    CountedRef<Ball> Fire(bool useRestAim);
    void Reset();
    void SetLongGuide(bool on);
    bool HasLoadedBall() const { return bool(loadedBall); }
    int32_t GuideLength() const { return longGuide ? 80 : 40; }
    bool IsHitBeyondGuide() const;
    // Runs a ghost ball through the collision manager (none: no guide) down to bottom and keeps
    // its path, its first hit and whether that hit was near a moving object.
    void SimulateGuide();
    // The guide: from the live aim while showGuide, then with the long guide the fading guide of
    // the shot and the long guide's points; the rules' intro lets it grow from the muzzle.
    void DrawGuide(Graphics& g, bool showGuide);
    // Dots every fourth step of the guide from (x, y) along aim at speed, from step start up to
    // step count; past firstHit (-1 none) the hit image ends it. Steps beyond the simulated path
    // follow the free flight. fullLength: count is the guide's whole length (an arrow ends it).
    void DrawGuidePath(Graphics& g, float x, float y, float aimAngle, float speed, int32_t firstHit,
                       int32_t count, int32_t start, bool fullLength);
    // The simulated path beyond the guide's length, point by point.
    void DrawLongGuide(Graphics& g);
    void RebuildShape();
    // Whether the launcher's tip lies within the ball, as it does within the loaded ball: a ball
    // just fired is still leaving the muzzle.
    bool CoversTip(const Ball& ball);
    void TrackRest();
    float TurnRate();

    // The rules that drive the launcher; not owned. Null: no rules (see GunHost).
    void SetHost(GunHost* rules) { host = rules; }
    GunHost* Host() const { return host; }

    // Where the guide is simulated: the board's collision manager and the play field's bottom.
    CollisionMgr* collisionMgr = nullptr;
    float guideBottom = 620;

    Board* board = nullptr;
    int32_t tick = 0;
    float aim = 0;
    float targetAim = 0;
    float muzzleX = 0, muzzleY = 0;
    float launchSpeed = 4.0f;
    float tipLength = 30;
    float halfWidth = 10;
    float barrelOffset = 60;
    float muzzleGap = 26;
    float lastAim = 0;
    float restAim = 0;
    int32_t restTick = 0;
    int32_t aimStillTicks = 0;
    bool longGuide = false;
    bool guideClear = false;
    int32_t firstHitTick = -1;
    bool guideHitMoving = false;
    bool passThroughShot = false;
    bool extendedGuide = false;
    float firstHitX = 0, firstHitY = 0;
    float shotAim = 0, shotX = 0, shotY = 0, shotSpeed = 0;
    CountedRef<Ball> loadedBall;
    std::vector<std::pair<float, float>> guidePath;
    // Recent aim changes (turn, update), oldest first.
    std::vector<std::pair<float, int32_t>> aimHistory;

private:
    GunHost* host = nullptr;
};

}  // namespace Tovi
