/*
 * Reads a linker map's text into two ordered tables, symbols and source lines, both keyed by
 * section and offset, then rewrites the address pairs it finds in a report. AddMapFileLines makes
 * both passes in one call and keeps nothing afterwards. ParseAt picks fixed columns out of a line,
 * Covering finds the entry for an address and Readable demangles its name. A map that yields no
 * symbols leaves the report as it was.
 */
#include "tovi/online/CrashMapFile.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>

#include "tovi/core/TextUtil.h"

namespace Tovi {

namespace {

using Key = std::pair<uint32_t, uint32_t>;  // section, offset

struct LineEntry {
    std::string file;
    int line = 0;
};

bool ParseAt(const std::string& s, size_t at, size_t count, uint32_t& value) {
    if (at + count > s.size()) return false;
    return CrashMapFile::ParseHex32(std::string_view(s).substr(at, count), value);
}

// The entry that covers the key: the first at or after it, or the one before
// when that one does not start exactly there. Null when none covers it.
template <typename T>
const std::pair<const Key, T>* Covering(const std::map<Key, T>& table, const Key& key) {
    // The result points into the table, so it is valid only while the table keeps that entry.
    if (table.empty()) return nullptr;
    auto it = table.lower_bound(key);
    if (it == table.end() || it->first.second != key.second) {
        if (it == table.begin()) return nullptr;
        // With entries at 1:1000 and 1:2000, the key 1:1800 first lands on 1:2000 and steps back
        // to 1:1000.
        it = std::prev(it);
    }
    // The step back can land in the section before, whose entries say nothing about this one.
    if (it->first.first != key.first || it->first.second > key.second) return nullptr;
    return &*it;
}

std::string Readable(const std::string& name) {
    int status = 0;
    // Given no buffer, the demangler allocates its result with malloc, hence the free below, which
    // also accepts null. A name it rejects is returned unchanged.
    char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : name;
    std::free(plain);
    return out;
}

}  // namespace

bool CrashMapFile::ParseHex32(std::string_view text, uint32_t& value) {
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        // "1F" gives 1, then 1 << 4 | 15 = 31. Beyond eight digits the highest ones are shifted
        // out.
        v = v << 4 | uint32_t(d);
    }
    value = v;
    return true;
}

void CrashMapFile::AddMapFileLines(std::string& report, const std::string& mapText) {
    std::map<Key, std::string> symbols;
    std::map<Key, LineEntry> lines;
    std::string currentFile;
    size_t pos = 0;
    while (pos < mapText.size()) {
        size_t end = mapText.find('\n', pos);
        if (end == std::string::npos) end = mapText.size();
        // A very long line is cut for parsing, but pos still moves past all of it.
        std::string line = mapText.substr(pos, std::min<size_t>(end - pos, 4096));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        uint32_t section = 0, offset = 0;
        // Symbol lines have fixed columns: section at 1, colon at 5, offset at 6 and the name from
        // 21.
        if (line.size() > 22 && line[5] == ':' && ParseAt(line, 1, 4, section) &&
            ParseAt(line, 6, 8, offset) && line[20] == ' ') {
            size_t blank = line.find(' ', 21);
            if (blank != std::string::npos) symbols[{section, offset}] = line.substr(21, blank - 21);
        }
        if (line.compare(0, 12, "Line numbers") == 0) {
            size_t open = line.find('(');
            size_t close = line.rfind(')');
            currentFile = open == std::string::npos ? std::string()
                          : close == std::string::npos || close < open
                              ? line.substr(open + 1)
                              : line.substr(open + 1, close - open - 1);
        } else if (!currentFile.empty() && line.size() == 80) {
            // Four entries of 20 characters fill a line of 80: for k = 32 the line number starts
            // at 20, the section at 27 and the offset at 32.
            for (size_t k = 12; k <= 72; k += 20) {
                if (!ParseAt(line, k - 5, 4, section) || !ParseAt(line, k, 8, offset)) continue;
                lines[{section, offset}] = {currentFile, std::atoi(line.substr(k - 12, 6).c_str())};
            }
        }
    }
    if (symbols.empty()) return;

    for (size_t i = 0; i + 13 <= report.size(); ++i) {
        uint32_t section = 0, offset = 0;
        if (report[i + 4] != ':' || !ParseAt(report, i, 4, section) || !ParseAt(report, i + 5, 8, offset))
            continue;
        const auto* symbol = Covering(symbols, {section, offset});
        if (!symbol) continue;
        std::string text = Readable(symbol->second);
        if (offset != symbol->first.second) text += FormatString("+0x%X", offset - symbol->first.second);
        if (const auto* line = Covering(lines, {section, offset}))
            text += FormatString("\r\n    %s line %d +0x%X", line->second.file.c_str(), line->second.line,
                                 offset - line->first.second);
        report.replace(i, 13, text);
        // Together with the loop's own step this goes on right after the inserted text, so that
        // text is not searched again.
        i += text.size() - 1;
    }
}

}  // namespace Tovi
