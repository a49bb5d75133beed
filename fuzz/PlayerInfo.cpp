// The profile file reader on arbitrary bytes: a profile that was read must write and read back to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/SyncBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    PlayerInfo p;
    if (!SyncFromBytes(p, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    std::string once = SyncToBytes(p);
    PlayerInfo again;
    if (!SyncFromBytes(again, once) || SyncToBytes(again) != once) std::abort();
    (void)p.GetAdventureBonus();
    (void)p.mAllTimeStats.StyleShotPointsTotal();
    return 0;
}
