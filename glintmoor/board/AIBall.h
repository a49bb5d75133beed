#pragma once

#include "glintmoor/playfield/Ball.h"

namespace Tovi {

// A trial ball of the computer player's shot search: a moving ball that is never counted as stuck.
class AIBall : public Ball {
public:
    AIBall();
    ~AIBall() override;
    void Update() override;
};

}  // namespace Tovi
