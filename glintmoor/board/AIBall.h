#pragma once

#include "glintmoor/playfield/Ball.h"

namespace Tovi {

// A trial ball of the computer player's shot search: a moving ball that is never counted as stuck.
class AIBall : public Ball {
public:
    AIBall();
    ~AIBall() override;
    void Update() override;

    // What the search reads of a trial: its launch angle, its score and the oranges it leaves.
    float angle = 0;
    int32_t score = 0;
    int32_t orangeLeft = 0;
};

}  // namespace Tovi
