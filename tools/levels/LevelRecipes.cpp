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

// Leaves the level's colours to the rules' deal: the pegs the level chose (DealFirst, PowerPeg)
// become variable first, then more spread out over the field, the next always the peg farthest
// from those taken, from a first one near the top, until the plan's pool is full: In, only where
// every shot has some in reach (none low down by the walls or at the bottom); Any, there too,
// which is much harder. Every other peg is a fixed blue; a fixed orange the level keeps
// (KeepOrange) stays one.
void LeaveToTheDeal(LevelBuilder& b, Deal plan) {
    std::vector<Tovi::PhysObj*> pegs, pool, bricks;
    for (const auto& object : b.Objects()) {
        Tovi::PegInfo* info = object->pegInfo.Get();
        if (!info) continue;
        if (!info->variable && info->pegType == Tovi::PegInfo::kGoal) continue;
        const bool chosen = info->variable && info->pegType != Tovi::PegInfo::kNormal;
        info->variable = chosen;
        object->SetPegType(Tovi::PegInfo::kNormal);
        if (chosen) {
            pool.push_back(object.Get());
            continue;
        }
        const Tovi::PointF c = object->Centre();
        const bool outOfReach =
            !plan.anywhere && (c.mY > 420 || (std::fabs(c.mX - kMidX) > 230 && c.mY > 330));
        if (plan.bricksFirst && dynamic_cast<Tovi::Brick*>(object.Get()))
            bricks.push_back(object.Get());
        else if (!outOfReach)
            pegs.push_back(object.Get());
    }
    const size_t wanted = size_t(std::max(plan.pool, kMinVariablePegs));
    for (Tovi::PhysObj* brick : bricks) {
        if (pool.size() >= wanted) break;
        pool.push_back(brick);
        brick->pegInfo->variable = true;
    }
    // Each next peg is the one farthest from those taken, from a first one near the top.
    auto distance = [](const Tovi::PhysObj* a, const Tovi::PhysObj* c) {
        const Tovi::PointF p = a->Centre(), q = c->Centre();
        return std::hypot(p.mX - q.mX, p.mY - q.mY);
    };
    auto take = [&](std::vector<Tovi::PhysObj*>::iterator it) {
        (*it)->pegInfo->variable = true;
        pool.push_back(*it);
        pegs.erase(it);
    };
    if (pool.empty() && !pegs.empty()) {
        take(std::min_element(pegs.begin(), pegs.end(), [&](const Tovi::PhysObj* a, const Tovi::PhysObj* c) {
            return std::fabs(a->Centre().mX - kMidX) + a->Centre().mY <
                   std::fabs(c->Centre().mX - kMidX) + c->Centre().mY;
        }));
    }
    while (pool.size() < wanted && !pegs.empty()) {
        auto farthest = pegs.begin();
        float best = -1;
        for (auto it = pegs.begin(); it != pegs.end(); ++it) {
            float nearest = 1e9f;
            for (const Tovi::PhysObj* chosen : pool) nearest = std::min(nearest, distance(*it, chosen));
            if (nearest > best) {
                best = nearest;
                farthest = it;
            }
        }
        take(farthest);
    }
}

}  // namespace

uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

void ComposeAdventureLevel(LevelBuilder& b, int stage, int level) {
    using Stage = Deal (*)(LevelBuilder&, int);
    static const Stage kStageLevels[kStages] = {ComposeMeadow,  ComposeLake,     ComposeForest,  ComposeCanyon,
                                                ComposeBeach,   ComposeSnow,     ComposeVolcano, ComposeSkyCity,
                                                ComposeCrystals, ComposeRuins,   ComposeNightGarden};
    LeaveToTheDeal(b, kStageLevels[stage](b, level));
}

void ComposeNamedLevel(LevelBuilder& b, const std::string& name) {
    LeaveToTheDeal(b, ComposeHidden(b, name));
}

}  // namespace Levels
