#pragma once

#include <cstdint>

#include "glintmoor/board/AIBall.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class Board;
class Graphics;

// The computer player: searches a shot by running trial balls on a copy of the field, then aims
// and fires. Until its search is built it never plays.
class AIMgr {
public:
    explicit AIMgr(Board* board);
    virtual ~AIMgr();

    // One logic step (not while the rules replay a shot).
    void Update();
    // A turn's aiming begins: the search starts again.
    void ResetSearch();
    // The computer's aim marks over the field.
    void DrawAim(Graphics& g);

    Board* board;

    // ---- The search as the ZenShot power drives it ----
    // Starts a search around baseAngle: mode 0 the computer's own turn, 1 the ZenShot, 2 the aim
    // help. Until the search is built it finds nothing.
    void FindBestShot(bool repeat, float baseAngle, int mode);
    // The trial chosen by the last search, and (modes 1 and 2) the trial at the unchanged aim.
    CountedRef<AIBall> bestTrial;
    CountedRef<AIBall> currentAimTrial;
    int32_t skill = 0;
    int32_t stepsPerTick = 10;
    int32_t thinkSteps = 30;
};

}  // namespace Tovi
