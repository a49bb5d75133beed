#pragma once

#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

// A list of play-field objects (a level's, an editor buffer's, the board's): an int32 count, then
// each object as a polymorphic reference. Such a list holds no null, so an entry of none is
// damage. Reading goes into a list of its own, put in place only when every member was read, so
// that a failed read leaves the old members.
template <class List>
void SyncObjectMembers(SyncStream& stream, List& list) {
    if (!stream.IsReading()) {
        SyncObjectList(stream, list);
        return;
    }
    List read;
    SyncObjectList(stream, read);
    for (const auto& member : read)
        if (!member) throw DataReaderException();
    list.swap(read);
}

}  // namespace Tovi
