/*
 * Works out where the program's files live and maps content paths onto them. Each root comes from
 * an override if one is set, then from the environment, then from a default. ForRead and ForWrite
 * build on those roots and pass their result through MatchCase. Paths are only computed here; no
 * folder is created.
 */
#include "tovi/platform/Paths.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace Tovi::Platform {

namespace {
// Guards the three overrides below, where an empty path means "not set". It is not recursive, so
// the getters hold it only while copying and ForRead and ForWrite call them without it.
std::mutex gRootLock;
fs::path gUserDir;
fs::path gContentDir;
fs::path gStateDir;

fs::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return (v && *v) ? fs::path(v) : fs::path();
}

fs::path Home() {
    fs::path home = FromEnv("HOME");
    return home.empty() ? fs::temp_directory_path() : home;
}

bool Exists(const fs::path& p) {
    // Looks at the link itself, so a symbolic link with a missing target still exists. Errors
    // count as missing.
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Compares whole components of the normalised text without touching the disk: "/a/data2" is not
// inside "/a/data", though a prefix test on the strings would say so. The root counts as inside
// itself.
bool IsInside(const fs::path& path, const fs::path& root) {
    auto p = path.lexically_normal();
    auto r = root.lexically_normal();
    auto pi = p.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // trailing separator
        if (pi == p.end() || *pi != *ri) return false;
    }
    return true;
}
}  // namespace

fs::path Paths::ProgramPath() {
    std::error_code ec;
    // The link is provided by Linux; if it cannot be read, the result is empty.
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

fs::path Paths::ProgramDir() {
    return ProgramPath().parent_path();
}

fs::path Paths::UserDir() {
    {
        std::lock_guard<std::mutex> guard(gRootLock);
        if (!gUserDir.empty()) return gUserDir;
    }
    if (fs::path p = FromEnv("ZUBO_USER_DIR"); !p.empty()) return p;
    if (fs::path p = FromEnv("XDG_DATA_HOME"); !p.empty()) return p / "zubo";
    return Home() / ".local" / "share" / "zubo";
}

fs::path Paths::ContentDir() {
    {
        std::lock_guard<std::mutex> guard(gRootLock);
        if (!gContentDir.empty()) return gContentDir;
    }
    if (fs::path p = FromEnv("ZUBO_CONTENT_DIR"); !p.empty()) return p;
    fs::path beside = ProgramDir() / "data";
    if (Exists(beside)) return beside;
    // Where an installation puts the content, from the program's folder.
    return (ProgramDir() / ZUBO_INSTALLED_CONTENT).lexically_normal();
}

fs::path Paths::ConfigDir() {
    // Unlike the user, content and state folders, this one has no override in the program; only
    // the environment changes it.
    if (fs::path p = FromEnv("ZUBO_CONFIG_DIR"); !p.empty()) return p;
    if (fs::path p = FromEnv("XDG_CONFIG_HOME"); !p.empty()) return p / "Ombrix" / "Zubo";
    return Home() / ".config" / "Ombrix" / "Zubo";
}

fs::path Paths::RuntimeDir() {
    if (fs::path p = FromEnv("XDG_RUNTIME_DIR"); !p.empty()) return p;
    return fs::temp_directory_path();
}

fs::path Paths::StateDir() {
    {
        std::lock_guard<std::mutex> guard(gRootLock);
        if (!gStateDir.empty()) return gStateDir;
    }
    if (fs::path p = FromEnv("ZUBO_STATE_DIR"); !p.empty()) return p;
    if (fs::path p = FromEnv("XDG_STATE_HOME"); !p.empty()) return p / "zubo";
    return Home() / ".local" / "state" / "zubo";
}

void Paths::SetStateDir(const fs::path& dir) {
    std::lock_guard<std::mutex> guard(gRootLock);
    gStateDir = dir;
}

void Paths::SetUserDir(const fs::path& dir) {
    std::lock_guard<std::mutex> guard(gRootLock);
    gUserDir = dir;
}

void Paths::SetContentDir(const fs::path& dir) {
    std::lock_guard<std::mutex> guard(gRootLock);
    gContentDir = dir;
}

std::string Paths::ToSlashes(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Walks the path from the left, keeping result as the part already resolved. If the disk holds
// "/g/data/map.txt", "/g/Data/Map.TXT" keeps "/" and "g", then finds "data" and "map.txt" by
// listing their folders.
fs::path Paths::MatchCase(const fs::path& path) {
    if (path.empty() || Exists(path)) return path;
    fs::path result;
    auto it = path.begin();
    for (; it != path.end(); ++it) {
        fs::path next = result / *it;
        // The empty component stands for a trailing separator; like "." and "..", it is no name to
        // search for.
        if (it->empty() || Exists(next) || *it == "." || *it == "..") {
            result = next;
            continue;
        }
        // Look for a name that differs only in case.
        std::error_code ec;
        bool found = false;
        const std::string want = it->string();
        // A relative path has no resolved part at first, so its first name is sought in the
        // current folder.
        fs::path folder = result.empty() ? fs::path(".") : result;
        // The error code form ends the search quietly if the folder cannot be listed. If several
        // names differ only in case, the first one listed wins, and that order is unspecified.
        for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
            std::string name = d->path().filename().string();
            if (strcasecmp(name.c_str(), want.c_str()) == 0) {
                result /= name;
                found = true;
                break;
            }
        }
        if (!found) break;
    }
    // After the first name without a match the rest is added as given, so a new file keeps its
    // requested spelling inside the folders that were matched.
    for (; it != path.end(); ++it) result /= *it;
    return result;
}

fs::path Paths::ForRead(std::string_view path) {
    fs::path p(ToSlashes(path));
    if (p.is_absolute()) return MatchCase(p);
    fs::path user = MatchCase(UserDir() / p);
    // MatchCase returns a path even when nothing matches, so existence has to be tested before
    // falling back to the content folder.
    if (Exists(user)) return user;
    fs::path content = MatchCase(ContentDir() / p);
    if (Exists(content)) return content;
    return user;
}

fs::path Paths::ForWrite(std::string_view path) {
    fs::path p(ToSlashes(path));
    if (p.is_absolute()) {
        fs::path content = ContentDir();
        if (!content.empty() && IsInside(p, content))
            return MatchCase(UserDir() / p.lexically_normal().lexically_relative(content.lexically_normal()));
        return MatchCase(p);
    }
    return MatchCase(UserDir() / p);
}

bool Paths::IsSimpleName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

}  // namespace Tovi::Platform
