/*
 * Reads, writes, lists and removes files, with the paths of the public calls going through the
 * resolver: reads use its read location, changes its write location. Whole-file writes go to a
 * locked temporary file beside the target, which is flushed and then renamed over it. The clean-up
 * of stale temporaries relies on the same name pattern and the same lock. A fault hook can make
 * chosen steps fail, so that the error paths can be run.
 */
#include "tovi/platform/Files.h"

#include "tovi/platform/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace Tovi::Platform {

namespace {
// Between the target's name and the random part of a temporary file's name.
constexpr const char* kTemporaryMark = ".zubo-tmp-";

std::mutex gHookLock;
std::function<bool(std::string_view)> gFaultHook;

// The hook runs with the lock held, so it must not call SetFaultHook or a file operation that
// comes back here. Without a hook no step fails.
bool Fault(std::string_view step) {
    std::lock_guard<std::mutex> guard(gHookLock);
    return gFaultHook && gFaultHook(step);
}

void SetError(std::string* error, const std::string& step, const fs::path& path, int err) {
    if (error) *error = step + " '" + path.string() + "': " + std::strerror(err);
}

// All of data; false (errno telling why) when a write failed.
bool WriteAll(int fd, std::string_view data) {
    // A write may take fewer bytes than it was given; the loop goes on from done until the rest is
    // out.
    size_t done = 0;
    while (done < data.size()) {
        // Cleared so that a failure from the hook leaves zero, which the callers report as EIO. An
        // old EINTR left here would make such a failure repeat forever.
        errno = 0;
        ssize_t n = Fault("write") ? -1 : ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += size_t(n);
    }
    return true;
}

// A new temporary file beside target, named as safe writes name theirs and held locked until it is
// renamed or removed (so that the start-up clean-up of another copy leaves it alone); missing
// folders on the way are made. Its descriptor, with its name in tmp; -1 when it could not be
// made, with the failed step and the system's error number.
int MakeTemporary(const fs::path& target, fs::path& tmp, const char*& step, int& err) {
    fs::path folder = target.parent_path();
    // The temporary file shares the target's folder, because a rename cannot cross file systems.
    // For "saves/a.sav" the name is "saves/.a.sav.zubo-tmp-" and six random characters.
    std::string tmpl = (folder.empty() ? fs::path(".") : folder).string() + "/." +
                       target.filename().string() + kTemporaryMark + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = -1;
    if (!Fault("open")) {
        errno = 0;
        fd = mkstemp(name.data());
        if (fd < 0 && errno == ENOENT && !folder.empty()) {
            // The first save into a folder that does not exist yet.
            std::error_code ec;
            fs::create_directories(folder, ec);
            if (ec) {
                step = "Unable to create the folder of";
                err = ec.value();
                return -1;
            }
            // mkstemp fills in the six X in place and refuses a name without them, so the template
            // is restored before the second try.
            std::copy(tmpl.begin(), tmpl.end(), name.begin());
            fd = mkstemp(name.data());
        }
    }
    if (fd < 0) {
        step = "Unable to create a temporary file for";
        err = errno ? errno : EIO;
        return -1;
    }
    // The lock belongs to the open descriptor, so the caller keeps the descriptor open until the
    // file is renamed or unlinked.
    flock(fd, LOCK_EX | LOCK_NB);
    tmp = fs::path(name.data());
    return fd;
}

// Removes a file or a whole folder. A symbolic link is unlinked itself and its target is left
// alone, because lstat does not follow it. One entry that cannot be removed does not stop the
// others from being tried, but the answer is then false.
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
            // The call stands before the "and", so a subfolder is emptied even after an earlier
            // failure.
            ok = EraseTreeAt(p) && ok;
        } else if (unlink(p.c_str()) != 0) {
            ok = false;
        }
    }
    if (ec) ok = false;
    // Succeeds only on an empty folder, so anything left inside makes this fail too.
    if (rmdir(dir.c_str()) != 0) ok = false;
    return ok;
}
}  // namespace

// Uses a larger unit only when it divides evenly: 3145728 gives "3 MB", 2048 gives "2 KB", but
// 1536 stays "1536 bytes".
std::string Files::SizeText(uint64_t bytes) {
    if (bytes >= (uint64_t(1) << 20) && bytes % (uint64_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

namespace {
// What a file of the given mode is, for a message; empty for a regular file.
const char* KindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something else";
}
}  // namespace

// Reads a regular file of at most limit bytes. Every refusal goes through one lambda that empties
// out, so a failed read leaves no partial data behind.
bool Files::ReadFile(std::string_view path, std::string& out, bool text, size_t limit, std::string* error) {
    out.clear();
    fs::path p = Paths::ForRead(path);
    auto refuse = [&](const std::string& why) {
        out.clear();
        if (error) *error = why;
        return false;
    };
    auto notAFile = [&](mode_t mode) {
        return refuse("'" + p.string() + "' is " + KindOf(mode) + ", not a file");
    };
    // Non-blocking, so that a FIFO without a writer is not waited on; its type then refuses it.
    int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since the stat below may change errno.
        const int err = errno;
        struct stat st;
        // A socket cannot be opened at all: say what it is.
        if (err == ENXIO && stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(st.st_mode);
        return refuse("Unable to open '" + p.string() + "': " + std::strerror(err));
    }
    // Closes the descriptor on each of the returns that follow.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st;
    // Asks the open descriptor and not the path, so the type and size belong to the file that is
    // read even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0) return refuse("Unable to read '" + p.string() + "': " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return notAFile(st.st_mode);
    const std::string tooLarge =
        "'" + p.string() + "' is too large: more than " + SizeText(limit) + " is not read";
    if (uint64_t(st.st_size) > limit) return refuse(tooLarge);
    if (st.st_size > 0) out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse("Unable to read '" + p.string() + "': " + std::strerror(errno));
        }
        if (n == 0) break;
        // A file that grows while it is read.
        if (size_t(n) > limit - out.size()) return refuse(tooLarge);
        // out never grows past limit, so the subtraction above cannot wrap; a file of exactly
        // limit bytes is still read whole.
        out.append(buf, size_t(n));
    }
    if (text) {
        // Closes up the text in place, which works because w never passes r. A carriage return is
        // dropped only before a line feed: "a\r\nb\r" becomes "a\nb\r".
        size_t w = 0;
        for (size_t r = 0; r < out.size(); ++r) {
            if (out[r] == '\r' && r + 1 < out.size() && out[r + 1] == '\n') continue;
            out[w++] = out[r];
        }
        out.resize(w);
    }
    return true;
}

// Readers of the target see the old content or the new, since the name changes over in a single
// rename. A failure before that leaves the old file as it was.
bool Files::WriteFile(std::string_view path, std::string_view data, std::string* error) {
    fs::path target = Paths::ForWrite(path);
    fs::path tmp;
    const char* notMade = "";
    int reason = 0;
    const int fd = MakeTemporary(target, tmp, notMade, reason);
    if (fd < 0) {
        SetError(error, notMade, target, reason);
        return false;
    }
    auto fail = [&](const char* step) {
        // Taken first, because unlink and close may change errno. The file is unlinked before the
        // descriptor is closed, so it stays locked while it still has its temporary name.
        int err = errno ? errno : EIO;
        unlink(tmp.c_str());
        close(fd);
        SetError(error, step, target, err);
        return false;
    };
    if (!WriteAll(fd, data)) return fail("Unable to write");
    errno = 0;
    if (Fault("flush") || fsync(fd) != 0) return fail("Unable to flush");
    // mkstemp gives access to the owner alone; this opens the file for reading by others, whatever
    // the umask is.
    fchmod(fd, 0644);
    errno = 0;
    if (Fault("rename") || rename(tmp.c_str(), target.c_str()) != 0) return fail("Unable to replace");
    // The bytes reached the disk before the rename.
    close(fd);
    return true;
}

bool Files::CanWriteIn(std::string_view folder, std::string* error) {
    // A file beside those a save would write, written and flushed as a save's is, then removed.
    const fs::path place = Paths::ForWrite(folder);
    fs::path tmp;
    const char* step = "";
    int err = 0;
    // "probe" merely gives the path a last part, so that its parent is the folder asked about. A
    // missing folder is made on the way and stays afterwards.
    const int fd = MakeTemporary(place / "probe", tmp, step, err);
    if (fd >= 0) {
        errno = 0;
        const bool written = WriteAll(fd, "probe") && fsync(fd) == 0;
        // Kept before the clean-up calls can overwrite it; it is reported when the write or the
        // flush failed.
        err = errno ? errno : EIO;
        unlink(tmp.c_str());
        close(fd);
        if (written) return true;
    }
    SetError(error, "Unable to write in", place, err);
    return false;
}

// Writes straight to the end of the file, with no temporary copy and no flush, so a failure part
// way leaves the bytes already added.
bool Files::AppendFile(std::string_view path, std::string_view data, std::string* error) {
    fs::path target = Paths::ForWrite(path);
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // When the folder could not be made, that error is the cause of the failed open and is
        // reported in its place.
        SetError(error, "Unable to open", target, ec ? ec.value() : errno);
        return false;
    }
    if (!WriteAll(fd, data)) {
        int err = errno ? errno : EIO;
        close(fd);
        SetError(error, "Unable to write", target, err);
        return false;
    }
    // Some file systems report a failed write only on close, so its result counts as well.
    if (close(fd) != 0) {
        SetError(error, "Unable to write", target, errno);
        return false;
    }
    return true;
}

bool Files::IsTemporaryName(std::string_view name) {
    // Matches the six X in the template of MakeTemporary; the two must change together.
    constexpr size_t kRandom = 6;
    const std::string_view mark = kTemporaryMark;
    // The shortest accepted name has a dot, one character of the target's name, the mark and the
    // random part, as in ".a.zubo-tmp-Ab12Cd".
    if (name.size() < 2 + mark.size() + kRandom || name[0] != '.') return false;
    std::string_view tail = name.substr(name.size() - kRandom);
    if (name.substr(name.size() - kRandom - mark.size(), mark.size()) != mark) return false;
    return std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(uint8_t(c)) != 0; });
}

// Answers how many files were removed. A depth of 0 looks in the folder alone, 1 also in its
// direct subfolders. Linked folders are not entered, because lstat reports the link itself.
int Files::RemoveStaleTemporaries(const fs::path& folder, int depth) {
    int removed = 0;
    const time_t now = time(nullptr);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0) removed += RemoveStaleTemporaries(p, depth - 1);
            continue;
        }
        if (!S_ISREG(st.st_mode) || !IsTemporaryName(p.filename().string())) continue;
        // A modification time in the future gives a negative age, so such a file is kept.
        if (now - st.st_mtime < kStaleSeconds) continue;
        // A writer holds its temporary file locked until the rename.
        int fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held;
        // Getting the lock shows that no writer holds the file. The inode and device are then
        // compared, because the name may have come to mean another file between lstat and open;
        // unlink runs last, when everything before it has held.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
            held.st_dev == st.st_dev && unlink(p.c_str()) == 0)
            ++removed;
        close(fd);
    }
    return removed;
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
    // Makes one level only, and answers false when the parent is missing or the name already
    // exists.
    return mkdir(Paths::ForWrite(path).c_str(), 0755) == 0;
}

bool Files::Erase(std::string_view path) {
    return unlink(Paths::ForWrite(path).c_str()) == 0;
}

bool Files::Rename(std::string_view from, std::string_view to, std::string* error) {
    const fs::path source = Paths::ForWrite(from), target = Paths::ForWrite(to);
    errno = 0;
    // An existing target file is replaced. The hook knows this step as "move", apart from the
    // "rename" that ends a safe write.
    if (!Fault("move") && rename(source.c_str(), target.c_str()) == 0) return true;
    if (error) *error = "Unable to rename '" + source.string() + "' to '" + target.string() + "': " +
                        std::strerror(errno ? errno : EIO);
    return false;
}

bool Files::MoveAside(std::string_view path, std::string_view suffix, std::string* movedTo, std::string* error) {
    const fs::path source = Paths::ForWrite(path);
    std::string name(path);
    name += suffix;
    std::error_code ec;
    // Tries up to 99 names: "a" with the suffix ".bad" gives "a.bad", then "a.bad-2" up to
    // "a.bad-99". The link test also finds a link whose target is gone, which exists reports as
    // absent.
    for (int n = 2; fs::exists(Paths::ForWrite(name), ec) || fs::is_symlink(Paths::ForWrite(name), ec); ++n) {
        if (n > 99) {
            if (error) *error = "Unable to move '" + source.string() + "' aside: every name for it is taken";
            return false;
        }
        name = std::string(path) + std::string(suffix) + "-" + std::to_string(n);
    }
    if (!Rename(path, name, error)) return false;
    // Answered in the form the caller used for path, not as the resolved location.
    if (movedTo) *movedTo = name;
    return true;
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
    // A name without a dot also matches a pattern ending in ".*" by what stands before it, so
    // "*.*" finds "readme". Each call drops two characters of the pattern, which ends the
    // recursion.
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
            // On a mismatch the last star takes one more character and matching resumes after it.
            // With "*ab" and "aab", the second "a" fails against "b", so the star takes the first
            // "a" and "ab" matches the rest.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match nothing at all; any other remaining pattern character means the name
    // was too short.
    return p == pattern.size();
}

std::vector<Files::Entry> Files::List(std::string_view pattern) {
    std::string slashed = Paths::ToSlashes(pattern);
    size_t cut = slashed.rfind('/');
    std::string dir = cut == std::string::npos ? std::string() : slashed.substr(0, cut);
    // Wildcards count in the last part of the path only; the folder part is taken literally.
    std::string wild = cut == std::string::npos ? slashed : slashed.substr(cut + 1);

    std::vector<fs::path> folders;
    fs::path d(dir);
    if (d.is_absolute()) {
        folders.push_back(Paths::MatchCase(d));
    } else {
        // The player's folder comes first, so for a name present in both places its entry is the
        // one listed.
        folders.push_back(Paths::MatchCase(Paths::UserDir() / d));
        folders.push_back(Paths::MatchCase(Paths::ContentDir() / d));
    }
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Matching ignores case but the set does not, so "A.txt" and "a.txt" are listed
            // separately.
            if (!MatchWildcard(wild, name) || !seen.insert(name).second) continue;
            std::error_code sec;
            entries.push_back({name, it->is_directory(sec)});
        }
    }
    return entries;
}

std::vector<Files::Entry> Files::PlayerFiles(std::string_view folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(Paths::ForWrite(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so links need a test of their own. Temporaries of
        // unfinished writes are left out too.
        if (!it->is_regular_file(sec) || it->is_symlink(sec) || IsTemporaryName(name)) continue;
        const uintmax_t size = it->file_size(sec);
        // A file whose size cannot be read, for instance because it has just been removed, is
        // skipped.
        if (!sec) entries.push_back({name, false, uint64_t(size)});
    }
    return entries;
}

void Files::SetFaultHook(std::function<bool(std::string_view step)> hook) {
    // Waits for a hook call in progress, so the old hook is no longer running once this returns.
    std::lock_guard<std::mutex> guard(gHookLock);
    gFaultHook = std::move(hook);
}

}  // namespace Tovi::Platform
