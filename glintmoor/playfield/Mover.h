#pragma once

#include <string>

#include <cstdint>

#include "tovi/core/CountedRef.h"
#include "tovi/core/EditValObj.h"

namespace Tovi {

class Graphics;
class SyncStream;

// The moving path of a play-field object: a periodic motion about a centre (sine, circle,
// ellipse, figure eight, pendulum arc, sawtooth), a spin or a wobble, with optional pauses, a
// phase shift, a turn of the whole path and an optional parent path it rides on. The position
// is a pure function of the tick, so an object can be put anywhere on its path at once.
class Mover : public EditValObj {
public:
    Mover();
    // A copy shares the parent path.
    Mover(const Mover& other);
    ~Mover() override;

    // Every member to its start value (period 200, the rest 0) and the parent released; the last
    // parent position is kept.
    void Reset();
    // The path's body; reached through SyncMoverRef. A parent that is this path or rides on it is
    // refused.
    void Sync(SyncStream& stream);
    void ShiftBy(float dx, float dy);
    void MoveCentreTo(float cx, float cy);
    // Attaches parent (or none) and remembers its current position.
    void SetParent(Mover* newParent);
    // True when other is this path or one it rides on, however far up.
    bool RidesOn(const Mover* other) const;

    // The path phase (0..1, negative for a negative tick) of a tick.
    float PhaseAt(int32_t tick) const;
    // Ticks from tick until the path reaches target (a phase in its own cycle).
    int32_t TicksToPhase(int32_t tick, float target) const;
    // Sets x, y and angle for the tick plus a fraction of a tick. A parent must have been moved
    // first: its motion since it was last followed is added to this path.
    void Compute(int32_t tick, float fraction);
    // The editor's preview: ten points of one run of the path, joined into a loop.
    void DrawPath(Graphics& g);

    int32_t type = 0;
    int32_t offset = 0;
    int32_t radius = 0;
    int32_t period = 200;
    float phase = 0;
    float pathTurn = 0;
    int32_t radius2 = 0;
    int32_t pause1 = 0;
    int32_t phase1 = 0;
    int32_t pause2 = 0;
    int32_t phase2 = 0;
    float maxAngle = 0;
    float postDelayPhase = 0;
    float rotation = 0;
    CountedRef<Mover> parent;
    float lastParentX = 0;
    float lastParentY = 0;
    float x = 0;
    float y = 0;
    float centreX = 0;
    float centreY = 0;
    float angle = 0;

protected:
    bool ExchangeProperty(const std::string& key, int mode) override;

private:
    bool HasPauses() const;
};

}  // namespace Tovi
