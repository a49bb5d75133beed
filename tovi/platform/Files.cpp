#include "tovi/platform/Files.h"

#include "tovi/platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace Tovi::Platform {

namespace {
std::mutex gHookLock;
std::function<bool(std::string_view)> gFaultHook;

bool Fault(std::string_view step) {
    std::lock_guard<std::mutex> guard(gHookLock);
    return gFaultHook && gFaultHook(step);
}

void SetError(std::string* error, const std::string& step, const fs::path& path, int err) {
    if (error) *error = step + " '" + path.string() + "': " + std::strerror(err);
}

bool EraseTreeAt(const fs::path& dir) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return unlink(dir.c_str()) == 0;
    bool ok = true;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        struct stat est;
        if (lstat(p.c_str(), &est) != 0) {
            ok = false;
        } else if (S_ISDIR(est.st_mode)) {
            ok = EraseTreeAt(p) && ok;
        } else if (unlink(p.c_str()) != 0) {
            ok = false;
        }
    }
    if (ec) ok = false;
    if (rmdir(dir.c_str()) != 0) ok = false;
    return ok;
}
}  // namespace

bool Files::ReadFile(std::string_view path, std::string& out, bool text) {
    out.clear();
    fs::path p = Paths::ForRead(path);
    int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return false;
    }
    if (st.st_size > 0) out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    close(fd);
    if (text) {
        size_t w = 0;
        for (size_t r = 0; r < out.size(); ++r) {
            if (out[r] == '\r' && r + 1 < out.size() && out[r + 1] == '\n') continue;
            out[w++] = out[r];
        }
        out.resize(w);
    }
    return true;
}

bool Files::WriteFile(std::string_view path, std::string_view data, std::string* error) {
    fs::path target = Paths::ForWrite(path);
    fs::path folder = target.parent_path();
    std::string tmpl =
        (folder.empty() ? fs::path(".") : folder).string() + "/." + target.filename().string() + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = Fault("open") ? -1 : mkstemp(name.data());
    if (fd < 0) {
        SetError(error, "Unable to create a temporary file for", target, errno ? errno : EIO);
        return false;
    }
    fs::path tmp(name.data());
    auto fail = [&](const char* step) {
        int err = errno ? errno : EIO;
        close(fd);
        unlink(tmp.c_str());
        SetError(error, step, target, err);
        return false;
    };
    size_t done = 0;
    while (done < data.size()) {
        errno = 0;
        ssize_t n = Fault("write") ? -1 : ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("Unable to write");
        }
        done += size_t(n);
    }
    errno = 0;
    if (Fault("flush") || fsync(fd) != 0) return fail("Unable to flush");
    fchmod(fd, 0644);
    if (close(fd) != 0) {
        int err = errno;
        unlink(tmp.c_str());
        SetError(error, "Unable to close", target, err);
        return false;
    }
    errno = 0;
    if (Fault("rename") || rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno ? errno : EIO;
        unlink(tmp.c_str());
        SetError(error, "Unable to replace", target, err);
        return false;
    }
    return true;
}

bool Files::Exists(std::string_view path) {
    std::error_code ec;
    return fs::exists(Paths::ForRead(path), ec);
}

bool Files::IsDirectory(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(Paths::ForRead(path), ec);
}

bool Files::MakeDirectory(std::string_view path) {
    return mkdir(Paths::ForWrite(path).c_str(), 0755) == 0;
}

bool Files::Erase(std::string_view path) {
    return unlink(Paths::ForWrite(path).c_str()) == 0;
}

bool Files::RemoveDirectory(std::string_view path) {
    return rmdir(Paths::ForWrite(path).c_str()) == 0;
}

bool Files::EraseTree(std::string_view path) {
    return EraseTreeAt(Paths::ForWrite(path));
}

bool Files::ModificationTime(std::string_view path, int64_t& seconds) {
    struct stat st;
    if (stat(Paths::ForRead(path).c_str(), &st) != 0) return false;
    seconds = int64_t(st.st_mtime);
    return true;
}

bool Files::MatchWildcard(std::string_view pattern, std::string_view name) {
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos &&
        MatchWildcard(pattern.substr(0, pattern.size() - 2), name))
        return true;
    // Iterative matcher with one backtrack point for the last '*'.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                             std::tolower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<Files::Entry> Files::List(std::string_view pattern) {
    std::string slashed = Paths::ToSlashes(pattern);
    size_t cut = slashed.rfind('/');
    std::string dir = cut == std::string::npos ? std::string() : slashed.substr(0, cut);
    std::string wild = cut == std::string::npos ? slashed : slashed.substr(cut + 1);

    std::vector<fs::path> folders;
    fs::path d(dir);
    if (d.is_absolute()) {
        folders.push_back(Paths::MatchCase(d));
    } else {
        folders.push_back(Paths::MatchCase(Paths::UserDir() / d));
        folders.push_back(Paths::MatchCase(Paths::ContentDir() / d));
    }
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (!MatchWildcard(wild, name) || !seen.insert(name).second) continue;
            std::error_code sec;
            entries.push_back({name, it->is_directory(sec)});
        }
    }
    return entries;
}

void Files::SetFaultHook(std::function<bool(std::string_view step)> hook) {
    std::lock_guard<std::mutex> guard(gHookLock);
    gFaultHook = std::move(hook);
}

}  // namespace Tovi::Platform
