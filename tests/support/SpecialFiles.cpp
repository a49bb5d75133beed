/*
 * Puts on disk the things that a whole-file reader must refuse, and pairs each kind with a name
 * and the words expected in the reader's error. The table and the switch cover the same kinds, so
 * a new kind needs an entry in both. The branches record whether their system calls worked, and
 * one check at the end turns a failure into an exception.
 */
#include "support/SpecialFiles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace ZuboTest {

const std::vector<SpecialFileCase>& SpecialFileCases() {
    static const std::vector<SpecialFileCase> cases = {
        {SpecialFile::kFifo, "a FIFO", "is a FIFO, not a file"},
        {SpecialFile::kDevice, "/dev/zero", "is a device, not a file"},
        {SpecialFile::kFolder, "a folder", "is a folder, not a file"},
        {SpecialFile::kSocket, "a socket", "is a socket, not a file"},
        {SpecialFile::kOversized, "an oversized file", "is too large"},
    };
    return cases;
}

void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path, uint64_t size) {
    std::filesystem::create_directories(path.parent_path());
    bool made = false;
    // The name must still be free for every kind but the oversized file: mkfifo, symlink, mkdir
    // and bind fail on an existing one, while open truncates a regular file.
    switch (kind) {
        case SpecialFile::kFifo:
            made = mkfifo(path.c_str(), 0644) == 0;
            break;
        case SpecialFile::kDevice:
            made = symlink("/dev/zero", path.c_str()) == 0;
            break;
        case SpecialFile::kFolder:
            made = mkdir(path.c_str(), 0755) == 0;
            break;
        case SpecialFile::kSocket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path needs room for its closing zero too, so one of exactly the array's size is
            // refused: with Linux's 108 bytes, 107 characters still fit.
            if (path.native().size() >= sizeof(address.sun_path))
                throw std::runtime_error("socket path too long");
            std::strcpy(address.sun_path, path.c_str());
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            // bind made the socket's entry in the folder, and it stays there after the descriptor
            // is closed.
            if (fd >= 0) close(fd);
            break;
        }
        case SpecialFile::kOversized: {
            int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // With the default size of 0 the file stays empty, so the caller must pass a size
            // above the reader's limit.
            made = fd >= 0 && ftruncate(fd, off_t(size)) == 0;
            if (fd >= 0) close(fd);
            break;
        }
    }
    if (!made) throw std::runtime_error("cannot make " + path.string() + ": " + std::strerror(errno));
}

}  // namespace ZuboTest
