/*
 * Translates the rules' state into the launcher's phase anew on every call, keeping no copy of it;
 * a state without a case of its own reaches the launcher as Other.
 */
#include "glintmoor/board/BoardGunHost.h"

#include "glintmoor/board/LogicMgr.h"

namespace Tovi {

GunHost::Phase BoardGunHost::GunPhase() const {
    switch (rules->state) {
        case LogicMgr::kStateAiming:
            return Phase::Aiming;
        case LogicMgr::kStateZenShot:
            return Phase::SearchingShot;
        case LogicMgr::kStateBallInPlay:
            return Phase::BallInPlay;
        default:
            return Phase::Other;
    }
}

int32_t BoardGunHost::PhaseSteps() const {
    return rules->stateSteps;
}

int32_t BoardGunHost::GuideIntro() const {
    return rules->fireLock;
}

}  // namespace Tovi
