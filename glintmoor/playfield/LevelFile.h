#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

// The level file: int32 version, a bool byte (set: the bodies are in the level form, which keeps
// polygon scales), then the object list. The same form serves the level builder, the editor and
// the board.
class LevelFile {
public:
    static constexpr int32_t kVersion = 53;
    // The largest level file read: tens of thousands of objects, far more than a level holds.
    static constexpr size_t kMaxFileSize = size_t(1) << 20;

    // The file's bytes for objects, at the current version.
    static std::string Write(const std::vector<CountedRef<PhysObj>>& objects, bool levelForm = true);
    // What a file of a later version is refused with.
    static constexpr const char* kNewerVersion =
        "The level was made by a newer version of the game and cannot be played by this one.";

    // Reads a whole file into objects. A damaged file raises DataReaderException and leaves
    // objects as they were; one of a later version raises it with kNewerVersion.
    static void Read(std::string_view bytes, std::vector<CountedRef<PhysObj>>& objects);
};

}  // namespace Tovi
