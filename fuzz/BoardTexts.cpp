// The floating texts' block of a board state on arbitrary bytes (the first byte picks the state
// version): it is read or refused with DataReaderException, and a block read is written back and
// read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "glintmoor/board/FloatingTextMgr.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

namespace {

bool Read(Tovi::FloatingTextMgr& texts, const uint8_t* data, size_t size, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    stream.ReadFromMemory(data, size);
    try {
        texts.Sync(stream);
        stream.ResolvePendingRefs();
    } catch (const Tovi::DataReaderException&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int version = 1 + data[0] % 53;
    Tovi::FloatingTextMgr texts;
    if (!Read(texts, data + 1, size - 1, version)) return 0;
    Tovi::SyncStream first;
    first.SetVersion(version);
    Tovi::DataWriter& a = first.WriteToMemory(256);
    texts.Sync(first);
    Tovi::FloatingTextMgr again;
    if (!Read(again, a.Data(), a.Size(), version)) std::abort();
    Tovi::SyncStream second;
    second.SetVersion(version);
    Tovi::DataWriter& b = second.WriteToMemory(256);
    again.Sync(second);
    if (a.Size() != b.Size() || std::memcmp(a.Data(), b.Data(), a.Size()) != 0) std::abort();
    return 0;
}
