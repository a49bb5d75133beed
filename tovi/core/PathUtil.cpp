/*
 * Takes paths apart and joins them as plain text, and wraps a few file-system calls. The text
 * helpers never touch the disk, so they work for paths that don't exist. The numbered-file
 * functions build on them: ListNumberedFiles collects the numbers in use, and TrimNumberedFiles
 * uses that set to find the lowest and the highest.
 */
#include "tovi/core/PathUtil.h"

#include <filesystem>
#include <system_error>

#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

namespace {
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

size_t LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}
}  // namespace

// Only the last dot of the name itself counts: "a.b/c.tar.gz" gives "c.tar", and ".cfg" gives an
// empty name. A path that ends in a separator has an empty name too.
std::string PathFileName(const std::string& path, bool dropExtension) {
    size_t sep = LastSeparator(path);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (dropExtension) {
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
    }
    return name;
}

std::string PathDirectory(const std::string& path, bool keepSeparator) {
    size_t sep = LastSeparator(path);
    if (sep == std::string::npos) return std::string();
    return path.substr(0, keepSeparator ? sep + 1 : sep);
}

std::string PathTail(const std::string& path) {
    return PathFileName(path, false);
}

// Removes one separator at most, so "a//" becomes "a/" and "/" becomes empty.
std::string StripTrailingSlash(const std::string& path) {
    if (!path.empty() && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

std::string EnsureTrailingSlash(const std::string& path, bool backslash) {
    // An empty path stays empty; a separator added to it would turn it into the root.
    if (path.empty() || IsSeparator(path.back())) return path;
    return path + (backslash ? '\\' : '/');
}

std::string ResolvePathFrom(const std::string& path, const std::string& base) {
    // A path with a drive is returned as it is, without even unifying its separators.
    if (path.size() >= 2 && path[1] == ':') return path;
    const char sep =
        (path.find('\\') != std::string::npos || base.find('\\') != std::string::npos) ? '\\' : '/';

    std::string drive;
    std::string dir = base;
    // The drive is set aside so that ".." steps can't remove it.
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir = dir.substr(2);
    }
    if (!dir.empty() && !IsSeparator(dir.back())) dir += sep;

    std::string rest = path;
    // Consumes the leading "." and ".." parts of the path against dir, up to the first ordinary
    // name. When dir runs out, the remaining parts stay in the result: "../../x" against "a" gives
    // "../x".
    while (!dir.empty()) {
        size_t cut = rest.find_first_of("\\/");
        if (cut == std::string::npos) break;
        std::string part = rest.substr(0, cut);
        rest = rest.substr(cut + 1);
        if (part == "..") {
            // dir ends in a separator; find the start of its last directory.
            size_t end = dir.size() - 1;
            // For dir "a/b/" end is 3 and the search finds the slash at 1, so start becomes 2,
            // last is "b" and dir shrinks to "a/".
            size_t start = dir.find_last_of("\\/", end == 0 ? 0 : end - 1);
            start = (start == std::string::npos || end == 0) ? 0 : start + 1;
            std::string last = dir.substr(start, end - start);
            // A trailing ".." in dir names no folder that could be cancelled, so another one is
            // added.
            if (last == "..") {
                dir += "..";
                dir += sep;
            } else {
                dir.resize(start);
            }
        } else if (part == ".") {
            // nothing
        } else if (part.empty()) {
            // An empty part means a leading separator: the path starts at the root but keeps the
            // base's drive, so "\x" against "C:\games" gives "C:\x".
            dir = std::string(1, sep);
            break;
        } else {
            dir += part;
            dir += sep;
            // Later ".." parts are not resolved: "a/../b" against "/r" gives "/r/a/../b".
            break;
        }
    }
    std::string result = drive + dir + rest;
    for (char& c : result)
        if (IsSeparator(c)) c = sep;
    return result;
}

// Handles forward slashes only. Changes made before a false return remain in path.
bool CollapseParentDirs(std::string& path) {
    for (;;) {
        size_t up = path.find("/../");
        if (up == std::string::npos) return true;
        if (up == 0) return false;
        size_t prev = path.rfind('/', up - 1);
        if (prev == std::string::npos) return false;
        // Erases from the slash before the folder up to the second dot: "a/b/../c" loses 5
        // characters from index 1 and becomes "a/c".
        path.erase(prev, up + 3 - prev);
    }
}

void MakeDirectories(const std::string& path) {
    std::error_code ec;
    // The error code is dropped, so a folder that can't be made goes unreported.
    std::filesystem::create_directories(Platform::Paths::ForWrite(path), ec);
}

bool PathExists(const std::string& path) {
    return Platform::Files::Exists(path);
}

bool DeleteDirectoryTree(const std::string& directory) {
    // Refuses an empty path and single characters such as "/" or ".", which would name far too
    // much to erase.
    if (directory.size() < 2) return false;
    return Platform::Files::EraseTree(directory);
}

bool ListNumberedFiles(const std::string& prefix, const std::string& suffix, std::set<int>* numbers) {
    const std::string name = PathFileName(prefix);
    const std::string pattern = PathDirectory(prefix, true) + name + "*" + suffix;
    std::set<int> found;
    for (const auto& entry : Platform::Files::List(pattern)) {
        // The name, a decimal number (an optional sign), then anything: the
        // listing pattern already asked for the suffix at the end.
        const std::string& file = entry.name;
        if (file.compare(0, name.size(), name) != 0) continue;
        size_t i = name.size();
        bool negative = false;
        if (i < file.size() && (file[i] == '-' || file[i] == '+')) negative = file[i++] == '-';
        size_t digits = i;
        int64_t value = 0;
        // The bound ends the loop long before a long run of digits could overflow the 64-bit
        // value.
        while (i < file.size() && file[i] >= '0' && file[i] <= '9' && value < 0x7FFFFFFF)
            value = value * 10 + (file[i++] - '0');
        if (i == digits || value > 0x7FFFFFFF) continue;
        found.insert(int(negative ? -value : value));
    }
    if (numbers) *numbers = found;
    return !found.empty();
}

// Returns the highest number found, or 0 when there is none. At most one file, the
// lowest-numbered, is erased per call: with limit 5 and files 3 to 7, number 3 goes and 7 is
// returned.
int TrimNumberedFiles(const std::string& prefix, const std::string& suffix, int limit, bool allowDelete) {
    std::set<int> numbers;
    if (!ListNumberedFiles(prefix, suffix, &numbers)) return 0;
    if (allowDelete && int(numbers.size()) >= limit)
        Platform::Files::Erase(prefix + std::to_string(*numbers.begin()) + suffix);
    return *numbers.rbegin();
}

}  // namespace Tovi
