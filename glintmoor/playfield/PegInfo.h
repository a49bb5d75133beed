#pragma once

#include <cstdint>
#include <string>

#include "tovi/core/EditValObj.h"

namespace Tovi {

class Brick;
class Graphics;
class PhysObj;
class SyncStream;

// The peg data of a play-field object: an object that has it is a peg (a circular peg, a
// polygonal peg or a brick). It keeps the peg's colour, whether it was hit during the current
// shot (lit), how often, whether the rules may recolour it and whether it crumbles, and it drives
// the peg's flash, pulse, flower and hit glow.
class PegInfo : public EditValObj {
public:
    // Peg types; anything outside 1..4 is drawn as nothing.
    static constexpr int32_t kNormal = 1;
    static constexpr int32_t kGoal = 2;
    static constexpr int32_t kScore = 3;
    static constexpr int32_t kPowerUp = 4;
    // The animation kind of the flash; kinds below it are pulses.
    static constexpr int32_t kFlash = 10;
    // A crumbling peg's hit count runs on to this and the peg is switched off.
    static constexpr int32_t kCrumbleEnd = 100;

    PegInfo() = default;
    PegInfo(const PegInfo& other) = default;
    ~PegInfo() override;
    // The peg data's body, inline in its owner's.
    void Sync(SyncStream& stream);

    static bool IsDrawableType(int32_t type) { return type >= kNormal && type <= kPowerUp; }
    // The peg's image cell: type - 1 when unlit, type + 3 when lit (0..3 unlit blue, orange,
    // purple, green; 4..7 lit); -1 for a type outside 1..4.
    int32_t StateCell() const;

    // Lit time restarts at 1 when lit and is 0 while unlit.
    void SetLit(bool on);
    // Counts a hit, at most three.
    void AddHit();
    // Starts a pulse (kind below 10) from timer 1.
    void SetAnimation(int32_t kind);
    // Flashes for cycles flash lengths.
    void StartFlash(int32_t cycles);
    // Lit time, hits and animation back to 0; the lit flag stays.
    void ClearAnimation();

    // The per-update step of the peg that owner carries: lit time, crumbling, animation timer.
    void Update(PhysObj& owner);
    // Whether Update would change nothing (the peg is neither lit nor animating).
    bool UpdateIsIdle() const;
    // The flower of a lit peg and the pulse, at the owner's centre.
    void DrawEffects(Graphics& g, PhysObj& owner);
    // A circular peg of the given radius centred on the ball's centre, with the flash over it.
    void DrawRoundPeg(Graphics& g, PhysObj& ball, float radius);
    // A brick's image for the peg's state, with the flash over it.
    void DrawBrickPeg(Graphics& g, Brick& brick);
    // The additive glow under a lit peg.
    void DrawHitGlow(Graphics& g, PhysObj& owner);
    // One frame of a pulse of the given peg type centred at (x, y).
    static void DrawPulse(Graphics& g, int32_t type, float x, float y, int32_t timer, int32_t kind);

    // 1 normal (blue), 2 goal (orange), 3 score (purple), 4 power-up (green).
    int32_t pegType = 1;
    // Hit during the current shot.
    bool lit = false;
    // The rules may change the peg's type when they deal the peg colours.
    bool variable = true;
    // The peg is switched off some time after its third hit.
    bool crumble = false;
    // Set by the flower power: a lit peg shows the flower.
    bool flower = false;
    // 0 while unlit; 1 when lit, then one more each update.
    int32_t litTime = 0;
    // Hits, at most 3; a crumbling lit peg counts on to 100.
    int32_t hitCount = 0;
    // 0 when no animation runs.
    int32_t animTimer = 0;
    // kFlash, or a pulse kind below it.
    int32_t animKind = 0;

protected:
    bool ExchangeProperty(const std::string& key, int mode) override;
};

}  // namespace Tovi
