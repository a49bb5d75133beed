// The profile file reader on arbitrary bytes: a profile that was read must write and read back to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "glintmoor/playfield/PlayerInfo.h"
#include "tovi/core/SyncStream.h"

static std::string Write(Tovi::PlayerInfo& p) {
    Tovi::SyncStream s;
    Tovi::DataWriter& w = s.WriteToMemory(32);
    p.Sync(s);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

static bool Read(const void* data, size_t size, Tovi::PlayerInfo& p) {
    Tovi::SyncStream s;
    s.ReadFromMemory(data, size);
    try {
        p.Sync(s);
        return true;
    } catch (const Tovi::DataReaderException&) {
        return false;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tovi::PlayerInfo p;
    if (!Read(data, size, p)) return 0;
    std::string once = Write(p);
    Tovi::PlayerInfo again;
    if (!Read(once.data(), once.size(), again) || Write(again) != once) std::abort();
    (void)p.GetAdventureBonus();
    (void)p.mAllTimeStats.StyleShotPointsTotal();
    return 0;
}
