/*
 * Reads tuning literals back out of the source files into the cells that the accessors read.
 * ReparseTuningValues groups the uses in the linker section by path, once, then reads each used
 * file; ScanSourceFile matches the calls on a line with the uses recorded for it, and StoreValue
 * fills their cells. One mutex guards the file table, the stored texts and the newest time. An
 * accessor takes it only to attach a cell and afterwards relies on the order of the atomic stores.
 */
#include "tovi/core/TuningValues.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningConstantTable.h"
#include "tovi/core/TuningFileTable.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"

// The linker's bounds of the section that holds a pointer to every use.
extern "C" {
// Weak, so that a program without a single tuning use still links; the bounds are then null, which
// ScanTuningRecords tests.
extern Tovi::TuningUse* __start_tovi_tuning[] __attribute__((weak));
extern Tovi::TuningUse* __stop_tovi_tuning[] __attribute__((weak));
}

namespace Tovi {

namespace {

constexpr char kTag[] = "TOVI_TOVIMODVAL";
// Without the terminating null, so that the comparison in RecordPath ends where the path begins.
constexpr size_t kTagLength = sizeof kTag - 1;

struct TuningState {
    std::mutex lock;  // the tables, cell texts and the times below
    // In seconds; 0 means not known yet. The first reparse starts it at the program file's time.
    uint32_t newestTime = 0;
    bool scanned = false;
    TuningMessageHook hook;
};

TuningState& State() {
    static TuningState* state = new TuningState;  // never destroyed, like the cells
    return *state;
}

struct Message {
    std::string text;
    std::string caption;
    bool error = false;
};

void Show(const Message& message) {
    TuningMessageHook hook;
    {
        // The hook is copied under the lock but called after its release: a hook that reads a
        // tuning value for the first time needs this same non-recursive mutex.
        std::lock_guard<std::mutex> guard(State().lock);
        hook = State().hook;
    }
    if (hook) {
        hook(message.text, message.caption, message.error);
    } else {
        Platform::Log::Write(message.caption + ": " + message.text + "\n");
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Splits "<path><index>,<line>" (the record after its tag).
bool SplitTuningRecordTail(const char* tail, std::string& path, int32_t& index, int32_t& line) {
    const size_t n = std::strlen(tail);
    if (n < 2) return false;
    size_t i = n - 1;
    bool comma = false;
    // Walks back over digits and at most one comma, so i ends on the last character of the path.
    // For "src/a.cpp12,345" it stops at index 8, the last 'p', and 12 and 345 are read from there.
    // The path must not end in a digit, which would count as part of the index.
    while (i > 0) {
        if (IsDigit(tail[i])) {
            --i;
        } else if (tail[i] == ',' && !comma) {
            comma = true;
            --i;
        } else {
            break;
        }
    }
    // The first test means that the text ends in neither a digit nor a comma; the second refuses
    // an empty path, and one of a single character too.
    if (i == n - 1 || i == 0) return false;
    const char* p = tail + i + 1;
    const char* end = tail + n;
    auto first = std::from_chars(p, end, index);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != ',') return false;
    auto second = std::from_chars(first.ptr + 1, end, line);
    if (second.ec != std::errc() || second.ptr != end) return false;
    path.assign(tail, i + 1);
    return true;
}

bool RecordPath(const TuningUse& use, std::string& path, int32_t& index, int32_t& line) {
    if (!use.record || std::strncmp(use.record, kTag, kTagLength) != 0) return false;
    return SplitTuningRecordTail(use.record + kTagLength, path, index, line);
}

// Under the lock.
TuningCell* AttachTuningCell(TuningUse& use) {
    // Checked again under the lock: two threads can both find the cell null in TuningCellOf, and
    // the second must get the first one's cell, not replace it.
    TuningCell* cell = use.cell.load(std::memory_order_acquire);
    if (cell) return cell;
    std::string path;
    int32_t index = 0;
    int32_t line = 0;
    // A record that cannot be split still gets a cell, but no file is marked, so its use keeps
    // answering the literal.
    if (RecordPath(use, path, index, line)) TuningFileTable::Instance().Lookup(path).used = true;
    cell = new TuningCell;
    // Pairs with the acquire load in TuningCellOf: whoever sees the pointer also sees the
    // constructed cell.
    use.cell.store(cell, std::memory_order_release);
    return cell;
}

// Registers every use found in the section, once.
void ScanTuningRecords() {
    TuningState& state = State();
    if (state.scanned) return;
    state.scanned = true;
    if (!__start_tovi_tuning || !__stop_tovi_tuning) return;
    std::set<TuningUse*> seen;  // a use inlined in several places is listed once per place
    for (TuningUse** p = __start_tovi_tuning; p < __stop_tovi_tuning; ++p) {
        TuningUse* use = *p;
        if (!use || !seen.insert(use).second) continue;
        std::string path;
        int32_t index = 0;
        int32_t line = 0;
        // This may create the file's entry but leaves it unused; only AttachTuningCell marks it.
        if (RecordPath(*use, path, index, line)) TuningFileTable::Instance().Lookup(path).uses.push_back(use);
    }
}

uint32_t FileWriteTime(const std::string& path) {
    int64_t seconds = 0;
    // A time of 0 is never above the newest time, so an unreadable time does not count as a
    // change.
    if (!Platform::Files::ModificationTime(path, seconds)) return 0;
    return uint32_t(seconds);
}

// The argument forms. Each takes the text after '(' up to the end of the line.
bool ParseTuningString(std::string_view arg, std::string& out) {
    // An argument that starts with a quote cannot pass the two number parsers either, so a failure
    // here becomes a parsing error for the file. The text must close on its own line.
    if (arg.empty() || arg[0] != '"') return false;
    out.clear();
    for (size_t i = 1; i < arg.size(); ++i) {
        char c = arg[i];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= arg.size()) return false;
        switch (arg[i]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;
        }
    }
    return false;
}

bool ParseTuningInteger(std::string_view arg, int32_t& out) {
    if (!arg.empty() && (IsLetter(arg[0]) || arg[0] == '_')) {
        size_t n = 0;
        while (n < arg.size() && (IsLetter(arg[n]) || IsDigit(arg[n]) || arg[n] == '_')) ++n;
        // A name that is not registered falls through to the number code, which finds no digit and
        // fails on the letter.
        if (TuningConstantTable::Instance().Find(std::string(arg.substr(0, n)), out)) return true;
    }
    size_t i = 0;
    uint32_t value = 0;  // accumulated unsigned: an overlong literal wraps
    bool negative = false;
    int digits = 0;
    if (arg.size() >= 2 && arg[0] == '0' && (arg[1] == 'x' || arg[1] == 'X')) {
        for (i = 2; i < arg.size(); ++i, ++digits) {
            char c = arg[i];
            int d = IsDigit(c)               ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) break;
            value = value * 16u + uint32_t(d);
        }
    } else {
        if (i < arg.size() && arg[i] == '-') {
            negative = true;
            ++i;
        }
        for (; i < arg.size() && IsDigit(arg[i]); ++i, ++digits) value = value * 10u + uint32_t(arg[i] - '0');
    }
    // The parenthesis must follow the last digit directly. "4.5f)" therefore stops at the '.' and
    // is left to ParseTuningDecimal, while "0x1F)" stops at the ')' with 31.
    if (i >= arg.size() || arg[i] != ')') return false;
    // "()" reads as 0; otherwise digits are needed.
    if (digits == 0 && i != 0) return false;
    // For "-5" the subtraction wraps to 4294967291, which converts to -5.
    out = int32_t(negative ? 0u - value : value);
    return true;
}

bool ParseTuningDecimal(std::string_view arg, double& out) {
    size_t i = 0;
    if (i < arg.size() && arg[i] == '-') ++i;
    const size_t start = i;
    while (i < arg.size() && IsDigit(arg[i])) ++i;
    if (i < arg.size() && arg[i] == '.') {
        ++i;
        while (i < arg.size() && IsDigit(arg[i])) ++i;
    }
    // The end is taken before the 'f', which from_chars must not see. For "-4.5f)" start is 1 and
    // end is 4, so 4.5 is read and the sign is applied afterwards.
    const size_t end = i;
    if (i < arg.size() && arg[i] == 'f') ++i;
    if (i >= arg.size() || arg[i] != ')' || end == start) return false;
    // Read as the compiler reads the literal, locale-free; "." alone is 0.
    double value = 0.0;
    std::from_chars(arg.data() + start, arg.data() + end, value);
    out = arg[0] == '-' ? -value : value;
    return true;
}

// The uses of one file, grouped for matching: per line, per compiled unit, the
// distinct indices in order (several uses share an index when a template
// instantiates one source use more than once).
struct LineUses {
    // The inner map sorts by index. __COUNTER__ grows with each use the compiler expands, so index
    // order is the order of the calls on the line.
    std::map<std::string, std::map<int32_t, std::vector<TuningUse*>>> byUnit;
};

void StoreValue(TuningUse& use, int32_t integer, double floating, const std::string& text) {
    TuningCell& cell = *AttachTuningCell(use);
    cell.integer.store(integer, std::memory_order_relaxed);
    cell.floating.store(floating, std::memory_order_relaxed);
    const char* current = cell.text.load(std::memory_order_relaxed);
    // Compares the characters, so reparsing an unchanged text adds nothing to the deque. Adding to
    // the end of a deque does not move its elements, which keeps the pointers handed out earlier
    // valid.
    if (text != current) {
        cell.texts.push_back(text);
        cell.text.store(cell.texts.back().c_str(), std::memory_order_relaxed);
    }
    // Stored last, with release, so that an accessor that sees the flag for the first time also
    // sees the values above.
    cell.set.store(true, std::memory_order_release);
}

// Scans one source file; on failure fills error.
bool ScanSourceFile(const std::string& path, const std::string& source, const TuningFileTable::Entry& entry,
                    std::string& error) {
    std::map<int32_t, LineUses> lines;
    for (TuningUse* use : entry.uses) {
        std::string p;
        int32_t index = 0;
        int32_t line = 0;
        if (!RecordPath(*use, p, index, line)) continue;
        lines[line].byUnit[use->unit ? use->unit : ""][index].push_back(use);
    }

    // Kept from line to line, because block comments and strings or line comments continued by a
    // backslash span several.
    enum class State { kCode, kString, kLineComment, kBlockComment };
    State state = State::kCode;
    int32_t lineNumber = 0;
    size_t lineStart = 0;
    while (lineStart < source.size()) {
        size_t lineEnd = source.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = source.size();
        const std::string_view line(source.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        const bool endsInBackslash = !line.empty() && line.back() == '\\';
        int callsOnLine = 0;

        size_t i = 0;
        size_t codeStart = 0;  // where the code after a string or comment resumes
        if (state == State::kLineComment) {
            if (!endsInBackslash) state = State::kCode;
            continue;
        }
        // An open string enters the loop even at the end of the line; otherwise a quote in the
        // last column would miss the check for a missing closing quote.
        while (i < line.size() || state == State::kString) {
            if (state == State::kString) {
                // Up to the next unescaped double quote.
                bool closed = false;
                while (i < line.size()) {
                    if (line[i] == '\\') {
                        i += 2;
                    } else if (line[i++] == '"') {
                        closed = true;
                        break;
                    }
                }
                if (closed) {
                    state = State::kCode;
                    codeStart = i;
                    continue;
                }
                if (!endsInBackslash) {
                    error = FormatString("ERROR in %s on line %d: Error parsing quotes", path.c_str(),
                                         lineNumber);
                    return false;
                }
                break;  // the string goes on on the next line
            }
            if (state == State::kBlockComment) {
                size_t close = line.find("*/", i);
                if (close == std::string_view::npos) break;
                i = close + 2;
                state = State::kCode;
                codeStart = i;
                continue;
            }
            const char c = line[i];
            // Characters before codeStart belong to a closed string or comment. Without this
            // limit, the '/' that ends a block comment would pair with a '*' right after it and
            // open another.
            const char prev = i > codeStart ? line[i - 1] : '\0';
            if (c == '"') {
                state = State::kString;
                ++i;
            } else if (c == '/' && prev == '/') {
                state = endsInBackslash ? State::kLineComment : State::kCode;
                break;
            } else if (c == '*' && prev == '/') {
                state = State::kBlockComment;
                ++i;
            } else if (c == '\'' && !(IsLetter(prev) || IsDigit(prev) || prev == '_')) {
                // A character literal ('"' in particular); digit separators stay code.
                size_t j = i + 1;
                while (j < line.size() && line[j] != '\'') j += line[j] == '\\' ? 2 : 1;
                i = j < line.size() ? j + 1 : i + 1;
            } else if (c == '(') {
                // M( or Mn( (n from 1 to 9) after a character that is not a letter;
                // the M is not the first character of the line.
                size_t m = std::string::npos;
                if (i >= 2 && line[i - 1] == 'M') m = i - 1;
                if (i >= 3 && line[i - 1] >= '1' && line[i - 1] <= '9' && line[i - 2] == 'M') m = i - 2;
                if (m != std::string::npos && !IsLetter(line[m - 1])) {
                    // Counted even when no use is recorded for the line.
                    const int ordinal = callsOnLine++;
                    std::vector<TuningUse*> targets;
                    auto found = lines.find(lineNumber);
                    if (found != lines.end()) {
                        // Each compiled unit has its own __COUNTER__, so a header's uses have
                        // different indices in each. If a line with two calls has indices 4 and 5
                        // in one unit and 0 and 1 in another, its first call stores to 4 and 0,
                        // its second to 5 and 1.
                        for (auto& [unit, indices] : found->second.byUnit) {
                            if (ordinal >= int(indices.size())) continue;
                            auto it = indices.begin();
                            std::advance(it, ordinal);
                            targets.insert(targets.end(), it->second.begin(), it->second.end());
                        }
                    }
                    // A call without a recorded use is not parsed, so other code that merely looks
                    // like one cannot raise an error.
                    if (!targets.empty()) {
                        const std::string_view arg = line.substr(i + 1);
                        std::string text;
                        int32_t integer = 0;
                        double floating = 0.0;
                        // The first form that fits wins; the fields of the other forms are stored
                        // as 0 or an empty text.
                        if (!ParseTuningString(arg, text) && !ParseTuningInteger(arg, integer) &&
                            !ParseTuningDecimal(arg, floating)) {
                            error = FormatString("ERROR in %s on line %d.  Parsing Error.", path.c_str(),
                                                 lineNumber);
                            return false;
                        }
                        for (TuningUse* use : targets) StoreValue(*use, integer, floating, text);
                    }
                }
                ++i;
            } else {
                ++i;
            }
        }
    }
    // A string or line comment is still open here only if the last line ended in a backslash.
    if (state == State::kString) {
        error = FormatString("ERROR in %s on line %d: Error parsing quotes", path.c_str(), lineNumber);
        return false;
    }
    if (state == State::kLineComment) {
        error = FormatString("ERROR in %s on line %d: Error parsing c++ comment", path.c_str(), lineNumber);
        return false;
    }
    if (state == State::kBlockComment) {
        error = FormatString("ERROR in %s on line %d: Error parsing c comment", path.c_str(), lineNumber);
        return false;
    }
    return true;
}

}  // namespace

TuningCell* ResolveTuningRecord(TuningUse& use) {
    // StoreValue calls AttachTuningCell directly instead of this function, because the reparse
    // already holds the lock.
    std::lock_guard<std::mutex> guard(State().lock);
    return AttachTuningCell(use);
}

void RegisterTuningConstant(const std::string& name, int32_t value) {
    TuningConstantTable::Instance().Register(name, value);
}

void SetTuningMessageHook(TuningMessageHook hook) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().hook = std::move(hook);
}

bool ReparseTuningValues() {
    Message message;
    {
        TuningState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        // If the program's time cannot be read, this stays 0 and the first file with a readable
        // time counts as changed.
        if (state.newestTime == 0) state.newestTime = FileWriteTime(Platform::Paths::ProgramPath().string());
        ScanTuningRecords();

        bool changed = false;
        std::string parsed;
        for (auto& [path, entry] : TuningFileTable::Instance().Entries()) {
            if (!entry.used) continue;
            // A relative source path is relative to the working folder.
            const std::string file = std::filesystem::absolute(path).string();
            const uint32_t time = FileWriteTime(file);
            if (time > state.newestTime) {
                // Raised before the file is parsed, so after an error only a later save counts as
                // a change again. Values are read from every used file that is reached, changed or
                // not.
                state.newestTime = time;
                changed = true;
            }
            if (!parsed.empty()) parsed += "\r\n  ";
            parsed += path;
            std::string source;
            if (!Platform::Files::ReadFile(file, source, true)) {
                message = {"ERROR: Unable to open " + path + " for reparsing.", "MODVAL ERROR!", true};
                break;
            }
            std::string error;
            if (!ScanSourceFile(path, source, entry, error)) {
                // Ends the whole reparse, but values already stored from earlier lines and files
                // stay in their cells.
                message = {error, "MODVAL ERROR", true};
                break;
            }
        }
        if (message.text.empty()) {
            if (changed) return true;
            message = {"WARNING: No file changes detected.  Files parsed: \r\n  " +
                           (parsed.empty() ? "none" : parsed),
                       "MODVAL WARNING!", false};
        }
    }
    // Called outside the block above, since Show takes the same lock.
    Show(message);
    return false;
}

}  // namespace Tovi
