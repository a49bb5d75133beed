#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace Tovi::Platform {

// The one path resolver. Content paths may use "\" and any case; the resolver
// turns "\" into "/" and, when the exact name is missing, uses a
// case-insensitive match in the same folder.
//
// Two roots: a relative path is read from the player's folder first, then from
// the content folder. Writes, new folders and deletions go to the player's
// folder only; an absolute path inside the content folder is moved to the same
// place under the player's folder.
class Paths {
public:
    // The running program and its folder.
    static std::filesystem::path ProgramPath();
    static std::filesystem::path ProgramDir();

    // $ZUBO_USER_DIR, else $XDG_DATA_HOME/zubo, else ~/.local/share/zubo.
    static std::filesystem::path UserDir();
    // $ZUBO_CONTENT_DIR, else the "data" folder beside the program (a build),
    // else the installed content folder ("../share/games/zubo" from the
    // program's folder, as the install rules place them).
    static std::filesystem::path ContentDir();
    // $ZUBO_CONFIG_DIR, else $XDG_CONFIG_HOME/Ombrix/Zubo, else ~/.config/Ombrix/Zubo.
    static std::filesystem::path ConfigDir();
    // $XDG_RUNTIME_DIR, else the temporary folder.
    static std::filesystem::path RuntimeDir();
    // Where a run leaves what its developers read and no player needs (the leak report), never
    // the player's folder: $ZUBO_STATE_DIR, else $XDG_STATE_HOME/zubo, else ~/.local/state/zubo.
    static std::filesystem::path StateDir();

    // Override the roots (tests, command line). An empty path restores the default.
    static void SetUserDir(const std::filesystem::path& dir);
    static void SetContentDir(const std::filesystem::path& dir);
    static void SetStateDir(const std::filesystem::path& dir);

    // "\" to "/".
    static std::string ToSlashes(std::string_view path);
    // The path itself when it exists, else each missing component replaced by a
    // case-insensitive match in its folder where there is one.
    static std::filesystem::path MatchCase(const std::filesystem::path& path);
    // Where to read a path from: the player's copy, else the content copy;
    // when neither exists, the player's path.
    static std::filesystem::path ForRead(std::string_view path);
    // Where to write, create or delete a path: always under the player's folder
    // for relative paths and paths inside the content folder.
    static std::filesystem::path ForWrite(std::string_view path);
    // True for a plain file name that stays in its folder: not empty, no
    // separator, not "." or "..", no drive.
    static bool IsSimpleName(std::string_view name);
};

}  // namespace Tovi::Platform
