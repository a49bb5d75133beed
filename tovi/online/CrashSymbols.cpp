#include "tovi/online/CrashSymbols.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace Tovi {

namespace {

constexpr uint64_t kMaxSection = uint64_t(256) << 20;

bool ReadAt(std::ifstream& in, uint64_t offset, void* to, uint64_t size) {
    in.seekg(std::streamoff(offset));
    in.read(static_cast<char*>(to), std::streamsize(size));
    return bool(in);
}

}  // namespace

bool CrashSymbols::Load(const std::string& path) {
    mSymbols.clear();
    mNames.clear();
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr eh{};
    if (!in || !ReadAt(in, 0, &eh, sizeof eh)) return false;
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 || eh.e_shnum > 4096)
        return false;
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    if (!ReadAt(in, eh.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return false;
    for (uint32_t wanted : {uint32_t(SHT_SYMTAB), uint32_t(SHT_DYNSYM)}) {
        for (const Elf64_Shdr& s : sections) {
            if (s.sh_type != wanted || s.sh_link >= sections.size() || s.sh_entsize != sizeof(Elf64_Sym))
                continue;
            const Elf64_Shdr& strings = sections[s.sh_link];
            if (s.sh_size > kMaxSection || strings.sh_size > kMaxSection) continue;
            std::vector<Elf64_Sym> syms(s.sh_size / sizeof(Elf64_Sym));
            std::string names(strings.sh_size, '\0');
            if (!ReadAt(in, s.sh_offset, syms.data(), syms.size() * sizeof(Elf64_Sym)) ||
                !ReadAt(in, strings.sh_offset, names.data(), names.size()))
                continue;
            if (names.empty() || names.back() != '\0') names.push_back('\0');
            mNames = std::move(names);
            for (const Elf64_Sym& sym : syms)
                if (ELF64_ST_TYPE(sym.st_info) == STT_FUNC && sym.st_value != 0 &&
                    sym.st_name < mNames.size())
                    mSymbols.push_back({sym.st_value, sym.st_size, sym.st_name});
            break;
        }
        if (!mSymbols.empty()) break;
    }
    std::sort(mSymbols.begin(), mSymbols.end(),
              [](const Symbol& a, const Symbol& b) { return a.start < b.start; });
    return !mSymbols.empty();
}

const char* CrashSymbols::Find(uint64_t address, uint64_t& displacement) const {
    // The last symbol starting at or below the address (binary search, no allocation).
    size_t lo = 0, hi = mSymbols.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (mSymbols[mid].start <= address)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return nullptr;
    const Symbol& s = mSymbols[lo - 1];
    displacement = address - s.start;
    if (s.size != 0 && displacement >= s.size) return nullptr;
    return mNames.c_str() + s.name;
}

}  // namespace Tovi
