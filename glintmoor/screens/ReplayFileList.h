#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tovi {

// The replay files of the replays folder as the replay file dialog lists them: each shown with
// its first letter in upper case, sorted by name (case ignored) or newest first, and renamed and
// deleted by the name shown. A shown name reaches its file whatever the case of the file's name
// on disk, so "replay3.zubo" listed as "Replay3" can still be played, renamed and deleted.
class ReplayFileList {
public:
    struct Entry {
        std::string name;      // shown: the file's name without ".zubo", first letter upper case
        std::string fileName;  // on disk, without ".zubo"
        int64_t lastWrite = 0;
        bool isFolder = false;
    };
    enum class RenameResult { kRenamed, kUnchanged, kTargetExists, kFailed };

    // Reads the folder; the entries come in no particular order until sorted.
    void Scan();
    // Stable: by name ignoring case, or newest first.
    void Sort(bool byDate);
    // "Replay" and one more than the highest number of a "replay" name found.
    std::string ProposedName() const;
    // The file of a name: an entry's file whose name equals it ignoring case, else the path the
    // name would have; empty for a name that is not a simple file name.
    std::string PathOf(const std::string& name) const;
    bool FileExists(const std::string& name) const;
    // Renames from to to (its first letter made upper case). Names equal ignoring case are left;
    // an existing target is never replaced. The list is scanned again after a rename.
    RenameResult Rename(const std::string& from, const std::string& to);
    // The line equal to a text ignoring case, or -1.
    int Find(const std::string& text) const;
    // Whether the name field takes a character: the first must be a letter or a digit, the rest
    // may also be a space, "(", ")", "-" or "_".
    static bool AllowChar(char ch, bool first);
    static std::string UpperFirst(std::string name);

    std::vector<Entry> entries;
};

}  // namespace Tovi
