#pragma once

#include <cstdint>

namespace Tovi {

// What the launcher reads of the rules that drive it. The board implements it over its rules and
// hands it to the launcher with Gun::SetHost. A launcher without a host acts as if the rules were
// in none of the phases below and ran no intro: its update simulates no guide and clears the last
// shot's speed, and its guide is drawn from the live aim only.
class GunHost {
public:
    // The phases of a turn that the launcher's update and guide care about.
    enum class Phase {
        Other,
        // The player aims: the guide is simulated every update.
        Aiming,
        // The computer player searches its shot (its guide is drawn as while aiming).
        SearchingShot,
        // A fired ball is in play: the guide of the shot fades out.
        BallInPlay,
    };

    virtual ~GunHost() = default;
    // The rules' phase now.
    virtual Phase GunPhase() const = 0;
    // Logic steps since the rules entered their current state.
    virtual int32_t PhaseSteps() const = 0;
    // The guide's intro counter: 0 while no intro runs, otherwise 2 to 29 at the start of a turn.
    virtual int32_t GuideIntro() const = 0;
};

}  // namespace Tovi
