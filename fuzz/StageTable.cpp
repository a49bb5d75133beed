// The stage table reader on arbitrary text, its files and level files as DataTableFuzz.h serves
// them. A load either fails with an empty table or gives a table whose records agree with their
// places, and random picks stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DataTableFuzz.h"
#include "glintmoor/playfield/StageMgr.h"
#include "tovi/core/MersenneTwister.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    const FuzzData::MemoryFiles files(data, size, "levels/stages.cfg");

    StageMgr mgr;
    mgr.SetFileReader([&](const std::string& path, std::string& out) { return files.Read(path, out); });
    mgr.SetLevelChecker(FuzzData::LevelExists);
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
