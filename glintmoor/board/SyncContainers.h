#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "glintmoor/board/SyncValueVector.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/SyncObjectMembers.h"
#include "tovi/core/CountedRef.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

// The board state's containers of game records. Each is an int32 count followed by its elements
// in the container's own order; reading empties the container first, and a count of 0 or less
// reads as empty. Lists, sets and multimaps have no limit of their own: every element consumes
// bytes, so a count larger than the stream fails on the first missing element.

// A list of records, each read in place at its final address by syncElement(stream, element).
template <class List, class SyncElement>
void SyncValueList(SyncStream& stream, List& list, SyncElement syncElement) {
    if (stream.IsReading()) {
        list.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            list.emplace_back();
            syncElement(stream, list.back());
        }
        return;
    }
    stream.SyncCount(list.size());
    for (auto& element : list) syncElement(stream, element);
}

// An ordered set of play-field objects, each as a polymorphic object reference; a duplicate read
// is dropped by the set.
template <class Set>
void SyncObjectRefSet(SyncStream& stream, Set& set) {
    if (stream.IsReading()) {
        set.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            CountedRef<PhysObj> ref;
            SyncObjectRef(stream, ref);
            if (!ref) throw DataReaderException();
            set.insert(ref);
        }
        return;
    }
    stream.SyncCount(set.size());
    for (const auto& member : set) {
        CountedRef<PhysObj> ref = member;
        SyncObjectRef(stream, ref);
    }
}

// A multimap keyed by int32: each element is its key, then its value by syncValue(stream, value),
// read in place; equal keys keep their order.
template <class Value, class SyncElement>
void SyncIntMultimap(SyncStream& stream, std::multimap<int32_t, Value>& map, SyncElement syncValue) {
    if (stream.IsReading()) {
        map.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            int32_t key = 0;
            stream.SyncInt32(key);
            auto it = map.emplace_hint(map.end(), key, Value());
            syncValue(stream, it->second);
        }
        return;
    }
    stream.SyncCount(map.size());
    for (auto& [key, value] : map) {
        int32_t k = key;
        stream.SyncInt32(k);
        syncValue(stream, value);
    }
}

// One counted reference to a plain play-field object, without a type code.
inline void SyncPhysObjRef(SyncStream& stream, CountedRef<PhysObj>& ref) {
    SyncFixedRef(stream, ref);
}

}  // namespace Tovi
