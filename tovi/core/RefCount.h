#pragma once
#include <atomic>
#include <cstdint>

namespace Tovi {

// Base of every shared object. A new object has a count of 0 and is owned by
// nobody until a CountedRef takes it; the reference that drops the count to 0
// deletes it, on whichever thread that happens. A copy starts with its own
// count of 0: counts belong to objects, not to their values.
class RefCount {
public:
    virtual ~RefCount() = default;

    void AddReference() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; deletes the object when none is left.
    void Release() {
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0) delete this;
    }
    int32_t ReferenceCount() const { return mRefCount.load(std::memory_order_acquire); }

protected:
    RefCount() = default;
    RefCount(const RefCount&) : mRefCount(0) {}
    RefCount& operator=(const RefCount&) { return *this; }

private:
    std::atomic<int32_t> mRefCount{0};
};

}  // namespace Tovi
