/*
 * Keeps a snapshot of the .zubo files in the replays folder and turns a shown name into the path
 * of its file. Scan fills the entries that the lookups, the sort and the proposed name then read,
 * so a later change on disk reaches the list only with the next Scan. Rename uses the same
 * lookups, asks the disk as well, and ends in a new Scan.
 */
#include "glintmoor/screens/ReplayFileList.h"

#include <algorithm>
#include <cctype>

#include "glintmoor/board/ReplayFile.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"

namespace Tovi {

namespace {

constexpr const char kExtension[] = ".zubo";

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return ToLowerCase(a) < ToLowerCase(b);
}

}  // namespace

std::string ReplayFileList::UpperFirst(std::string name) {
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void ReplayFileList::Scan() {
    entries.clear();
    const std::string folder = ReplayFile::kFolder;
    for (const auto& item : Platform::Files::List(folder + "/*" + kExtension)) {
        const size_t ext = sizeof(kExtension) - 1;
        // The 5 characters of the extension are cut off, so "a.zubo" gives "a". A file called just
        // ".zubo" is passed over, which keeps empty names out of the list.
        if (item.name.size() <= ext) continue;
        Entry entry;
        entry.fileName = item.name.substr(0, item.name.size() - ext);
        entry.name = UpperFirst(entry.fileName);
        entry.isFolder = item.isDirectory;
        Platform::Files::ModificationTime(folder + "/" + item.name, entry.lastWrite);
        entries.push_back(entry);
    }
}

void ReplayFileList::Sort(bool byDate) {
    std::stable_sort(entries.begin(), entries.end(), [byDate](const Entry& a, const Entry& b) {
        // The sort is stable, so files of equal time keep the order they had before.
        return byDate ? b.lastWrite < a.lastWrite : LessIgnoringCase(a.name, b.name);
    });
}

std::string ReplayFileList::ProposedName() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries) names.push_back(entry.fileName);
    return ReplayFile::NextReplayName(names);
}

// The name itself is checked before the list is searched. A listed "replay3" then answers for
// "Replay3" with its own spelling, which a case-sensitive disk needs; folders are passed over.
std::string ReplayFileList::PathOf(const std::string& name) const {
    if (ReplayFile::PathFor(name).empty()) return std::string();
    for (const Entry& entry : entries)
        if (!entry.isFolder && EqualsIgnoringCase(entry.fileName, name))
            return ReplayFile::PathFor(entry.fileName);
    return ReplayFile::PathFor(name);
}

bool ReplayFileList::FileExists(const std::string& name) const {
    const std::string path = PathOf(name);
    return !path.empty() && Platform::Files::Exists(path) && !Platform::Files::IsDirectory(path);
}

ReplayFileList::RenameResult ReplayFileList::Rename(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || EqualsIgnoringCase(from, to)) return RenameResult::kUnchanged;
    const std::string target = UpperFirst(to);
    const std::string targetPath = ReplayFile::PathFor(target);
    if (targetPath.empty() || !FileExists(from)) return RenameResult::kFailed;
    // The first test finds a listed file whatever its case, the second also a folder standing in
    // the target's place.
    if (FileExists(target) || Platform::Files::Exists(targetPath)) return RenameResult::kTargetExists;
    // Copied whole through the safe write, then the old one removed: a failure leaves the old
    // file as it was.
    std::string bytes;
    const std::string sourcePath = PathOf(from);
    if (!Platform::Files::ReadFile(sourcePath, bytes) || !Platform::Files::WriteFile(targetPath, bytes))
        return RenameResult::kFailed;
    Platform::Files::Erase(sourcePath);
    // The entries come back unsorted and earlier line numbers no longer hold, so a caller that
    // shows the list has to sort it again.
    Scan();
    return RenameResult::kRenamed;
}

int ReplayFileList::Find(const std::string& text) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (EqualsIgnoringCase(entries[i].name, text)) return int(i);
    return -1;
}

bool ReplayFileList::AllowChar(char ch, bool first) {
    // std::isalnum is undefined for a negative char, hence the cast.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c)) return true;
    if (first) return false;
    return ch == ' ' || ch == '(' || ch == ')' || ch == '-' || ch == '_';
}

}  // namespace Tovi
