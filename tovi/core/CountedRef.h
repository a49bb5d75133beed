#pragma once
#include <cstddef>
#include <utility>

namespace Tovi {

// Holds one reference on a RefCount object, or none.
template <class T>
class CountedRef {
public:
    CountedRef() = default;
    CountedRef(std::nullptr_t) {}
    CountedRef(T* object) { Assign(object); }
    CountedRef(const CountedRef& other) { Assign(other.mObject); }
    template <class U>
    CountedRef(const CountedRef<U>& other) {
        Assign(other.Get());
    }
    CountedRef(CountedRef&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ~CountedRef() {
        if (mObject) mObject->Release();
    }

    CountedRef& operator=(const CountedRef& other) {
        Assign(other.mObject);
        return *this;
    }
    CountedRef& operator=(CountedRef&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(mObject, std::exchange(other.mObject, nullptr));
            if (old) old->Release();
        }
        return *this;
    }
    CountedRef& operator=(T* object) {
        Assign(object);
        return *this;
    }

    // Holds object instead. The new object gains its reference before the old
    // one is released, so an object that only the old one kept alive is safe.
    T* Assign(T* object) {
        if (object == mObject) return object;
        if (object) object->AddReference();
        T* old = std::exchange(mObject, object);
        if (old) old->Release();
        return object;
    }
    // Assign for an object of a derived class, returned with its own type.
    template <class U>
    U* AssignTyped(U* object) {
        Assign(object);
        return object;
    }
    void Reset() { Assign(nullptr); }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    friend bool operator==(const CountedRef& a, const CountedRef& b) { return a.mObject == b.mObject; }

private:
    T* mObject = nullptr;
};

}  // namespace Tovi
