// The user list reader on arbitrary bytes: whatever list it keeps must write and read back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/playfield/SyncBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tovi;
    ProfileMgr m;
    if (!SyncFromBytes(m, std::string_view(reinterpret_cast<const char*>(data), size))) m.Reset();
    std::string once = SyncToBytes(m);
    ProfileMgr again;
    if (!SyncFromBytes(again, once) || SyncToBytes(again) != once) std::abort();
    return 0;
}
