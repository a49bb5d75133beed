/*
 * Holds a growable run of vertices that starts in a member array and moves to the heap when it
 * outgrows it. Data picks the storage in use, and adding, indexing and copying go through it.
 * Growth replaces the storage, so pointers and references into the list don't outlast it.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "tovi/platform/sdl/Device3D.h"

namespace Tovi {

// The vertices of a polygon being clipped: up to 100 in place, more in heap
// storage that doubles when full.
class ClipVertexList {
public:
    static constexpr int32_t kInPlace = 100;

    ClipVertexList() = default;
    ClipVertexList(const ClipVertexList&) = delete;
    ClipVertexList& operator=(const ClipVertexList&) = delete;

    void Add(const Platform::Vertex3D& v) {
        if (mCount == mCapacity) Reserve(mCapacity * 2);
        Data()[mCount++] = v;
    }
    void Reserve(int32_t capacity) {
        if (capacity <= mCapacity) return;
        auto grown = std::make_unique<Platform::Vertex3D[]>(size_t(capacity));
        // Must come before mHeap is replaced, because Data still has to return the old storage
        // here.
        std::copy(Data(), Data() + mCount, grown.get());
        mHeap = std::move(grown);
        mCapacity = capacity;
    }
    // Keeps the capacity, so a refill up to that size allocates nothing.
    void Clear() { mCount = 0; }
    int32_t Count() const { return mCount; }
    Platform::Vertex3D* Data() { return mHeap ? mHeap.get() : mInPlace; }
    const Platform::Vertex3D* Data() const { return mHeap ? mHeap.get() : mInPlace; }
    Platform::Vertex3D& operator[](int32_t i) { return Data()[i]; }
    const Platform::Vertex3D& operator[](int32_t i) const { return Data()[i]; }

private:
    Platform::Vertex3D mInPlace[kInPlace];
    std::unique_ptr<Platform::Vertex3D[]> mHeap;
    int32_t mCount = 0;
    int32_t mCapacity = kInPlace;
};

}  // namespace Tovi
