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
    // Starts a search: repeat plays the last shot again, from baseAngle; mode 0 plays the turn,
    // 1 ZenShot, 2 the aim assist.
    void FindBestShot(bool repeat, float baseAngle, int mode);

    // Steps the search waits before it fires, the skill it plays with, and whether the paths of
    // its trials are drawn.
    int thinkSteps = 0;
    int searchSkill = 0;
    bool showPath = false;

    Board* board;

    // ---- What the ZenShot power reads and sets ----
    // The trial chosen by the last search, and (modes 1 and 2) the trial at the unchanged aim;
    // none until the search is built.
    CountedRef<AIBall> bestTrial;
    CountedRef<AIBall> currentAimTrial;
    // Simulation steps the search runs per logic step.
    int32_t stepsPerTick = 10;
};

}  // namespace Tovi
