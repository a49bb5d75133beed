// The statistics file reader on arbitrary bytes: a store that was read writes and reads back to
// the same bytes, and counting goes on from whatever was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/SyncBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    PlayStats stats([] { return int64_t(0); });
    if (!SyncFromBytes(stats, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    std::string once = SyncToBytes(stats);
    PlayStats again([] { return int64_t(0); });
    if (!SyncFromBytes(again, once) || SyncToBytes(again) != once) std::abort();
    stats.GetLevelStats("a").Add(stats.GetLevelStats("b"));
    stats.CountClear(int(size % 20) - 2);
    stats.CountCharacter(int(size % 16) - 2);
    ++stats.GetChallengeResults(int32_t(size)).first;
    (void)stats.GetDefaultPath();
    return 0;
}
