#pragma once
#include <memory>
#include <mutex>

namespace Tovi {

// The one binding of an outside library, shared by a reference count: the
// first Acquire makes it, the last Release deletes it.
template <typename Binding>
class SharedBinding {
public:
    // make() builds the binding (it may end the program on failure).
    template <typename Make>
    void Acquire(Make make) {
        std::lock_guard<std::mutex> guard(mLock);
        if (!mInstance) mInstance = make();
        ++mCount;
    }
    void Release() {
        std::lock_guard<std::mutex> guard(mLock);
        if (!mInstance) return;
        if (--mCount <= 0) {
            mInstance.reset();
            mCount = 0;
        }
    }
    Binding* Get() {
        std::lock_guard<std::mutex> guard(mLock);
        return mInstance.get();
    }

private:
    std::mutex mLock;
    std::unique_ptr<Binding> mInstance;
    int mCount = 0;
};

}  // namespace Tovi
