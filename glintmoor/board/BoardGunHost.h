#pragma once

#include "glintmoor/playfield/GunHost.h"

namespace Tovi {

class LogicMgr;

// The launcher's view of the board's rules: their state as the launcher's phase, the steps spent
// in it, and the fire lock, which lets the guide grow in after the ball tube's launch.
class BoardGunHost : public GunHost {
public:
    explicit BoardGunHost(const LogicMgr* rules) : rules(rules) {}
    Phase GunPhase() const override;
    int32_t PhaseSteps() const override;
    int32_t GuideIntro() const override;

private:
    const LogicMgr* rules;
};

}  // namespace Tovi
