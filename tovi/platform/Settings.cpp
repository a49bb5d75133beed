/*
 * Stores typed values under key paths in a text file that several processes can share. Objects of
 * the same file share one Store, whose mutex is held around each use of its tree. Value reads go
 * through Find, which looks at the changes held by an open batch and then at the tree, once
 * Refresh has matched it to the disk. Writes and erasures become Change records that Apply merges
 * under a file lock into the newest version and writes back whole. Changes that cannot be written
 * stay in Store::unsaved and go out with a later successful write.
 */
#include "tovi/platform/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <ctime>
#include <system_error>

#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"

namespace fs = std::filesystem;

namespace Tovi::Platform {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Key paths use "\" between parts; "/" is accepted and leading, trailing and
// doubled separators are dropped.
std::string NormaliseKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '/') c = '\\';
        // A separator is kept only after a part: "/Game//Options/" becomes "Game\Options\" here,
        // and the loop below removes the last one.
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

const char kHex[] = "0123456789abcdef";

// Encodes the bytes that have a meaning in the file format as % and two hex digits, so "a=b"
// becomes "a%3db". The % itself is included, or Unescape could not tell a literal one from an
// escape. Bytes from 0x80 up stay as they are.
std::string Escape(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == ';' || c == '#') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool ParseHex(std::string_view text, std::string& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
    }
    return true;
}

std::string ToHex(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// Strict decimal in [lo, hi].
bool ParseDecimal(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Ten digits are enough for each 32-bit value and keep v far from overflowing; a lone "-" is
    // refused too.
    if (i == text.size() || text.size() - i > 10) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Little-endian on any machine, so stored numbers do not depend on the host: 258 gives the bytes
// 02 01 00 00. The unsigned copy keeps the shifts well defined for negative numbers.
std::string NumberBytes(int32_t n) {
    uint32_t u = uint32_t(n);
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[size_t(i)] = char((u >> (8 * i)) & 0xFF);
    return b;
}

int32_t BytesNumber(std::string_view b) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(b[size_t(i)])) << (8 * i);
    return int32_t(u);
}

// Holds an flock on the store's companion lock file for its lifetime.
class FileLock {
public:
    explicit FileLock(const fs::path& file) {
        // The lock sits on a file of its own because SetAside can move the store file away, while
        // this path stays put for others to lock.
        fs::path lock = file;
        lock += ".lock";
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        // Without O_CLOEXEC a program started meanwhile would inherit the descriptor and keep the
        // lock after it is closed here.
        mFd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (mFd < 0) {
            mError = ec ? ec.value() : errno;
            return;
        }
        while (flock(mFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                mError = errno;
                close(mFd);
                mFd = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (mFd >= 0) close(mFd);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return mFd >= 0; }
    // Why the lock could not be taken.
    std::string Error(const fs::path& file) const {
        return "Unable to lock " + file.string() + ": " + std::strerror(mError);
    }

private:
    int mFd = -1;
    int mError = 0;
};

// A file version at least this old (nanoseconds) can no longer change
// without a new modification time.
constexpr int64_t kSettledNs = 50'000'000;

// What tells one version of a file from another.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const struct stat& st) {
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_size,
            int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace

// The tree of one file, shared by every object of that file in the process.
struct Settings::Store {
    std::mutex lock;
    fs::path file;
    Tree tree;
    bool known = false;  // tree holds the version of the file that id names
    Identity id;
    bool failed = false;  // that version could not be read
    std::string failure;
    // At most one change for a key and name, as Apply replaces the earlier one.
    std::vector<Change> unsaved;  // applied to tree, not yet on disk
};

// Hands out one Store for a path and creates it on first use. Paths are compared as text after
// normalising, so "a/./b" and "a/b" share a Store; symbolic links are not resolved.
std::shared_ptr<Settings::Store> Settings::StoreOf(const fs::path& file) {
    // Never destroyed: settings are written during exit.
    static auto* registryLock = new std::mutex;
    static auto* stores = new std::map<std::string, std::shared_ptr<Settings::Store>>;
    std::lock_guard<std::mutex> guard(*registryLock);
    auto& store = (*stores)[file.lexically_normal().string()];
    if (!store) {
        store = std::make_shared<Settings::Store>();
        store->file = file;
    }
    return store;
}

Settings::Settings(Root root) : Settings(RootFile(root)) {}

// Members are initialised in the order of their declaration, so mFile must be declared before
// mStore. StoreOf gets mFile because file has been moved from.
Settings::Settings(fs::path file) : mFile(std::move(file)), mStore(StoreOf(mFile)) {}

Settings::~Settings() = default;

fs::path Settings::RootFile(Root root) {
    return Paths::ConfigDir() /
           (root == Root::LocalMachine ? "LocalMachine.settings" : "CurrentUser.settings");
}

// Rebuilds the tree from the text, skipping each bad line and going on. False means at least one
// line was skipped; error then names the first one only.
bool Settings::Parse(std::string_view text, Tree& tree, std::string* error) {
    tree.clear();
    Key* current = nullptr;
    bool clean = true;
    size_t lineNumber = 0;
    auto problem = [&](const char* what) {
        if (clean && error) *error = std::string(what) + " on line " + std::to_string(lineNumber);
        clean = false;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            std::string path;
            if (line.back() != ']' || line.size() < 2 || !Unescape(line.substr(1, line.size() - 2), path)) {
                problem("Malformed key");
                // Values under a malformed key must not land in the key before it, so they are
                // refused until the next good key line.
                current = nullptr;
                continue;
            }
            path = NormaliseKey(path);
            // A key that appears twice is merged into one entry, which keeps the first spelling of
            // its path.
            Key& key = tree[Lower(path)];
            if (key.path.empty()) key.path = path;
            current = &key;
            continue;
        }
        size_t eq = line.find('=');
        // The colon is looked for after the equals sign, so a name may hold a colon. In
        // "Volume=dword:-5" eq is 6 and colon 12, which leaves kind "dword" and data "-5".
        size_t colon = eq == std::string_view::npos ? eq : line.find(':', eq);
        if (!current || eq == std::string_view::npos || colon == std::string_view::npos) {
            problem(current ? "Malformed value" : "Value outside a key");
            continue;
        }
        Value value;
        std::string_view kind = line.substr(eq + 1, colon - eq - 1);
        std::string_view data = line.substr(colon + 1);
        bool ok = Unescape(line.substr(0, eq), value.name) && !value.name.empty();
        if (ok && kind == "sz") {
            value.type = kText;
            ok = Unescape(data, value.bytes);
            value.bytes += '\0';
        } else if (ok && kind == "dword") {
            int64_t n = 0;
            value.type = kNumber;
            ok = ParseDecimal(data, INT32_MIN, INT32_MAX, n);
            value.bytes = NumberBytes(int32_t(n));
        } else if (ok && kind == "hex") {
            value.type = kBinary;
            ok = ParseHex(data, value.bytes);
        } else if (ok && kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
            int64_t type = 0;
            ok = ParseDecimal(kind.substr(4, kind.size() - 5), 0, UINT32_MAX, type) &&
                 ParseHex(data, value.bytes);
            value.type = uint32_t(type);
        } else {
            ok = false;
        }
        if (!ok) {
            problem("Malformed value");
            continue;
        }
        if (value.bytes.size() > kMaxValueSize) {
            problem("Value too large");
            continue;
        }
        // Of lines with the same name in one key, ignoring case, the last wins.
        current->values[Lower(value.name)] = std::move(value);
    }
    return clean;
}

// Writes the tree in the form Parse reads. Only the tree goes out, so comments and skipped lines
// of the file read earlier are not carried over.
std::string Settings::Format(const Tree& tree) {
    std::string out = "; Zubo settings\n";
    for (const auto& [lower, key] : tree) {
        out += "[" + Escape(key.path) + "]\n";
        for (const auto& [lowerName, v] : key.values) {
            out += Escape(v.name) + "=";
            std::string_view bytes = v.bytes;
            if (v.type == kText) {
                if (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
                out += "sz:" + Escape(bytes);
            } else if (v.type == kNumber && bytes.size() == 4) {
                out += "dword:" + std::to_string(BytesNumber(bytes));
            } else if (v.type == kBinary) {
                out += "hex:" + ToHex(bytes);
            } else {
                out += "hex(" + std::to_string(v.type) + "):" + ToHex(bytes);
            }
            out += "\n";
        }
    }
    return out;
}

// Brings the tree in line with the file and says whether it was read, is missing or failed. The
// caller holds store.lock; locked says whether it also holds the FileLock. An unchanged version is
// answered from memory, and after a new read the unsaved changes are laid over it.
Settings::Load Settings::Refresh(Store& store, bool locked, std::string* error) {
    const fs::path& file = store.file;
    auto fail = [&](const std::string& why, const Identity& id) {
        // Said once for each version of the file.
        if (!store.failed || store.failure != why) Log::Write("Settings: " + why + "\n");
        // A failure tied to a version is remembered until the file changes. Without a version
        // known stays false, and the next call tries again.
        store.known = id.exists;
        store.id = id;
        store.failed = true;
        store.failure = why;
        if (error) *error = why;
        return Load::Failed;
    };
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        int err = errno;
        if (fd >= 0) close(fd);
        if (err != ENOENT) return fail("Unable to read " + file.string() + ": " + std::strerror(err), {});
        if (!store.known || store.id.exists) {
            store.tree.clear();
            for (const Change& c : store.unsaved) ApplyTo(store.tree, c);
        }
        store.known = true;
        store.id = {};
        store.failed = false;
        return Load::Missing;
    }
    const Identity now = IdentityOf(st);
    if (store.known && store.id == now) {
        close(fd);
        if (store.failed && error) *error = store.failure;
        return store.failed ? Load::Failed : Load::Ok;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return fail(file.string() + " is not a file", now);
    }
    if (uint64_t(st.st_size) > kMaxFileSize) {
        close(fd);
        std::string why;
        if (!SetAside(store, locked, why)) return fail(why, now);
        return Refresh(store, locked, error);
    }
    std::string text;
    text.reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            close(fd);
            return fail("Unable to read " + file.string() + ": " + std::strerror(err), now);
        }
        if (n == 0 || text.size() + size_t(n) > kMaxFileSize) break;
        text.append(buffer, size_t(n));
    }
    close(fd);
    std::string problem;
    if (!Parse(text, store.tree, &problem))
        Log::Write("Settings: " + file.string() + ": " + problem + " (line skipped)\n");
    // Parse emptied the tree, so changes not yet on disk have to be put back or reads would lose
    // them.
    for (const Change& c : store.unsaved) ApplyTo(store.tree, c);
    // File times advance in clock ticks: a version younger than a few ticks
    // may still change in place without a new time, so it is read again.
    struct timespec clock;
    clock_gettime(CLOCK_REALTIME, &clock);
    // A file changed 20 ms ago gives 20,000,000, not above 50,000,000, so it is read again next
    // time; at 60 ms a matching identity is enough.
    store.known = int64_t(clock.tv_sec) * 1000000000 + clock.tv_nsec - now.modified > kSettledNs;
    store.id = now;
    store.failed = false;
    store.failure.clear();
    return Load::Ok;
}

// True means that Refresh should look at the path again, not that this call moved the file. False
// fills why.
bool Settings::SetAside(Store& store, bool locked, std::string& why) {
    const fs::path& file = store.file;
    const std::string tooLarge = file.string() + " is larger than " + std::to_string(kMaxFileSize) + " bytes";
    std::optional<FileLock> lock;
    // flock treats two opens of the lock file as rivals even in one process, so locking again
    // under Apply's lock would wait forever.
    if (!locked) lock.emplace(file);
    if (lock && !lock->Held()) {
        why = tooLarge + ", and it could not be moved aside (" + lock->Error(file) +
              "): its settings are ignored";
        return false;
    }
    // Another process may have moved it meanwhile.
    std::error_code ec;
    // An error, such as a file now gone, also returns true, and the renewed Refresh finds out the
    // state itself.
    if (fs::file_size(file, ec) <= kMaxFileSize || ec) return true;
    std::string aside, error;
    if (Files::MoveAside(file.string(), kSetAsideSuffix, &aside, &error)) {
        Log::Write("Settings: " + tooLarge + ": moved aside to " + aside + "; starting with default settings\n");
        return true;
    }
    why = tooLarge + ", and it could not be moved aside (" + error + "): its settings are ignored";
    return false;
}

// Carries out one change and tells whether it altered the tree. Erasing leaves the key in place
// even when its last value goes, and creates nothing when the key is absent.
bool Settings::ApplyTo(Tree& tree, const Change& change) {
    const std::string name = Lower(change.value.name);
    if (change.erase) {
        auto k = tree.find(Lower(change.key));
        return k != tree.end() && k->second.values.erase(name) != 0;
    }
    Key& k = tree[Lower(change.key)];
    if (k.path.empty()) k.path = change.key;
    auto [v, added] = k.values.try_emplace(name);
    if (!added && v->second.type == change.value.type && v->second.bytes == change.value.bytes) return false;
    // An existing value keeps its first spelling: writing "volume" over "Volume" changes only type
    // and bytes.
    if (added) v->second.name = change.value.name;
    v->second.type = change.value.type;
    v->second.bytes = change.value.bytes;
    return true;
}

// Foretells the result of ApplyTo without touching the tree, so the two must agree on what counts
// as a change.
bool Settings::Differs(const Tree& tree, const Change& change) {
    auto k = tree.find(Lower(change.key));
    if (k == tree.end()) return !change.erase;
    auto v = k->second.values.find(Lower(change.value.name));
    // An erasure differs if the value exists (true == true), a write if it does not (false ==
    // false).
    if (change.erase || v == k->second.values.end()) return change.erase == (v != k->second.values.end());
    return v->second.type != change.value.type || v->second.bytes != change.value.bytes;
}

// Stores the changes in order, so the last one for a name wins. It refreshes once without the file
// lock to skip needless work, then again under it, so that changes made by other processes in
// between are kept. On false the changes are in memory only.
bool Settings::Apply(const std::vector<Change>& changes, std::string* error) {
    Store& store = *mStore;
    std::lock_guard<std::mutex> guard(store.lock);
    // If no change differs from the tree by itself, carrying them out in order does nothing
    // either. Unsaved changes force a write regardless.
    auto needed = [&] {
        return !store.unsaved.empty() || std::any_of(changes.begin(), changes.end(),
                                                     [&](const Change& c) { return Differs(store.tree, c); });
    };
    // Values that are stored already need neither the lock nor a write.
    if (Refresh(store, false, nullptr) != Load::Failed && !needed()) return true;

    std::vector<bool> applied(changes.size(), false);
    std::string why;
    FileLock lock(store.file);
    if (!lock.Held()) {
        why = lock.Error(store.file);
    } else if (Refresh(store, true, &why) != Load::Failed) {
        for (size_t i = 0; i < changes.size(); ++i) applied[i] = ApplyTo(store.tree, changes[i]);
        if (store.unsaved.empty() && std::find(applied.begin(), applied.end(), true) == applied.end())
            return true;
        if (Files::WriteFile(store.file.string(), Format(store.tree), &why)) {
            store.unsaved.clear();
            struct stat st;
            // Taking the identity of the file just written spares the next Refresh from parsing
            // it; if stat fails, the file is read again.
            store.known = stat(store.file.c_str(), &st) == 0;
            if (store.known) store.id = IdentityOf(st);
            SaveFailures::Succeeded(store.file.string());
            return true;
        }
    }
    // Kept in memory and written with the next change.
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        if (!applied[i]) ApplyTo(store.tree, c);
        // A newer change replaces the unsaved one for the same value, so the list does not grow
        // with retries and replaying it gives the last state.
        std::erase_if(store.unsaved, [&](const Change& u) {
            return Lower(u.key) == Lower(c.key) && Lower(u.value.name) == Lower(c.value.name);
        });
        store.unsaved.push_back(c);
    }
    SaveFailures::Failed(store.file.string(), why);
    if (error) *error = why;
    return false;
}

// From here Write and Erase only queue their changes. Batches do not nest: one CommitBatch ends
// them all.
void Settings::BeginBatch() {
    mBatching = true;
}

// Applies the queue as one write. The batch ends even when this fails; the changes then wait in
// Store::unsaved, not in mHeld.
bool Settings::CommitBatch(std::string* error) {
    mBatching = false;
    std::vector<Change> held = std::move(mHeld);
    mHeld.clear();
    return Apply(held, error);
}

// Searches from the newest, so a write followed by an erasure is found as the erasure. The pointer
// holds only until mHeld changes.
const Settings::Change* Settings::Held(std::string_view key, std::string_view name) const {
    const std::string k = Lower(NormaliseKey(key)), n = Lower(name);
    for (auto c = mHeld.rbegin(); c != mHeld.rend(); ++c)
        if (Lower(c->key) == k && Lower(c->value.name) == n) return &*c;
    return nullptr;
}

bool Settings::Write(std::string_view key, std::string_view name, uint32_t type, const void* data,
                     size_t size, std::string* error) {
    if (name.empty() || (type == kNumber && size != 4) || (size > 0 && !data)) {
        if (error) *error = "Invalid value";
        return false;
    }
    // Parse skips values above the same limit, so a larger one would be written and then lost.
    if (size > kMaxValueSize) {
        if (error)
            *error = "The value " + std::string(name) + " is larger than " + Files::SizeText(kMaxValueSize);
        return false;
    }
    Change c{NormaliseKey(key), false,
             Value{std::string(name), type, std::string(static_cast<const char*>(data), size)}};
    if (mBatching) {
        mHeld.push_back(std::move(c));
        return true;
    }
    return Apply({c}, error);
}

// Looks up a value and copies it out, so that it stays valid after the lock is released. The
// newest held change decides before the tree does. When the file cannot be read, nothing is found
// in the tree.
bool Settings::Find(std::string_view key, std::string_view name, Value& value) {
    if (const Change* held = Held(key, name)) {
        if (held->erase) return false;
        value = held->value;
        return true;
    }
    Store& store = *mStore;
    std::lock_guard<std::mutex> guard(store.lock);
    if (Refresh(store, false, nullptr) == Load::Failed) return false;
    auto k = store.tree.find(Lower(NormaliseKey(key)));
    if (k == store.tree.end()) return false;
    auto v = k->second.values.find(Lower(name));
    if (v == k->second.values.end()) return false;
    value = v->second;
    return true;
}

// On entry size is the buffer's capacity, on return the length of the value found. If a 10-byte
// value meets a 4-byte buffer, size becomes 10, the result is false, and type and buffer stay
// untouched, so the caller can retry.
bool Settings::Read(std::string_view key, std::string_view name, uint32_t& type, void* buffer,
                    uint32_t& size) {
    Value v;
    if (!Find(key, name, v)) return false;
    uint32_t capacity = size;
    size = uint32_t(v.bytes.size());
    if (size > capacity) return false;
    type = v.type;
    if (size > 0) std::memcpy(buffer, v.bytes.data(), size);
    return true;
}

bool Settings::Erase(std::string_view key, std::string_view name) {
    Value v;
    if (!Find(key, name, v)) return false;
    Change c{NormaliseKey(key), true, Value{std::string(name), kBinary, {}}};
    if (mBatching) {
        mHeld.push_back(std::move(c));
        return true;
    }
    return Apply({c}, nullptr);
}

// A held write counts, as it will create the key. Held erasures are passed over, since erasing a
// value leaves its key.
bool Settings::KeyExists(std::string_view key) {
    const std::string k = Lower(NormaliseKey(key));
    for (const Change& c : mHeld)
        if (!c.erase && Lower(c.key) == k) return true;
    Store& store = *mStore;
    std::lock_guard<std::mutex> guard(store.lock);
    return Refresh(store, false, nullptr) != Load::Failed && store.tree.count(k) != 0;
}

bool Settings::WriteText(std::string_view key, std::string_view name, std::string_view text) {
    std::string bytes(text);
    bytes += '\0';
    return Write(key, name, kText, bytes.data(), bytes.size());
}

bool Settings::WriteNumber(std::string_view key, std::string_view name, int32_t number) {
    std::string bytes = NumberBytes(number);
    return Write(key, name, kNumber, bytes.data(), bytes.size());
}

bool Settings::ReadText(std::string_view key, std::string_view name, std::string& text) {
    Value v;
    if (!Find(key, name, v) || v.type != kText) return false;
    text = v.bytes.substr(0, v.bytes.find('\0'));
    return true;
}

// The size test guards BytesNumber, which reads four bytes unchecked, because a file can hold the
// number type with other lengths as hex(type).
bool Settings::ReadNumber(std::string_view key, std::string_view name, int32_t& number) {
    Value v;
    if (!Find(key, name, v) || v.type != kNumber || v.bytes.size() != 4) return false;
    number = BytesNumber(v.bytes);
    return true;
}

}  // namespace Tovi::Platform
