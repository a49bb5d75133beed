// The in-game display's block of a board state on arbitrary bytes (the first byte picks the state
// version): it is read or refused with DataReaderException, and a block read is written back and
// read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "glintmoor/board/InterfaceMgr.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int version = 1 + data[0] % 53;
    Tovi::InterfaceMgr display(nullptr);
    {
        Tovi::SyncStream stream;
        stream.SetVersion(version);
        stream.ReadFromMemory(data + 1, size - 1);
        try {
            display.Sync(stream);
        } catch (const Tovi::DataReaderException&) {
            return 0;
        }
    }
    Tovi::SyncStream first;
    first.SetVersion(version);
    Tovi::DataWriter& a = first.WriteToMemory(256);
    display.Sync(first);
    Tovi::InterfaceMgr again(nullptr);
    Tovi::SyncStream reread;
    reread.SetVersion(version);
    reread.ReadFromMemory(a.Data(), a.Size());
    again.Sync(reread);
    Tovi::SyncStream second;
    second.SetVersion(version);
    Tovi::DataWriter& b = second.WriteToMemory(256);
    again.Sync(second);
    if (a.Size() != b.Size() || std::memcmp(a.Data(), b.Data(), a.Size()) != 0) std::abort();
    return 0;
}
