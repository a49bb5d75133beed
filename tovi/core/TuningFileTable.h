#pragma once
#include <map>
#include <string>
#include <vector>

namespace Tovi {

struct TuningUse;

// The source files of the tuning uses, by path (compared byte by byte). A
// file is "used" once an accessor has resolved one of its uses; only used
// files are re-read. Callers hold the tuning lock (TuningValues.cpp).
class TuningFileTable {
public:
    struct Entry {
        bool used = false;
        // Every use of the file found by the record scan.
        std::vector<TuningUse*> uses;
    };

    static TuningFileTable& Instance();
    // The entry of a path, created when missing.
    Entry& Lookup(const std::string& path) { return mEntries[path]; }
    std::map<std::string, Entry>& Entries() { return mEntries; }

private:
    std::map<std::string, Entry> mEntries;
};

}  // namespace Tovi
