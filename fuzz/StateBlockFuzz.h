#pragma once
// One block of a board state on arbitrary bytes: it is read (with the given version) or refused
// with DataReaderException, and a block read is written back, read again and written to the
// same bytes. Make gives a fresh block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

template <class Make>
void FuzzStateBlockRoundTrip(const uint8_t* data, size_t size, int version, Make make) {
    auto block = make();
    {
        Tovi::SyncStream stream;
        stream.SetVersion(version);
        stream.ReadFromMemory(data, size);
        try {
            block->Sync(stream);
            stream.ResolvePendingRefs();
        } catch (const Tovi::DataReaderException&) {
            return;
        }
    }
    Tovi::SyncStream first;
    first.SetVersion(version);
    Tovi::DataWriter& a = first.WriteToMemory(256);
    block->Sync(first);
    auto again = make();
    Tovi::SyncStream reread;
    reread.SetVersion(version);
    reread.ReadFromMemory(a.Data(), a.Size());
    again->Sync(reread);
    reread.ResolvePendingRefs();
    Tovi::SyncStream second;
    second.SetVersion(version);
    Tovi::DataWriter& b = second.WriteToMemory(256);
    again->Sync(second);
    if (a.Size() != b.Size() || std::memcmp(a.Data(), b.Data(), a.Size()) != 0) std::abort();
}
