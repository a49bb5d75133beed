// The user list reader on arbitrary bytes: whatever list it keeps must write and read back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "glintmoor/playfield/ProfileMgr.h"
#include "tovi/core/SyncStream.h"

static std::string Write(Tovi::ProfileMgr& m) {
    Tovi::SyncStream s;
    Tovi::DataWriter& w = s.WriteToMemory(32);
    m.Sync(s);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

static bool Read(const void* data, size_t size, Tovi::ProfileMgr& m) {
    Tovi::SyncStream s;
    s.ReadFromMemory(data, size);
    try {
        m.Sync(s);
        return true;
    } catch (const Tovi::DataReaderException&) {
        m.Reset();
        return false;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tovi::ProfileMgr m;
    Read(data, size, m);
    std::string once = Write(m);
    Tovi::ProfileMgr again;
    if (!Read(once.data(), once.size(), again) || Write(again) != once) std::abort();
    return 0;
}
