/*
 * Turns the content folder's two tables and a fixed list of names into one list of levels without
 * duplicates, then builds the objects of any entry on demand. A set of names seen runs through all
 * three passes, so the first mention of a name decides its entry. The stage number left in the
 * entry later picks the composer: zero or more for a stage's own, -1 for one chosen by name.
 */
#include "tools/levels/LevelSet.h"

#include <set>

#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelRecipes.h"
#include "tools/levels/StageBackground.h"
#include "tovi/platform/Paths.h"

namespace Levels {

const std::vector<std::string>& HiddenLevelNames() {
    static const std::vector<std::string> names = {"quandor", "tufek", "gramble", "horvicmallet"};
    return names;
}

std::vector<LevelEntry> ListLevels(const std::string& contentDir, std::string& error) {
    Tovi::Platform::Paths::SetContentDir(contentDir);
    std::vector<LevelEntry> entries;
    std::set<std::string> known;
    Tovi::StageMgr stages;
    stages.SetLevelChecker([](const std::string&) { return true; });
    if (!stages.Load()) {
        error = "levels/stages.cfg: " + stages.GetError();
        return {};
    }
    for (int s = 0; s < stages.GetStageCount(); ++s) {
        const Tovi::StageInfo& stage = *stages.GetStage(s);
        for (int l = 0; l < stage.GetLevelCount(); ++l) {
            LevelEntry entry;
            entry.name = stage.GetLevel(l)->mName;
            // Stages and places past the composed ones wrap round: a twelfth stage (s = 11) gives
            // 11 % 11 = 0, the first stage's compositions.
            entry.stage = s % kStages;
            entry.level = l % kLevelsPerStage;
            // The theme is the name's part before the first underscore, or the whole name without
            // one.
            entry.theme = ThemeIndex(entry.name.substr(0, entry.name.find('_')));
            if (entry.theme < 0) entry.theme = entry.stage;
            if (known.insert(entry.name).second) entries.push_back(entry);
        }
    }
    Tovi::TrophyMgr trophies([](const std::string&) { return 0; });
    trophies.SetLevelChecker([](const std::string&) { return true; });
    if (!trophies.Load()) {
        error = "levels/trophy.cfg: " + trophies.GetError();
        // The adventure entries gathered so far are dropped too, so a caller never gets half a
        // list.
        return {};
    }
    for (const auto& [id, trophy] : trophies.GetTrophies()) {
        for (const std::string& name : trophy->mLevels) {
            // The file test comes first, so a name that fails it is never marked as known.
            if (!Tovi::TrophyMgr::NamesLevelFile(name) || !known.insert(name).second) continue;
            entries.push_back({name, int(NameSeed(name) % kStages), -1, -1});
        }
    }
    for (const std::string& name : HiddenLevelNames()) {
        if (known.insert(name).second) entries.push_back({name, -1, -1, -1});
    }
    return entries;
}

std::vector<Tovi::CountedRef<Tovi::PhysObj>> MakeLevel(const LevelEntry& entry) {
    // Object numbers count from the start for every level, so that no level depends on the others.
    Tovi::GetPlayFieldState().Reset();
    Tovi::PhysObj::SetNoImageLoad(true);
    // Seeding from the name alone keeps a level unchanged when the tables are reordered.
    LevelBuilder builder(NameSeed(entry.name));
    if (entry.stage >= 0)
        ComposeAdventureLevel(builder, entry.stage, entry.level);
    else
        ComposeNamedLevel(builder, entry.name);
    return builder.Objects();
}

}  // namespace Levels
