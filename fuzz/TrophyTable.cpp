// The challenge table reader on arbitrary text. The input is split at "\n===\n" into
// "levels/trophy.cfg" and "levels/more.cfg" (which the first may include), served from memory; a
// level's file exists when its name is a plain name not starting with 'x', and the characters are
// "Pim" and "Bobble". A load either fails with an empty table or gives challenges with unique,
// non-zero ids that the pages and the table agree on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "glintmoor/playfield/TrophyMgr.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find("\n===\n");
    std::map<std::string, std::string> files;
    files["levels/trophy.cfg"] = input.substr(0, cut);
    if (cut != std::string::npos) files["levels/more.cfg"] = input.substr(cut + 5);

    TrophyMgr mgr([](const std::string& name) {
        const std::string lower = ToLowerCase(name);
        return lower == "pim" ? 0 : lower == "bobble" ? 1 : -1;
    });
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
