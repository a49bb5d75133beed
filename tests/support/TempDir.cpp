/*
 * Gives tests folders of their own on disk and points the game's user and content paths at them.
 * TempDir ties a folder to an object's life. ScopedRoots holds two of them: its constructor sets
 * the paths once both folders exist, and its destructor clears them before the members remove the
 * folders.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tovi/platform/Paths.h"

namespace fs = std::filesystem;

namespace ZuboTest {

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "zubo-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer that
    // ends in a zero.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    mPath = buf.data();
    mOwner = getpid();
}

TempDir::~TempDir() {
    // A forked child (a death test) leaves its parent's folders alone.
    if (getpid() != mOwner) return;
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(mPath, ec);
}

fs::path TempDir::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = mPath / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p;
}

ScopedRoots::ScopedRoots() {
    Tovi::Platform::Paths::SetUserDir(user.Path());
    Tovi::Platform::Paths::SetContentDir(content.Path());
}

ScopedRoots::~ScopedRoots() {
    Tovi::Platform::Paths::SetUserDir({});
    Tovi::Platform::Paths::SetContentDir({});
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace ZuboTest
