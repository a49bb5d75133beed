// The effects block of a board state on arbitrary bytes (the first byte picks the state version):
// it is read or refused with DataReaderException, and a block read is written back and read again
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

namespace {

// Every object read as an effect's target; their links (which may form cycles) are cut at the end
// so that they are freed.
std::vector<Tovi::CountedRef<Tovi::PhysObj>> readObjects;

bool Read(Tovi::EffectMgr& effects, const uint8_t* data, size_t size, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    stream.ReadFromMemory(data, size);
    try {
        effects.Sync(stream);
    } catch (const Tovi::DataReaderException&) {
        return false;
    }
    stream.ResolvePendingRefs();
    return true;
}

void CutLinks() {
    for (auto& object : readObjects) object->ReleaseLinks();
    readObjects.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Tovi::RegisterPlayFieldObjects();
    Tovi::GetPlayFieldState().Reset();
    Tovi::PhysObj::SetNoImageLoad(true);
    const int version = 44 + data[0] % 10;
    Tovi::PhysObj::SetReadLog(&readObjects);
    Tovi::EffectMgr effects;
    if (!Read(effects, data + 1, size - 1, version)) {
        Tovi::PhysObj::SetReadLog(nullptr);
        effects.Clear();
        CutLinks();
        return 0;
    }
    Tovi::SyncStream first;
    first.SetVersion(version);
    Tovi::DataWriter& a = first.WriteToMemory(256);
    effects.Sync(first);
    Tovi::EffectMgr again;
    if (!Read(again, a.Data(), a.Size(), version)) std::abort();
    Tovi::SyncStream second;
    second.SetVersion(version);
    Tovi::DataWriter& b = second.WriteToMemory(256);
    again.Sync(second);
    if (a.Size() != b.Size() || std::memcmp(a.Data(), b.Data(), a.Size()) != 0) std::abort();
    Tovi::PhysObj::SetReadLog(nullptr);
    effects.Clear();
    again.Clear();
    CutLinks();
    return 0;
}
