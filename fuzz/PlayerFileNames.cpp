// The players listed from the names of the files in the players' folder, when their list is
// missing. The input is the folder's file names, one a line; each that can be a file's name
// becomes an empty file there. Whatever is listed is at most 200 players, each with a file number
// of a player's file there, and the list written reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "tovi/platform/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    static const std::filesystem::path root = FuzzFolder::Make("fuzz-player-files");
    std::error_code ignored;
    std::filesystem::remove_all(root / "userdata", ignored);
    std::filesystem::create_directories(root / "userdata", ignored);
    Platform::Paths::SetUserDir(root);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t made = 0;
    for (size_t at = 0; at < text.size() && made < 300;) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string name(text.substr(at, end - at));
        at = end + 1;
        if (name.size() > 64 || !Platform::Paths::IsSimpleName(name) || name == "users.dat") continue;
        if (FuzzFolder::Write(root / "userdata" / name, "")) ++made;
    }
    ProfileMgr m;
    m.Load();
    if (m.Profiles().size() > ProfileMgr::kMaxProfiles) std::abort();
    for (const auto& [name, profile] : m.Profiles()) {
        if (profile->mFileNumber < 1 || name != profile->mName) std::abort();
        bool found = false;
        for (const char* shape : {"userdata/user%d.dat", "userdata/stage%d.sav", "userdata/arcade%d.sav",
                                  "userdata/duel%d.sav", "userdata/trophy%d.sav"}) {
            char path[64];
            std::snprintf(path, sizeof path, shape, profile->mFileNumber);
            found = found || std::filesystem::exists(root / path, ignored) ||
                    std::filesystem::exists(root / (std::string(path) + ".resumed"), ignored);
        }
        if (!found) std::abort();
    }
    const std::string once = SyncToBytes(m);
    ProfileMgr again;
    if (!SyncFromBytes(again, once) || SyncToBytes(again) != once) std::abort();
    return 0;
}
