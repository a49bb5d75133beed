#include "tools/levels/LevelRecipes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/PegInfo.h"
#include "tools/levels/FieldLimits.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

// Fixes the planned oranges. They are spread out over the field, the next always the peg
// farthest from those chosen, from a first one near the top: In, only where every shot has some
// in reach (none low down by the walls or at the bottom); Any, there too, which is much harder.
// Every other peg is blue.
void FixOranges(LevelBuilder& b, Oranges plan) {
    if (plan.count == 0) return;
    std::vector<Tovi::PhysObj*> pegs, oranges;
    for (const auto& object : b.Objects()) {
        if (!object->pegInfo || object->pegInfo->pegType == Tovi::PegInfo::kPowerUp) continue;
        // An orange the composition fixed itself stays one and counts among the planned ones.
        if (!object->pegInfo->variable && object->pegInfo->pegType == Tovi::PegInfo::kGoal) {
            oranges.push_back(object.Get());
            continue;
        }
        object->pegInfo->variable = false;
        object->SetPegType(Tovi::PegInfo::kNormal);
        const Tovi::PointF c = object->Centre();
        const bool outOfReach =
            !plan.anywhere && (c.mY > 420 || (std::fabs(c.mX - kMidX) > 230 && c.mY > 330));
        if (plan.bricksFirst && dynamic_cast<Tovi::Brick*>(object.Get()))
            oranges.push_back(object.Get());
        else if (!outOfReach)
            pegs.push_back(object.Get());
    }
    // Each next orange is the peg farthest from those chosen, from a first one near the top.
    auto distance = [](const Tovi::PhysObj* a, const Tovi::PhysObj* c) {
        const Tovi::PointF p = a->Centre(), q = c->Centre();
        return std::hypot(p.mX - q.mX, p.mY - q.mY);
    };
    if (oranges.empty() && !pegs.empty()) {
        auto top =
            std::min_element(pegs.begin(), pegs.end(), [&](const Tovi::PhysObj* a, const Tovi::PhysObj* c) {
                return std::fabs(a->Centre().mX - kMidX) + a->Centre().mY <
                       std::fabs(c->Centre().mX - kMidX) + c->Centre().mY;
            });
        oranges.push_back(*top);
        pegs.erase(top);
    }
    while (int(oranges.size()) < plan.count && !pegs.empty()) {
        auto farthest = pegs.begin();
        float best = -1;
        for (auto it = pegs.begin(); it != pegs.end(); ++it) {
            float nearest = 1e9f;
            for (const Tovi::PhysObj* chosen : oranges) nearest = std::min(nearest, distance(*it, chosen));
            if (nearest > best) {
                best = nearest;
                farthest = it;
            }
        }
        oranges.push_back(*farthest);
        pegs.erase(farthest);
    }
    for (Tovi::PhysObj* peg : oranges) peg->SetPegType(Tovi::PegInfo::kGoal);
}

}  // namespace

uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

void ComposeAdventureLevel(LevelBuilder& b, int stage, int level) {
    using Stage = Oranges (*)(LevelBuilder&, int);
    static const Stage kStageLevels[kStages] = {ComposeMeadow,  ComposeLake,     ComposeForest,  ComposeCanyon,
                                                ComposeBeach,   ComposeSnow,     ComposeVolcano, ComposeSkyCity,
                                                ComposeCrystals, ComposeRuins,   ComposeNightGarden};
    FixOranges(b, kStageLevels[stage](b, level));
}

void ComposeNamedLevel(LevelBuilder& b, const std::string& name) {
    FixOranges(b, ComposeHidden(b, name));
}

}  // namespace Levels
