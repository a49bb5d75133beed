#include "tools/levels/pieces/Goals.h"

#include "glintmoor/playfield/PegInfo.h"

namespace Levels {

int MakeOrange(LevelBuilder& b, size_t mark, int step) {
    int made = 0, seen = 0;
    auto& objects = b.Objects();
    for (size_t i = mark; i < objects.size(); ++i) {
        Tovi::PhysObj& object = *objects[i];
        if (!object.pegInfo || object.pegInfo->pegType == Tovi::PegInfo::kPowerUp) continue;
        if (seen++ % step != 0) continue;
        object.pegInfo->variable = false;
        object.SetPegType(Tovi::PegInfo::kGoal);
        ++made;
    }
    return made;
}

}  // namespace Levels
