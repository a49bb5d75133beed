#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi {

// The function symbols of one ELF program file, read ahead of time so that a
// crash handler can name addresses without allocating or locking. Names are
// kept as stored (mangled).
class CrashSymbols {
public:
    // Reads the symbol table (or, without one, the dynamic symbols) of an
    // ELF64 file. False when the file is not one or has no function symbols.
    bool Load(const std::string& path);
    // The function whose range holds the file address; its name and the
    // distance from its start. Null when none does.
    const char* Find(uint64_t address, uint64_t& displacement) const;
    bool Empty() const { return mSymbols.empty(); }

private:
    struct Symbol {
        uint64_t start, size;
        uint32_t name;  // offset in mNames
    };
    std::vector<Symbol> mSymbols;  // sorted by start
    std::string mNames;
};

}  // namespace Tovi
