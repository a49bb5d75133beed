#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Tovi {

// The advertisement files whose downloads failed and were not kept since, and of those refused
// for their size the least size each is known to have (its stated length, or one byte more than
// it was let run to). Kept between runs in a file of lines "name bytes", 0 bytes for a file whose
// size is not known, so that a file that still cannot fit is not asked for again and the others
// that failed are asked for after the rest. Bounded: at most kMaxEntries names, each a simple file
// name; a damaged file loses only its damaged lines.
class AdRefusals {
public:
    static constexpr const char* kFileName = "adrefused.txt";
    static constexpr size_t kMaxEntries = 4096;

    // Reads the lines of a kept file (after those read before).
    void Parse(const std::string& text);
    // The lines to keep, in name order.
    std::string Format() const;

    // The file was refused and has at least bytes.
    void Note(const std::string& name, uint64_t bytes);
    // The file's download failed (its known size, if any, stays).
    void NoteFailed(const std::string& name);
    // The file was stored after all.
    void Forget(const std::string& name);
    // Forgets every file not in named (the current answer no longer names it).
    void KeepOnly(const std::set<std::string>& named);
    // The least size the file is known to have; 0 when it was not refused.
    uint64_t KnownSize(const std::string& name) const;
    // The file failed (refused or not) and was not kept since.
    bool Failed(const std::string& name) const { return mEntries.count(name) != 0; }

    size_t Size() const { return mEntries.size(); }
    // Changed since it was read or last formatted for keeping.
    bool Changed() const { return mChanged; }
    void MarkKept() { mChanged = false; }

private:
    std::map<std::string, uint64_t> mEntries;
    bool mChanged = false;
};

}  // namespace Tovi
