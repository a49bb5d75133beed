#include "tools/levels/pieces/Goals.h"

#include "glintmoor/playfield/PegInfo.h"

namespace Levels {

namespace {

// Makes each peg or brick placed since the mark that the choice takes (it counts them from 0) a
// fixed orange.
int MakeOrangeChosen(LevelBuilder& b, size_t mark, const std::function<bool(int, const Tovi::PhysObj&)>& choose) {
    int made = 0, seen = 0;
    auto& objects = b.Objects();
    for (size_t i = mark; i < objects.size(); ++i) {
        Tovi::PhysObj& object = *objects[i];
        if (!object.pegInfo || object.pegInfo->pegType == Tovi::PegInfo::kPowerUp) continue;
        if (!choose(seen++, object)) continue;
        object.pegInfo->variable = false;
        object.SetPegType(Tovi::PegInfo::kGoal);
        ++made;
    }
    return made;
}

}  // namespace

int MakeOrange(LevelBuilder& b, size_t mark, int step) {
    return MakeOrangeChosen(b, mark, [step](int seen, const Tovi::PhysObj&) { return seen % step == 0; });
}

int MakeOrangeWhere(LevelBuilder& b, size_t mark, const std::function<bool(float x, float y)>& test) {
    return MakeOrangeChosen(b, mark, [&](int, const Tovi::PhysObj& object) {
        const Tovi::PointF c = object.Centre();
        return test(c.mX, c.mY);
    });
}

}  // namespace Levels
