#pragma once
#include <filesystem>
#include <string>

namespace ZuboTest {

// A fresh folder under the system's temporary folder, removed with everything
// below it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
    // Writes a file (creating its folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path mPath;
    int mOwner = 0;  // the process that made it
};

// Points the player's folder and the content folder at two fresh temporary
// folders for the life of the object.
class ScopedRoots {
public:
    ScopedRoots();
    ~ScopedRoots();
    TempDir user;
    TempDir content;
};

// Reads a whole file as bytes ("" when missing).
std::string ReadBytes(const std::filesystem::path& path);

}  // namespace ZuboTest
