#include "tovi/platform/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"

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
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

const char kHex[] = "0123456789abcdef";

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
    FileLock(const fs::path& file, bool exclusive) {
        fs::path lock = file;
        lock += ".lock";
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        mFd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (mFd < 0) return;
        while (flock(mFd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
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

private:
    int mFd = -1;
};

}  // namespace

Settings::Settings(Root root)
    : mFile(Paths::ConfigDir() /
            (root == Root::LocalMachine ? "LocalMachine.settings" : "CurrentUser.settings")) {}

Settings::Settings(fs::path file) : mFile(std::move(file)) {}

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
                current = nullptr;
                continue;
            }
            path = NormaliseKey(path);
            Key& key = tree[Lower(path)];
            if (key.path.empty()) key.path = path;
            current = &key;
            continue;
        }
        size_t eq = line.find('=');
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
        current->values[Lower(value.name)] = std::move(value);
    }
    return clean;
}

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

Settings::Load Settings::LoadTree(Tree& tree, std::string* error) {
    tree.clear();
    std::error_code ec;
    if (!fs::exists(mFile, ec)) return Load::Missing;
    auto size = fs::file_size(mFile, ec);
    if (ec || size > kMaxFileSize) {
        if (error) *error = "Settings file unreadable or too large: " + mFile.string();
        return Load::Failed;
    }
    std::string text;
    if (!Files::ReadFile(mFile.string(), text)) {
        if (error) *error = "Unable to read " + mFile.string();
        return Load::Failed;
    }
    std::string problem;
    if (!Parse(text, tree, &problem))
        Log::Write("Settings: " + mFile.string() + ": " + problem + " (line skipped)\n");
    return Load::Ok;
}

bool Settings::Write(std::string_view key, std::string_view name, uint32_t type, const void* data,
                     size_t size, std::string* error) {
    if (name.empty() || (type == kNumber && size != 4) || (size > 0 && !data)) {
        if (error) *error = "Invalid value";
        return false;
    }
    FileLock lock(mFile, true);
    if (!lock.Held()) {
        if (error) *error = "Unable to lock " + mFile.string();
        return false;
    }
    Tree tree;
    if (LoadTree(tree, error) == Load::Failed) return false;
    std::string path = NormaliseKey(key);
    Key& k = tree[Lower(path)];
    if (k.path.empty()) k.path = path;
    Value& v = k.values[Lower(name)];
    if (v.name.empty()) v.name = std::string(name);
    v.type = type;
    v.bytes.assign(static_cast<const char*>(data), size);
    return Files::WriteFile(mFile.string(), Format(tree), error);
}

bool Settings::Find(std::string_view key, std::string_view name, Value& value) {
    Tree tree;
    {
        FileLock lock(mFile, false);
        if (!lock.Held() || LoadTree(tree, nullptr) != Load::Ok) return false;
    }
    auto k = tree.find(Lower(NormaliseKey(key)));
    if (k == tree.end()) return false;
    auto v = k->second.values.find(Lower(name));
    if (v == k->second.values.end()) return false;
    value = std::move(v->second);
    return true;
}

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
    FileLock lock(mFile, true);
    Tree tree;
    if (!lock.Held() || LoadTree(tree, nullptr) != Load::Ok) return false;
    auto k = tree.find(Lower(NormaliseKey(key)));
    if (k == tree.end() || k->second.values.erase(Lower(name)) == 0) return false;
    return Files::WriteFile(mFile.string(), Format(tree));
}

bool Settings::KeyExists(std::string_view key) {
    Tree tree;
    FileLock lock(mFile, false);
    if (!lock.Held() || LoadTree(tree, nullptr) != Load::Ok) return false;
    return tree.count(Lower(NormaliseKey(key))) != 0;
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

bool Settings::ReadNumber(std::string_view key, std::string_view name, int32_t& number) {
    Value v;
    if (!Find(key, name, v) || v.type != kNumber || v.bytes.size() != 4) return false;
    number = BytesNumber(v.bytes);
    return true;
}

}  // namespace Tovi::Platform
