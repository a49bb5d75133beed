#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ZuboTest {

// What may stand where a program expects a file it reads whole, and must not make it wait or
// take memory without bound: a FIFO that nobody writes to, a device that never ends, a folder, a
// socket, and a regular file larger than the reader takes.
enum class SpecialFile { kFifo, kDevice, kFolder, kSocket, kOversized };

struct SpecialFileCase {
    SpecialFile kind;
    const char* name;      // for messages
    const char* expected;  // in the reader's error
};

// Every kind, with the words its error gives.
const std::vector<SpecialFileCase>& SpecialFileCases();
// Makes one at path (its folder made first). The device is a link to /dev/zero; an oversized
// file is a sparse file of size bytes.
void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path, uint64_t size = 0);

}  // namespace ZuboTest
