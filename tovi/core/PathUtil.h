#pragma once
#include <set>
#include <string>

namespace Tovi {

// '\' and '/' both count as separators.
std::string PathFileName(const std::string& path, bool dropExtension = false);
std::string PathDirectory(const std::string& path, bool keepSeparator = false);
std::string PathTail(const std::string& path);
std::string StripTrailingSlash(const std::string& path);
std::string EnsureTrailingSlash(const std::string& path, bool backslash = false);
// The path made absolute against a base folder.
std::string ResolvePathFrom(const std::string& path, const std::string& base);
// Removes each "dir/../"; false when it had to stop early.
bool CollapseParentDirs(std::string& path);

// File-system helpers; paths go through the platform resolver (player's
// folder first for reads; the player's folder only for writes).
void MakeDirectories(const std::string& path);
bool PathExists(const std::string& path);
bool DeleteDirectoryTree(const std::string& directory);
// The numbers n of files named prefix + n + suffix.
bool ListNumberedFiles(const std::string& prefix, const std::string& suffix,
                       std::set<int>* numbers = nullptr);
int TrimNumberedFiles(const std::string& prefix, const std::string& suffix, int limit, bool allowDelete);

}  // namespace Tovi
