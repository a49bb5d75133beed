/*
 * Turns snapshots into the bytes of a replay file and back, and makes the names and paths of such
 * files. It works on memory alone: opening, reading and saving the file is the caller's part. Read
 * and Write must agree on the layout, which both build from the same four-byte little-endian
 * numbers.
 */
#include "glintmoor/board/ReplayFile.h"

#include "tovi/core/TextUtil.h"

namespace Tovi {

namespace {

// Put together byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of p.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void PutRecord(std::vector<uint8_t>& out, const std::vector<uint8_t>& snapshot) {
    PutU32(out, uint32_t(snapshot.size()));
    out.insert(out.end(), snapshot.begin(), snapshot.end());
}

}  // namespace

std::string ReplayFile::PathFor(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return std::string();
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return std::string();
    return std::string(kFolder) + "/" + name + ".zubo";
}

bool ReplayFile::Read(const uint8_t* data, size_t size, std::deque<std::vector<uint8_t>>& into) {
    if (size < 4) return false;
    // A first value of 49 makes the whole input one snapshot, these four bytes included; from 50
    // on, records follow.
    if (ReadU32(data) < kFirstVersionedValue) {
        into.emplace_back(data, data + size);
        return true;
    }
    size_t at = 4;
    if (size - at < 2) return false;
    const unsigned count = unsigned(data[at]) | unsigned(data[at + 1]) << 8;
    at += 2;
    for (unsigned i = 0; i < count; ++i) {
        // at never passes size, because each step is checked before it is taken, so size - at
        // cannot wrap around.
        if (size - at < 4) return false;
        const int32_t length = int32_t(ReadU32(data + at));
        at += 4;
        if (length < 0 || size_t(length) > size - at) return false;
        into.emplace_back(data + at, data + at + length);
        at += size_t(length);
    }
    return true;
}

std::string ReplayFile::NextReplayName(const std::vector<std::string>& fileNames) {
    long long highest = 0;
    for (const std::string& name : fileNames) {
        if (!StartsWithIgnoringCase(name, "replay", 6)) continue;
        long long n = 0;
        // The limit on n stops the reading of digits long before a long long could overflow.
        for (size_t i = 6; i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 1000000000; ++i)
            n = n * 10 + (name[i] - '0');
        if (n > highest) highest = n;
    }
    // "Replay7.zubo" and "replay12" give "Replay13"; no matching name gives "Replay1".
    return "Replay" + std::to_string(highest + 1);
}

std::vector<uint8_t> ReplayFile::Write(const std::deque<std::vector<uint8_t>>& ring, int selection) {
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(kVersion));
    if (selection == -2 && ring.size() > 1) {
        // The count has two bytes in the file, so at most 65535 snapshots are written, from the
        // oldest on.
        const size_t count = ring.size() > 0xffff ? 0xffff : ring.size();
        out.push_back(uint8_t(count));
        out.push_back(uint8_t(count >> 8));
        for (size_t i = 0; i < count; ++i) PutRecord(out, ring[i]);
        return out;
    }
    if (ring.empty()) {
        out.push_back(0);
        out.push_back(0);
        return out;
    }
    out.push_back(1);
    out.push_back(0);
    // A selection of -2 with a single shot also comes here and gets that shot.
    const size_t index =
        selection < 0 || size_t(selection) >= ring.size() ? ring.size() - 1 : size_t(selection);
    PutRecord(out, ring[index]);
    return out;
}

}  // namespace Tovi
