#include "saver/SaverLauncher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "saver/SaverSettings.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/Process.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/SystemScreenSaver.h"

namespace Tovi {

namespace fs = std::filesystem;

namespace {

// The whole file; false when it cannot be read or is larger than a program could be.
bool ReadWhole(const fs::path& path, std::string& bytes) {
    constexpr off_t kMaxProgram = off_t(1) << 30;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxProgram;
    if (ok) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            done += n > 0 ? size_t(n) : 0;
        }
    }
    close(fd);
    return ok;
}

bool WriteNew(const fs::path& path, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        done += n > 0 ? size_t(n) : 0;
    }
    return close(fd) == 0 && ok;
}

bool IsReadableFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return file;
}

}  // namespace

SaverLauncher::SaverLauncher(Platform::Settings& store, const std::string& user)
    : mStore(store), mUser(user) {}

SaverLauncher::~SaverLauncher() = default;

bool SaverLauncher::MakeCopy(const std::string& directory, fs::path& program) {
    std::string bytes;
    if (!ReadWhole(fs::path(directory) / kCopySource, bytes) || bytes.empty()) return false;
    bytes[0] = kProgramByte;
    std::string pattern = (Platform::Paths::RuntimeDir() / "zubosaver-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;  // a fresh folder of mode 0700
    mLastCopyFolder = pattern;
    program = mLastCopyFolder / kCopyName;
    if (WriteNew(program, bytes)) return true;
    std::error_code ec;
    fs::remove_all(mLastCopyFolder, ec);
    return false;
}

bool SaverLauncher::LaunchGameAsScreenSaver() {
    SaverSettings settings(mStore, mUser);
    if (!mStore.KeyExists(SaverSettings::kGameKey)) return false;
    std::string game;
    bool copy = false;
    if (!settings.ReadGamePath("Executable", game) || game.empty() || !IsReadableFile(game)) {
        std::string directory;
        if (!settings.ReadGamePath("Directory", directory)) return false;
        fs::path program;
        if (!MakeCopy(directory, program)) return false;
        game = program.string();
        copy = true;
    }
    if (mBeforeStart) mBeforeStart();
    StartAndWait({game, kSwitch});
    if (copy) {
        std::error_code ec;
        fs::remove_all(mLastCopyFolder, ec);
    }
    return true;
}

bool SaverLauncher::StartAndWait(const std::vector<std::string>& argv) {
    const int pid = Platform::Process::Start(argv);
    if (pid < 0) return false;
    while (!Platform::Process::HasEnded(pid)) {
        if (mWhileWaiting) mWhileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void SaverLauncher::RestorePreviousScreenSaver() {
    SaverSettings settings(mStore, mUser);
    Platform::SystemScreenSaver::Set(settings.OldPath());
}

void SaverLauncher::Run() {
    if (!LaunchGameAsScreenSaver()) RestorePreviousScreenSaver();
}

}  // namespace Tovi
