#pragma once

#include <string>
#include <string_view>

#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

// The bytes that object.Sync writes.
template <class T>
std::string SyncToBytes(T& object) {
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(32);
    object.Sync(stream);
    return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
}

// Reads object from bytes through its Sync; false when they are short or damaged, and then the
// object holds what was read before the fault.
template <class T>
bool SyncFromBytes(T& object, std::string_view bytes) {
    SyncStream stream;
    stream.ReadFromMemory(bytes.data(), bytes.size());
    try {
        object.Sync(stream);
    } catch (const DataReaderException&) {
        return false;
    }
    return true;
}

}  // namespace Tovi
