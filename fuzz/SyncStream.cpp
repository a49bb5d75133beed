// Level files, saved games and replays are read through SyncStream. Any input
// must end in a complete object graph or a DataReaderException, leak nothing
// but reference cycles (freed below), and a graph that was read must write
// and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/SyncTestObjects.h"
#include "tovi/core/SyncStream.h"

using namespace ZuboTest;

static std::string Write(SyncGraph& g) {
    SyncStream s;
    Tovi::DataWriter& w = s.WriteToMemory(32);
    g.Sync(s);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

static bool Read(const void* data, size_t size, SyncGraph& g) {
    SyncStream s;
    s.ReadFromMemory(data, size);
    try {
        g.Sync(s);
        return true;
    } catch (const Tovi::DataReaderException&) {
        return false;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (RegisterSyncNodes(), true);
    (void)registered;
    {
        SyncGraph g;
        if (Read(data, size, g)) {
            std::string once = Write(g);
            SyncGraph again;
            if (!Read(once.data(), once.size(), again)) std::abort();
            if (Write(again) != once) std::abort();
        }
    }
    BreakSyncCycles();
    if (!LiveSyncObjects().empty()) std::abort();
    return 0;
}
