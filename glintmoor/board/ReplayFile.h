#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Tovi {

// A replay file keeps instant-replay snapshots on disk, byte for byte: int32 version 53, a uint16
// count, then count records of an int32 length and that many bytes, oldest shot first (all
// little-endian). An older form holds one bare snapshot: a file whose first int32, taken unsigned,
// is below 50 is one snapshot from its first byte. Replay files are shared between players, so
// every length and count is checked before it is used.
class ReplayFile {
public:
    static constexpr int32_t kVersion = 53;
    // Below this first value (unsigned) the file is one bare snapshot.
    static constexpr uint32_t kFirstVersionedValue = 50;
    static constexpr const char* kFolder = "userdata/replays";
    // The largest replay file read: far more than the ring's shots of the largest level.
    static constexpr size_t kMaxFileSize = size_t(16) << 20;

    // "userdata/replays/" + name + ".zubo"; empty for an empty name or one that is not a simple
    // file name (a folder separator, a drive colon, "." or ".." or a control character), so that
    // no name can reach outside the replays folder.
    static std::string PathFor(const std::string& name);
    // The snapshots of a file's bytes appended to into. False when the file ends inside the
    // version, a count or a length, or a record is longer than the bytes left or negative; the
    // snapshots read before the fault stay in into.
    static bool Read(const uint8_t* data, size_t size, std::deque<std::vector<uint8_t>>& into);
    // The file's bytes for the ring: every snapshot when selection is -2 and there is more than
    // one, else the one snapshot at selection (the newest for an index outside the ring). An empty
    // ring gives a file of no shots.
    // The name proposed for a new replay: "Replay" and one more than the highest number that
    // follows "replay" (in any letter case) at the start of the file names given (with or without
    // their ".zubo"); a name without digits after it counts 0.
    static std::string NextReplayName(const std::vector<std::string>& fileNames);
    static std::vector<uint8_t> Write(const std::deque<std::vector<uint8_t>>& ring, int selection);
};

}  // namespace Tovi
