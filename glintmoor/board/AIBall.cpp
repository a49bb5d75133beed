#include "glintmoor/board/AIBall.h"

namespace Tovi {

AIBall::AIBall() : Ball(0) {}

AIBall::~AIBall() = default;

void AIBall::Update() {
    Ball::Update();
    stuckTicks = 0;
}

}  // namespace Tovi
