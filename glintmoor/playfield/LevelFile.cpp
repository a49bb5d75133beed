#include "glintmoor/playfield/LevelFile.h"

#include "glintmoor/playfield/ObjectSyncMode.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/SyncObjectMembers.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

std::string LevelFile::Write(const std::vector<CountedRef<PhysObj>>& objects, bool levelForm) {
    RegisterPlayFieldObjects();
    ObjectSyncMode mode(levelForm ? PhysObj::kSyncLevel : PhysObj::kSyncState);
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(1024);
    int32_t version = kVersion;
    stream.SetVersion(version);
    stream.SyncInt32(version);
    stream.SyncBoolByte(levelForm);
    std::vector<CountedRef<PhysObj>> list = objects;
    SyncObjectMembers(stream, list);
    std::string bytes(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    stream.Detach();
    return bytes;
}

void LevelFile::Read(std::string_view bytes, std::vector<CountedRef<PhysObj>>& objects) {
    RegisterPlayFieldObjects();
    SyncStream stream;
    stream.ReadFromMemory(bytes.data(), bytes.size());
    int32_t version = 0;
    stream.SyncInt32(version);
    // A version no later program could have written is damage, as is one below the first.
    if (IsNewerVersion(version, kVersion)) throw DataReaderException(kNewerVersion);
    if (version < 1 || version > kVersion) throw DataReaderException();
    stream.SetVersion(version);
    bool levelForm = false;
    stream.SyncBoolByte(levelForm);
    ObjectSyncMode mode(levelForm ? PhysObj::kSyncLevel : PhysObj::kSyncState);
    std::vector<CountedRef<PhysObj>> read;
    std::vector<CountedRef<PhysObj>> log;
    PhysObj::SetReadLog(&log);
    try {
        SyncObjectMembers(stream, read);
    } catch (...) {
        PhysObj::SetReadLog(nullptr);
        for (auto& object : log) object->ReleaseLinks();
        throw;
    }
    PhysObj::SetReadLog(nullptr);
    // A level ends with its objects: bytes beyond them are another kind of file (a saved game
    // begins as a level does, and its objects come after a header).
    const bool trailing = stream.Reader()->HasBytes(1);
    stream.Detach();
    if (trailing) {
        for (auto& object : log) object->ReleaseLinks();
        throw DataReaderException();
    }
    objects.swap(read);
}

}  // namespace Tovi
