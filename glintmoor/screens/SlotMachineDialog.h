#pragma once

#include <functional>

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class Board;
class PhysObj;

// The lucky-spin wheel: four prize fields (Score Tripler at the top, Magic Hat on the left, a
// character's power at the bottom, Extra Ball on the right) under a pointer that spins, brakes
// over a ring of 40 lights and stops in one. The prize is recorded with the rules at the stop; the
// winning field blinks, the wheel drops off the screen, the board goes on and the rules apply the
// prize. Everything stands still while the game lacks the input focus; a click ends the spin at
// once, with the outcome it would have had.
class SlotMachineDialog : public GlintDialog {
public:
    static constexpr int kId = 20;
    static constexpr int kLights = 40;

    // Ball and peg may be none (a developer's spin): nothing is applied at the end.
    SlotMachineDialog(Board* board, PhysObj* ball, PhysObj* peg);
    ~SlotMachineDialog() override;

    // The pointer at an angle (degrees) with a number of ticks at full speed before braking.
    void StartSpin(int angleDegrees, int coastTicks);
    // The sector, the notch and the lights from the angle.
    void UpdateLights();
    // One step of the spin.
    void SpinStep();
    // The prize of a sector: 0 Score Tripler (2), 1 Magic Hat (1), 2 a power (0), 3 Extra Ball (3).
    static int SectorPrize(int sector);
    // The picture cell that shows a power kind.
    static int PowerPictureCell(int kind);

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;
    int HeightForWidth(int width) override;

    // Whether the game has the input focus; none means always.
    std::function<bool()> hasFocus;

    Board* board;
    int sector = 0;
    int stopCounter = 0;
    CountedRef<PhysObj> ball;
    CountedRef<PhysObj> peg;
    float angle = 0;
    float speed = 0;
    int notch = 0;
    int lightTimers[kLights] = {};
    int tickPhase = 0;
    int powerPicture = 0;
    int coastCountdown = 0;
    int startPause = 0;

private:
    void Finish();
};

}  // namespace Tovi
