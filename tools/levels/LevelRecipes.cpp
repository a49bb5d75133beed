#include "tools/levels/LevelRecipes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PegInfo.h"
#include "tools/levels/BaseLevel.h"
#include "tools/levels/FieldLimits.h"
#include "tools/levels/LevelCheck.h"
#include "tools/levels/Shapes.h"
#include "tools/levels/stages/StageLevels.h"

namespace Levels {
namespace {

// Leaves the level's colours to the rules' deal: the pegs the level chose (DealFirst, PowerPeg)
// become variable first, then more until the plan's pool is full: spread out over the field, the
// next always the peg farthest from those taken, from a first one near the top; or those the
// fewest (Hidden) or the most (Open) of the builder's aims reach. In takes them only where every
// shot has some in reach (none low down by the walls or at the bottom); Any, there too, which is
// much harder. Every other peg is a fixed blue; a fixed orange the level keeps (KeepOrange) stays
// one.
void LeaveToTheDeal(LevelBuilder& b, Deal plan) {
    std::vector<Tovi::PhysObj*> pegs, pool;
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
        if (!outOfReach) pegs.push_back(object.Get());
    }
    const size_t wanted = size_t(std::max(plan.pool, kMinVariablePegs));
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
    if (plan.lean != 0) {
        // By how many aims reach each peg, on a copy: the shots move what is on a path.
        std::vector<Tovi::CountedRef<Tovi::PhysObj>> copy;
        const int32_t numbers = Tovi::GetPlayFieldState().objectCounter;
        Tovi::LevelFile::Read(Tovi::LevelFile::Write(b.Objects()), copy);
        const std::map<const Tovi::PhysObj*, int> reach = AimsReaching(copy, MakeBaseLevel());
        Tovi::GetPlayFieldState().objectCounter = numbers;
        std::map<const Tovi::PhysObj*, int> aims;
        for (size_t i = 0; i < copy.size(); ++i) {
            const auto found = reach.find(copy[i].Get());
            aims[b.Objects()[i].Get()] = found == reach.end() ? 0 : found->second;
        }
        std::stable_sort(pegs.begin(), pegs.end(), [&](const Tovi::PhysObj* p, const Tovi::PhysObj* q) {
            return plan.lean > 0 ? aims[p] < aims[q] : aims[p] > aims[q];
        });
        while (pool.size() < wanted && !pegs.empty()) take(pegs.begin());
        return;
    }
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
