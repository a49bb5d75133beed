#include "glintmoor/playfield/OwnBaseLevel.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

namespace {

namespace fs = std::filesystem;

// What stands in a file's place when it is no regular file, for the player; null for a file.
const char* KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return nullptr;
    }
}

// The system's reason at the end of a read error ("Unable to open '...': Permission denied"),
// without the machine's path.
std::string SystemReason(const std::string& error) {
    const size_t at = error.rfind("': ");
    return at == std::string::npos ? std::string() : error.substr(at + 3);
}

// Whether the bytes read as a level; newer tells a level of a later version. Nothing of what is
// read is kept, loaded or counted: the play field's state is as it was after.
bool ReadsAsLevel(const std::string& bytes, bool& newer) {
    const PlayFieldState before = GetPlayFieldState();
    const bool noImages = PhysObj::NoImageLoad();
    GetPlayFieldState().simulating = true;
    PhysObj::SetNoImageLoad(true);
    bool read = true;
    {
        std::vector<CountedRef<PhysObj>> objects;
        try {
            LevelFile::Read(bytes, objects);
        } catch (const DataReaderException& e) {
            newer = e.Message() == LevelFile::kNewerVersion;
            read = false;
        }
        for (auto& object : objects) object->ReleaseLinks();
    }
    PhysObj::SetNoImageLoad(noImages);
    GetPlayFieldState() = before;
    return read;
}

}  // namespace

bool OwnBaseLevel::Check(const std::string& name) {
    const fs::path own = Platform::Paths::ForWrite(name);
    std::error_code ec;
    if (fs::symlink_status(own, ec).type() == fs::file_type::not_found) return false;
    // Followed where it is a link; a folder, FIFO, socket or device is not opened.
    const fs::file_type type = fs::status(own, ec).type();
    const uintmax_t size = type == fs::file_type::regular ? fs::file_size(own, ec) : 0;
    std::string reason;
    bool newer = false;
    if (const char* kind = KindOf(type)) {
        reason = std::string("it is ") + kind + ", not a file";
    } else if (!ec && size > LevelFile::kMaxFileSize) {
        reason =
            "it is larger than a level can be (" + Platform::Files::SizeText(LevelFile::kMaxFileSize) + ")";
    } else {
        std::string bytes, error;
        if (GetProgressFiles().Read(name, bytes, LevelFile::kMaxFileSize, &error)) {
            if (ReadsAsLevel(bytes, newer)) return false;
        } else {
            const std::string system = SystemReason(error);
            reason = "it cannot be opened" + (system.empty() ? std::string() : " (" + system + ")");
        }
    }
    std::string notMoved;
    SetFileAside(name, newer ? kNewerSuffix : kUnreadableSuffix,
                 "Your own base level, " + name + " in your player folder,",
                 "Every level stands on the game's own base level instead.", notMoved, reason);
    // Where it could not be moved (or a demo played back moves nothing) it is passed over.
    return fs::symlink_status(own, ec).type() != fs::file_type::not_found;
}

}  // namespace Tovi
