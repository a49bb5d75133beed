// The reader of the notices not yet shown on arbitrary bytes: whatever it keeps (at most the
// newest sixteen) writes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "glintmoor/playfield/SyncBytes.h"
#include "glintmoor/playfield/UnseenNotices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    UnseenNotices notices;
    SyncFromBytes(notices, std::string_view(reinterpret_cast<const char*>(data), size));
    if (notices.Notices().size() > UnseenNotices::kMaxNotices) std::abort();
    const std::string once = SyncToBytes(notices);
    UnseenNotices again;
    if (!SyncFromBytes(again, once) || SyncToBytes(again) != once || again.Notices() != notices.Notices())
        std::abort();
    return 0;
}
