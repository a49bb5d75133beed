#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/CaseFoldLess.h"
#include "tovi/core/CountedRef.h"
#include "tovi/core/DataReader.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/DataWriter.h"
#include "tovi/core/EditValObj.h"

namespace Tovi {

// One routine per class both saves and loads it: the routine makes the same
// calls in both directions, and each call writes the caller's variable when
// the stream writes, or overwrites it when the stream reads (a DataReader is
// attached).
//
// Shared objects are written once and then referred to by number: 0 is no
// object, 1 announces a new object whose body follows (for a polymorphic
// reference its type code comes first), and n >= 3 names the (n - 2)-th
// object registered in this sync. Every back-reference read must name an
// object of the class the reader expects.
//
// Objects a reader creates are held by the stream until ResolvePendingRefs or
// Detach, so that nothing is lost when a load fails halfway; callers keep what
// they read in their own CountedRefs.
class SyncStream {
public:
    // Deepest nesting of new object bodies a reader accepts.
    static constexpr int kMaxObjectNesting = 1000;

    SyncStream();
    explicit SyncStream(DataReader& reader);
    explicit SyncStream(DataWriter& writer);
    virtual ~SyncStream();
    SyncStream(const SyncStream&) = delete;
    SyncStream& operator=(const SyncStream&) = delete;

    void Detach();
    void AttachReader(DataReader& reader);
    void AttachWriter(DataWriter& writer);
    DataReader& ReadFromMemory(const void* block, size_t size);
    DataWriter& WriteToMemory(uint32_t capacity);

    bool IsReading() const { return mReader != nullptr; }
    DataReader* Reader() const { return mReader; }
    DataWriter* Writer() const { return mWriter; }
    int32_t Version() const { return mVersion; }
    void SetVersion(int32_t version) { mVersion = version; }

    void SyncInt32(int32_t& value);
    void SyncUInt16(int32_t& value);
    void SyncInt16(int32_t& value);
    void SyncUInt8(int32_t& value);
    void SyncInt8(int32_t& value);
    void SyncBoolByte(bool& value);
    void SyncBit(bool& value);
    void SyncEndBits();
    void SyncFloat(float& value);
    void SyncString(std::string& value);
    void SyncBytes(void* bytes, size_t n);

    // 0 for none; the id of an object already registered; otherwise registers
    // it under the next id and returns 1.
    int32_t RegisterObject(RefCount* object);
    // The object registered under id; DataReaderException for any other id.
    RefCount* FindObject(int32_t id) const;
    // FindObject, and the object must be a T.
    template <class T>
    T* FindObjectAs(int32_t id) const;
    // Ends a whole sync: forgets every registration and drops the stream's
    // hold on the objects it created.
    void ResolvePendingRefs();

    // How objects of a polymorphic family (the play field's objects) are made
    // from their type code and synced. Base has `TypeCode()` and
    // `Sync(SyncStream&)`; create makes a new object for a code, or returns
    // null for a code that names no class, which a reader rejects.
    template <class Base>
    static void RegisterPolyFamily(Base* (*create)(int32_t typeCode));
    static void ClearPolyFamily();

    // A polymorphic reference in either direction; see SyncPolyObject.
    EditValObj* SyncPolyReference(EditValObj* object);
    // A reference of fixed type T: no type code; a new one is made by T's
    // default constructor and synced by T::Sync.
    template <class T>
    T* SyncFixedReference(T* object);

    template <class Container>
    void SyncIntContainer(Container& container);

    // The count of a container; a count of 0 or less reads as empty.
    int32_t SyncCount(size_t size);

private:
    struct PolyFamily {
        std::function<EditValObj*(int32_t)> create;
        std::function<int32_t(EditValObj&)> typeCode;
        std::function<void(EditValObj&, SyncStream&)> sync;
        std::function<bool(const EditValObj&)> isMember;
    };
    static PolyFamily& Family();

    // Counts the nesting of new bodies being read.
    class NestingGuard {
    public:
        explicit NestingGuard(SyncStream& stream);
        ~NestingGuard() { --mStream.mNesting; }

    private:
        SyncStream& mStream;
    };

    DataWriter& Out() { return mWriter ? *mWriter : mIdleWriter; }
    // Registers an object the reader just made and holds it.
    void Adopt(RefCount* object);
    [[noreturn]] static void Fail();

    DataReader* mReader = nullptr;
    DataWriter* mWriter = nullptr;
    DataReader mOwnReader;
    DataWriter mOwnWriter;
    DataWriter mIdleWriter;
    int32_t mVersion = 0;
    std::unordered_map<const RefCount*, int32_t> mIds;
    std::vector<RefCount*> mObjects;
    std::vector<CountedRef<RefCount>> mCreated;
    int mNesting = 0;
};

template <class T>
T* SyncStream::FindObjectAs(int32_t id) const {
    T* object = dynamic_cast<T*>(FindObject(id));
    if (!object) Fail();
    return object;
}

template <class Base>
void SyncStream::RegisterPolyFamily(Base* (*create)(int32_t typeCode)) {
    static_assert(std::is_base_of_v<EditValObj, Base>);
    PolyFamily& family = Family();
    family.create = [create](int32_t code) -> EditValObj* { return create(code); };
    family.typeCode = [](EditValObj& object) -> int32_t {
        return static_cast<int32_t>(dynamic_cast<Base&>(object).TypeCode());
    };
    family.sync = [](EditValObj& object, SyncStream& stream) { dynamic_cast<Base&>(object).Sync(stream); };
    family.isMember = [](const EditValObj& object) { return dynamic_cast<const Base*>(&object) != nullptr; };
}

template <class T>
T* SyncStream::SyncFixedReference(T* object) {
    static_assert(std::is_base_of_v<RefCount, T>);
    if (mReader) {
        int32_t id = mReader->ReadInt32();
        if (id == 0) return nullptr;
        if (id != 1) return FindObjectAs<T>(id);
        NestingGuard nesting(*this);
        T* created = TOVI_NEW T();
        Adopt(created);
        created->Sync(*this);
        return created;
    }
    int32_t id = RegisterObject(object);
    Out().WriteInt32(id);
    if (id == 1) object->Sync(*this);
    return object;
}

template <class Container>
void SyncStream::SyncIntContainer(Container& container) {
    if (mReader) {
        container.clear();
        for (int32_t i = 0, n = SyncCount(0); i < n; ++i) container.insert(mReader->ReadInt32());
        return;
    }
    SyncCount(container.size());
    for (int32_t value : container) Out().WriteInt32(value);
}

// A reference to an object of the registered polymorphic family (the play
// field's objects), which must also be a T.
template <class T>
T* SyncPolyObject(SyncStream& stream, T* object) {
    EditValObj* result = stream.SyncPolyReference(object);
    if (!result) return nullptr;
    T* typed = dynamic_cast<T*>(result);
    if (!typed) throw DataReaderException();
    return typed;
}

// A moving path: a reference of fixed type.
template <class MoverT>
MoverT* SyncMoverObject(SyncStream& stream, MoverT* mover) {
    return stream.SyncFixedReference(mover);
}

template <class T>
void SyncObjectRef(SyncStream& stream, CountedRef<T>& ref) {
    T* result = SyncPolyObject(stream, ref.Get());
    if (stream.IsReading()) ref.Assign(result);
}

template <class MoverT>
void SyncMoverRef(SyncStream& stream, CountedRef<MoverT>& ref) {
    MoverT* result = SyncMoverObject(stream, ref.Get());
    if (stream.IsReading()) ref.Assign(result);
}

// Any other reference of fixed type, in the same way as a moving path.
template <class T>
void SyncFixedRef(SyncStream& stream, CountedRef<T>& ref) {
    T* result = stream.SyncFixedReference(ref.Get());
    if (stream.IsReading()) ref.Assign(result);
}

// A sequence (vector, list, deque) of counted references, each polymorphic.
template <class List>
void SyncObjectList(SyncStream& stream, List& list) {
    if (stream.IsReading()) {
        list.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            list.emplace_back();
            SyncObjectRef(stream, list.back());
        }
        return;
    }
    stream.SyncCount(list.size());
    for (auto& ref : list) SyncObjectRef(stream, ref);
}

void SyncIntSet(SyncStream& stream, std::set<int32_t>& set);
void SyncIntMultiset(SyncStream& stream, std::multiset<int32_t>& set);
// A repeated key takes the last value.
void SyncIntMap(SyncStream& stream, std::map<int32_t, int32_t>& map);
// A string equal to an earlier one apart from case is dropped.
void SyncStringSet(SyncStream& stream, std::set<std::string, CaseFoldLess>& set);

}  // namespace Tovi
