#include "glintmoor/playfield/PegInfo.h"

namespace Tovi {

void PegInfo::Update(PhysObj&) {}

void PegInfo::DrawEffects(Graphics&, PhysObj&) {}

}  // namespace Tovi
