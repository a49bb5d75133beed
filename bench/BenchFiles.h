#pragma once
// Sample files the benchmarks make for themselves, in the temporary folder.
#include <cstdio>
#include <filesystem>
#include <string>

namespace BenchFiles {

// Writes the bytes to the named file in the temporary folder; its path.
inline std::string WriteTemp(const char* name, const std::string& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace BenchFiles
