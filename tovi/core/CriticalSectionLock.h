#pragma once
#include <mutex>

namespace Tovi {

// A re-entrant lock: the thread that holds it may enter it again, and must
// leave it as many times as it entered.
class CriticalSectionLock {
public:
    CriticalSectionLock() = default;
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }
    bool TryEnter() { return mMutex.try_lock(); }

    // For the standard lock tools (std::unique_lock, std::condition_variable_any).
    std::recursive_mutex& Mutex() { return mMutex; }

private:
    std::recursive_mutex mMutex;
};

// Holds a CriticalSectionLock from construction to destruction.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CriticalSectionLock& lock) : mLock(lock) { mLock.Enter(); }
    ~CriticalSectionGuard() { mLock.Leave(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSectionLock& mLock;
};

}  // namespace Tovi
