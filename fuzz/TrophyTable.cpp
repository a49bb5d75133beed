// The challenge table reader on arbitrary text, its files and level files as DataTableFuzz.h
// serves them, with the characters "Pim" and "Bobble". A load either fails with an empty table or
// gives challenges with unique, non-zero ids that the pages and the table agree on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DataTableFuzz.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "tovi/core/TextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    const FuzzData::MemoryFiles files(data, size, "levels/trophy.cfg");

    TrophyMgr mgr([](const std::string& name) {
        const std::string lower = ToLowerCase(name);
        return lower == "pim" ? 0 : lower == "bobble" ? 1 : -1;
    });
    mgr.SetFileReader([&](const std::string& path, std::string& out) { return files.Read(path, out); });
    mgr.SetLevelChecker(FuzzData::LevelExists);
    if (!mgr.Load()) {
        if (mgr.GetPageCount() != 0 || mgr.GetTrophyCount() != 0) std::abort();
        if (mgr.GetError().rfind("Trophy error: ", 0) != 0) std::abort();
        return 0;
    }
    int trophies = 0;
    for (int p = 0; p < mgr.GetPageCount(); ++p) {
        for (const auto& trophy : mgr.GetPage(p)->mTrophies) {
            if (trophy->mId == 0 || mgr.FindTrophy(trophy->mId) != trophy.Get()) std::abort();
            for (int n = -1; n < 3; ++n) {
                const TrophyInfo::Opponent* o = trophy->GetOpponent(n);
                if ((o == nullptr) != (n < 0 || trophy->mOpponents.empty())) std::abort();
            }
            ++trophies;
        }
    }
    if (trophies != mgr.GetTrophyCount()) std::abort();
    return 0;
}
