#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovi::Platform {

// File operations of the framework. Every path goes through Paths: reads look
// in the player's folder, then the content folder; writes, new folders and
// deletions reach the player's folder only.
class Files {
public:
    struct Entry {
        std::string name;
        bool isDirectory = false;
        uint64_t size = 0;  // PlayerFiles only
    };

    // Largest file ReadFile takes unless told otherwise: room above the largest content file.
    static constexpr size_t kDefaultReadLimit = size_t(64) << 20;
    // The whole file, when it is a regular file of at most limit bytes. A folder, FIFO, device or
    // socket is refused at once, never waited on or read, and so is a larger file; false then,
    // with error (when given) saying why in a sentence that names the file. With text, the CR of
    // each CRLF pair is dropped.
    static bool ReadFile(std::string_view path, std::string& out, bool text = false,
                         size_t limit = kDefaultReadLimit, std::string* error = nullptr);
    // A size for messages: "512 bytes", "64 KB", "16 MB" (whole units of 1024, rounded down).
    static std::string SizeText(uint64_t bytes);
    // The one safe write: a temporary file in the same folder, flushed and
    // renamed over the target. Missing folders on the way are made. On failure
    // the old file is untouched, false is returned and error (when given)
    // names the failed step and the system's reason.
    static bool WriteFile(std::string_view path, std::string_view data, std::string* error = nullptr);
    // Whether saves can be made in folder (made when missing): a temporary file is made there,
    // written and flushed as a save's is, and removed. False with the reason in error when not
    // (a read-only or full file system, a folder without the rights).
    static bool CanWriteIn(std::string_view folder, std::string* error = nullptr);
    // Appends to a file, making it and its missing folders; false with the
    // reason in error when that failed.
    static bool AppendFile(std::string_view path, std::string_view data, std::string* error = nullptr);
    // Removes what safe writes leave behind when the program is killed
    // between creating their temporary file and renaming it: files of that
    // naming in folder and the folders below it (depth levels deep), older
    // than kStaleSeconds and held by no writer. Links are never followed.
    // Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder, int depth = 4);
    static constexpr int kStaleSeconds = 60;
    // True for a name that a safe write gives its temporary files.
    static bool IsTemporaryName(std::string_view name);

    static bool Exists(std::string_view path);
    static bool IsDirectory(std::string_view path);
    // mkdir of one folder (0755); false when it failed or already existed.
    static bool MakeDirectory(std::string_view path);
    // Deletes one file (or symbolic link).
    static bool Erase(std::string_view path);
    // Renames a file of the player's folder, replacing what is at to; false
    // with the reason in error when that failed.
    static bool Rename(std::string_view from, std::string_view to, std::string* error = nullptr);
    // Moves a file of the player's folder aside, so that nothing written in
    // its place destroys it: it is renamed to its name followed by suffix, or
    // when that is taken by suffix, "-" and 2, 3 ... (99 at most). The new
    // name, in the form path was given in, goes to movedTo. False with the
    // reason in error when it could not be moved (or there is no such file).
    static bool MoveAside(std::string_view path, std::string_view suffix, std::string* movedTo,
                          std::string* error = nullptr);
    // Deletes a folder and everything below it. Symbolic links are removed
    // themselves, never followed. True only when every step succeeded.
    static bool EraseTree(std::string_view path);
    // Last modification time in seconds since 1970; false when missing.
    static bool ModificationTime(std::string_view path, int64_t& seconds);

    // The entries of a folder whose names match a wildcard pattern
    // ("dir/*.png", "levels\\*.*"): '*' any run, '?' one character, case
    // ignored, and a trailing ".*" also matches names without a dot. Entries of
    // both roots are merged, the player's first; "." and ".." are left out.
    static std::vector<Entry> List(std::string_view pattern);
    // The regular files of a folder of the player's folder (never the content folder's), with
    // their sizes; links are not followed, and the temporaries of safe writes are left out.
    static std::vector<Entry> PlayerFiles(std::string_view folder);
    // The wildcard rule used by List.
    static bool MatchWildcard(std::string_view pattern, std::string_view name);

    // Test hook: called with the step name ("open", "write", "flush",
    // "rename") of a safe write, or "move" for Rename and MoveAside;
    // returning true makes that step fail.
    static void SetFaultHook(std::function<bool(std::string_view step)> hook);
};

}  // namespace Tovi::Platform
