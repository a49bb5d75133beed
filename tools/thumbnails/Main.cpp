// The thumbnail builder: every out level's thumbnail, drawn by the game's own board as the
// game draws it when a level is first played, so that the level pickers and the challenge pages
// show every level's picture from the start.
//
//   thumbnails CONTENT OUT WORK   reads the game's content folder CONTENT (after the content and
//                                 level builders ran), keeps the player's folder in WORK (emptied
//                                 before and after) and writes OUT/<level>.png, OUT emptied first;
//                                 the build's OUT is CONTENT/levels/cached_thumbnails
//
// A level without a thumbnail stops the build with the level's name.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/thumbnails/ThumbnailApp.h"
#include "tovi/platform/Paths.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: thumbnails CONTENT OUT WORK\n");
        return 2;
    }
    const fs::path content = argv[1], out = argv[2], work = argv[3];
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::remove_all(out, ec);
    fs::create_directories(work, ec);
    Tovi::Platform::Paths::SetContentDir(content);
    Tovi::Platform::Paths::SetUserDir(work);
    int made = 0;
    {
        ZuboTools::ThumbnailApp app;
        if (!app.Load()) return 1;
        made = app.MakeAll();
    }
    if (made <= 0) return 1;
    fs::create_directories(out, ec);
    for (const auto& entry : fs::directory_iterator(work / "levels" / "cached_thumbnails", ec)) {
        fs::copy_file(entry.path(), out / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "thumbnails: could not copy %s: %s\n", entry.path().c_str(), ec.message().c_str());
            return 1;
        }
    }
    fs::remove_all(work, ec);
    std::printf("%d level thumbnails in %s\n", made, out.c_str());
    return 0;
}
