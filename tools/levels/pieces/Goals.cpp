#include "tools/levels/pieces/Goals.h"

#include "glintmoor/playfield/PegInfo.h"

namespace Levels {

namespace {

// Marks each peg or brick placed since the mark that the choice takes (it counts them from 0): a
// variable orange stands for a peg the level wants dealt first (LeaveToTheDeal makes it blue
// again), a fixed one stays orange.
int MarkChosen(LevelBuilder& b, size_t mark, bool variable,
               const std::function<bool(int, const Tovi::PhysObj&)>& choose) {
    int made = 0, seen = 0;
    auto& objects = b.Objects();
    for (size_t i = mark; i < objects.size(); ++i) {
        Tovi::PhysObj& object = *objects[i];
        if (!object.pegInfo) continue;
        if (!choose(seen++, object)) continue;
        object.pegInfo->variable = variable;
        object.SetPegType(Tovi::PegInfo::kGoal);
        ++made;
    }
    return made;
}

}  // namespace

int DealFirst(LevelBuilder& b, size_t mark, int step) {
    return MarkChosen(b, mark, true, [step](int seen, const Tovi::PhysObj&) { return seen % step == 0; });
}

int DealFirstWhere(LevelBuilder& b, size_t mark, const std::function<bool(float x, float y)>& test) {
    return MarkChosen(b, mark, true, [&](int, const Tovi::PhysObj& object) {
        const Tovi::PointF c = object.Centre();
        return test(c.mX, c.mY);
    });
}

int KeepOrange(LevelBuilder& b, size_t mark) {
    return MarkChosen(b, mark, false, [](int, const Tovi::PhysObj&) { return true; });
}

}  // namespace Levels
