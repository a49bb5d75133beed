#pragma once

#include <cstdint>
#include <vector>

#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

// The most elements a vector of the board state may hold; a larger count is refused before any
// storage is reserved.
constexpr int32_t kMaxStateVector = 100000;

// A vector of plain records in the board state: int32 count, then each element by syncElement
// (called with the stream and the element, in place). Reading empties the vector first; a count
// of 0 or less reads as empty.
template <class T, class SyncElement>
void SyncValueVector(SyncStream& stream, std::vector<T>& values, SyncElement syncElement) {
    if (stream.IsReading()) {
        std::vector<T>().swap(values);
        const int32_t count = stream.SyncCount(0);
        if (count > kMaxStateVector) throw DataReaderException();
        if (count <= 0) return;
        values.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            values.emplace_back();
            syncElement(stream, values.back());
        }
        return;
    }
    stream.SyncCount(values.size());
    for (T& value : values) syncElement(stream, value);
}

}  // namespace Tovi
