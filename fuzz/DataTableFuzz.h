// What the data-table fuzz targets share: the input split at "\n===\n" into the table's file and
// "levels/more.cfg" (which the first may include), served from memory, and level files that exist
// for every plain name not starting with 'x'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "tovi/platform/Paths.h"

namespace FuzzData {

class MemoryFiles {
public:
    MemoryFiles(const uint8_t* data, size_t size, const std::string& mainFile) {
        const std::string input(reinterpret_cast<const char*>(data), size);
        const size_t cut = input.find("\n===\n");
        mFiles[mainFile] = input.substr(0, cut);
        if (cut != std::string::npos) mFiles["levels/more.cfg"] = input.substr(cut + 5);
    }
    bool Read(const std::string& path, std::string& out) const {
        auto it = mFiles.find(path);
        if (it == mFiles.end()) return false;
        out = it->second;
        return true;
    }

private:
    std::map<std::string, std::string> mFiles;
};

inline bool LevelExists(const std::string& name) {
    return Tovi::Platform::Paths::IsSimpleName(name + ".dat") && (name.empty() || name[0] != 'x');
}

}  // namespace FuzzData
