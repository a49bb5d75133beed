#pragma once
// Files for the fuzz targets whose readers take paths: a fresh folder, in
// memory (/dev/shm) when the system has one and removed at the end, and plain
// writes without the safe write's flush to disk, so that each input stays
// cheap.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace FuzzFolder {

inline std::filesystem::path Make(const std::string& name) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    // Removed, with what the runs left in it, when the program ends.
    static std::vector<std::filesystem::path> made;
    if (made.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::filesystem::path& folder : made) std::filesystem::remove_all(folder, ignored);
        });
    made.push_back(pattern);
    return pattern;
}

// Writes the bytes, making the file's folders; false when that fails.
inline bool Write(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace FuzzFolder
