// The stage table reader on arbitrary text. The input is split at "\n===\n" into
// "levels/stages.cfg" and "levels/more.cfg" (which the first may include), served from memory; a
// level's file exists when its name is a plain name not starting with 'x'. A load either fails
// with an empty table or gives a table whose records agree with their places, and random picks
// stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "glintmoor/playfield/StageMgr.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find("\n===\n");
    std::map<std::string, std::string> files;
    files["levels/stages.cfg"] = input.substr(0, cut);
    if (cut != std::string::npos) files["levels/more.cfg"] = input.substr(cut + 5);

    StageMgr mgr;
    mgr.SetFileReader([&](const std::string& path, std::string& out) {
        auto it = files.find(path);
        if (it == files.end()) return false;
        out = it->second;
        return true;
    });
    mgr.SetLevelChecker([](const std::string& name) {
        return Platform::Paths::IsSimpleName(name + ".dat") && (name.empty() || name[0] != 'x');
    });
    if (!mgr.Load()) {
        if (mgr.GetStageCount() != 0 || mgr.GetLevelTotal() != 0 || mgr.GetTipCount() != 0) std::abort();
        if (mgr.GetError().rfind("Stage error: ", 0) != 0) std::abort();
        return 0;
    }
    int levels = 0;
    for (int s = 0; s < mgr.GetStageCount(); ++s) {
        const StageInfo& stage = *mgr.GetStage(s);
        for (int l = 0; l < stage.GetLevelCount(); ++l) {
            const LevelInfo& level = *stage.GetLevel(l);
            if (level.mStageNum != s || level.mLevelNum != l || !mgr.FindLevel(level.mName)) std::abort();
            ++levels;
        }
    }
    if (mgr.GetLevelTotal() > levels) std::abort();
    (void)mgr.GetTip(int(size));

    SeedRandom(uint32_t(size));
    int stage = 0, level = 0;
    for (int i = 0; i < 8; ++i) {
        mgr.PickRandomLevel(mgr.GetStageCount(), 100, stage, level, i & 1, i & 2 ? 3 : 0, true);
        if ((stage != 0 || level != 0) && (!mgr.GetStage(stage) || !mgr.GetStage(stage)->GetLevel(level)))
            std::abort();
    }
    return 0;
}
