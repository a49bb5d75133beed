/*
 * Moves values between variables and a binary stream, with the attached reader or writer deciding
 * the direction of each call. The scalar calls are the base for the container helpers at the end,
 * which write a count and then the elements. Object references go through an id table that both
 * sides fill in the same order, so ids are never stored with the bodies they name. A reader
 * reports bad ids, unknown type codes and too deep nesting through Fail, which throws. Detach or
 * ResolvePendingRefs ends a sync and resets the numbering.
 */
#include "tovi/core/SyncStream.h"

#include <cstring>

namespace Tovi {

SyncStream::SyncStream() = default;

SyncStream::SyncStream(DataReader& reader) {
    mReader = &reader;
}

SyncStream::SyncStream(DataWriter& writer) {
    mWriter = &writer;
}

SyncStream::~SyncStream() {
    Detach();
}

void SyncStream::Detach() {
    mReader = nullptr;
    mWriter = nullptr;
    mOwnReader.Close();
    mOwnWriter.Close();
    ResolvePendingRefs();
}

void SyncStream::AttachReader(DataReader& reader) {
    Detach();
    mReader = &reader;
}

void SyncStream::AttachWriter(DataWriter& writer) {
    Detach();
    mWriter = &writer;
}

// Detach has to come first because it closes mOwnReader. The returned reference is to that member,
// so the next attach or Detach closes it under the caller.
DataReader& SyncStream::ReadFromMemory(const void* block, size_t size) {
    Detach();
    mOwnReader.OpenMemory(block, size);
    mReader = &mOwnReader;
    return mOwnReader;
}

DataWriter& SyncStream::WriteToMemory(uint32_t capacity) {
    Detach();
    mOwnWriter.OpenMemory(capacity);
    mWriter = &mOwnWriter;
    return mOwnWriter;
}

void SyncStream::Fail() {
    throw DataReaderException();
}

void SyncStream::SyncInt32(int32_t& value) {
    if (mReader) {
        value = mReader->ReadInt32();
    } else {
        Out().WriteInt32(value);
    }
}

void SyncStream::SyncUInt16(int32_t& value) {
    if (mReader) {
        value = mReader->ReadUInt16();
    } else {
        Out().WriteInt16(value);
    }
}

void SyncStream::SyncInt16(int32_t& value) {
    if (mReader) {
        // Narrowing to 16 bits first and then reinterpreting as signed restores the sign: 65535
        // becomes -1, where SyncUInt16 leaves 65535.
        value = int16_t(uint16_t(mReader->ReadUInt16()));
    } else {
        Out().WriteInt16(value);
    }
}

void SyncStream::SyncUInt8(int32_t& value) {
    if (mReader) {
        value = mReader->ReadUInt8();
    } else {
        Out().WriteInt8(value);
    }
}

void SyncStream::SyncInt8(int32_t& value) {
    if (mReader) {
        value = int8_t(uint8_t(mReader->ReadUInt8()));
    } else {
        Out().WriteInt8(value);
    }
}

void SyncStream::SyncBoolByte(bool& value) {
    if (mReader) {
        value = mReader->ReadBoolByte();
    } else {
        Out().WriteBoolByte(value);
    }
}

void SyncStream::SyncBit(bool& value) {
    if (mReader) {
        value = mReader->ReadBit();
    } else {
        Out().WriteBit(value);
    }
}

void SyncStream::SyncEndBits() {
    if (mReader) {
        mReader->EndBits();
    } else {
        Out().EndBits();
    }
}

void SyncStream::SyncFloat(float& value) {
    if (mReader) {
        value = mReader->ReadFloat();
    } else {
        uint32_t bits;
        // Copies the bit pattern, since a cast to an integer would drop the fraction.
        std::memcpy(&bits, &value, sizeof bits);
        Out().WriteInt32(int32_t(bits));
    }
}

void SyncStream::SyncString(std::string& value) {
    if (mReader) {
        mReader->ReadString(value);
    } else {
        Out().WriteString(value);
    }
}

void SyncStream::SyncBytes(void* bytes, size_t n) {
    if (mReader) {
        mReader->ReadBytes(bytes, n);
    } else {
        Out().WriteBytes(bytes, n);
    }
}

int32_t SyncStream::SyncCount(size_t size) {
    if (mReader) {
        int32_t count = mReader->ReadInt32();
        // Callers use the result as a loop bound, so a negative count reads no elements.
        return count > 0 ? count : 0;
    }
    int32_t count = int32_t(size);
    Out().WriteInt32(count);
    return count;
}

int32_t SyncStream::RegisterObject(RefCount* object) {
    if (!object) return 0;
    // The size is taken before the push, so the id is the object's index plus 3: the first object
    // gets 3, the second 4. The announcing call returns 1 and later calls return the id.
    auto [it, added] = mIds.emplace(object, int32_t(mObjects.size()) + 3);
    if (!added) return it->second;
    mObjects.push_back(object);
    return 1;
}

RefCount* SyncStream::FindObject(int32_t id) const {
    // Widened to 64 bits so that subtracting from the smallest id cannot overflow. Id 2 gives
    // index -1 and is rejected like any unknown id.
    int64_t index = int64_t(id) - 3;
    if (index < 0 || index >= int64_t(mObjects.size())) Fail();
    return mObjects[size_t(index)];
}

void SyncStream::ResolvePendingRefs() {
    mIds.clear();
    mObjects.clear();
    // Released last, after the tables no longer name them.
    std::vector<CountedRef<RefCount>> created;
    // The swap empties mCreated before any reference is dropped, so a destructor that runs at the
    // end of this function finds the stream already reset.
    created.swap(mCreated);
}

void SyncStream::Adopt(RefCount* object) {
    mCreated.emplace_back(object);
    RegisterObject(object);
}

SyncStream::NestingGuard::NestingGuard(SyncStream& stream) : mStream(stream) {
    // Checked before counting: when this throws, the guard's destructor does not run, so the count
    // stays balanced. The 1000th nested body is accepted and the next one fails.
    if (mStream.mNesting >= kMaxObjectNesting) Fail();
    ++mStream.mNesting;
}

SyncStream::PolyFamily& SyncStream::Family() {
    static PolyFamily family;
    return family;
}

void SyncStream::ClearPolyFamily() {
    Family() = PolyFamily();
}

EditValObj* SyncStream::SyncPolyReference(EditValObj* object) {
    const PolyFamily& family = Family();
    if (mReader) {
        int32_t id = mReader->ReadInt32();
        if (id == 0) return nullptr;
        if (id != 1) {
            EditValObj* found = FindObjectAs<EditValObj>(id);
            // Fixed references share the same id table, so a valid id may name an object outside
            // the family.
            if (!family.isMember || !family.isMember(*found)) Fail();
            return found;
        }
        int32_t code = mReader->ReadInt32();
        NestingGuard nesting(*this);
        EditValObj* created = family.create ? family.create(code) : nullptr;
        if (!created) Fail();
        // Registered before its body is read, as the writer registers before writing the body.
        // This keeps the ids equal on both sides and lets the body refer back to its own object.
        Adopt(created);
        family.sync(*created, *this);
        return created;
    }
    int32_t id = RegisterObject(object);
    Out().WriteInt32(id);
    if (id == 1) {
        // Needs a registered family: calling an empty std::function throws std::bad_function_call.
        Out().WriteInt32(family.typeCode(*object));
        family.sync(*object, *this);
    }
    return object;
}

void SyncIntSet(SyncStream& stream, std::set<int32_t>& set) {
    stream.SyncIntContainer(set);
}

void SyncIntMultiset(SyncStream& stream, std::multiset<int32_t>& set) {
    stream.SyncIntContainer(set);
}

void SyncIntMap(SyncStream& stream, std::map<int32_t, int32_t>& map) {
    if (stream.IsReading()) {
        map.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            int32_t key = 0;
            stream.SyncInt32(key);
            stream.SyncInt32(map[key]);
        }
        return;
    }
    stream.SyncCount(map.size());
    for (auto& [key, value] : map) {
        // Map keys are const, while SyncInt32 takes a reference it could overwrite.
        int32_t k = key;
        stream.SyncInt32(k);
        stream.SyncInt32(value);
    }
}

void SyncStringSet(SyncStream& stream, std::set<std::string, CaseFoldLess>& set) {
    if (stream.IsReading()) {
        set.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            std::string text;
            stream.SyncString(text);
            set.insert(std::move(text));
        }
        return;
    }
    stream.SyncCount(set.size());
    for (const std::string& text : set) {
        std::string copy = text;
        stream.SyncString(copy);
    }
}

}  // namespace Tovi
