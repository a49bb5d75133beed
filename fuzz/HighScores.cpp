// The high-score file reader on arbitrary bytes: whatever lists it keeps (a damaged file keeps
// what came before the fault) hold at most ten entries and write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/SyncBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    HighScoreMgr m;
    SyncFromBytes(m, std::string_view(reinterpret_cast<const char*>(data), size));
    std::string once = SyncToBytes(m);
    HighScoreMgr again;
    if (!SyncFromBytes(again, once) || SyncToBytes(again) != once) std::abort();
    // Asking for a list and submitting to it work on whatever was read (insert unset: no file).
    (void)m.SubmitScore("a", "n", 1000, false, false);
    if (HighScoreMgr::List* list = m.GetScores("a"); !list || list->size() > 10) std::abort();
    return 0;
}
